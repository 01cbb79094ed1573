// The layout grid: how sizes are shared out, where the justification codes put a component,
// which code a cell takes, spans kept inside the grid, layout on bounds changes, and which
// components and backgrounds the grid deletes.

#include "widgets/layout/OxJuceGridComponent.h"

#include <gtest/gtest.h>

#include <memory>

#include <vector>

using namespace lumox;

namespace
{
using Record = OxJuceGridComponent::RowColumnInfo;

// The size is a weight here, so only its ratio to the other weights counts. A limit of -1 means
// that there is none.
Record flexible (int weight, int minimum = -1, int maximum = -1)
{
    Record r;
    r.size = weight;
    r.minimum = minimum;
    r.maximum = maximum;
    return r;
}

// The size is in pixels here, and the limits stay as the record's constructor leaves them.
Record fixed (int pixels)
{
    Record r;
    r.fixed = true;
    r.size = pixels;
    return r;
}

/** Counts its deletions. */
struct Counted : juce::Component
{
    // The counter belongs to the test and must outlive the component, since the destructor writes
    // to it.
    explicit Counted (int& deletions) : m_deletions (deletions) {}
    ~Counted() override { ++m_deletions; }
    int& m_deletions;
};

/** Fills its bounds with one colour. */
struct Fill : juce::Component
{
    explicit Fill (juce::Colour c) : colour (c) {}
    void paint (juce::Graphics& g) override { g.fillAll (colour); }
    juce::Colour colour;
};

using Grid = OxJuceGridComponent;

// JUCE is set up before the test body runs and shut down after it, so the components local to a
// body are gone by then. The two tests of static arithmetic above need no components and do
// without it.
struct GridTest : ::testing::Test
{
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

TEST (OxJuceGridDistribution, SharesPixelsByWeightsLimitsAndMode)
{
    constexpr int evenly = OxJuceGridComponent::distributeEvenly;
    constexpr int centred = OxJuceGridComponent::distributeCentred;
    struct Case
    {
        const char* what;
        std::vector<Record> records;
        int available;
        int mode;
        std::vector<int> expected;
        int offset;
    };
    // Spare pixels are spread by an accumulator. Seven pixels over four equal records give 1 each
    // with 3 to spare; adding 3 per record and taking off 4 whenever 4 is reached gives 3, 6, 5,
    // 4, so the last three records get one more. Sizes may add up to more than the grid: a minimum
    // of 200 holds in 150 pixels, and fixed sizes are not cut. When centred, half of what is left
    // becomes the offset: (100 - 60) / 2 = 20.
    const Case cases[] = {
        {"the spare pixel goes where the accumulator first reaches the count",
         {flexible (100), flexible (100)},
         301,
         evenly,
         {150, 151},
         0},
        {"centred: the spare pixel stays, halved to an offset of 0",
         {flexible (100), flexible (100)},
         301,
         centred,
         {150, 150},
         0},
        {"a minimum beyond the grid takes it all",
         {flexible (100, 200), flexible (100)},
         150,
         evenly,
         {200, 0},
         0},
        {"fixed sizes beyond the grid leave the flexible ones at 0",
         {fixed (120), flexible (100), fixed (60)},
         150,
         evenly,
         {120, 0, 60},
         0},
        {"a minimum restarts the share-out",
         {flexible (100, 120), flexible (100)},
         200,
         evenly,
         {120, 80},
         0},
        {"a maximum gives the rest to the others",
         {flexible (100, -1, 50), flexible (100)},
         300,
         evenly,
         {50, 250},
         0},
        {"records at their maxima leave the pixels over",
         {flexible (100, -1, 100), flexible (100, -1, 120)},
         301,
         evenly,
         {100, 120},
         0},
        {"three spare pixels over four records",
         {flexible (1), flexible (1), flexible (1), flexible (1)},
         7,
         evenly,
         {1, 2, 2, 2},
         0},
        {"unequal weights", {flexible (1), flexible (2)}, 100, evenly, {33, 67}, 0},
        {"a flexible record of weight 0 takes what capped records leave",
         {flexible (0), flexible (100, -1, 10)},
         50,
         evenly,
         {40, 10},
         0},
        {"fixed columns centred get equal margins",
         {fixed (20), fixed (20), fixed (20)},
         100,
         centred,
         {20, 20, 20},
         20},
        {"no space at all", {flexible (100), fixed (10)}, 0, evenly, {0, 10}, 0},
    };
    for (const Case& c : cases)
    {
        // The share-out writes its results into the records it is given, so it works on a copy of
        // the constant case.
        std::vector<Record> records = c.records;
        const int offset = OxJuceGridComponent::distributeSizes (records, c.available, c.mode);
        std::vector<int> actual;
        for (const auto& r : records)
            actual.push_back (r.actual);
        EXPECT_EQ (actual, c.expected) << c.what;
        EXPECT_EQ (offset, c.offset) << c.what;
    }
}

TEST (OxJuceGridJustification, PlacesAComponentByEachCode)
{
    // A 30 x 10 component in the cell (10, 20, 100, 60).
    const juce::Rectangle<int> cell (10, 20, 100, 60);
    // The index is the code. Codes 1 to 9 keep the component's size and go row by row from the top
    // left; 10 fills the cell; 11 to 13 take the cell's width at the top, middle and bottom; 14 to
    // 16 take its height at the left, centre and right. For code 5, x is 10 + (100 - 30) / 2 = 45
    // and y is 20 + (60 - 10) / 2 = 45. Codes 0 and 17 lie outside the range and give an empty
    // rectangle.
    const juce::Rectangle<int> expected[] = {
        {0, 0, 0, 0},      {10, 20, 30, 10},  {45, 20, 30, 10},  {80, 20, 30, 10},
        {10, 45, 30, 10},  {45, 45, 30, 10},  {80, 45, 30, 10},  {10, 70, 30, 10},
        {45, 70, 30, 10},  {80, 70, 30, 10},  {10, 20, 100, 60}, {10, 20, 100, 10},
        {10, 45, 100, 10}, {10, 70, 100, 10}, {10, 20, 30, 60},  {45, 20, 30, 60},
        {80, 20, 30, 60},  {0, 0, 0, 0}};
    for (int code = 0; code <= 17; ++code)
        EXPECT_EQ (OxJuceGridComponent::placeInCell (cell, 30, 10, code), expected[code])
            << "code " << code;
}

TEST_F (GridTest, ACellTakesItsOwnCodeElseItsColumnsElseItsRowsElseFills)
{
    // Indices are given as column, then row. The codes are set from the weakest to the strongest,
    // so each step shows the new one overriding the one before.
    Grid grid;
    grid.setNumColumns (2);
    grid.setNumRows (2);
    EXPECT_EQ (grid.getCellJustification (1, 1), OxJuceGridComponent::fillCell);
    EXPECT_TRUE (grid.setRowJustification (1, 4));
    EXPECT_EQ (grid.getCellJustification (1, 1), 4);
    EXPECT_TRUE (grid.setColumnJustification (1, 7));
    EXPECT_EQ (grid.getCellJustification (1, 1), 7);
    // Column 0 has no code of its own, so row 1's code still counts here.
    EXPECT_EQ (grid.getCellJustification (0, 1), 4);
    EXPECT_TRUE (grid.setCellJustification (1, 1, 16));
    EXPECT_EQ (grid.getCellJustification (1, 1), 16);
    EXPECT_EQ (grid.getCellJustification (0, 0), OxJuceGridComponent::fillCell);

    // Zero is not one of the placing codes 1 to 16, so a caller can tell a bad index from a real
    // answer.
    EXPECT_EQ (grid.getCellJustification (2, 0), 0) << "bad index";
    EXPECT_FALSE (grid.setCellJustification (0, 0, 17));
    EXPECT_FALSE (grid.setCellJustification (0, 0, -1));
    EXPECT_FALSE (grid.setRowJustification (2, 4));
}

TEST_F (GridTest, ACellsComponentDeletedBeforeTheGridLeavesItsCell)
{
    Grid grid;
    grid.setNumColumns (2);
    grid.setNumRows (1);
    auto gone = std::make_unique<juce::Component>();
    // Declared after the grid, this component is destroyed before it at the end of the test, so
    // the grid meets a deletion from outside a second time.
    juce::Component kept;
    grid.setComponent (0, 0, gone.get());
    grid.setComponent (1, 0, &kept);
    gone.reset();
    EXPECT_EQ (grid.getComponent (0, 0), nullptr);
    EXPECT_EQ (grid.getComponent (1, 0), &kept);
    // A later layout places the component that is left; the grid's end drops it alone.
    grid.setLayoutEnabled (true);
    grid.setBounds (0, 0, 200, 50);
    // Two equal columns share 200 pixels, and the emptied first cell still keeps its 100.
    EXPECT_EQ (kept.getBounds(), juce::Rectangle<int> (100, 0, 100, 50));
    // Moved to a cell of its own grid, it leaves its first cell and stays a child.
    grid.setComponent (0, 0, &kept);
    EXPECT_EQ (grid.getComponent (1, 0), nullptr);
    EXPECT_EQ (kept.getParentComponent(), &grid);
}

TEST_F (GridTest, LaysOutCellsOnlyOnceEnabledAndOnEveryBoundsChange)
{
    Grid grid;
    grid.setNumColumns (2);
    grid.setNumRows (2);
    grid.setRowSize (0, 40, true);
    juce::Component a, b, c;
    // Code 5 centres a component at the size it already has, so this one needs a size before the
    // layout.
    b.setSize (30, 10);
    grid.setComponent (0, 0, &a);
    grid.setComponent (1, 0, &b);
    grid.setComponent (1, 1, &c);
    grid.setCellJustification (1, 0, 5);
    grid.setBounds (0, 0, 301, 100);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int>()) << "layout not enabled";

