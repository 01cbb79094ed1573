// The distribution view on the meter processor in a window on the virtual display: the
// short-term distribution of a known signal, filled only inside its loudness range, and the
// target line of the scale.

#include "HistoryGraphWindow.h"
#include "editor/graphs/CLum1770DistributionView.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
const juce::Colour blue{0, 0, 255};
const juce::Colour cyan{0, 255, 255};
const juce::Colour lime{0, 255, 0};
const juce::Colour yellow{255, 255, 0};
const juce::Colour red{255, 0, 0};
constexpr int viewWidth = 200;
constexpr int viewHeight = 270;
} // namespace

class CLum1770DistributionViewWindow : public HistoryGraphWindow
{
protected:
    /** The view beside the history graph, from -50 to -5 (6 pixels a dB), in five zones: blue
        below -36, cyan to -30, lime to -20, yellow to -14, red above. */
    void openWithView()
    {
        openWithGraph();
        view = &make<CLum1770DistributionView> ("Distribution view");
        view->setBounds (500, 20, viewWidth, viewHeight);
        view->setLevelRange (-50.0f, -5.0f);
        view->setZones (blue, -36.0f, cyan, -30.0f, lime, -20.0f, yellow, -14.0f, red);
        addWidget (*editor, ogl(), *view);
    }

    /** A minute at -28 LUFS and a minute at -22, between a few seconds at -45 and at -8 that
        lie outside the loudness range (under the gate, over its 95 % point). */
    void playDistribution()
    {
        ProcessorDriver host (*processor, 2);
        host.prepare();
        host.play (8.0, sineSource (-45.0));
        host.play (60.0, sineSource (-28.0));
        host.play (60.0, sineSource (-22.0));
        host.play (7.0, sineSource (-8.0));
    }

    juce::Colour viewPixel (const juce::Image& shot, juce::Point<int> local)
    {
        return pixel (shot, view->getPosition() + local);
    }

    int rowOf (float level) { return view->rowOf (level); }

    CLum1770DistributionView* view = nullptr;
};

