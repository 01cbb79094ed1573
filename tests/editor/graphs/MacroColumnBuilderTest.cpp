#include "editor/graphs/MacroColumnBuilder.h"

#include <gtest/gtest.h>

namespace lumox
{

namespace
{
using Sources = MacroColumnBuilder::Sources;

OxHistoryData::Ptr makeStore()
{
    OxHistoryData::Ptr store (new OxHistoryData (-100.0f));
    store->setRange (-100.0f, 40.0f);
    store->setRate (100.0);
    return store;
}

/** A source of `count` values from `first`: -60 + (index % 40) dB. */
OxHistoryData::Ptr makeSource (juce::int64 first, juce::int64 count)
{
    auto store = makeStore();
    for (juce::int64 i = first; i < first + count; ++i)
        store->setValue (i, -60.0f + (float)(i % 40));
    return store;
}

Sources sourcesOf (OxHistoryData::Ptr source, OxHistoryData::Ptr over = nullptr)
{
    Sources s;
    s.source = std::move (source);
    s.overSource = std::move (over);
    s.valueMin = -60.0f;
    s.valueRange = 60.0f;
    s.threshold = -2.0f;
    return s;
}

bool always()
{
    return true;
}

/** A budget that allows `n` computations. */
std::function<bool()> budgetOf (int n)
{
    auto left = std::make_shared<int> (n);
    return [left] { return (*left)-- > 0; };
}

std::vector<MacroColumn> rebuilt (const Sources& sources, int width)
{
    std::vector<MacroColumn> columns;
    MacroColumnBuilder::rebuild (sources, width, columns);
    return columns;
}
} // namespace

TEST (MacroColumnBuilder, ColumnsSplitTheWrittenValuesEvenlyWithoutGapsIn64Bits)
{
    struct Case
    {
        juce::int64 first;
        juce::int64 count;
        int width;
    };
    // One hour at 100 a second in 400 pixels; a day in a strip wide enough that c x n passes
    // 32 bits; fewer values than columns.
    for (const auto& c : {Case{0, 360000, 400}, Case{1234, 8640000, 3000}, Case{50, 7, 20}})
    {
        juce::int64 expectedFirst = c.first;
        for (int x = 0; x < c.width; ++x)
        {
            const auto column = MacroColumnBuilder::layOut (c.first, c.count, c.width, x);
            ASSERT_GE (column.first, expectedFirst) << x;
            ASSERT_GE (column.end, column.first + 1) << x;
            expectedFirst = column.first + (c.count >= c.width ? column.end - column.first : 0);
            EXPECT_TRUE (column.dirty);
        }
        const auto last = MacroColumnBuilder::layOut (c.first, c.count, c.width, c.width - 1);
        EXPECT_EQ (last.end, c.first + juce::jmax<juce::int64> (c.count, 1 + last.first - c.first));
    }
    for (int x = 0; x < 400; ++x)
    {
        const auto column = MacroColumnBuilder::layOut (0, 360000, 400, x);
        ASSERT_EQ (column.end - column.first, 900) << x;
    }
    const auto lastOfDay = MacroColumnBuilder::layOut (1234, 8640000, 3000, 2999);
    EXPECT_EQ (lastOfDay.first, 1234 + 8640000 - 2880);
    EXPECT_EQ (lastOfDay.end, 1234 + 8640000);
}

TEST (MacroColumnBuilder, RowCodesRunFromTheBottomToTheTopOfTheRange)
{
    struct Case
    {
        float value;
        float min;
        float range;
        int code;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& c : {Case{-60.0f, -60.0f, 60.0f, 255}, Case{0.0f, -60.0f, 60.0f, 0},
                          Case{-30.0f, -60.0f, 60.0f, 127}, Case{-59.9f, -60.0f, 60.0f, 254},
                          Case{10.0f, -60.0f, 60.0f, 0}, Case{-90.0f, -60.0f, 60.0f, 255},
                          Case{-20.0f, -20.0f, 0.0f, 255}, Case{-20.0f, -20.0f, -5.0f, 255},
                          Case{nan, -60.0f, 60.0f, 255}})
        EXPECT_EQ (MacroColumnBuilder::rowCode (c.value, c.min, c.range), c.code)
            << c.value << " in " << c.min << " + " << c.range;
}

TEST (MacroColumnBuilder, ColumnsHoldTheirExtremesLimitedToTheRangeAndTheOverFlag)
{
    auto source = makeStore();
    auto truePeak = makeStore();
    // Four columns of 100 values: levels within, above and below the range; true peaks above
    // -2 only in the second and fourth.
    const float levels[4][2] = {
        {-40.0f, -20.0f}, {-10.0f, 15.0f}, {-95.0f, -70.0f}, {-30.0f, -30.0f}};
    const float peaks[4] = {-2.5f, -1.0f, -2.0f, 0.5f};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i < 100; ++i)
        {
            source->setValue (c * 100 + i, i % 2 == 0 ? levels[c][0] : levels[c][1]);
            truePeak->setValue (c * 100 + i, i == 50 ? peaks[c] : -30.0f);
        }
    const auto columns = rebuilt (sourcesOf (source, truePeak), 4);
    ASSERT_EQ (columns.size(), 4u);
    const auto code = [] (float v) { return MacroColumnBuilder::rowCode (v, -60.0f, 60.0f); };
    const int expected[4][2] = {{code (-40.0f), code (-20.0f)},
                                {code (-10.0f), 0},
                                {255, 255},
                                {code (-30.0f), code (-30.0f)}};
    for (int c = 0; c < 4; ++c)
    {
        const auto& column = columns[(size_t)c];
        EXPECT_EQ (column.first, c * 100);
        EXPECT_EQ (column.end, c * 100 + 100);
        // Codes of 16-bit steps: within one row of the exact value's.
        EXPECT_NEAR (column.minRow, expected[c][0], 1) << c;
        EXPECT_NEAR (column.maxRow, expected[c][1], 1) << c;
        EXPECT_EQ (column.dirty, 0);
    }
    EXPECT_EQ (columns[0].over, 0);
    EXPECT_EQ (columns[1].over, 1);
    EXPECT_EQ (columns[2].over, 0) << "-2 is not above -2";
    EXPECT_EQ (columns[3].over, 1);

