/*
 * Checks the table of time spans, which gives each index a length in seconds, a name and the major
 * and minor grid steps, and the names of the time modes.
 */
#include "editor/graphs/HistorySpans.h"

#include <gtest/gtest.h>

namespace lumox
{

TEST (HistorySpans, SecondsNamesAndGridStepsOfTheTable)
{
    struct Case
    {
        int index;
        int seconds;
        const char* name;
        int major;
        int minor;
    };
    // Samples on both sides of a change: singular to plural (0 and 1), minutes to hours (24 and
    // 25), and new grid steps (3 and 4, 5 and 6, 15 and 16).
    const Case cases[] = {
        {0, 1, "1 second", 2, 1},
        {1, 2, "2 secs", 2, 1},
        {3, 10, "10 secs", 2, 1},
        {4, 20, "20 secs", 5, 1},
        {5, 30, "30 secs", 5, 1},
        {6, 60, "1 minute", 30, 5},
        {7, 120, "2 mins", 30, 10},
        {15, 600, "10 mins", 120, 30},
        {16, 900, "15 mins", 300, 60},
        {24, 3300, "55 mins", 600, 60},
        {25, 3600, "1 hour", 600, 60},
        {26, 7200, "2 hours", 3600, 600},
        {31, 25200, "7 hours", 7200, 1800},
        {37, 46800, "13 hours", 14400, 3600},
        {48, 86400, "24 hours", 14400, 3600},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (HistorySpans::spanSeconds (c.index), c.seconds) << c.index;
        EXPECT_EQ (historySpanName (c.index), c.name) << c.index;
        EXPECT_EQ (HistorySpans::gridSteps (c.index).major, c.major) << c.index;
        EXPECT_EQ (HistorySpans::gridSteps (c.index).minor, c.minor) << c.index;
    }
    // Covers the indexes not sampled above: a longer span has to have a higher index.
    for (int index = 1; index < HistorySpans::numSpans; ++index)
        EXPECT_GT (HistorySpans::spanSeconds (index), HistorySpans::spanSeconds (index - 1));
    // 48 is the last valid index. Others get the length of index 5, 30 s, so a caller that divides
    // by the span never meets zero.
    for (int index : {-1, 49, 1000})
    {
        EXPECT_EQ (historySpanName (index), "Unknown");
        EXPECT_EQ (HistorySpans::spanSeconds (index), 30);
    }
}

TEST (HistorySpans, TimeModeNames)
{
    EXPECT_EQ (historyTimeModeName (0), "System");
    EXPECT_EQ (historyTimeModeName (1), "Elapsed");
    EXPECT_EQ (historyTimeModeName (2), "Time Code");
    // Mode 3 has a name of its own, while numbers outside 0 to 3 are unknown.
    EXPECT_EQ (historyTimeModeName (3), "Invalid");
    EXPECT_EQ (historyTimeModeName (4), "Unknown");
    EXPECT_EQ (historyTimeModeName (-1), "Unknown");
}

} // namespace lumox
