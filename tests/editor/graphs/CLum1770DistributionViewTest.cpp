#include "editor/graphs/CLum1770DistributionView.h"

#include <gtest/gtest.h>

#include <numeric>

namespace lumox
{

namespace
{
using View = CLum1770DistributionView;

/** Rows of a 240-row view from +10 down to -110 (half a dB a row). */
constexpr float top = 10.0f;
constexpr float step = -0.5f;
constexpr int rows = 240;

std::vector<juce::int32> countsOf (const LoudnessHistogram& histogram)
{
    std::vector<juce::int32> counts (rows);
    View::countRows ([&] (float level) { return histogram.countAbove (level); }, top, step, rows,
                     counts.data());
    return counts;
}
} // namespace

TEST (CLum1770DistributionView, TheKernelIsANormalisedBellOf27Taps)
{
    const auto& k = View::kernel();
    EXPECT_NEAR (std::accumulate (k.taps.begin(), k.taps.end(), 0.0), 1.0, 1e-12);
    for (int i = 0; i < View::kernelRadius; ++i)
    {
        EXPECT_DOUBLE_EQ (k.taps[(size_t)i], k.taps[(size_t)(View::kernelTaps - 1 - i)]);
        EXPECT_LT (k.taps[(size_t)i], k.taps[(size_t)i + 1]);
    }
    EXPECT_DOUBLE_EQ (k.taps[View::kernelRadius], k.leastMaximum);
    EXPECT_NEAR (k.taps[0] / k.taps[View::kernelRadius], std::exp (-0.05 * 169.0), 1e-12);
}

TEST (CLum1770DistributionView, RowsCountTheValuesBetweenTheirLevelsInsideTheHistogramsBins)
{
    LoudnessHistogram histogram;
    EXPECT_EQ (countsOf (histogram), std::vector<juce::int32> (rows));
    // Row r holds [top + (r + 1) step, top + r step): -23.2 in row 66, -23.0 in row 65 (whose
    // lower level is -23.0); out-of-bin values are clamped into the edge bins of -100 and +19.9.
    for (int i = 0; i < 5; ++i)
        histogram.addValue (-23.2f);
    histogram.addValue (-23.0f);
    histogram.addValue (5.25f);
    histogram.addValue (-150.0f);
    histogram.addValue (30.0f);
    const auto counts = countsOf (histogram);
    EXPECT_EQ (counts[66], 5);
    EXPECT_EQ (counts[65], 1);
    EXPECT_EQ (counts[9], 1);
    // -100 itself is the last level counted: the -150 value lands in row 219, no row below.
    EXPECT_EQ (counts[219], 1);
    EXPECT_EQ (std::accumulate (counts.begin(), counts.end(), 0), 8)
        << "the +20 clamp lies above the view";
    for (int r = 220; r < rows; ++r)
        EXPECT_EQ (counts[(size_t)r], 0) << r;

    // A view reaching above +20: nothing is counted there, and the rows below still are.
    std::vector<juce::int32> high (200);
    View::countRows ([&] (float level) { return histogram.countAbove (level); }, 40.0f, -0.5f, 200,
                     high.data());
    for (int r = 0; r < 40; ++r)
        EXPECT_EQ (high[(size_t)r], 0) << r;
    EXPECT_EQ (high[40], 1) << "the value clamped to 19.99 lies just below +20";
}

TEST (CLum1770DistributionView, ValuesTakenBackBetweenQueriesNeverGiveNegativeRows)
{
    // Each query sees fewer values than the one before (a replay withdrawing them).
    juce::uint32 left = 1000;
    std::vector<juce::int32> counts (50);
    View::countRows ([&] (float) { return left -= 7; }, -20.0f, -0.5f, 50, counts.data());
    for (auto count : counts)
        EXPECT_EQ (count, 0);
}

TEST (CLum1770DistributionView, SmoothingSpreadsEachRowOverItsNeighbours)
{
    std::vector<juce::int32> counts (100);
    std::vector<double> smoothed (100);
    // Nothing: the maximum is that of a single value.
    EXPECT_DOUBLE_EQ (View::smoothRows (counts.data(), 100, smoothed.data()),
                      View::kernel().leastMaximum);
    counts[50] = 10;
    counts[1] = 4;
    const double maximum = View::smoothRows (counts.data(), 100, smoothed.data());
    EXPECT_DOUBLE_EQ (maximum, 10.0 * View::kernel().leastMaximum);
    const auto& taps = View::kernel().taps;
    for (int d = -13; d <= 13; ++d)
        EXPECT_DOUBLE_EQ (smoothed[(size_t)(50 + d)], 10.0 * taps[(size_t)(d + 13)]) << d;
    EXPECT_EQ (smoothed[36], 0.0);
    EXPECT_EQ (smoothed[64], 0.0);
    // Near the edge the rows outside count nothing.
    EXPECT_DOUBLE_EQ (smoothed[0], 4.0 * taps[14]);
}

} // namespace lumox