    // Enabling lays the cells out at once, without waiting for a change of bounds.
    grid.setLayoutEnabled (true);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 0, 150, 40));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (150 + 75 - 15, 15, 30, 10));
    // Of 301 pixels the second column gets the spare one, hence 151. The fixed first row takes 40
    // of the 100, which leaves 60 for the second.
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (150, 40, 151, 60));
    EXPECT_EQ (grid.getColumnSize (1), 151);
    EXPECT_EQ (grid.getRowSize (1), 60);
    EXPECT_EQ (grid.getRowSize (2), -1);

    // Children are placed relative to the grid, so its own position of 5, 5 does not show in the
    // cell. The fixed row keeps its 40 pixels and the flexible one shrinks to 10.
    grid.setBounds (5, 5, 200, 50);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (100, 40, 100, 10));

    grid.setColumnsCentred();
    grid.setAllColumnSizes (40, true);
    // Two fixed columns of 40 leave 120 of the 200 pixels, half of them on each side. The second
    // column therefore starts at 60 + 40 = 100.
    EXPECT_EQ (grid.getColumnOffset(), 60);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (100, 40, 40, 10));

    grid.setLayoutEnabled (false);
    grid.setBounds (0, 0, 400, 400);
    EXPECT_EQ (c.getBounds(), juce::Rectangle<int> (100, 40, 40, 10)) << "layout off again";
}