    // Without an over series nothing is over; an empty source gives zero columns.
    for (const auto& column : rebuilt (sourcesOf (source), 4))
        EXPECT_EQ (column.over, 0);
    for (const auto& column : rebuilt (sourcesOf (makeStore(), truePeak), 4))
        EXPECT_EQ (column, MacroColumn{});
}

TEST (MacroColumnBuilder, ChangesMarkTheColumnsTheyFallIntoAndNeverPastTheLast)
{
    // 10 columns of 100 values from 1000; then (first, end) of a change and the columns marked.
    struct Case
    {
        juce::int64 first;
        juce::int64 end;
        std::vector<int> marked;
    };
    const std::vector<Case> cases = {
        {1000, 1001, {0}},
        {1550, 1551, {5}},
        {1599, 1601, {5, 6}},
        {1350, 1720, {3, 4, 5, 6, 7}},
        // Appended values lie past the last column's end: only the last one is marked.
        {2000, 2001, {9}},
        {5000, 9000, {9}},
        {std::numeric_limits<juce::int64>::max() - 10,
         std::numeric_limits<juce::int64>::max(),
         {9}},
        // Before the first column: from the first column up to the change's end.
        {0, 1001, {0}},
        {-500, 10, {}},
        {1200, 1200, {}},
    };
    const auto source = makeSource (1000, 1000);
    for (const auto& c : cases)
    {
        auto columns = rebuilt (sourcesOf (source), 10);
        MacroColumnBuilder::markDirty (columns, {c.first, c.end});
        std::vector<int> marked;
        for (int x = 0; x < 10; ++x)
            if (columns[(size_t)x].dirty)
                marked.push_back (x);
        EXPECT_EQ (marked, c.marked) << c.first << " .. " << c.end;
    }

    // Columns that all start at one index (fewer values than columns) and none at all.
    auto narrow = rebuilt (sourcesOf (makeSource (1000, 1)), 10);
    MacroColumnBuilder::markDirty (narrow, {1000, 1001});
    for (const auto& column : narrow)
        EXPECT_EQ (column.dirty, 1);
    std::vector<MacroColumn> none;
    MacroColumnBuilder::markDirty (none, {0, 100});
    EXPECT_TRUE (none.empty());
}

