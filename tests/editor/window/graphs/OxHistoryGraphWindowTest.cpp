// The history graph on the real meter processor in a window on the virtual display: trace rows
// of known levels, the time grid and its labels, settings that take effect at the next frame,
// marks and the value bar by the traces' settings, real mouse drags and the readout's place, and
// configuration beside running frames.

#include "HistoryGraphWindow.h"

#include <atomic>
#include <functional>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
const juce::Colour cyan{0, 255, 255};
const juce::Colour lime{0, 255, 0};
const juce::Colour yellow{255, 255, 0};
const juce::Colour red{255, 0, 0};

bool contains (const std::vector<OxHistoryGraph::TimeLabel>& labels, const juce::String& text)
{
    return std::any_of (labels.begin(), labels.end(),
                        [&] (const auto& label) { return label.text == text; });
}

std::vector<juce::String> textsOf (const std::vector<OxHistoryGraph::TimeLabel>& labels)
{
    std::vector<juce::String> texts;
    for (const auto& label : labels)
        texts.push_back (label.text);
    return texts;
}
} // namespace

class OxHistoryGraphWindow : public HistoryGraphWindow
{
protected:
    /** The momentary history as trace "M": cyan below -35, lime to -25, yellow above. */
    void addMomentaryTrace()
    {
        graph->addTrace ("M", nullptr, processor->momentaryHistory.get(), true);
        graph->setTraceZones ("M", cyan, -35.0, lime, -25.0, yellow, 100.0, yellow, 100.0, yellow);
    }

    /** Ten seconds at -20 dBFS drawn as trace "M" in a view from 0 to 30 s. */
    void showOneToneStep()
    {
        openWithGraph();
        addMomentaryTrace();
        graph->setManualPosition (30.0, true);
        playToneSteps ({-20.0});
        start();
        settle();
    }

    /** The trace's rows in column x lie within two rows of the level's row. */
    void expectTraceAt (const juce::Image& shot, int x, double level, juce::Colour colour)
    {
        const auto rows = rowsOf (shot, x, colour);
        const int row = graph->rowOf (level, true);
        ASSERT_FALSE (rows.empty()) << "no trace in column " << x;
        EXPECT_GE (rows.front(), row - 2) << "column " << x << ", level " << level;
        EXPECT_LE (rows.back(), row + 2) << "column " << x << ", level " << level;
    }

    void expectGraphPixel (const juce::Image& shot, juce::Point<int> at, juce::Colour expected,
                           const char* what)
    {
        const auto actual = graphPixel (shot, at);
        EXPECT_TRUE (closeTo (actual, expected, 4))
            << what << " at " << at.toString() << ": " << actual.toDisplayString (false);
    }
};

