// A window built as the meter window builds its panels: a grid of a level meter, readouts,
// labels, connector lines and the bar between two columns, a slider below it and the corner
// handle. Checked on screenshots, then resized by real pointer drags through the X server: the
// bar's split goes into the processor's parameter as one undo step, the corner's outline
// follows the pointer and the window takes its size at the release.

#include "support/EditorWidgetTestSupport.h"
#include "support/MenuTestSupport.h"
#include "support/PointerDragSupport.h"

#include "engine/OxJuceObserverLevelMeter.h"
#include "widgets/controls/OxJuceSlider.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/layout/OxJuceGridResizer.h"
#include "widgets/layout/OxJuceOglGridComponent.h"
#include "widgets/layout/OxJuceResizingBandUser.h"
#include "widgets/meters/OxJuceGradient.h"
#include "widgets/meters/OxJuceLabel.h"
#include "widgets/meters/OxJuceLines.h"
#include "widgets/meters/OxJuceReadout.h"
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
using Meter = OxJuceScalableDynamicDisplayLevelMeter;

constexpr int ratioId = 80;     // "Middle Re-sizer Ratio", 0.225 by default
constexpr int unrelatedId = 81; // "Show Graph Int"
constexpr int stripHeight = 60; // below the grid: the slider
constexpr int handleSize = 15;
const juce::Colour backgroundColour (30, 30, 30);
const juce::Colour trackColour (70, 70, 70);

juce::Image thumbImage()
{
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    image.clear (image.getBounds(), juce::Colours::white);
    return image;
}
} // namespace

class EditorWidgetsWindow : public GlWindowTest, private juce::ComponentListener
{
protected:
    EditorWidgetsWindow()
    {
        open (480, 300, {40, 40, 760, 560}, {0, 0});
        build();
        editor->addComponentListener (this);
    }

    void TearDown() override
    {
        editor->removeComponentListener (this);
        GlWindowTest::TearDown();
    }

