/*
 * Lays out components in a grid of rows and columns that have fixed sizes or weights. Setters
 * change the row and column records or the cells and end in changed(), which clips the spans and,
 * while layout is enabled, runs updateLayout(). That pass turns the records into pixel sizes with
 * distributeSizes(), and layOutCells() then places each cell's component and background by its
 * justification code. Cell components are children of the grid, while backgrounds are painted by
 * the grid itself. The two record lists and the cell table must keep matching dimensions, and tree
 * changes and layout passes hold the tree lock.
 */
#include "widgets/layout/OxJuceGridComponent.h"

#include "widgets/gl/OxOglTree.h"

#include <utility>

namespace lumox
{

namespace
{
enum Place
{
    start,
    centre,
    end,
    fill
};

// How a component sits in its cell on each axis. In the table below the horizontal place comes
// first, so code 2 is centred across and at the top.
struct Justification
{
    Place horizontal;
    Place vertical;
};

/** Codes 1..16, in order. */
const Justification justifications[OxJuceGridComponent::maximumJustification] = {
    {start, start},   {centre, start}, {end, start},   {start, centre},
    {centre, centre}, {end, centre},   {start, end},   {centre, end},
    {end, end},       {fill, fill},    {fill, start},  {fill, centre},
    {fill, end},      {start, fill},   {centre, fill}, {end, fill}};

/** Position and size along one axis. */
std::pair<int, int> placeOnAxis (int cellStart, int cellSize, int ownSize, Place place)
{
    switch (place)
    {
    case start:
        return {cellStart, ownSize};
    case centre:
        // Each half is rounded down by itself: a size of 5 in a cell of 10 starts at 5 - 2 = 3. A
        // component larger than its cell starts before it: 30 in 20 gives -10 + 5 + 0, that is 10
        // - 15 = -5.
        return {cellStart + cellSize / 2 - ownSize / 2, ownSize};
    case end:
        return {cellStart + cellSize - ownSize, ownSize};
    case fill:
        break;
    }
    // Fill ignores the component's own size and takes the whole cell.
    return {cellStart, cellSize};
}

/** Marks the records that still take spare pixels; answers how many. */
int markEligible (const std::vector<OxJuceGridComponent::RowColumnInfo>& records,
                  std::vector<char>& eligible)
{
    int count = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const auto& r = records[i];
        // A maximum below 1 means no maximum. A record that took its minimum can still grow here,
        // while one at its maximum is out.
        eligible[i] = !r.fixed && (r.maximum < 1 || r.actual < r.maximum);
        count += eligible[i];
    }
    return count;
}

/** The minimum (or maximum) pass: records whose share passes their limit take the limit and
    leave the share-out, which starts again. False when the space ran out. */
bool applyLimits (std::vector<OxJuceGridComponent::RowColumnInfo>& records, std::vector<char>& done,
                  int& available, juce::int64& totalWeight, bool minima)
{
    for (size_t i = 0; i < records.size(); ++i)
    {
        if (done[i])
            continue;
        auto& r = records[i];
        // The product is formed in 64 bits, since weight times pixels can exceed an int. Shares
        // round down; spreadSpare() deals with the pixels this loses.
        const int share =
            totalWeight > 0 ? (int)((juce::int64)r.size * available / totalWeight) : 0;
        const int limit = minima ? r.minimum : r.maximum;
        const bool passes = limit >= 1 && (minima ? share < limit : share > limit);
        if (!passes)
        {
            r.actual = share;
            continue;
        }
        r.actual = limit;
        // Takes the record out of the share-out together with its pixels and weight. With 100
        // pixels, two weights of 1 and a minimum of 70 on the second, the first share of 50
        // becomes 30 once the second has taken its 70.
        done[i] = 1;
        available -= limit;
        totalWeight -= r.size;
        if (available < 1)
            return false;
        // Wraps to 0 at the loop's increment, so the pass starts again. Earlier shares were
        // computed from the old space and weight; a minimum shrinks the other shares and a maximum
        // enlarges them, so a record that was within its limit may now pass it.
        i = (size_t)-1;
    }
    return true;
}

/** Gives the pixels the integer shares left over to the flexible records below their
    maxima; answers what is still left. */
int spreadSpare (std::vector<OxJuceGridComponent::RowColumnInfo>& records, int available, int mode)
{
    std::vector<char> eligible (records.size(), 0);
    // Eligibility is marked anew before each pass because records may have reached their maxima.
    // Each pass hands out at least one pixel or breaks off, so the loop ends.
    for (int n = markEligible (records, eligible); n > 0 && available > 0;
         n = markEligible (records, eligible))
    {
        const int q = available / n;
        // Centred mode leaves a remainder smaller than the number of records undivided;
        // distributeSizes() turns it into a margin.
        if (q == 0 && mode == OxJuceGridComponent::distributeCentred)
            break;
        // With fewer pixels than records, an error accumulator spreads them one at a time.
        const int remainder = available;
        int accumulator = 0;
        for (size_t i = 0; i < records.size(); ++i)
        {
            if (!eligible[i])
                continue;
            auto& r = records[i];
            int give = q;
            if (q == 0)
            {
                // With 2 pixels for 3 records the accumulator goes 2, 4, 3: the first record gets
                // nothing, the second and third one pixel each. The remainder is a copy because
                // available shrinks during the pass.
                accumulator += remainder;
                if (accumulator < n)
                    continue;
                accumulator -= n;
                give = 1;
            }
            // Eligible records are below their maximum, so at least one pixel is given here. What
            // a capped record cannot take stays in available for the next pass.
            if (r.maximum >= 1)
                give = juce::jmin (give, r.maximum - r.actual);
            r.actual += give;
            available -= give;
        }
    }
    return available;
}
} // namespace