TEST_F (GridTest, LaysOutBeforeItsOwnMovedAndResizedRun)
{
    // Both overrides call the grid's own handler first and then note where the cell is, which is
    // what a derived class relying on finished cells would see.
    struct Watching : OxJuceGridComponent
    {
        void moved() override
        {
            OxJuceGridComponent::moved();
            seenOnMove = cell.getBounds();
        }
        void resized() override
        {
            OxJuceGridComponent::resized();
            seenOnResize = cell.getBounds();
        }
        juce::Component cell;
        juce::Rectangle<int> seenOnMove, seenOnResize;
    } grid;
    grid.setNumColumns (1);
    grid.setNumRows (1);
    grid.setComponent (0, 0, &grid.cell);
    grid.setLayoutEnabled (true);
    // JUCE calls moved() before resized() when both change, so the cell must have its new size by
    // the time of the move; a layout done only in resized() would come too late for it.
    grid.setBounds (10, 10, 80, 60);
    EXPECT_EQ (grid.seenOnMove, juce::Rectangle<int> (0, 0, 80, 60));
    EXPECT_EQ (grid.seenOnResize, juce::Rectangle<int> (0, 0, 80, 60));
    // Only the size changes here, so moved() is not called and the layout has to come with the
    // resize alone.
    grid.setSize (50, 20);
    EXPECT_EQ (grid.seenOnResize, juce::Rectangle<int> (0, 0, 50, 20));
}

