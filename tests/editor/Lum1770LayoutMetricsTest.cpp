// The window's layout metrics: base sizes scaled by the size mode and the few that follow the
// views, the panels and the "Auto" size mode.

#include "editor/Lum1770LayoutMetrics.h"

#include <gtest/gtest.h>

using lumox::Lum1770LayoutMetrics;

namespace
{
TEST (Lum1770LayoutMetrics, BaseSizesScaleTruncatedInTheLargeMode)
{
    Lum1770LayoutMetrics regular;
    Lum1770LayoutMetrics large;
    large.large = true;
    // (id, regular, large): 1.68 x base, truncated toward zero.
    const int cases[][3] = {{0, 20, 33},   {2, 120, 201},  {3, 48, 80},    {16, 48, 80},
                            {53, 46, 77},  {59, 200, 336}, {62, 159, 267}, {63, 250, 420},
                            {68, 19, 31},  {71, 5, 8},     {72, 26, 43},   {78, 250, 420},
                            {82, 60, 100}, {90, 50, 84},   {95, 460, 772}, {29, 11, 19}};
    for (const auto& c : cases)
    {
        EXPECT_EQ (regular.get (c[0]), c[1]) << "id " << c[0];
        EXPECT_EQ (large.get (c[0]), c[2]) << "id " << c[0];
    }
    EXPECT_EQ (regular.get (Lum1770LayoutMetrics::extraId, 33), 33);
    EXPECT_EQ (large.get (Lum1770LayoutMetrics::extraId, 33), 55);
    EXPECT_EQ (regular.get (200), 0);
    EXPECT_EQ (regular.get (-1), 0);
}

TEST (Lum1770LayoutMetrics, WindowLimitsFollowTheViewsAndStayUnscaledInAuto)
{
    Lum1770LayoutMetrics m;
    EXPECT_EQ (m.get (91), 800);
    m.showHistory = false;
    EXPECT_EQ (m.get (91), 450);
    EXPECT_EQ (m.get (93), 9999);
    m.showDistribution = false;
    EXPECT_EQ (m.get (91), 374);
    EXPECT_EQ (m.get (93), 374);
    m.large = true;
    EXPECT_EQ (m.get (91), 628);
    EXPECT_EQ (m.get (92), 761);
    EXPECT_EQ (m.get (93), 628);
    m.autoSizeMode = true;
    EXPECT_EQ (m.get (91), 374);
    EXPECT_EQ (m.get (92), 453);
    // The maximum width of a window without a view is scaled in every mode.
    EXPECT_EQ (m.get (93), 628);
}

TEST (Lum1770LayoutMetrics, TruePeakStripWidthFollowsTheBothPanelsMode)
{
    Lum1770LayoutMetrics m;
    EXPECT_EQ (m.get (64), 250);
    m.showLoudnessAndTruePeak = true;
    EXPECT_EQ (m.get (64), 50);
}
} // namespace