// Drops the cells and backgrounds while the grid's members still exist. One lock spans the whole
// teardown; the nested locks in the helpers rely on juce::CriticalSection being re-entrant.
OxJuceGridComponent::~OxJuceGridComponent()
{
    const OxOglTree::ScopedLock tree (*this);
    for (auto& row : m_cells)
        dropCells (row);
    dropBackground (m_background, m_backgroundOwned);
}

//==============================================================================
bool OxJuceGridComponent::insertRow (int index)
{
    // An index equal to the number of rows appends.
    if (index < 0 || index > getNumRows())
        return false;
    const OxOglTree::ScopedLock tree (*this);
    m_rows.insert (m_rows.begin() + index, RowColumnInfo());
    // The new row gets one empty cell for each column, which keeps the table rectangular before
    // changed() walks it.
    m_cells.insert (m_cells.begin() + index, std::vector<CellInfo> (m_columns.size()));
    changed();
    return true;
}

bool OxJuceGridComponent::insertColumn (int index)
{
    if (index < 0 || index > getNumColumns())
        return false;
    const OxOglTree::ScopedLock tree (*this);
    m_columns.insert (m_columns.begin() + index, RowColumnInfo());
    // The column record and one cell in each row must be inserted before changed(), because the
    // layout indexes the cells by the column count.
    for (auto& row : m_cells)
        row.insert (row.begin() + index, CellInfo());
    changed();
    return true;
}

bool OxJuceGridComponent::removeRow (int index)
{
    if (index < 0 || index >= getNumRows())
        return false;
    const OxOglTree::ScopedLock tree (*this);
    // The cells leave the table before their contents are dropped, so a component being deleted is
    // no longer reachable through the grid.
    std::vector<CellInfo> dropped = std::move (m_cells[(size_t)index]);
    m_cells.erase (m_cells.begin() + index);
    m_rows.erase (m_rows.begin() + index);
    dropCells (dropped);
    changed();
    return true;
}

bool OxJuceGridComponent::removeColumn (int index)
{
    if (index < 0 || index >= getNumColumns())
        return false;
    const OxOglTree::ScopedLock tree (*this);
    std::vector<CellInfo> dropped;
    for (auto& row : m_cells)
    {
        // Copies the cell, with its pointers, before the erase; dropCells() then releases the
        // contents through these copies.
        dropped.push_back (row[(size_t)index]);
        row.erase (row.begin() + index);
    }
    m_columns.erase (m_columns.begin() + index);
    dropCells (dropped);
    changed();
    return true;
}

