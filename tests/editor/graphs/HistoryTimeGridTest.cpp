/*
 * Checks the vertical time lines of a history view and their labels. layOut works out line columns
 * from the grid steps, the span and the scale alone; lines then fits them to a view with a given
 * start, and labelTime turns a column back into a time for HistoryTimeText. In elapsed mode the
 * lines are anchored to now instead of to whole steps of the timeline.
 */
#include "editor/graphs/HistoryTimeGrid.h"
#include "editor/graphs/HistoryTimeText.h"

#include <gtest/gtest.h>

namespace lumox
{

namespace
{
// Sets up a grid and a view that agree on span and scale; viewEnd is the time at the right edge.
struct GridOf
{
    GridOf (int spanIndex, int width, double viewEnd, double now, bool elapsed)
    {
        const double span = HistorySpans::spanSeconds (spanIndex);
        view = {viewEnd - span, span, width / span, width, now, elapsed};
        grid.layOut (HistorySpans::gridSteps (spanIndex), span, width / span);
    }

    std::vector<int> columns (bool major) const
    {
        std::vector<int> result;
        for (const auto& line : grid.lines (view))
            if (line.major == major)
                result.push_back (line.x);
        return result;
    }

    // Only major lines carry labels. The zero is the time code offset, which the modes tested here
    // do not need.
    std::vector<std::string> labels (int mode) const
    {
        std::vector<std::string> result;
        const HistoryTimeText::Context context{mode, grid.getSteps().major, view.now, 0.0};
        for (int x : columns (true))
            result.push_back (
                HistoryTimeText::format (grid.labelTime (x, view), context).toStdString());
        return result;
    }

    HistoryTimeGrid grid;
    HistoryTimeGrid::View view;
};
} // namespace

TEST (HistoryTimeGrid, ThirtySecondsOnThreeHundredPixelsHaveMajorsEveryFiveAndMinorsEverySecond)
{
    // The view runs from 100 to 130 s at 10 pixels a second. The line for 130 s would fall on
    // column 300, just outside, so there are six majors.
    const GridOf g (5, 300, 130.0, 0.0, false);
    EXPECT_DOUBLE_EQ (g.view.pixelsPerSecond, 10.0);
    EXPECT_EQ (g.columns (true), (std::vector<int>{0, 50, 100, 150, 200, 250}));
    std::vector<int> minors;
    for (int x = 0; x < 300; x += 10)
        if (x % 50 != 0)
            minors.push_back (x);
    // A minor step that falls on a major line is not listed again as a minor.
    EXPECT_EQ (g.columns (false), minors);
    EXPECT_EQ (g.labels (0), (std::vector<std::string>{"00:01:40", "00:01:45", "00:01:50",
                                                       "00:01:55", "00:02:00", "00:02:05"}));
}

TEST (HistoryTimeGrid, ElapsedLinesAndLabelsCountBackFromNow)
{
    // Two minutes with majors every 30 s; now is not on a whole step of the timeline.
    const GridOf minutes (7, 300, 1007.0, 1007.0, true);
    // At 2.5 pixels a second 30 s are 75 pixels, counted back from the right edge. Whole steps of
    // the timeline would put 900 s at column 32.5 instead.
    EXPECT_EQ (minutes.columns (true), (std::vector<int>{0, 75, 150, 225}));
    EXPECT_EQ (minutes.labels (1), (std::vector<std::string>{"2m", "1m30s", "1m", "30s"}));

    const GridOf hours (26, 300, 10000.0, 10000.0, true);
    EXPECT_EQ (hours.labels (1), (std::vector<std::string>{"2h", "1h"}));
}

TEST (HistoryTimeGrid, LayoutFollowsSpanAndWidth)
{
    HistoryTimeGrid grid;
    grid.layOut (HistorySpans::gridSteps (0), 1.0, 800.0);
    // Two major periods plus the span: lines at 0..4 s.
    EXPECT_EQ (grid.getMajorColumns(), (std::vector<int>{0, 1600, 3200}));
    EXPECT_EQ (grid.getMinorColumns(), (std::vector<int>{800, 2400}));
    grid.layOut (HistorySpans::gridSteps (48), 86400.0, 800.0 / 86400.0);
    // Two major periods of 14400 s plus the day make 115200 s: 8 majors, and 32 steps of 3600 s
    // less those 8 leave 24 minors.
    EXPECT_EQ (grid.getMajorColumns().size(), 8u);
    EXPECT_EQ (grid.getMinorColumns().size(), 24u);
}

} // namespace lumox