TEST_F (GridTest, LimitsWithMinimumAboveMaximumAreRefused)
{
    Grid grid;
    grid.setNumColumns (1);
    grid.setNumRows (1);
    EXPECT_FALSE (grid.setColumnLimits (0, 200, 100));
    EXPECT_FALSE (grid.setRowLimits (0, 2, 1));
    EXPECT_TRUE (grid.setColumnLimits (0, 100, 100));
    // A maximum of -1 is no limit, so a minimum of 200 does not count as being above it.
    EXPECT_TRUE (grid.setColumnLimits (0, 200, -1));
    EXPECT_FALSE (grid.setColumnLimits (1, 1, 2)) << "bad index";
    EXPECT_FALSE (grid.setColumnSize (0, -5, true)) << "negative size";
    // The two refused calls just before have left the column's accepted minimum as it was.
    EXPECT_EQ (grid.getColumnInfo (0)->minimum, 200);

    grid.setBounds (0, 0, 150, 10);
    grid.setLayoutEnabled (true);
    // The minimum wins over the grid's width of 150, so the column reaches beyond the right edge.
    EXPECT_EQ (grid.getColumnSize (0), 200);
}

TEST_F (GridTest, SpansStayInsideTheGridWhateverItsChanges)
{
    Grid grid;
    grid.setNumColumns (3);
    grid.setNumRows (3);
    grid.setBounds (0, 0, 300, 300);
    grid.setLayoutEnabled (true);

    // Spans are counted in columns, then rows. Zero and negative ones are refused, and so are
    // those that leave the grid: three columns from column 1 would need a fourth, and four rows
    // are more than the three there are.
    for (auto [columns, rows] : {std::pair (0, 1), std::pair (1, 0), std::pair (-1, 1),
                                 std::pair (1, -2), std::pair (3, 1), std::pair (1, 4)})
        EXPECT_FALSE (grid.setCellSpan (1, 0, columns, rows)) << columns << " x " << rows;
    ASSERT_TRUE (grid.setCellSpan (1, 0, 2, 3));
    EXPECT_EQ (grid.getCellInfo (1, 0)->bounds, juce::Rectangle<int> (100, 0, 200, 300));

    // Removed records shrink the span: it still ends inside the grid.
    ASSERT_TRUE (grid.removeColumn (2));
    ASSERT_TRUE (grid.removeRow (2));
    // With one column and one row gone, 300 pixels are shared by two of each. The span is cut to
    // the single column left from column 1 and to two rows, which gives a width of 150 and a
    // height of 300.
    EXPECT_EQ (grid.getCellInfo (1, 0)->columnSpan, 1);
    EXPECT_EQ (grid.getCellInfo (1, 0)->rowSpan, 2);
    EXPECT_EQ (grid.getCellInfo (1, 0)->bounds, juce::Rectangle<int> (150, 0, 150, 300));
    // The third row has to be back before the next span, which covers three.
    grid.setNumRows (3);

    ASSERT_TRUE (grid.setCellSpan (0, 0, 2, 3));
    // Lowering the counts must shorten spans just as removing single records does.
    grid.setNumRows (1);
    grid.setNumColumns (1);
    EXPECT_EQ (grid.getCellInfo (0, 0)->columnSpan, 1);
    EXPECT_EQ (grid.getCellInfo (0, 0)->rowSpan, 1);
    EXPECT_EQ (grid.getCellInfo (0, 0)->bounds, juce::Rectangle<int> (0, 0, 300, 300));

    grid.setNumColumns (3);
    grid.setNumRows (3);
    ASSERT_TRUE (grid.setCellSpan (0, 0, 3, 3));
    // The range reaches beyond the 3 x 3 grid and is still accepted, unlike a span that does so.
    ASSERT_TRUE (grid.resetCellSpans (0, 0, 5, 5));
    EXPECT_EQ (grid.getCellInfo (0, 0)->columnSpan, 1);
    EXPECT_EQ (grid.getCellInfo (0, 0)->bounds, juce::Rectangle<int> (0, 0, 100, 100));
}