// Adds or removes rows at the end, and a negative count empties the grid. While layout is enabled
// each step runs its own layout pass, so large changes are cheaper with layout disabled.
void OxJuceGridComponent::setNumRows (int count)
{
    while (getNumRows() < count)
        insertRow (getNumRows());
    while (getNumRows() > juce::jmax (0, count))
        removeRow (getNumRows() - 1);
}

void OxJuceGridComponent::setNumColumns (int count)
{
    while (getNumColumns() < count)
        insertColumn (getNumColumns());
    while (getNumColumns() > juce::jmax (0, count))
        removeColumn (getNumColumns() - 1);
}

//==============================================================================
bool OxJuceGridComponent::setRecord (std::vector<RowColumnInfo>& records, int index,
                                     const RowColumnInfo& wanted)
{
    const RowColumnInfo* current = recordAt (records, index);
    if (current == nullptr)
        return false;
    // An unchanged record counts as success but causes no layout. The actual size is left out of
    // the comparison because it is a result of the layout, not a setting.
    if (current->fixed == wanted.fixed && current->size == wanted.size &&
        current->minimum == wanted.minimum && current->maximum == wanted.maximum &&
        current->justification == wanted.justification)
        return true;
    records[(size_t)index] = wanted;
    changed();
    return true;
}

const OxJuceGridComponent::RowColumnInfo*
OxJuceGridComponent::recordAt (const std::vector<RowColumnInfo>& records, int index)
{
    return index >= 0 && index < (int)records.size() ? &records[(size_t)index] : nullptr;
}

// The size means pixels for a fixed record and a weight for a flexible one. Works on a copy, so a
// refused call leaves the record as it was.
bool OxJuceGridComponent::setRecordSize (std::vector<RowColumnInfo>& records, int index, int size,
                                         bool fixed)
{
    const RowColumnInfo* current = recordAt (records, index);
    if (current == nullptr || size < 0)
        return false;
    RowColumnInfo wanted = *current;
    wanted.size = size;
    wanted.fixed = fixed;
    return setRecord (records, index, wanted);
}

bool OxJuceGridComponent::setRecordLimits (std::vector<RowColumnInfo>& records, int index,
                                           int minimum, int maximum)
{
    const RowColumnInfo* current = recordAt (records, index);
    // Limits below 1 are not in force, so the order of the two matters just when both are set. A
    // minimum of 50 with a maximum of 0 is accepted, a minimum of 50 with a maximum of 40 is
    // refused.
    if (current == nullptr || (minimum >= 1 && maximum >= 1 && minimum > maximum))
        return false;
    RowColumnInfo wanted = *current;
    wanted.minimum = minimum;
    wanted.maximum = maximum;
    return setRecord (records, index, wanted);
}

bool OxJuceGridComponent::setRecordJustification (std::vector<RowColumnInfo>& records, int index,
                                                  int code)
{
    const RowColumnInfo* current = recordAt (records, index);
    if (current == nullptr || !isJustificationCode (code))
        return false;
    RowColumnInfo wanted = *current;
    wanted.justification = code;
    return setRecord (records, index, wanted);
}

// Sets size and kind for the whole list in one step with a single layout; limits and justification
// stay as they are. A negative size changes nothing.
void OxJuceGridComponent::setAllRecordSizes (std::vector<RowColumnInfo>& records, int size,
                                             bool fixed)
{
    if (size < 0)
        return;
    for (auto& r : records)
    {
        r.size = size;
        r.fixed = fixed;
    }
    changed();
}

bool OxJuceGridComponent::setRowSize (int index, int size, bool fixed)
{
    return setRecordSize (m_rows, index, size, fixed);
}

bool OxJuceGridComponent::setColumnSize (int index, int size, bool fixed)
{
    return setRecordSize (m_columns, index, size, fixed);
}

int OxJuceGridComponent::getRowSize (int index) const
{
    const RowColumnInfo* r = getRowInfo (index);
    // Answers the pixels given by the last layout pass, not the size or weight that was set; -1
    // when there is no such row.
    return r != nullptr ? r->actual : -1;
}

