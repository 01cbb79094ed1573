#include "editor/graphs/MacroWindow.h"

#include <gtest/gtest.h>

namespace lumox
{

namespace
{
/** A history graph showing [viewEnd - 30, viewEnd] of data from 0 to 400 s, now at 400 s. */
OxHistoryGraph::DrawnView viewEndingAt (double viewEnd)
{
    return {400.0, viewEnd - 30.0, viewEnd, 0.0, 400.0};
}
} // namespace

TEST (MacroWindow, TheWindowIsTheViewOverTheDataAndReachesTheEdgeWhileFollowing)
{
    struct Case
    {
        OxHistoryGraph::DrawnView view;
        bool following;
        double rate;
        juce::Rectangle<int> bounds;
    };
    const std::vector<Case> cases = {
        {viewEndingAt (130.0), false, 100.0, {100, 0, 30, 20}},
        // 2 pixels from the edge: within 100 x 10 / 400 while following, not in manual mode.
        {viewEndingAt (398.0), true, 100.0, {368, 0, 32, 20}},
        {viewEndingAt (398.0), false, 100.0, {368, 0, 30, 20}},
        {viewEndingAt (398.0), true, 1.0, {368, 0, 30, 20}},
        // Beyond the data's end: cut at the strip's edge.
        {viewEndingAt (415.0), false, 100.0, {385, 0, 15, 20}},
        // A view much shorter than a pixel still shows.
        {{400.0, 100.0, 100.01, 0.0, 400.0}, false, 100.0, {100, 0, 1, 20}},
        // Data without span: everything maps to column 0.
        {{5.0, -25.0, 5.0, 5.0, 5.0}, true, 100.0, {0, 0, 1, 20}},
    };
    for (const auto& c : cases)
        EXPECT_EQ (MacroWindow::boundsFor (c.view, 400, 20, c.following, c.rate), c.bounds)
            << c.view.viewEnd << " " << c.following << " " << c.rate;
    EXPECT_TRUE (MacroWindow::boundsFor (viewEndingAt (130.0), 0, 20, true, 100.0).isEmpty());
}

TEST (MacroWindow, MovesCentreTheViewAndOnlySnappingAtTheEndFollowsAgain)
{
    struct Case
    {
        int x;
        bool snap;
        double currentTime;
        bool follow;
        double end;
    };
    // A strip of 400 pixels over 0..400 s, a span of 30 s.
    const std::vector<Case> cases = {
        {100, false, 400.0, false, 115.0},
        {100, true, 400.0, false, 115.0},
        // At the right end: a click follows the current time again, a drag stays at the end.
        {399, true, 400.0, true, 414.0},
        {399, false, 400.0, false, 400.0},
        // The current time lies before the window: no following.
        {399, true, 380.0, false, 400.0},
        // Near the start the view begins with the data.
        {3, false, 400.0, false, 30.0},
        {-50, true, 400.0, false, 30.0},
    };
    for (const auto& c : cases)
    {
        auto view = viewEndingAt (200.0);
        view.currentTime = c.currentTime;
        const auto move = MacroWindow::moveTo (c.x, 400, view, 30.0, c.snap);
        ASSERT_TRUE (move.has_value());
        EXPECT_EQ (move->follow, c.follow) << c.x << " " << c.snap;
        EXPECT_DOUBLE_EQ (move->end, c.end) << c.x << " " << c.snap;
    }
    // Less data than a span: the view ends at the data's end.
    const OxHistoryGraph::DrawnView shortData{10.0, -20.0, 10.0, 0.0, 10.0};
    EXPECT_DOUBLE_EQ (MacroWindow::moveTo (200, 400, shortData, 30.0, false)->end, 10.0);
    EXPECT_FALSE (MacroWindow::moveTo (10, 0, shortData, 30.0, true).has_value());
}

TEST (MacroWindow, HoverFadesTheWindowBetweenDarkAndLightGreyInTenFrames)
{
    MacroWindow window;
    EXPECT_EQ (window.getColour(), juce::Colour (85, 85, 85));
    window.hovered = true;
    for (int i = 0; i < 5; ++i)
        window.advance();
    EXPECT_NEAR (window.getAlpha(), 0.5f, 1e-6f);
    for (int i = 0; i < 10; ++i)
        window.advance();
    EXPECT_EQ (window.getAlpha(), 1.0f);
    EXPECT_EQ (window.getColour(), juce::Colour (211, 211, 211));
    window.hovered = false;
    for (int i = 0; i < 12; ++i)
        window.advance();
    EXPECT_EQ (window.getAlpha(), 0.0f);
}

} // namespace lumox