TEST_F (OxHistoryGraphWindow, ToneStepsLieAtTheRowsOfTheirLevelsOnATenPixelPerSecondGrid)
{
    openWithGraph();
    addMomentaryTrace();
    graph->setTimeMode (2);
    graph->setManualPosition (30.0, true);
    start();
    // Fed while frames run: the columns follow the dirty ranges.
    playToneSteps ({-20.0, -30.0, -40.0});
    settle();

    EXPECT_DOUBLE_EQ (graph->getPixelsPerSecond(), 10.0);
    std::vector<int> majors;
    std::vector<int> minors;
    for (const auto& line : graph->getGridLines())
        (line.major ? majors : minors).push_back (line.x);
    std::sort (minors.begin(), minors.end());
    EXPECT_EQ (majors, (std::vector<int>{0, 50, 100, 150, 200, 250}));
    ASSERT_EQ (minors.size(), 24u);
    for (size_t i = 0; i < minors.size(); ++i)
        EXPECT_EQ (minors[i], 10 * (int)(i + 1 + i / 4));
    EXPECT_EQ (textsOf (graph->getTimeLabels()),
               (std::vector<juce::String>{"00:00:00", "00:00:05", "00:00:10", "00:00:15",
                                          "00:00:20", "00:00:25"}));

    const auto shot = takeScreenshot ("history-tone-steps");
    ASSERT_TRUE (shot.isValid());
    expectTraceAt (shot, 45, -20.0, yellow);
    expectTraceAt (shot, 145, -30.0, lime);
    expectTraceAt (shot, 245, -40.0, cyan);
    // Below the traces: a major line, a minor line and the background between them.
    expectGraphPixel (shot, {100, 185}, juce::Colour (50, 50, 50), "major time line");
    expectGraphPixel (shot, {110, 185}, juce::Colour (20, 20, 20), "minor time line");
    expectGraphPixel (shot, {105, 185}, juce::Colours::black, "background");
    // The -18 grid level's line, and a time label's text under the graph.
    expectGraphPixel (shot, {105, graph->rowOf (-18.0, true)}, juce::Colour (50, 50, 50),
                      "level line");
    bool labelDrawn = false;
    for (int x = 50 - OxHistoryGraph::labelBoxWidth; x < 50; ++x)
        for (int y = 200 + OxHistoryGraph::timeLabelGap; y < 200 + 20; ++y)
            labelDrawn = labelDrawn || closeTo (graphPixel (shot, {x, y}), {192, 192, 192}, 40);
    EXPECT_TRUE (labelDrawn);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxHistoryGraphWindow, ZonesRangesBandsAndOffsetTakeEffectAtTheNextFrame)
{
    showOneToneStep();
    expectTraceAt (takeScreenshot ("history-zones-before"), 45, -20.0, yellow);

    graph->setTraceZones ("M", red, 100.0, red, 100.0, red, 100.0, red, 100.0, red);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    expectTraceAt (takeScreenshot ("history-zones-red"), 45, -20.0, red);

    graph->setLevelRanges (-50.0, -10.0, -50.0, 3.0);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    ASSERT_EQ (graph->rowOf (-20.0, true), 50);
    expectTraceAt (takeScreenshot ("history-range"), 45, -20.0, red);

    // Bands meet at -30 (row 100); with an offset of 5 they meet at -25 (row 75).
    const juce::Colour low (40, 40, 40);
    const juce::Colour high (0, 0, 120);
    graph->setBackgroundBands (low, -30.0, high, 100.0, high, 100.0, high, 100.0, high);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    auto shot = takeScreenshot ("history-bands");
    expectGraphPixel (shot, {205, 95}, high, "band above -30");
    expectGraphPixel (shot, {205, 105}, low, "band below -30");
    graph->setGridLevelOffset (5);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    shot = takeScreenshot ("history-bands-offset");
    expectGraphPixel (shot, {205, 70}, high, "band above -25");
    expectGraphPixel (shot, {205, 80}, low, "band below -25");

    // An axis that spans nothing draws without failing.
    graph->setLevelRanges (-20.0, -20.0, 3.0, 3.0);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_EQ (graph->rowOf (-20.0, true), graph->getHeight());
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxHistoryGraphWindow, AClearedHistoryIsDrawnEmptyAtTheNextFrame)
{
    showOneToneStep();
    const auto display = graph->getDisplayStore (processor->momentaryHistory.get());
    ASSERT_NE (display, nullptr);
    expectTraceAt (takeScreenshot ("history-before-clear"), 45, -20.0, yellow);

    processor->momentaryHistory->clear (-100.0f);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    EXPECT_TRUE (rowsOf (takeScreenshot ("history-cleared"), 45, yellow).empty());
    // What the editor read through before is emptied too.
    EXPECT_GT (display->getFirstWritten(), display->getLastWritten());
}