int OxJuceGridComponent::getColumnSize (int index) const
{
    const RowColumnInfo* c = getColumnInfo (index);
    return c != nullptr ? c->actual : -1;
}

void OxJuceGridComponent::setAllRowSizes (int weight)
{
    setAllRecordSizes (m_rows, weight, false);
}

void OxJuceGridComponent::setAllColumnSizes (int size, bool fixed)
{
    setAllRecordSizes (m_columns, size, fixed);
}

bool OxJuceGridComponent::setRowLimits (int index, int minimum, int maximum)
{
    return setRecordLimits (m_rows, index, minimum, maximum);
}

bool OxJuceGridComponent::setColumnLimits (int index, int minimum, int maximum)
{
    return setRecordLimits (m_columns, index, minimum, maximum);
}

const OxJuceGridComponent::RowColumnInfo* OxJuceGridComponent::getRowInfo (int index) const
{
    return recordAt (m_rows, index);
}

const OxJuceGridComponent::RowColumnInfo* OxJuceGridComponent::getColumnInfo (int index) const
{
    return recordAt (m_columns, index);
}

// Columns keep whole, equal portions of the spare pixels, and the rest becomes a margin at the
// left, while rows take up their rest one pixel at a time.
void OxJuceGridComponent::setColumnsCentred()
{
    if (m_rowMode == distributeEvenly && m_columnMode == distributeCentred)
        return;
    m_rowMode = distributeEvenly;
    m_columnMode = distributeCentred;
    changed();
}

//==============================================================================
bool OxJuceGridComponent::setRowJustification (int row, int code)
{
    return setRecordJustification (m_rows, row, code);
}

bool OxJuceGridComponent::setColumnJustification (int column, int code)
{
    return setRecordJustification (m_columns, column, code);
}

bool OxJuceGridComponent::setCellJustification (int column, int row, int code)
{
    if (!isCell (column, row) || !isJustificationCode (code))
        return false;
    auto& cell = m_cells[(size_t)row][(size_t)column];
    if (cell.justification == code)
        return true;
    cell.justification = code;
    changed();
    return true;
}

int OxJuceGridComponent::getCellJustification (int column, int row) const
{
    if (!isCell (column, row))
        return 0;
    // The first code that is not 0 wins, in the order cell, column, row, and then the grid's
    // default. With cell 0, column 5 and row 2 the answer is 5.
    for (int code : {m_cells[(size_t)row][(size_t)column].justification,
                     m_columns[(size_t)column].justification, m_rows[(size_t)row].justification})
        if (code != 0)
            return code;
    return m_defaultJustification;
}

//==============================================================================
bool OxJuceGridComponent::setComponent (int column, int row, juce::Component* component)
{
    if (!isCell (column, row))
        return false;
    if (m_cells[(size_t)row][(size_t)column].component == component)
        return true;
    const OxOglTree::ScopedLock tree (*this);
    // Must come before the cell is written: the component may sit in another cell of this same
    // grid, which would otherwise keep a second pointer to it.
    if (component != nullptr)
        takeFromItsGrid (*component);
    juce::Component* previous =
        std::exchange (m_cells[(size_t)row][(size_t)column].component, component);
    // The previous component is detached, and deleted if the grid owns its components.
    dropComponent (previous);
    if (component != nullptr)
    {
        OxOglTree::addChild (*this, *component);
        // Listening lets componentBeingDeleted() clear the cell when the component is deleted
        // elsewhere.
        component->addComponentListener (this);
    }
    changed();
    return true;
}

// Clears the pointer without a new layout, since the sizes of rows and columns do not depend on
// the components in them.
void OxJuceGridComponent::componentBeingDeleted (juce::Component& component)
{
    const OxOglTree::ScopedLock tree (*this);
    for (auto& row : m_cells)
        for (auto& cell : row)
            if (cell.component == &component)
                cell.component = nullptr;
}

juce::Component* OxJuceGridComponent::getComponent (int column, int row) const
{
    return isCell (column, row) ? m_cells[(size_t)row][(size_t)column].component : nullptr;
}