    /** Columns: meter (40 px), readouts (weight), the bar (6 px), labels (weight); rows 60,
        60 and the rest. */
    void build()
    {
        grid = &make<OxJuceOglGridComponent> ("mainGrid");
        grid->setBounds (0, 0, 480, 300 - stripHeight);
        addWidget (*editor, ogl(), *grid);
        grid->setOwnsComponents (true);
        grid->setNumColumns (4);
        grid->setNumRows (3);
        auto* back = new OxJuceGradient ("grid background");
        back->setColours (backgroundColour, backgroundColour);
        grid->setBackground (back, true, true);
        grid->setColumnSize (0, 40, true);
        grid->setColumnSize (2, 6, true);
        grid->setRowSize (0, 60, true);
        grid->setRowSize (1, 60, true);
        // The bar's neighbours have the same minimums in the grid, as in the meter window.
        grid->setColumnLimits (1, 60, -1);
        grid->setColumnLimits (3, 60, -1);

        meter = newMeter ("MLM", holder, 240);
        grid->setCellSpan (0, 0, 1, 3);
        grid->setCellJustification (0, 0, 15);
        grid->setComponent (0, 0, meter);

        for (int row = 0; row < 2; ++row)
        {
            auto* r = new OxJuceReadout (row == 0 ? "shortTermReadout" : "momentaryReadout");
            r->setTitle (row == 0 ? "Short-Term" : "Momentary");
            r->setValueText (row == 0 ? "-23.4" : "-9.1", row == 0 ? "-23.0" : "-9.0");
            r->setValueColours (juce::Colours::white, juce::Colour (255, 40, 40));
            r->setBackgroundColours (juce::Colour (60, 200, 60), juce::Colour (255, 160, 0));
            r->getTitlePart().setTextColour (juce::Colours::yellow, OxJuceButton::allStates);
            grid->setComponent (1, row, r);
            r->setValueFont (ogl().getTextFont (18));
            r->setTitleFont (ogl().getTextFont (11));
            readouts[row] = r;
        }
        readouts[1]->setAlert (true);

        unitLabel = new OxJuceLabel ("btnLmUnits");
        unitLabel->setText ("LUFS", OxJuceButton::allStates);
        grid->setComponent (1, 2, unitLabel);
        unitLabel->setFont (ogl().getTextFont (14));

        bar = new OxJuceGridResizer ("DAndHGridResizer");
        bar->setColour (juce::Colours::white.withAlpha (0.1f));
        bar->setSplitColumns();
        grid->setCellSpan (2, 0, 1, 3);
        grid->setComponent (2, 0, bar);

        caption = new OxJuceLabel ("True-Peak");
        caption->setText ("True-Peak", OxJuceButton::allStates);
        caption->setTextColour (juce::Colour (0, 116, 156), OxJuceButton::allStates);
        grid->setComponent (3, 0, caption);
        caption->setFont (ogl().getTextFont (14));
        bracket = new OxJuceLines ("lineAutoReset");
        for (auto corner :
             {juce::Point<float> (1.0f, 1.0f), {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}})
            bracket->addPoint (corner.x, corner.y, juce::Colour (0, 116, 156));
        bracket->setSize (30, 30);
        grid->setCellJustification (3, 1, 5);
        grid->setComponent (3, 1, bracket);
        quietMeter = newMeter ("SLM", quietHolder, 120);
        grid->setCellJustification (3, 2, 5);
        grid->setComponent (3, 2, quietMeter);
        grid->setLayoutEnabled (true);

        bar->setGrid (grid);
        bar->findGridPosition();
        bar->setAdjacentOffsets (1, 1);
        bar->setMinimumSizes (60, 60);
        bar->bindToParameter (ratioId, editor.get());
        bar->applyRatio();

        slider = &make<OxJuceSlider> ("sliderTriangle");
        slider->setImage (thumbImage(), 0);
        slider->setTrackColour (trackColour);
        slider->setBoundsAroundTrack ({50, 300 - stripHeight + 20, 100, 10}, true);
        editor->addOglChild (*slider);

        handle = &make<OxJuceResizingBandUser> ("resizingBandUser");
        handle->setBounds (480 - handleSize, 300 - handleSize, handleSize, handleSize);
        editor->addOglChild (*handle);
        handle->setComponentToResize (editor.get());
        handle->setMinimumSize (300, 200);
        handle->setMaximumSize (700, 9999);
    }

    static Meter* newMeter (const char* name, OxJuceObserverLevelMeter& source, int height)
    {
        auto* m = new Meter (name);
        m->setSize (20, height);
        LevelColourZones zones;
        zones.thresholds[0] = -20.0f;
        zones.colours[0] = juce::Colours::green;
        zones.thresholds[1] = -10.0f;
        zones.colours[1] = juce::Colours::yellow;
        zones.colours[2] = juce::Colours::red;
        m->setZones (zones);
        m->source = &source;
        source.setFallTime (0.0f);
        return m;
    }

    /** The window lays out its grid and moves the handle to the corner after a resize. */
    void componentMovedOrResized (juce::Component&, bool, bool wasResized) override
    {
        if (!wasResized)
            return;
        const OxOglTree::ScopedLock tree (*grid);
        grid->setSize (editor->getWidth(), editor->getHeight() - stripHeight);
        handle->setTopLeftPosition (editor->getWidth() - handleSize,
                                    editor->getHeight() - handleSize);
    }

    juce::Point<int> screenCentre (juce::Component& c) { return c.getScreenBounds().getCentre(); }

    int firstColumnWidth() { return grid->getColumnSize (1); }
    int secondColumnWidth() { return grid->getColumnSize (3); }

