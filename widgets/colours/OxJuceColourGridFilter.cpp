/*
 * Fits a grid of palette cells into a rectangle, finds the cell under a point or for a parameter
 * value, and draws the cells with their outlines. layout stores the geometry, and hit-testing and
 * drawing both work from those stored numbers, so no cell can be hit until it has run. The widget
 * lock guards the geometry: the public methods that read it take the lock, while cellAt relies on
 * its caller to hold it.
 */
#include "widgets/colours/OxJuceColourGridFilter.h"

#include "widgets/colours/OxJuceColourParamUser.h"
#include "widgets/controls/OxJuceControl.h"
#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
const juce::Colour hoverColour (0x80, 0x80, 0x80);
const juce::Colour markColour (juce::Colours::white);
constexpr int paletteColumns = 36;
} // namespace

OxJuceColourGridFilter::OxJuceColourGridFilter() = default;

void OxJuceColourGridFilter::layout (int width, int height, bool resetHeader)
{
    const juce::ScopedLock sl (getWidgetLock());
    if (resetHeader)
        m_headerHeight = headerHeight;
    // A width that leaves more than the margin over once divided into the 36 palette columns
    // centres the grid.
    const int remainder = juce::jmax (0, width - 2 * margin) % paletteColumns;
    // Width 240 leaves 236 inside the margins and 236 % 36 = 20, so the offset is (20 - 2) / 2 = 9
    // and the cells are (240 - 22) / 11 = 19 wide. Width 220 has no remainder and no offset.
    m_extraXOffset = margin < remainder ? (remainder - margin) / 2 : 0;
    m_cellWidth = juce::jmax (0, (width - 2 * (m_extraXOffset + margin)) / numColumns);
    // Height 320 with the header gives (320 - 4 - 15) / 16 = 18. Rows start at the top margin, so
    // the strip kept free lies below the last row.
    m_cellHeight = juce::jmax (0, (height - 2 * margin - m_headerHeight) / numRows);
}

juce::Point<int> OxJuceColourGridFilter::cellAt (juce::Point<int> point) const
{
    const juce::Point<int> none (-1, -1);
    // Cells of size zero, as before the first layout or in a tiny area, would divide by zero
    // below.
    if (m_cellWidth <= 0 || m_cellHeight <= 0)
        return none;
    const int x = point.x - m_extraXOffset - margin;
    const int y = point.y - margin;
    // Points in the margin are outside, not in the first cells.
    if (x < 0 || y < 0)
        return none;
    const juce::Point<int> cell (x / m_cellWidth, y / m_cellHeight);
    return cell.x < numColumns && cell.y < numRows ? cell : none;
}

int OxJuceColourGridFilter::getIndexAt (juce::Point<int> point) const
{
    const juce::ScopedLock sl (getWidgetLock());
    const auto cell = cellAt (point);
    // With 19 x 18 cells and no offset, the point (45, 25) lies in column 2, row 1: 6 + 36 * 1 =
    // 42.
    return cell.x < 0 ? -1 : paletteColumnOf (cell.x) + paletteColumns * cell.y;
}

juce::Point<int> OxJuceColourGridFilter::getMarkedCell (float value) const
{
    const juce::Point<int> none (-1, -1);
    // Written as a negated range test so that a NaN is turned away too.
    if (!(value >= 0.0f && value <= 1.0f))
        return none;
    const int index = OxJuceColourParamUser::paletteIndexOf (value);
    const int shade = index / paletteColumns;
    if (shade >= numRows)
        return none;
    // Column 35 is the largest possible remainder, so a shown shade finds its column: value 0.005
    // is index 5, and the first mapped column from there is 6, grid column 2.
    for (int column = 0; column < numColumns; ++column)
        if (paletteColumnOf (column) >= index % paletteColumns)
            return {column, shade};
    return none;
}

juce::Rectangle<int> OxJuceColourGridFilter::getCellArea (int column, int row) const
{
    const juce::ScopedLock sl (getWidgetLock());
    return {m_cellWidth * column + m_extraXOffset + margin, m_cellHeight * row + margin,
            m_cellWidth, m_cellHeight};
}

int OxJuceColourGridFilter::getCellWidth() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_cellWidth;
}

int OxJuceColourGridFilter::getCellHeight() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_cellHeight;
}

int OxJuceColourGridFilter::getExtraXOffset() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_extraXOffset;
}

int OxJuceColourGridFilter::getHeaderHeight() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_headerHeight;
}

//==============================================================================
void OxJuceColourGridFilter::render (juce::Point<int> hover, float value)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // Held for the whole frame; getCellArea takes it again, which works because the lock is
    // re-entrant.
    const juce::ScopedLock sl (getWidgetLock());
    for (int row = 0; row < numRows; ++row)
        for (int column = 0; column < numColumns; ++column)
        {
            const int index = paletteColumnOf (column) + paletteColumns * row;
            owner->getRequestedState().colour = OxJuceColourParamUser::colourForParameterValue (
                OxJuceControl::choiceValueOf (index));
            owner->applyGlState();
            const auto cell = getCellArea (column, row);
            glRecti (cell.getX() + 2, cell.getY() + 2, cell.getRight(), cell.getBottom());
        }
    const auto hovered = cellAt (hover);
    if (hovered.x >= 0)
        renderOutlines (hovered, hoverColour);
    // Drawn after the hover outlines, so white wins when both fall on one cell.
    const auto marked = getMarkedCell (value);
    if (marked.x >= 0)
        renderOutlines (marked, markColour);
}

void OxJuceColourGridFilter::renderOutlines (juce::Point<int> cell, juce::Colour colour)
{
    auto* owner = getOwner();
    owner->getRequestedState().colour = colour;
    const auto area = getCellArea (cell.x, cell.y);
    // Two nested outlines, one pixel apart, enclose the filled part that render insets by 2 px.
    drawRectOutline (area.translated (1, 1));
    drawRectOutline (area.withSize (area.getWidth() + 2, area.getHeight() + 2));
}

} // namespace lumox