bool OxJuceGridComponent::findComponent (const juce::Component* component, int& column,
                                         int& row) const
{
    // A null pointer would match the first empty cell. When nothing is found, column and row keep
    // the caller's values.
    if (component == nullptr)
        return false;
    for (size_t r = 0; r < m_cells.size(); ++r)
        for (size_t c = 0; c < m_cells[r].size(); ++c)
            if (m_cells[r][c].component == component)
            {
                column = (int)c;
                row = (int)r;
                return true;
            }
    return false;
}

bool OxJuceGridComponent::setCellBackground (int column, int row, juce::Component* background,
                                             bool owned, bool visible)
{
    if (!isCell (column, row))
        return false;
    const OxOglTree::ScopedLock tree (*this);
    auto& cell = m_cells[(size_t)row][(size_t)column];
    // Setting the same background again must not delete it; then just its ownership and visibility
    // are updated. The grid does not listen to backgrounds, so one it does not own has to stay
    // alive for as long as it is set.
    if (cell.background != background)
        dropBackground (cell.background, cell.backgroundOwned);
    cell.background = background;
    cell.backgroundOwned = owned;
    if (background != nullptr)
        background->setVisible (visible);
    changed();
    return true;
}

void OxJuceGridComponent::setBackground (juce::Component* background, bool owned, bool visible)
{
    const OxOglTree::ScopedLock tree (*this);
    if (m_background != background)
        dropBackground (m_background, m_backgroundOwned);
    m_background = background;
    m_backgroundOwned = owned;
    if (background == nullptr)
        return;
    background->setVisible (visible);
    // Sized here directly because no cell depends on it; updateLayout() fits it again when the
    // grid changes size.
    background->setBounds (getLocalBounds());
}

bool OxJuceGridComponent::setCellSpan (int column, int row, int columnSpan, int rowSpan)
{
    if (!isCell (column, row) || columnSpan < 1 || rowSpan < 1)
        return false;
    // Compares with the room left from this cell, so no sum of position and span can overflow. In
    // 5 columns, a cell in column 3 can span at most 2.
    if (columnSpan > getNumColumns() - column || rowSpan > getNumRows() - row)
        return false;
    auto& cell = m_cells[(size_t)row][(size_t)column];
    if (cell.columnSpan == columnSpan && cell.rowSpan == rowSpan)
        return true;
    const OxOglTree::ScopedLock tree (*this);
    cell.columnSpan = columnSpan;
    cell.rowSpan = rowSpan;
    changed();
    return true;
}

bool OxJuceGridComponent::resetCellSpans (int column, int row, int columns, int rows)
{
    if (!isCell (column, row))
        return false;
    const OxOglTree::ScopedLock tree (*this);
    // The block is cut at the grid's edges, and a negative count is taken as 0.
    const int lastRow = juce::jmin (getNumRows(), row + juce::jmax (0, rows));
    const int lastColumn = juce::jmin (getNumColumns(), column + juce::jmax (0, columns));
    for (int r = row; r < lastRow; ++r)
        for (int c = column; c < lastColumn; ++c)
        {
            auto& cell = m_cells[(size_t)r][(size_t)c];
            cell.columnSpan = 1;
            cell.rowSpan = 1;
        }
    changed();
    return true;
}

const OxJuceGridComponent::CellInfo* OxJuceGridComponent::getCellInfo (int column, int row) const
{
    return isCell (column, row) ? &m_cells[(size_t)row][(size_t)column] : nullptr;
}

//==============================================================================
void OxJuceGridComponent::setLayoutEnabled (bool enabled)
{
    m_layoutEnabled = enabled;
    if (enabled)
        updateLayout (true);
}

void OxJuceGridComponent::updateLayout (bool force)
{
    if (!m_layoutDirty && !force)
        return;
    // Frames read the bounds that this pass writes.
    const OxOglTree::ScopedLock tree (*this);
    if (m_background != nullptr)
        m_background->setBounds (getLocalBounds());
    // Both axes must be shared out before layOutCells(), which reads the actual sizes and the
    // offsets.
    m_rowOffset = distributeSizes (m_rows, getHeight(), m_rowMode);
    m_columnOffset = distributeSizes (m_columns, getWidth(), m_columnMode);
    layOutCells();
    m_layoutDirty = false;
}

