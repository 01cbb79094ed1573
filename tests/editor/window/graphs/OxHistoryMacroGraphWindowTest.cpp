// The overview strip under a history graph in a window on the virtual display: an hour of
// history in a 400-pixel strip, over points at a true-peak threshold, clearing, and real
// clicks and drags of its window through the X server.

#include "HistoryGraphWindow.h"
#include "editor/graphs/OxHistoryMacroGraph.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr juce::int64 hour = 360000;
constexpr int stripWidth = 400;
constexpr int stripHeight = 40;
const juce::Colour lineGrey{128, 128, 128};
const juce::Colour red{255, 0, 0};
} // namespace

class OxHistoryMacroGraphWindow : public HistoryGraphWindow
{
protected:
    /** The history graph over the strip, as the meter window places them, showing the short-term
        history and following the current time at its end; the strip summarises the short-term
        history with the true-peak history's over points, on the meter's ranges. */
    void openWithStrip()
    {
        openWithGraph ({50, 20, stripWidth, 150});
        macro = &make<OxHistoryMacroGraph> ("Macro graph");
        macro->setBounds (50, 200, stripWidth, stripHeight);
        addWidget (*editor, ogl(), *macro);
        auto& p = *processor;
        graph->addTrace ("S", nullptr, p.shortTermHistory.get(), true);
        macro->setHistoryGraph (graph);
        macro->setSource (p.shortTermHistory.get());
        macro->setOverSource (p.truePeakHistory.get());
        macro->setRanges (-45.0f, -8.0f, -45.0f, 6.0f);
        macro->setThreshold (-2.0f);
    }

    /** An hour of history, faster than real time: -30 LUFS for the first half, -15 for the
        second; true peaks of -3 with a -1 dBTP peak in every 40th column's stretch. */
    void writeHour()
    {
        auto& p = *processor;
        for (juce::int64 i = 0; i < hour; ++i)
        {
            p.shortTermHistory->setValue (i, i < hour / 2 ? -30.0f : -15.0f);
            p.truePeakHistory->setValue (i, i % (40 * 900) == 450 ? -1.0f : -3.0f);
        }
        graph->setCurrentTime ((double)hour / 100.0);
        graph->setScrollMode (3);
    }

    bool columnsComplete()
    {
        const auto columns = macro->getColumns();
        return (int)columns.size() == stripWidth && columns.back().end == hour &&
               std::none_of (columns.begin(), columns.end(),
                             [] (const auto& c) { return c.dirty; });
    }

    void settleStrip()
    {
        settle();
        ASSERT_TRUE (runUntil ([this] { return columnsComplete(); }));
        ASSERT_TRUE (waitForFrames (ogl(), 3));
    }

    juce::Colour stripPixel (const juce::Image& shot, juce::Point<int> local)
    {
        return pixel (shot, macro->getPosition() + local);
    }

    /** The strip's rows in column x that show the colour within the tolerance. */
    std::vector<int> stripRowsOf (const juce::Image& shot, int x, juce::Colour colour,
                                  int tolerance)
    {
        std::vector<int> rows;
        for (int y = 0; y < stripHeight; ++y)
            if (closeTo (stripPixel (shot, {x, y}), colour, tolerance))
                rows.push_back (y);
        return rows;
    }

    juce::Point<int> stripOnScreen (juce::Point<int> local)
    {
        return macro->getScreenPosition() + local;
    }

    /** Moves the pointer to a strip-local point (a synchronous move to where the pointer
        already is would wait for ever). */
    bool moveTo (juce::Point<int> local)
    {
        if (local == m_pointer)
            return true;
        m_pointer = local;
        return moveMouse (stripOnScreen (local));
    }

    /** A press at `from`, moves by way of the midpoint to `to`, and the release there. */
    bool drag (juce::Point<int> from, juce::Point<int> to)
    {
        return moveTo (from) && xdotool ({"mousedown", "1"}) && moveTo ((from + to) / 2) &&
               moveTo (to) && xdotool ({"mouseup", "1"});
    }

    /** The X server has the events when xdotool returns; the window takes them a little later. */
    bool scrollModeBecomes (int mode)
    {
        return runUntil ([this, mode] { return graph->getScrollMode() == mode; });
    }

    /** A press and release at the point. */
    bool click (juce::Point<int> at) { return moveTo (at) && xdotool ({"click", "1"}); }

    OxHistoryMacroGraph* macro = nullptr;

private:
    juce::Point<int> m_pointer{-1000, -1000};
};