TEST_F (GridTest, DroppedComponentsAreDeletedOnlyWhenOwned)
{
    int deletions = 0;
    // Made outside the grid's scope and dropped before the grid owns anything, this one has to be
    // deleted by the test itself.
    auto* kept = new Counted (deletions);
    {
        Grid grid;
        grid.setNumColumns (2);
        grid.setNumRows (2);
        grid.setComponent (0, 0, kept);
        grid.removeRow (0);
        EXPECT_EQ (deletions, 0);
        // A dropped component also stops being a child, so nothing ties it to the grid any longer.
        EXPECT_EQ (kept->getParentComponent(), nullptr);

        grid.setOwnsComponents (true);
        // One row is left after the removal, so row 0 is still a valid index. Of the three
        // components added here, the first goes when it is replaced, the second with its column
        // and the third with the grid.
        grid.setComponent (0, 0, new Counted (deletions));
        grid.setComponent (1, 0, new Counted (deletions));
        grid.setComponent (0, 0, new Counted (deletions));
        EXPECT_EQ (deletions, 1) << "the replaced component";
        grid.removeColumn (1);
        EXPECT_EQ (deletions, 2);
        EXPECT_EQ (grid.getNumChildComponents(), 1);
    }
    EXPECT_EQ (deletions, 3) << "the grid deletes what it owns at its end";
    delete kept;
}

TEST_F (GridTest, AComponentMovedBetweenGridsIsNeverDeleted)
{
    // Declared before the grids, the counter is still alive when the owning grid deletes the
    // component at the end of the test.
    int deletions = 0;
    Grid first, second;
    for (Grid* g : {&first, &second})
    {
        g->setNumColumns (2);
        g->setNumRows (1);
        g->setOwnsComponents (true);
    }
    auto* moving = new Counted (deletions);
    first.setComponent (0, 0, moving);
    // Both grids own their components. The first must forget this one without deleting it; if it
    // kept the pointer, both would delete it in the end.
    second.setComponent (1, 0, moving);
    EXPECT_EQ (deletions, 0);
    EXPECT_EQ (first.getComponent (0, 0), nullptr);
    EXPECT_EQ (moving->getParentComponent(), &second);
    EXPECT_TRUE (first.getOwnsComponents()) << "the first grid still owns its components";

    second.setComponent (0, 0, moving);
    EXPECT_EQ (second.getComponent (1, 0), nullptr) << "moved within the grid";
    // The position comes back through the two arguments, which start at -1 so that a value left
    // unset would show.
    int column = -1, row = -1;
    ASSERT_TRUE (second.findComponent (moving, column, row));
    EXPECT_EQ (column, 0);
    EXPECT_EQ (deletions, 0);
}

TEST_F (GridTest, BackgroundsArePaintedBehindAndDeletedOnlyWhenOwned)
{
    int deletions = 0;
    Grid grid;
    grid.setNumColumns (2);
    grid.setNumRows (1);
    grid.setBounds (0, 0, 40, 20);
    grid.setLayoutEnabled (true);
    auto* whole = new Fill (juce::Colours::red);
    grid.setBackground (whole, true, true);
    EXPECT_EQ (whole->getBounds(), grid.getLocalBounds()) << "sized at once";
    // A local object has to be handed over as not owned, since a grid that owned it would delete
    // something that did not come from new.
    Fill cellBackground (juce::Colours::blue);
    cellBackground.setSize (5, 5);
    grid.setCellJustification (1, 0, 1);
    grid.setCellBackground (1, 0, &cellBackground, false, true);

    juce::Image image (juce::Image::RGB, 40, 20, true);
    {
        juce::Graphics g (image);
        // Painting straight into an image needs no window and shows that the grid's own paint
        // draws the backgrounds.
        grid.paint (g);
    }
    EXPECT_EQ (image.getPixelAt (2, 2).toString(), juce::Colours::red.toString());
    // The second cell starts at x = 20, and code 1 keeps the 5 x 5 background in its top left
    // corner. The point 22, 2 lies inside it, while 30, 10 lies outside and shows the red behind.
    EXPECT_EQ (image.getPixelAt (22, 2).toString(), juce::Colours::blue.toString());
    EXPECT_EQ (image.getPixelAt (30, 10).toString(), juce::Colours::red.toString());

    grid.setCellBackground (0, 0, new Counted (deletions), true, true);
    // Setting null takes the background away, and the owned one is deleted at that moment.
    grid.setCellBackground (0, 0, nullptr, false, false);
    EXPECT_EQ (deletions, 1);
    grid.setCellBackground (0, 0, new Counted (deletions), true, true);
    grid.removeColumn (1);
    EXPECT_EQ (deletions, 1) << "a background not owned stays";
    grid.removeRow (0);
    EXPECT_EQ (deletions, 2);
}