void OxJuceGridComponent::layOutCells()
{
    int y = m_rowOffset;
    for (size_t r = 0; r < m_rows.size(); ++r)
    {
        int x = m_columnOffset;
        for (size_t c = 0; c < m_columns.size(); ++c)
        {
            auto& cell = m_cells[r][c];
            // A span enlarges the cell's bounds but does not move its neighbours, so the cells it
            // covers keep bounds of their own that overlap it.
            cell.bounds = {x, y, spanSize (m_columns, (int)c, cell.columnSpan),
                           spanSize (m_rows, (int)r, cell.rowSpan)};
            const int code = getCellJustification ((int)c, (int)r);
            // Component and background share one code, and each is placed with its own current
            // size, which the fill places replace.
            for (juce::Component* placed : {cell.component, cell.background})
                if (placed != nullptr)
                    placed->setBounds (
                        placeInCell (cell.bounds, placed->getWidth(), placed->getHeight(), code));
            x += m_columns[c].actual;
        }
        y += m_rows[r].actual;
    }
}

int OxJuceGridComponent::spanSize (const std::vector<RowColumnInfo>& records, int first, int span)
{
    // The end is cut at the last record. With actual sizes 30, 40 and 50, a span of 2 from index 1
    // gives 90.
    const int last = juce::jmin ((int)records.size(), first + span);
    int size = 0;
    for (int i = first; i < last; ++i)
        size += records[(size_t)i].actual;
    return size;
}

void OxJuceGridComponent::boundsChanged()
{
    // JUCE sends moved and resized one after the other for one change of the bounds.
    if (getBounds() == m_hookBounds)
        return;
    // Recorded before the layout, so the second of the two callbacks finds equal bounds and
    // returns.
    m_hookBounds = getBounds();
    m_layoutDirty = true;
    if (m_layoutEnabled)
        updateLayout (false);
}

void OxJuceGridComponent::moved()
{
    boundsChanged();
}

void OxJuceGridComponent::resized()
{
    boundsChanged();
}

void OxJuceGridComponent::paint (juce::Graphics& g)
{
    // Draws a background that the grid does not add as a child, so JUCE would not paint it. Its
    // visible flag serves as the switch. Only its own paint() runs, not that of any children.
    const auto paintBehind = [&g] (juce::Component* background)
    {
        if (background == nullptr || !background->isVisible())
            return;
        const juce::Graphics::ScopedSaveState state (g);
        // The origin moves first because the clip is given in the background's own coordinates.
        // The saved state undoes both before the next background.
        g.setOrigin (background->getPosition());
        g.reduceClipRegion (background->getLocalBounds());
        background->paint (g);
    };
    // The grid's background goes first, so the cell backgrounds lie over it.
    paintBehind (m_background);
    for (const auto& row : m_cells)
        for (const auto& cell : row)
            paintBehind (cell.background);
}

//==============================================================================
int OxJuceGridComponent::distributeSizes (std::vector<RowColumnInfo>& records, int available,
                                          int mode)
{
    std::vector<char> done (records.size(), 0);
    juce::int64 totalWeight = 0;
    for (size_t i = 0; i < records.size(); ++i)
    {
        auto& r = records[i];
        // Fixed records take their size whatever their limits say, and a size of 0 has no weight
        // to share with.
        if (r.fixed || r.size == 0)
        {
            r.actual = r.size;
            done[i] = 1;
            available -= r.size;
        }
        else
        {
            totalWeight += r.size;
        }
    }
    // Flexible records still waiting for a share get 0, while fixed sizes and limits already taken
    // stay. The total can therefore exceed the space, and the offset is 0.
    const auto nothingLeft = [&]
    {
        for (size_t i = 0; i < records.size(); ++i)
            if (!done[i])
                records[i].actual = 0;
        return 0;
    };
    // Minima go first. Capping a record at its maximum afterwards leaves more for the others, so
    // it cannot push them below their minima.
    if (available < 1 || !applyLimits (records, done, available, totalWeight, true) ||
        !applyLimits (records, done, available, totalWeight, false))
        return nothingLeft();
    // Records that are done were subtracted when they took their size; this subtracts the shares.
    // With 101 pixels and three equal weights the shares are 33 and 2 pixels stay: evenly they go
    // to the second and third record, centred they give an offset of 1.
    for (size_t i = 0; i < records.size(); ++i)
        if (!done[i])
            available -= records[i].actual;
    available = spreadSpare (records, available, mode);
    return mode == distributeCentred ? available / 2 : 0;
}