TEST (MacroColumnBuilder, APassCopiesCleanColumnsOfTheSameStretchAndComputesTheRest)
{
    const auto source = makeSource (0, 1000);
    const auto sources = sourcesOf (source);
    auto previous = rebuilt (sources, 10);
    // Marked so that a copy is told apart from a computation.
    for (auto& column : previous)
        column.over = 7;
    previous[3].dirty = 1;
    source->setValue (350, 30.0f);

    std::vector<MacroColumn> columns;
    EXPECT_TRUE (MacroColumnBuilder::update (sources, 10, previous, columns, always));
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ (columns[(size_t)x].over, x == 3 ? 0 : 7) << x;
    EXPECT_EQ (columns[3].maxRow, 0);
    EXPECT_EQ (columns[3].dirty, 0);

    // Nothing changed: nothing is computed.
    std::vector<MacroColumn> again;
    EXPECT_FALSE (MacroColumnBuilder::update (sources, 10, columns, again, always));
    EXPECT_EQ (again, columns);

    // Appended values move the stretches: the moved columns are computed.
    for (juce::int64 i = 1000; i < 1100; ++i)
        source->setValue (i, -10.0f);
    EXPECT_TRUE (MacroColumnBuilder::update (sources, 10, again, columns, always));
    EXPECT_EQ (columns, rebuilt (sources, 10));
}

TEST (MacroColumnBuilder, ColumnsLeftWhenThePassRunsOutOfTimeStayDirtyUntilComputed)
{
    const auto source = makeSource (0, 1000);
    const auto sources = sourcesOf (source);
    const auto before = rebuilt (sources, 10);
    // New values everywhere, then more of them so that every stretch moves.
    for (juce::int64 i = 0; i < 1000; ++i)
        source->setValue (i, -5.0f);
    for (juce::int64 i = 1000; i < 1500; ++i)
        source->setValue (i, -5.0f);

    std::vector<MacroColumn> first;
    EXPECT_TRUE (MacroColumnBuilder::update (sources, 10, before, first, budgetOf (4)));
    for (int x = 0; x < 10; ++x)
    {
        EXPECT_EQ (first[(size_t)x].dirty, x < 4 ? 0 : 1) << x;
        // The new layout at once, the old values where nothing was computed.
        EXPECT_TRUE (first[(size_t)x].sameStretch (MacroColumnBuilder::layOut (0, 1500, 10, x)));
        if (x >= 4)
        {
            EXPECT_EQ (first[(size_t)x].maxRow, before[(size_t)x].maxRow) << x;
        }
    }

    // The next passes compute what is left, though the stretches no longer move.
    std::vector<MacroColumn> second;
    EXPECT_TRUE (MacroColumnBuilder::update (sources, 10, first, second, budgetOf (3)));
    std::vector<MacroColumn> third;
    EXPECT_TRUE (MacroColumnBuilder::update (sources, 10, second, third, always));
    EXPECT_EQ (third, rebuilt (sources, 10));
    std::vector<MacroColumn> fourth;
    EXPECT_FALSE (MacroColumnBuilder::update (sources, 10, third, fourth, always));
}

TEST (MacroColumnBuilder, AnEmptiedSourceGivesZeroColumnsOnce)
{
    const auto source = makeSource (0, 1000);
    const auto sources = sourcesOf (source);
    const auto full = rebuilt (sources, 10);
    source->clear (-100.0f);
    std::vector<MacroColumn> columns;
    EXPECT_TRUE (MacroColumnBuilder::update (sources, 10, full, columns, always));
    EXPECT_EQ (columns, std::vector<MacroColumn> (10));
    std::vector<MacroColumn> again;
    EXPECT_FALSE (MacroColumnBuilder::update (sources, 10, columns, again, always));
}

} // namespace lumox