TEST_F (OxHistoryGraphWindow, ValuesAddedInTheLastDrawnColumnShowWhenTheAudioStopsThere)
{
    // With audio stopping inside the column where the drawn data ended, no next column comes to
    // bring its last values: they show once a column's time has passed.
    openWithGraph();
    addMomentaryTrace();
    graph->setManualPosition (30.0, true); // 10 pixels a second: a column is 100 ms
    ProcessorDriver host (*processor, 2, 48000.0, 480);
    host.prepare();
    host.play (0.95, sineSource (-40.0));
    start();
    settle();
    // From here only the test asks for frames.
    editor->stopTimer();
    ASSERT_TRUE (runUntil ([&] { return !ogl().isFrameWaiting(); }));
    const double drawnEnd = graph->getDrawnView().dataEnd;
    host.play (0.03, sineSource (-20.0));
    const auto& store = *processor->momentaryHistory;
    const double end = store.indexToTime (store.getLastWritten());
    ASSERT_GT (end, drawnEnd);
    ASSERT_EQ (std::floor (end * 10.0), std::floor (drawnEnd * 10.0))
        << "the new values lie in the drawn data's last column";

    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    ASSERT_TRUE (graph->wantsFrame());
    ogl().requestWantedFrames();
    ASSERT_TRUE (runUntil ([&] { return graph->getDrawnView().dataEnd == end; }))
        << "the frame drew data to " << graph->getDrawnView().dataEnd;
    juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
    EXPECT_FALSE (graph->wantsFrame()) << "drawn, they ask for nothing more";
}

TEST_F (OxHistoryGraphWindow, MarksAndTheValueBarFollowTheTracesSettings)
{
    openWithGraph();
    auto& p = *processor;
    // Ten seconds at -20 in columns 0 to 100, as the lower source of "Low" and the upper one
    // of "High"; the integrated value -30 as the bar of "Int".
    graph->addTrace ("Low", p.momentaryHistory.get(), nullptr, true);
    graph->addTrace ("High", nullptr, p.momentaryHistory.get(), true);
    graph->addValueTrace ("Int", p.integratedValue.get());
    graph->setTraceZones ("Low", cyan, 100.0, cyan, 100.0, cyan, 100.0, cyan, 100.0, cyan);
    graph->setTraceZones ("High", cyan, 100.0, cyan, 100.0, cyan, 100.0, cyan, 100.0, cyan);
    graph->setTraceZones ("Int", lime, 100.0, lime, 100.0, lime, 100.0, lime, 100.0, lime);
    graph->setTraceMarkBelow ("Low", true, -15.0);
    graph->setTraceMarkAbove ("High", true, -25.0);
    graph->setManualPosition (30.0, true);
    playToneSteps ({-20.0});
    p.integratedValue->setValue (-30.0f);
    start();
    settle();
    const auto near = [this] (const std::vector<int>& rows, double level)
    {
        const int row = graph->rowOf (level, true);
        return std::any_of (rows.begin(), rows.end(),
                            [row] (int r) { return std::abs (r - row) <= 1; });
    };
    // (what changes, marks below at column 45, marks above at column 45, bar at column 205)
    const std::tuple<std::function<void()>, bool, bool, bool> steps[] = {
        {[] {}, true, true, true},
        {[this] { graph->setTraceVisible ("Int", false); }, true, true, false},
        // Lines hidden, marks kept: the true-peak trace shows only its overs this way.
        {[this]
         {
             graph->setTraceVisible ("Low", false);
             graph->setTraceVisible ("High", false);
         },
         true, true, false},
        {[this] { graph->setTraceMarkBelow ("Low", false, -15.0); }, false, true, false},
        {[this] { graph->setTraceVisible ("Int", true); }, false, true, true}};
    int step = 0;
    for (const auto& [change, below, above, bar] : steps)
    {
        SCOPED_TRACE ("step " + juce::String (step));
        change();
        ASSERT_TRUE (waitForFrames (ogl(), 3));
        const auto shot = takeScreenshot ("history-marks-" + juce::String (step++));
        EXPECT_EQ (near (rowsOf (shot, 45, red), -15.0), below);
        EXPECT_EQ (near (rowsOf (shot, 45, red), -25.0), above);
        EXPECT_EQ (near (rowsOf (shot, 205, lime), -30.0), bar);
        // No marks where nothing was measured.
        EXPECT_TRUE (rowsOf (shot, 205, red).empty());
    }
}