juce::Rectangle<int> OxJuceGridComponent::placeInCell (juce::Rectangle<int> cell, int width,
                                                       int height, int code)
{
    // A code outside the table gives an empty rectangle, which leaves the component without a
    // size.
    if (code < 1 || code > maximumJustification)
        return {};
    const Justification& j = justifications[code - 1];
    const auto [x, w] = placeOnAxis (cell.getX(), cell.getWidth(), width, j.horizontal);
    const auto [y, h] = placeOnAxis (cell.getY(), cell.getHeight(), height, j.vertical);
    return {x, y, w, h};
}

//==============================================================================
bool OxJuceGridComponent::isCell (int column, int row) const
{
    return row >= 0 && row < getNumRows() && column >= 0 && column < getNumColumns();
}

// Every structural or layout setting ends here, once the records and cells match again. With
// layout disabled the change stays marked for a later updateLayout().
void OxJuceGridComponent::changed()
{
    clipSpans();
    m_layoutDirty = true;
    if (m_layoutEnabled)
        updateLayout (false);
}

void OxJuceGridComponent::clipSpans()
{
    for (size_t r = 0; r < m_cells.size(); ++r)
        for (size_t c = 0; c < m_cells[r].size(); ++c)
        {
            auto& cell = m_cells[r][c];
            // Removing columns can leave a span past the edge: a span of 3 in column 2 becomes 2
            // when 4 columns remain. The upper limit is at least 1 because c is below the column
            // count.
            cell.columnSpan = juce::jlimit (1, getNumColumns() - (int)c, cell.columnSpan);
            cell.rowSpan = juce::jlimit (1, getNumRows() - (int)r, cell.rowSpan);
        }
}

// Frees a component from the grid cell that holds it, in this grid or another, without deleting
// it. A parent that is no grid is left to OxOglTree::addChild().
void OxJuceGridComponent::takeFromItsGrid (juce::Component& component)
{
    auto* grid = dynamic_cast<OxJuceGridComponent*> (component.getParentComponent());
    int column = 0;
    int row = 0;
    if (grid == nullptr || !grid->findComponent (&component, column, row))
        return;
    // Ownership is switched off around the call because clearing a cell would otherwise delete the
    // component that is about to move.
    const bool owns = std::exchange (grid->m_ownsComponents, false);
    grid->setComponent (column, row, nullptr);
    grid->m_ownsComponents = owns;
}

void OxJuceGridComponent::dropComponent (juce::Component* component)
{
    if (component == nullptr)
        return;
    // Frames walk the children under the same lock: none sees the component go.
    const OxOglTree::ScopedLock tree (*this);
    // The listener goes before the deletion, so the grid gets no componentBeingDeleted() for a
    // component it deletes itself. The lock is taken through the grid, as the component has left
    // the tree by the time it is deleted.
    component->removeComponentListener (this);
    OxOglTree::removeChild (*component);
    if (m_ownsComponents)
        delete component;
}

// Takes the pointer by reference and clears it, so neither layout nor painting can reach a deleted
// background. One that is not owned is merely forgotten.
void OxJuceGridComponent::dropBackground (juce::Component*& background, bool owned)
{
    const OxOglTree::ScopedLock tree (*this);
    if (owned)
        delete background;
    background = nullptr;
}

void OxJuceGridComponent::dropCells (std::vector<CellInfo>& cells)
{
    for (auto& cell : cells)
    {
        // The cell is emptied before its component is dropped, so it holds no pointer while the
        // deletion runs.
        dropComponent (std::exchange (cell.component, nullptr));
        dropBackground (cell.background, cell.backgroundOwned);
    }
}

} // namespace lumox
