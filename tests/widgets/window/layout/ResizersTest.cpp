// The two resize handles, driven by mouse events made by hand: the grid bar's weights, split
// ratio and minimums, neighbours without width, its gesture; the corner handle's new size
// within the minimum and maximum, its band on the desktop while it is dragged and the target's
// size at the release.

#include "support/EditorWidgetTestSupport.h"

#include "widgets/layout/OxJuceGridResizer.h"
#include "widgets/layout/OxJuceOglGridComponent.h"
#include "widgets/layout/OxJuceResizingBandUser.h"

#include <mutex>
#include <vector>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int ratioId = 80; // "Middle Re-sizer Ratio"
constexpr int barWidth = 6;
} // namespace

class GridResizer : public GlWindowTest
{
protected:
    GridResizer() { editor = std::make_unique<TestEditor> (*processor, 600, 300); }

    /** Flexible columns of weight 100 around a fixed bar column (column 1), laid out in that
        width. */
    void build (int width, int extraColumns = 0)
    {
        grid.setEditor (editor.get());
        grid.setNumRows (1);
        grid.setNumColumns (3 + extraColumns);
        grid.setColumnSize (1, barWidth, true);
        grid.setComponent (1, 0, &bar);
        grid.setBounds (0, 0, width, 100);
        grid.setLayoutEnabled (true);
        bar.setGrid (&grid);
        ASSERT_TRUE (bar.findGridPosition());
        bar.setAdjacentOffsets (1, 1);
        bar.bindToParameter (ratioId, editor.get());
    }

    float storedRatio() { return processor->getParameterValue (ratioId); }
    int weight (int column) { return grid.getColumnInfo (column)->size; }

    void TearDown() override
    {
        grid.setComponent (1, 0, nullptr);
        GlWindowTest::TearDown();
    }

    OxJuceOglGridComponent grid{"grid"};
    OxJuceGridResizer bar{"bar"};
};

TEST_F (GridResizer, FindsItsCellAndTurnsFlexibleWeightsIntoPixelWidths)
{
    build (606, 1);
    grid.setColumnSize (0, 100, false);
    grid.setColumnSize (2, 200, false);
    grid.setColumnSize (3, 300, false);
    EXPECT_EQ (bar.getColumn(), 1);
    EXPECT_EQ (bar.getRow(), 0);

    // Weights 1, 2 and 3 share 600 px: the weights become the 100, 200 and 300 pixels.
    grid.setColumnSize (0, 1, false);
    grid.setColumnSize (2, 2, false);
    grid.setColumnSize (3, 3, false);
    bar.measureNeighbours();
    EXPECT_EQ (weight (0), 100);
    EXPECT_EQ (weight (1), barWidth) << "fixed columns keep their size";
    EXPECT_EQ (weight (2), 200);
    EXPECT_EQ (weight (3), 300);
    EXPECT_EQ (bar.getFirstSize(), 100);
    EXPECT_EQ (bar.getSecondSize(), 200);

    OxJuceGridResizer stranger ("not in the grid");
    stranger.setGrid (&grid);
    EXPECT_FALSE (stranger.findGridPosition());
    EXPECT_EQ (stranger.getColumn(), -1);
}

TEST_F (GridResizer, AppliesTheStoredRatioToTheNeighboursTotal)
{
    struct Case
    {
        int gridWidth;
        float ratio;
        int first, second;
    };
    // Both weights truncated: the first gets the share, the second the rest.
    const Case cases[] = {
        {306, 0.7f, 210, 90}, {307, 0.5f, 150, 150}, {440, 0.225f, 97, 336},
        {306, 0.0f, 0, 300},  {306, 1.0f, 300, 0},   {206, 0.333f, 66, 133},
    };
    build (306);
    for (const Case& c : cases)
    {
        grid.setColumnSize (0, 100, false);
        grid.setColumnSize (2, 100, false);
        grid.setSize (c.gridWidth, 100);
        processor->setParameterFromProgram (ratioId, c.ratio, false);
        bar.applyRatio();
        EXPECT_EQ (weight (0), c.first) << c.gridWidth << " px at " << c.ratio;
        EXPECT_EQ (weight (2), c.second) << c.gridWidth << " px at " << c.ratio;
        EXPECT_FLOAT_EQ (bar.getRatio(), c.ratio);
    }
    // The split as the grid lays it out: 70 % of the 300 px.
    grid.setSize (306, 100);
    processor->setParameterFromProgram (ratioId, 0.7f, false);
    bar.applyRatio();
    EXPECT_EQ (grid.getColumnSize (0), 210);
    EXPECT_EQ (grid.getColumnSize (2), 90);

    // Unbound, the bar keeps its own ratio (0.7 at first).
    OxJuceGridResizer unbound ("unbound");
    grid.setComponent (1, 0, &unbound);
    unbound.setGrid (&grid);
    ASSERT_TRUE (unbound.findGridPosition());
    grid.setColumnSize (0, 1, false);
    unbound.applyRatio();
    EXPECT_EQ (weight (0), 210);
    EXPECT_EQ (weight (2), 90);
    grid.setComponent (1, 0, &bar);
}