TEST_F (OxHistoryGraphWindow, ElapsedLabelsCountBackFromNow)
{
    openWithGraph();
    addMomentaryTrace();
    playToneSteps ({-20.0, -30.0, -40.0});
    graph->setTimeMode (1);
    graph->setScrollMode (3);
    graph->setCurrentTime (processor->getElapsedSeconds());
    graph->setTimeSpan (7);
    start();
    settle();
    const auto minutes = graph->getTimeLabels();
    EXPECT_TRUE (contains (minutes, "1m30s")) << textsOf (minutes).size();
    EXPECT_TRUE (contains (minutes, "30s"));
    auto shot = takeScreenshot ("history-elapsed-minutes");
    ASSERT_TRUE (shot.isValid());

    graph->setTimeSpan (26);
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const auto hours = graph->getTimeLabels();
    EXPECT_TRUE (contains (hours, "1h"));
    EXPECT_TRUE (contains (hours, "2h"));
    // The view ends at now, whatever the span.
    EXPECT_DOUBLE_EQ (graph->getDrawnView().viewEnd, processor->getElapsedSeconds());
    shot = takeScreenshot ("history-elapsed-hours");
    ASSERT_TRUE (shot.isValid());
}

TEST_F (OxHistoryGraphWindow, DraggingWithTheMouseScrollsAndStopsFollowing)
{
    openWithGraph();
    addMomentaryTrace();
    playToneSteps ({-20.0, -30.0, -40.0});
    graph->setScrollMode (1);
    start();
    settle();
    const double before = graph->getDrawnView().viewEnd;

    ASSERT_TRUE (moveMouse (onScreen ({200, 100})));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    ASSERT_TRUE (moveMouse (onScreen ({150, 100})));
    ASSERT_TRUE (moveMouse (onScreen ({100, 100})));
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    // The window takes the events a little after the X server has them.
    EXPECT_TRUE (runUntil (
        [&]
        {
            return graph->getScrollMode() == 0 &&
                   std::abs (graph->getDrawnView().viewEnd - (before + 10.0)) < 1e-6;
        }));
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_NEAR (graph->getDrawnView().viewEnd, before + 10.0, 1e-6);

    // New data no longer moves the view.
    ProcessorDriver host (*processor, 2);
    host.play (5.0, sineSource (-20.0));
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_GT (graph->getDrawnView().dataEnd, before + 4.0);
    EXPECT_NEAR (graph->getDrawnView().viewEnd, before + 10.0, 1e-6);
}

TEST_F (OxHistoryGraphWindow, TheReadoutSitsBelowTheMouseAtTheRightEdgeAndLeftOfItInTheCorner)
{
    openWithGraph();
    const juce::Colour grey (100, 100, 100);
    graph->setBackgroundBands (grey, 0.0, grey, 0.0, grey, 0.0, grey, 0.0, grey);
    addMomentaryTrace();
    // -20 lies above this range: the readout points at it with an arrow at the top.
    graph->setLevelRanges (-45.0, -25.0, -50.0, 3.0);
    graph->setManualPosition (10.0, true);
    playToneSteps ({-20.0});
    start();
    settle();

    // The window takes the pointer a little after the X server has it, and the readout glides
    // to it over frames: it is read once it sits at the mouse and has faded in.
    ASSERT_TRUE (moveMouse (onScreen ({290, 40})));
    EXPECT_TRUE (runUntil (
        [&]
        {
            const auto readout = graph->getReadoutBounds();
            return readout.getRight() == 300 && readout.getY() == 40 + 24;
        }))
        << "the readout never sat below the mouse: " << graph->getReadoutBounds().toString();
    ASSERT_TRUE (waitForFrames (ogl(), 10));
    const auto below = graph->getReadoutBounds();
    ASSERT_FALSE (below.isEmpty());
    EXPECT_EQ (below.getRight(), 300);
    EXPECT_EQ (below.getY(), 40 + 24);
    const auto shot = takeScreenshot ("history-readout-below");
    // Columns off the time grid's lines, inside the box's margin and just left of it.
    const auto offGrid = [] (int x) { return x % 10 == 0 ? x + 1 : x; };
    expectGraphPixel (shot, {offGrid (below.getX() + 1), below.getY() + 1},
                      juce::Colour (50, 50, 50), "readout box");
    expectGraphPixel (shot, {offGrid (below.getX() - 4), below.getY() + 1}, grey,
                      "beside the readout");
    EXPECT_TRUE (shows (graphPixel (shot, {290, 4}), yellow))
        << "no arrow at the top: " << graphPixel (shot, {290, 4}).toDisplayString (false);

    ASSERT_TRUE (moveMouse (onScreen ({290, 190})));
    EXPECT_TRUE (runUntil (
        [&]
        {
            const auto readout = graph->getReadoutBounds();
            return readout.getRight() == 290 - 2 && readout.getBottom() == 200;
        }))
        << "the readout never sat left of the mouse: " << graph->getReadoutBounds().toString();
    ASSERT_TRUE (waitForFrames (ogl(), 10));
    const auto corner = graph->getReadoutBounds();
    EXPECT_EQ (corner.getRight(), 290 - 2);
    EXPECT_EQ (corner.getBottom(), 200);
    EXPECT_EQ (corner.getWidth(), below.getWidth());
    takeScreenshot ("history-readout-corner");

    ASSERT_TRUE (moveMouse (onScreen ({600, 300})));
    EXPECT_TRUE (runUntil ([&] { return graph->getReadoutBounds().isEmpty(); }))
        << "the readout stayed after the mouse left: " << graph->getReadoutBounds().toString();
}