    OxJuceObserverLevelMeter holder;
    OxJuceObserverLevelMeter quietHolder;
    OxJuceOglGridComponent* grid = nullptr;
    Meter* meter = nullptr;
    Meter* quietMeter = nullptr;
    OxJuceReadout* readouts[2] = {};
    OxJuceLabel* unitLabel = nullptr;
    OxJuceLabel* caption = nullptr;
    OxJuceLines* bracket = nullptr;
    OxJuceGridResizer* bar = nullptr;
    OxJuceSlider* slider = nullptr;
    OxJuceResizingBandUser* handle = nullptr;
};

TEST_F (EditorWidgetsWindow, RendersWhereTheLayoutPutsEachWidget)
{
    // The stored split 0.225 of the 434 px that the two weighted columns share.
    EXPECT_EQ (grid->getColumnInfo (1)->size, 97);
    EXPECT_EQ (grid->getColumnInfo (3)->size, 336);
    EXPECT_EQ (firstColumnWidth() + secondColumnWidth(), 434);
    EXPECT_NEAR (firstColumnWidth(), 97, 1);
    EXPECT_EQ (readouts[0]->getBounds(), juce::Rectangle<int> (40, 0, firstColumnWidth(), 60));
    EXPECT_EQ (readouts[0]->getValuePart().getHeight(), 34);
    EXPECT_EQ (readouts[0]->getTitlePart().getHeight(), 17);
    EXPECT_EQ (bar->getBounds(), juce::Rectangle<int> (40 + firstColumnWidth(), 0, 6, 240));
    EXPECT_EQ (slider->getBounds(), juce::Rectangle<int> (45, 260, 110, 10));

    holder.writePeak (0.1f);       // -20 dB
    quietHolder.writePeak (0.01f); // -40 dB
    start();
    // A real click at the slider's local x 55 puts the thumb's centre half way.
    ASSERT_TRUE (menu::clickAt (*slider, {55, 5}));
    ASSERT_TRUE (runUntil ([&] { return slider->getValue() == 0.5f; }, 5000)) << slider->getValue();
    // The pointer rests on the bar until its glow is full.
    ASSERT_TRUE (moveTo (*bar));
    ASSERT_TRUE (runUntil ([&] { return bar->isHovered(); }, 5000));
    ASSERT_TRUE (waitForFrames (ogl(), 25));
    const juce::Image shot = takeScreenshot ("editor-widgets");

    // The meter, lit to -20 dB from the bottom of its 240 px.
    const juce::Rectangle<int> m = meter->getBounds();
    EXPECT_EQ (m, juce::Rectangle<int> (10, 0, 20, 240));
    const auto litGreen =
        blendOver (backgroundColour, juce::Colours::green.withAlpha ((juce::uint8)160));
    EXPECT_GT (countPixels (*this, shot, {m.getX() + 5, m.getBottom() - 12, 10, 10}, litGreen), 0);
    EXPECT_EQ (countPixels (*this, shot, {m.getX() + 5, m.getY() + 2, 10, 40}, litGreen), 0);
    // The quieter one, centred in its cell: lit only in its lowest third.
    const juce::Rectangle<int> q = quietMeter->getBounds();
    EXPECT_EQ (q.getHeight(), 120);
    EXPECT_GT (countPixels (*this, shot, {q.getX() + 5, q.getBottom() - 12, 10, 10}, litGreen), 0);
    EXPECT_EQ (countPixels (*this, shot, {q.getX() + 5, q.getY() + 2, 10, 70}, litGreen), 0);

    // Readouts: the value in the upper 34 rows, the title in the 17 under them; the alert one in
    // its alert colours.
    for (int i = 0; i < 2; ++i)
    {
        const auto r = readouts[i]->getBounds();
        const juce::Colour value = i == 0 ? juce::Colours::white : juce::Colour (255, 40, 40);
        EXPECT_GT (countPixels (*this, shot, {r.getX() + 3, r.getY() + 3, r.getWidth() - 6, 34},
                                value, 40),
                   5)
            << i;
        EXPECT_EQ (countPixels (*this, shot, {r.getX() + 3, r.getY() + 40, r.getWidth() - 6, 17},
                                value, 40),
                   0)
            << i;
        EXPECT_GT (countPixels (*this, shot, {r.getX() + 3, r.getY() + 40, r.getWidth() - 6, 17},
                                juce::Colours::yellow, 40),
                   3)
            << i;
        const juce::Colour ring = i == 0 ? juce::Colour (60, 200, 60) : juce::Colour (255, 160, 0);
        EXPECT_GT (countPixels (*this, shot, {r.getX(), r.getY() + 25, 3, 10}, ring, 60), 0) << i;
    }

    // Labels in their colours, on the grid's background.
    EXPECT_GT (countPixels (*this, shot, unitLabel->getBounds(), juce::Colours::white, 40), 5);
    EXPECT_GT (countPixels (*this, shot, caption->getBounds(), juce::Colour (0, 116, 156), 40), 5);
    EXPECT_TRUE (closeTo (pixel (shot, caption->getBounds().getTopLeft() + juce::Point<int> (1, 1)),
                          backgroundColour, 4));
    // The connector bracket, centred in its cell: left edge drawn, right side open.
    const auto b = bracket->getBounds();
    EXPECT_GT (brightPixels (*this, shot, {b.getX() - 1, b.getY() + 5, 3, 20}, 0.2f), 0);
    EXPECT_EQ (brightPixels (*this, shot, {b.getRight() - 3, b.getY() + 5, 3, 20}, 0.2f), 0);

    // The bar glows under the pointer at alpha 0.3.
    const auto glow = blendOver (backgroundColour, juce::Colours::white.withAlpha (0.3f));
    EXPECT_TRUE (
        closeTo (pixel (shot, bar->getBounds().getCentre() + juce::Point<int> (0, 40)), glow, 6));

    // The slider: its track, and the thumb at x = 100 x 0.5; the pointer has left it for the
    // bar, so the thumb is at its resting half opacity.
    const auto s = slider->getBounds();
    const auto thumb = blendOver (trackColour, juce::Colours::white.withAlpha (0.5f));
    EXPECT_TRUE (closeTo (pixel (shot, s.getPosition() + juce::Point<int> (55, 5)), thumb, 4));
    EXPECT_TRUE (
        closeTo (pixel (shot, s.getPosition() + juce::Point<int> (20, 5)), trackColour, 4));
    EXPECT_TRUE (
        closeTo (pixel (shot, s.getPosition() + juce::Point<int> (49, 5)), trackColour, 4));
    EXPECT_TRUE (
        closeTo (pixel (shot, s.getPosition() + juce::Point<int> (61, 5)), trackColour, 4));

    // The corner handle: white at the corner, nothing above its diagonal.
    const auto h = handle->getBounds();
    EXPECT_GT (pixel (shot, h.getBottomRight() - juce::Point<int> (1, 1)).getBrightness(), 0.8f);
    EXPECT_LT (pixel (shot, h.getPosition() + juce::Point<int> (2, 2)).getBrightness(), 0.05f);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (EditorWidgetsWindow, DraggingTheBarStoresTheSplitAsOneUndoStep)
{
    start();
    // An unrelated change in the transaction before the drag.
    processor->beginNewParameterTransaction();
    processor->setParameterWithUndo (unrelatedId, 0.0f, true, false, false);
    const int first = firstColumnWidth();
    const int second = secondColumnWidth();

    const auto from = screenCentre (*bar);
    ASSERT_TRUE (xdotool ({"mousemove", juce::String (from.x), juce::String (from.y)}));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    ASSERT_TRUE (dragPointer (from, from + juce::Point<int> (60, 0)));
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !bar->isGestureActive(); }, 5000));

    EXPECT_EQ (firstColumnWidth(), first + 60);
    EXPECT_EQ (secondColumnWidth(), second - 60);
    EXPECT_EQ (bar->getX(), 40 + first + 60) << "the bar moved with the split";
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), (float)(first + 60) / 434.0f);
    EXPECT_FALSE (processor->getParameterRecord (ratioId).inGesture);

    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f) << "the whole drag at once";
    EXPECT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "the step before stays";
    bar->applyRatio();
    EXPECT_NEAR (firstColumnWidth(), first, 1);
    ASSERT_TRUE (processor->redoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), (float)(first + 60) / 434.0f);

    // Dragged far to the left, the first column stops at its minimum.
    const auto again = screenCentre (*bar);
    ASSERT_TRUE (xdotool ({"mousemove", juce::String (again.x), juce::String (again.y)}));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    ASSERT_TRUE (dragPointer (again, again - juce::Point<int> (150, 0)));
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !bar->isGestureActive(); }, 5000));
    EXPECT_EQ (grid->getColumnInfo (1)->size, 60);
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId),
                     (float)firstColumnWidth() / (float)(firstColumnWidth() + secondColumnWidth()));
}