TEST_F (CLum1770DistributionViewWindow, OnlyTheLoudnessRangeIsFilledAndTheTargetLineIsAtMinus23)
{
    openWithView();
    playDistribution();
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));

    float low = 0.0f;
    float high = 0.0f;
    processor->shortTermIntegratedStore.loudnessRange (&low, &high);
    ASSERT_NEAR (low, -28.0f, 0.5f);
    ASSERT_GT (high, -22.5f);
    ASSERT_LT (high, -10.0f);
    // The rows filled are those of the levels from low to high.
    const auto filled = view->getFilledRows();
    ASSERT_FALSE (filled.isEmpty());
    EXPECT_NEAR (filled.getStart(), rowOf (high), 1);
    EXPECT_NEAR (filled.getEnd() - 1, rowOf (low), 1);

    // The longest bars at -28 and -22; shorter ones outside the range at -45 and -8.
    const auto starts = view->getBarStarts();
    ASSERT_EQ ((int)starts.size(), viewHeight);
    const auto longest = [&] (int from, int to) {
        return (int)(std::min_element (starts.begin() + from, starts.begin() + to) -
                     starts.begin());
    };
    const int at28 = longest (rowOf (-27.0f), rowOf (-29.0f));
    const int at22 = longest (rowOf (-21.0f), rowOf (-23.0f));
    const int at45 = longest (rowOf (-44.0f), rowOf (-46.0f));
    const int at8 = longest (rowOf (-7.0f), rowOf (-9.0f));
    EXPECT_LE (starts[(size_t)at28], 10);
    EXPECT_LE (starts[(size_t)at22], 10);
    for (int row : {at45, at8})
        EXPECT_LT (starts[(size_t)row], viewWidth - 5) << row;

    const auto shot = takeScreenshot ("distribution");
    ASSERT_TRUE (shot.isValid());
    // Inside a bar: the zone's colour at half strength over its faint band in the range; only
    // the band outside it.
    const auto insideBar = [&] (int row) {
        return viewPixel (shot, {(starts[(size_t)row] + viewWidth) / 2 - 2, row});
    };
    EXPECT_TRUE (closeTo (insideBar (at28), lime.withMultipliedBrightness (0.55f), 16))
        << insideBar (at28).toDisplayString (false);
    EXPECT_TRUE (closeTo (insideBar (at45), blue.withMultipliedBrightness (0.1f), 6))
        << insideBar (at45).toDisplayString (false);
    EXPECT_TRUE (closeTo (insideBar (at8), red.withMultipliedBrightness (0.1f), 6))
        << insideBar (at8).toDisplayString (false);
    // The outline at the bar's start in the zone's full colour.
    const auto edge = viewPixel (shot, {starts[(size_t)at45], at45});
    EXPECT_GT (edge.getBlue(), 100) << edge.toDisplayString (false);

    // The target line at -23, none at -24; left of the bars over the lime band.
    const auto band = viewPixel (shot, {10, rowOf (-23.0f) + 3});
    EXPECT_TRUE (closeTo (band, lime.withMultipliedBrightness (0.1f), 3));
    EXPECT_TRUE (closeTo (viewPixel (shot, {10, rowOf (-23.0f)}), {50, 70, 50}, 6))
        << viewPixel (shot, {10, rowOf (-23.0f)}).toDisplayString (false);
    EXPECT_TRUE (closeTo (viewPixel (shot, {10, rowOf (-24.0f)}), band, 3));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (CLum1770DistributionViewWindow, ScaleItem2MovesTheTargetTo24AndSettingsShowAtTheNextFrame)
{
    openWithView();
    start();
    // Empty: no filled bars, the outline flat at the right edge.
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_TRUE (view->getFilledRows().isEmpty() || view->getFilledRows().getLength() == 1);
    for (int start : view->getBarStarts())
        ASSERT_EQ (start, viewWidth);

    processor->setParameterWithUndo (5, 0.002f, false, false, false);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    auto shot = takeScreenshot ("distribution-scale-2");
    const auto band = viewPixel (shot, {10, rowOf (-24.0f) + 3});
    EXPECT_GT (viewPixel (shot, {10, rowOf (-24.0f)}).getGreen(), band.getGreen() + 30);
    EXPECT_TRUE (closeTo (viewPixel (shot, {10, rowOf (-23.0f)}), band, 3));

    // A range of zero span and zones out of order draw without failing; the next settings show
    // at the next frame.
    view->setLevelRange (-20.0f, -20.0f);
    view->setZones (blue, -10.0f, cyan, -30.0f, lime, -40.0f, yellow, -14.0f, red);
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    view->setLevelRange (-50.0f, -5.0f);
    view->setLevelOffset (10);
    ASSERT_TRUE (waitForFrames (ogl(), 2));
    shot = takeScreenshot ("distribution-offset");
    // With an offset of 10 the -24 line lies at the row of -14.
    const auto offsetBand = viewPixel (shot, {10, rowOf (-14.0f) + 3});
    EXPECT_GT (viewPixel (shot, {10, rowOf (-14.0f)}).getRed(), offsetBand.getRed() + 30)
        << viewPixel (shot, {10, rowOf (-14.0f)}).toDisplayString (false);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (CLum1770DistributionViewWindow, AViewAsTallAsTheLargestWindowCountsEveryRow)
{
    openWithView();
    playDistribution();
    // Windows may be 9999 pixels high; the screen shows the top of the view only.
    constexpr int tallest = 9999;
    {
        const OxOglTree::ScopedLock tree (*view);
        view->setBounds (500, 20, viewWidth, tallest);
    }
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const auto starts = view->getBarStarts();
    ASSERT_EQ ((int)starts.size(), tallest);
    // The bars of -28 and -22 lie in rows past the first 2000, as in the short view.
    for (float level : {-28.0f, -22.0f})
    {
        const int row = rowOf (level);
        ASSERT_GT (row, 2000);
        const auto nearest =
            std::min_element (starts.begin() + row - 40, starts.begin() + row + 40);
        EXPECT_LE (*nearest, 10) << level;
    }
    const auto filled = view->getFilledRows();
    EXPECT_GT (filled.getStart(), 2000);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