TEST_F (OxHistoryGraphWindow, SettersDisplayStoresAndAudioWritesRunBesideFrames)
{
    openWithGraph();
    auto& p = *processor;
    graph->addTrace ("TP", nullptr, p.truePeakHistory.get(), false);
    graph->addTrace ("M", nullptr, p.momentaryHistory.get(), true);
    graph->addTrace ("S", nullptr, p.shortTermHistory.get(), true);
    graph->addTrace ("V", p.minVarianceHistory.get(), p.maxVarianceHistory.get(), true);
    graph->addValueTrace ("Int", p.integratedValue.get());
    graph->setTraceFill ("S", true, 0.5f);
    graph->setTraceMarkAbove ("TP", true, -10.0);
    start();

    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            juce::int64 index = 0;
            while (!done.load())
            {
                for (int i = 0; i < 50; ++i, ++index)
                    for (int h = 0; h < ExportableProcessorBase::numHistories; ++h)
                        p.histories (h)->setValue (index, (float)(index % 90) - 60.0f);
                if (index % 20000 == 0)
                    for (int h = 0; h < ExportableProcessorBase::numHistories; ++h)
                        p.histories (h)->clear (-100.0f);
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
        });

    const juce::int64 framesBefore = ogl().getFrameCount();
    float lowest = 0.0f;
    float highest = -200.0f;
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        graph->setTimeSpan (round % HistorySpans::numSpans);
        graph->setLevelRanges (-45.0 - round % 7, -9.0, -50.0, round % 2 == 0 ? 3.0 : -50.0);
        graph->setTraceZones ("S", red, -30.0 + round % 5, lime, -20.0, yellow, -10.0, cyan, 0.0,
                              red);
        graph->setGridLevelOffset (round % 3);
        graph->setBackgroundBands (red, -30.0, lime, -20.0, yellow, -10.0, cyan, 0.0, red);
        graph->setManualPosition (round * 0.5, round % 2 == 0);
        graph->setScrollMode (round % 4);
        graph->addMark (round * 0.1);
        if (round % 50 == 0)
            graph->clearMarks();
        if (const auto display = graph->getDisplayStore (p.shortTermHistory.get()))
            for (juce::int64 i = 0; i < 200; ++i)
            {
                const float v = display->getValue (display->getFirstWritten() + i);
                lowest = juce::jmin (lowest, v);
                highest = juce::jmax (highest, v);
            }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    }
    done = true;
    audio.join();
    EXPECT_GT (ogl().getFrameCount(), framesBefore + 20);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
    EXPECT_GE (lowest, -100.01f);
    EXPECT_LE (highest, 40.01f);
}