TEST_F (EditorWidgetsWindow, DraggingTheCornerShowsTheOutlineAndResizesTheWindowOnce)
{
    start();
    const auto from = screenCentre (*handle);
    ASSERT_TRUE (xdotool ({"mousemove", juce::String (from.x), juce::String (from.y)}));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    ASSERT_TRUE (dragPointer (from, from + juce::Point<int> (60, 40)));
    ASSERT_TRUE (runUntil ([&] { return handle->getBand().isOnDesktop(); }, 5000));
    // The pointer sits 7 px into the 15 px handle: width 7 + 60 - 15 + 480 + 2.
    const juce::Point<int> expected (534, 334);
    ASSERT_TRUE (runUntil ([&] { return handle->getNewSize() == expected; }, 5000))
        << handle->getNewSize().toString();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, 480, 300))
        << "the window keeps its size during the drag";
    const juce::Image during = takeScreenshot ("corner-drag");
    const juce::Colour grey (128, 128, 128), lightGrey (211, 211, 211);
    for (int y : {60, 200, 320})
    {
        EXPECT_TRUE (closeTo (pixel (during, {expected.x - 1, y}), grey, 4)) << y;
        EXPECT_TRUE (closeTo (pixel (during, {expected.x - 2, y}), lightGrey, 4)) << y;
        EXPECT_TRUE (closeTo (pixel (during, {expected.x - 3, y}), grey, 4)) << y;
    }
    for (int x : {100, 400})
        EXPECT_TRUE (closeTo (pixel (during, {x, expected.y - 1}), grey, 4)) << x;

    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    ASSERT_TRUE (runUntil ([&] { return editor->getWidth() == expected.x; }, 5000));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, expected.x, expected.y));
    EXPECT_FALSE (handle->getBand().isOnDesktop());
    EXPECT_EQ (ogl().getBounds(), editor->getBounds());
    EXPECT_EQ (handle->getBounds().getBottomRight(), expected);
    EXPECT_EQ (firstColumnWidth() + secondColumnWidth(), expected.x - 46);

    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image after = takeScreenshot ("corner-after");
    EXPECT_GT (pixel (after, expected - juce::Point<int> (1, 1)).getBrightness(), 0.8f)
        << "the handle in the new corner";
    EXPECT_TRUE (closeTo (pixel (after, {expected.x - 40, 100}), backgroundColour, 4))
        << "the grid fills the new width";

    // Dragged inwards, the window stops at its minimum.
    const auto corner = screenCentre (*handle);
    ASSERT_TRUE (xdotool ({"mousemove", juce::String (corner.x), juce::String (corner.y)}));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    ASSERT_TRUE (dragPointer (corner, corner - juce::Point<int> (400, 300)));
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    ASSERT_TRUE (runUntil ([&] { return editor->getWidth() == 300; }, 5000));
    EXPECT_EQ (editor->getHeight(), 200);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