TEST_F (GridResizer, DragsMoveTheSplitWithinTheMinimumsAndStoreTheRatio)
{
    build (306);
    grid.setColumnSize (0, 200, false);
    grid.setColumnSize (2, 100, false);
    // The window gives the grid the same minimums.
    grid.setColumnLimits (0, 50, -1);
    grid.setColumnLimits (2, 50, -1);
    bar.setMinimumSizes (50, 50);
    ControlRecorder recorder;
    bar.addListener (&recorder);

    struct Step
    {
        int pointerX; ///< relative to the bar, from where it was pressed
        int firstWidth, secondWidth;
    };
    // Each step moves the split by the pointer's distance from the press point (the bar moves
    // with the split). Past a minimum that neighbour stops there and the other takes the rest.
    const Step steps[] = {{30, 230, 70}, {-20, 210, 90}, {-300, 50, 250}, {400, 250, 50}};
    const juce::Point<int> press (3, 50);
    bar.mouseDown (mouseAt (bar, press, press));
    for (const Step& s : steps)
    {
        bar.mouseDrag (mouseAt (bar, press + juce::Point<int> (s.pointerX, 0), press, {}, true));
        EXPECT_EQ (grid.getColumnSize (0), s.firstWidth) << s.pointerX;
        EXPECT_EQ (grid.getColumnSize (2), s.secondWidth) << s.pointerX;
        EXPECT_EQ (weight (0), s.firstWidth) << "weights follow the pixels";
        EXPECT_EQ (weight (2), s.secondWidth) << "weights follow the pixels";
        EXPECT_FLOAT_EQ (storedRatio(), (float)s.firstWidth / 300.0f) << s.pointerX;
    }
    bar.mouseUp (mouseAt (bar, press, press));
    EXPECT_EQ (recorder.events, juce::StringArray ({"begin", "end"}));
    EXPECT_FALSE (processor->getParameterRecord (ratioId).inGesture);
}

TEST_F (GridResizer, NeighboursWithoutWidthKeepTheStoredRatio)
{
    // Before the first layout and in a grid no wider than the bar, the neighbours have no
    // pixels: 0 / 0 would reach the parameter as 0 and the session's split would be lost.
    grid.setEditor (editor.get());
    grid.setNumRows (1);
    grid.setNumColumns (3);
    grid.setColumnSize (1, barWidth, true);
    grid.setComponent (1, 0, &bar);
    bar.setGrid (&grid);
    ASSERT_TRUE (bar.findGridPosition());
    bar.bindToParameter (ratioId, editor.get());
    processor->setParameterFromProgram (ratioId, 0.4f, false);
    bar.storeRatio();
    EXPECT_FLOAT_EQ (storedRatio(), 0.4f) << "never laid out";

    grid.setBounds (0, 0, barWidth, 100);
    grid.setLayoutEnabled (true);
    ASSERT_EQ (grid.getColumnSize (0), 0);
    ASSERT_EQ (grid.getColumnSize (2), 0);
    bar.storeRatio();
    EXPECT_FLOAT_EQ (storedRatio(), 0.4f);
    const juce::Point<int> press (3, 50);
    bar.mouseDown (mouseAt (bar, press, press));
    bar.mouseDrag (mouseAt (bar, press, press, {}, true));
    bar.mouseUp (mouseAt (bar, press, press));
    EXPECT_FLOAT_EQ (storedRatio(), 0.4f) << "a drag that moved nothing";
    bar.applyRatio();
    EXPECT_FLOAT_EQ (bar.getRatio(), 0.4f);
    EXPECT_EQ (weight (0), 100) << "weights of neighbours without pixels stay";
    EXPECT_EQ (weight (2), 100);

    // Once the grid is wide enough, the kept ratio splits it.
    grid.setSize (106, 100);
    bar.applyRatio();
    EXPECT_EQ (weight (0), 40);
    EXPECT_EQ (weight (2), 60);
}

//==============================================================================
class CornerHandle : public GlWindowTest
{
protected:
    CornerHandle()
    {
        open (400, 300, {40, 40, 700, 500}, {0, 0});
        handle.setBounds (385, 285, 15, 15);
        editor->addOglChild (handle);
        handle.setComponentToResize (editor.get());
    }

    juce::MouseEvent at (juce::Point<int> p, bool dragged = true)
    {
        return mouseAt (handle, p, {7, 7}, {}, dragged);
    }