TEST_F (OxHistoryMacroGraphWindow,
        AnHourIn400PixelsGives900ValuesAColumnAndOverPointsAboveTheThreshold)
{
    openWithStrip();
    writeHour();
    start();
    settleStrip();

    const auto columns = macro->getColumns();
    for (int x = 0; x < stripWidth; ++x)
    {
        ASSERT_EQ (columns[(size_t)x].end - columns[(size_t)x].first, 900) << x;
        ASSERT_EQ (columns[(size_t)x].over, x % 40 == 0 ? 1 : 0) << x;
    }

    const auto shot = takeScreenshot ("macro-hour");
    ASSERT_TRUE (shot.isValid());
    // The line at each half's level, grey outside the window.
    const auto rowOf = [] (float level)
    { return MacroColumnBuilder::rowCode (level, -45.0f, 37.0f) * stripHeight / 256; };
    for (const auto& [x, level] : {std::pair<int, float>{50, -30.0f}, {300, -15.0f}})
        EXPECT_EQ (stripRowsOf (shot, x, lineGrey, 40), std::vector<int>{rowOf (level)}) << x;
    // Over points at the -2 dBTP row of the -45..+6 range, in the columns above -2 only.
    const int thresholdRow = (int)((1.0 - 43.0 / 51.0) * stripHeight);
    for (int x = 0; x < 360; ++x)
        EXPECT_EQ (closeTo (stripPixel (shot, {x, thresholdRow}), red, 40), x % 40 == 0) << x;
    // The window: the last 30 s at the right end, following, in dark grey.
    const auto window = macro->getWindowBounds();
    EXPECT_EQ (window.getRight(), stripWidth);
    EXPECT_EQ (window.getX(), 396);
    EXPECT_TRUE (closeTo (stripPixel (shot, {398, stripHeight - 2}), {85, 85, 85}, 4))
        << stripPixel (shot, {398, stripHeight - 2}).toDisplayString (false);
    EXPECT_TRUE (closeTo (stripPixel (shot, {380, stripHeight - 2}), juce::Colours::black, 4));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxHistoryMacroGraphWindow, ClearingTheHistoryEmptiesTheStripAtOnce)
{
    openWithStrip();
    writeHour();
    start();
    settleStrip();
    ASSERT_FALSE (stripRowsOf (takeScreenshot ("macro-before-clear"), 50, lineGrey, 40).empty());

    processor->shortTermHistory->clear (-100.0f);
    EXPECT_TRUE (macro->getColumns().empty());
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    const auto shot = takeScreenshot ("macro-cleared");
    for (int x : {50, 200, 300})
        EXPECT_TRUE (stripRowsOf (shot, x, lineGrey, 40).empty()) << x;
    const int thresholdRow = (int)((1.0 - 43.0 / 51.0) * stripHeight);
    // No over points where they were (column 0 holds the current-time line: without data every
    // time maps there).
    for (int x = 40; x < stripWidth; x += 40)
        EXPECT_FALSE (closeTo (stripPixel (shot, {x, thresholdRow}), red, 40)) << x;
}

TEST_F (OxHistoryMacroGraphWindow, AClickAtTheRightEndFollowsAgainAndADragThereDoesNot)
{
    openWithStrip();
    writeHour();
    start();
    settleStrip();
    const auto window = macro->getWindowBounds();
    ASSERT_EQ (graph->getScrollMode(), 3);

    // Hovering lights the window; dragging it to the middle scrolls the history back there.
    ASSERT_TRUE (moveTo ({window.getCentreX(), 20}));
    ASSERT_TRUE (runUntil ([this] { return macro->getWindowAlpha() == 1.0f; }));
    EXPECT_TRUE (macro->isWindowHovered());
    takeScreenshot ("macro-hovered");
    ASSERT_TRUE (drag ({window.getCentreX(), 20}, {200, 20}));
    EXPECT_TRUE (scrollModeBecomes (0));
    ASSERT_TRUE (runUntil (
        [this]
        {
            const double end = graph->getDrawnView().viewEnd;
            return std::abs (end - 1815.0) < 20.0;
        }))
        << graph->getDrawnView().viewEnd;
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const auto moved = macro->getWindowBounds();
    EXPECT_NEAR (moved.getCentreX(), 200, 3);
    takeScreenshot ("macro-dragged");

    // A click at the right end: following the current time again.
    ASSERT_TRUE (click ({stripWidth - 1, 20}));
    EXPECT_TRUE (scrollModeBecomes (3));
    ASSERT_TRUE (runUntil ([this] { return macro->getWindowBounds().getRight() == stripWidth; }));

    // A drag that ends at the same place leaves manual scrolling at the data's end.
    ASSERT_TRUE (drag ({100, 20}, {stripWidth - 1, 20}));
    EXPECT_TRUE (scrollModeBecomes (0));
    ASSERT_TRUE (
        runUntil ([this] { return std::abs (graph->getDrawnView().viewEnd - 3600.0) < 0.5; }));
    takeScreenshot ("macro-dragged-to-end");

    ASSERT_TRUE (moveTo ({-40, -150}));
    ASSERT_TRUE (runUntil ([this] { return macro->getWindowAlpha() == 0.0f; }));
    EXPECT_FALSE (macro->isWindowHovered());
}