    OxJuceResizingBandUser handle{"corner"};
};

TEST_F (CornerHandle, TheNewSizeFollowsThePointerWithinTheLimits)
{
    struct Case
    {
        juce::Point<int> pointer; ///< relative to the handle
        juce::Point<int> minimum, maximum;
        juce::Point<int> size;
    };
    // Width = pointer x - 15 + 400 + 2, height = pointer y - 15 + 300 + 2, within the limits.
    const Case cases[] = {
        {{7, 7}, {100, 100}, {9999, 9999}, {394, 294}},
        {{113, 13}, {100, 100}, {9999, 9999}, {500, 300}},
        {{-2000, -2000}, {100, 100}, {9999, 9999}, {100, 100}},
        {{-2000, -2000}, {300, 200}, {9999, 9999}, {300, 200}},
        {{20000, 20000}, {100, 100}, {9999, 9999}, {9999, 9999}},
        {{20000, 20000}, {100, 100}, {600, 9999}, {600, 9999}},
    };
    for (const Case& c : cases)
    {
        handle.setMinimumSize (c.minimum.x, c.minimum.y);
        handle.setMaximumSize (c.maximum.x, c.maximum.y);
        handle.mouseDrag (at (c.pointer));
        EXPECT_EQ (handle.getNewSize(), c.size) << c.pointer.toString();
        EXPECT_EQ (
            handle.getBand().getBounds(),
            juce::Rectangle<int> (editor->getScreenX(), editor->getScreenY(), c.size.x, c.size.y))
            << c.pointer.toString();
    }
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 400, 300))
        << "the window keeps its size while the corner is dragged";
}

TEST_F (CornerHandle, TheBandGoesOnTheDesktopForTheDragAndTheTargetTakesItsSizeAtTheRelease)
{
    start();
    handle.mouseDown (at ({7, 7}, false));
    EXPECT_FALSE (handle.getBand().isOnDesktop()) << "only at the first tick";
    ASSERT_TRUE (runUntil ([&] { return handle.getBand().isOnDesktop(); }, 5000));
    EXPECT_TRUE (handle.getBand().isOnDesktopNow());
    handle.mouseDrag (at ({57, 27}));
    EXPECT_EQ (handle.getBand().getScreenBounds(),
               juce::Rectangle<int> (editor->getScreenX(), editor->getScreenY(), 444, 314));
    EXPECT_EQ (editor->getWidth(), 400);

    handle.mouseUp (at ({57, 27}));
    EXPECT_FALSE (handle.getBand().isOnDesktop());
    EXPECT_FALSE (handle.getBand().isTimerRunning());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 444, 314));
    EXPECT_EQ (ogl().getBounds(), juce::Rectangle<int> (0, 0, 444, 314));

    // Without a target nothing happens.
    OxJuceResizingBandUser loose ("loose");
    loose.setSize (15, 15);
    loose.mouseDown (mouseAt (loose, {7, 7}, {7, 7}));
    EXPECT_FALSE (loose.getBand().isTimerRunning());
    loose.mouseUp (mouseAt (loose, {50, 50}, {7, 7}));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 444, 314));
}

TEST_F (CornerHandle, TheGlowRisesByTimeWhateverTheFrameRate)
{
    // Each frame: the animation steps it took and the glow it drew. Every third frame is slow,
    // as on a loaded machine, so that the next one takes several steps.
    std::mutex mutex;
    std::vector<std::pair<int, float>> frames;
    editor->overlay = [&]
    {
        const std::lock_guard<std::mutex> lock (mutex);
        frames.emplace_back (ogl().getAnimationSteps(), handle.getBrightness());
        if (frames.size() % 3 == 0)
            juce::Thread::sleep (40);
    };
    start();
    ASSERT_TRUE (moveTo (handle));
    const bool reached = runUntil ([&] { return handle.getBrightness() >= 0.6f; }, 10000);
    // No frame records anything once the test's records go.
    ogl().stopRenderThread();
    ASSERT_TRUE (reached) << "the glow reaches its top under the pointer";
    int rising = 0;
    int risingOverSeveralSteps = 0;
    for (size_t i = 1; i < frames.size(); ++i)
    {
        const auto [steps, glow] = frames[i];
        const float before = frames[i - 1].second;
        if (!(glow > before) || glow >= 0.6f)
            continue;
        ++rising;
        risingOverSeveralSteps += steps > 1 ? 1 : 0;
        EXPECT_NEAR (glow - before, 0.03f * (float)steps, 1.0e-4f)
            << "frame " << i << " took " << steps << " steps";
    }
    EXPECT_GT (rising, 0);
    EXPECT_GT (risingOverSeveralSteps, 0) << "a slow frame came while the glow rose";
}
