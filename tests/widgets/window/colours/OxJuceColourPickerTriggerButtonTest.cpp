// The colour swatch and its pop-up in a window: real clicks open the picker over a dimmed
// editor and pick a colour, which reaches the processor as one undo step and shows in the
// swatch; the frame's place follows its anchor in the editor's own coordinates, also when the
// window is laid out anew while it is open; automation past the palette shows its last colour.

#include "support/EditorWidgetTestSupport.h"
#include "support/MenuTestSupport.h"

#include "widgets/colours/OxJuceColourPickerTriggerButton.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int colourId = 27;  // "Text Colour"
constexpr int opacityId = 28; // "Text Colour Opacity"
const juce::Colour backgroundColour (30, 60, 30);

float valueOf (int column, int shade)
{
    return (float)(column + 36 * shade) / 1000.0f;
}
} // namespace

class OxJuceColourPickerTriggerButtonTest : public GlWindowTest
{
protected:
    /** A 400 x 400 editor, 20 px into its window, a background box and the swatch. */
    OxJuceColourPickerTriggerButtonTest()
    {
        open (400, 400, {40, 40, 440, 420}, {20, 10});
        auto& background = make<ColourBox> ("background", backgroundColour);
        background.setBounds (0, 0, 400, 400);
        editor->addOglChild (background);
        trigger = &make<OxJuceColourPickerTriggerButton> ("textColour");
        trigger->setBounds (20, 20, 40, 20);
        editor->addOglChild (*trigger);
        trigger->setColourParameterId (colourId);
        trigger->setOpacityParameter (opacityId);
        trigger->setPopupPlacement (OxJuceColourPickerTriggerButton::anchorRight, 30, 30, 220, 320);
    }

    /** Lets the first refresh and the window manager finish. */
    void settle()
    {
        const int ticks = editor->ticks;
        ASSERT_TRUE (runUntil ([&] { return editor->ticks >= ticks + 3; }));
    }

    juce::Point<int> cellCentre (int column, int row) const
    {
        const auto area = trigger->getPicker()->getGridFilter().getCellArea (column, row);
        return area.getPosition() + juce::Point<int> (2, 2) +
               juce::Point<int> (area.getWidth() - 2, area.getHeight() - 2) / 2;
    }

    juce::Point<int> swatchCentre() const { return trigger->getBounds().getCentre(); }
    int undoSteps() const { return processor->getUndoDescriptions().size(); }

    OxJuceColourPickerTriggerButton* trigger = nullptr;
};

TEST_F (OxJuceColourPickerTriggerButtonTest, ARealClickPicksAColourAsOneUndoStepAndTheSwatchShowsIt)
{
    // Automation past the palette's end: the swatch shows its last entry.
    processor->setParameterWithUndo (colourId, 0.9f, false, false, false);
    start();
    settle();
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image automated = takeScreenshot ("colour-trigger-automated");
    EXPECT_TRUE (closeTo (pixel (automated, swatchCentre()), juce::Colour (0x03, 0x03, 0x03), 2));

    processor->setParameterWithUndo (colourId, valueOf (0, 7), false, false, false);
    ASSERT_TRUE (clickOn (*trigger));
    ASSERT_TRUE (runUntil ([&] { return trigger->isPickerOpen(); }, 5000));
    auto* picker = trigger->getPicker();
    ASSERT_NE (picker, nullptr);
    EXPECT_TRUE (picker->isVisible());
    EXPECT_EQ (picker->getBounds(), juce::Rectangle<int> (150, 30, 220, 320));
    EXPECT_FLOAT_EQ (picker->getValue(), valueOf (0, 7)) << "bound to the colour";
    ASSERT_TRUE (waitForFrames (ogl(), 10));
    const juce::Image open = takeScreenshot ("colour-trigger-open");
    // The editor dimmed around the frame, the cells in it, the opacity pieces at its bottom.
    const auto dimmed =
        blendOver (backgroundColour, juce::Colours::black.withAlpha ((juce::uint8)128));
    EXPECT_TRUE (closeTo (pixel (open, {100, 200}), dimmed, 3));
    EXPECT_TRUE (closeTo (pixel (open, picker->getPosition() + cellCentre (8, 7)),
                          juce::Colour (0xff, 0x00, 0x00), 2));
    EXPECT_EQ (trigger->getOpacityLabel().getBounds(), juce::Rectangle<int> (160, 325, 50, 20));
    EXPECT_TRUE (trigger->getOpacityControl().isVisible());
    EXPECT_GT (brightPixels (*this, open, trigger->getOpacityLabel().getBounds()), 5) << "Opacity";
    EXPECT_GT (brightPixels (*this, open, trigger->getOpacityControl().getBounds()), 5)
        << "the opacity's text";

    const int steps = undoSteps();
    ASSERT_TRUE (menu::clickAt (*picker, cellCentre (8, 7)));
    ASSERT_TRUE (
        runUntil ([&] { return !trigger->isPickerOpen() && !picker->isGestureActive(); }, 5000));
    EXPECT_FLOAT_EQ (processor->getParameterValue (colourId), valueOf (24, 7));
    EXPECT_FALSE (processor->getParameterRecord (colourId).inGesture);
    EXPECT_EQ (undoSteps(), steps + 1);
    EXPECT_FALSE (picker->isVisible());
    EXPECT_FALSE (trigger->getOpacityControl().isVisible());
    EXPECT_FALSE (trigger->getBackdrop().isVisible());

    ASSERT_TRUE (waitForFrames (ogl(), 10));
    const juce::Image picked = takeScreenshot ("colour-trigger-picked");
    EXPECT_TRUE (closeTo (pixel (picked, swatchCentre()), juce::Colour (0xff, 0x00, 0x00), 2));
    EXPECT_TRUE (closeTo (pixel (picked, {100, 200}), backgroundColour, 3)) << "no backdrop";
    EXPECT_TRUE (closeTo (pixel (picked, {260, 200}), backgroundColour, 3)) << "no picker";

    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (colourId), valueOf (0, 7));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceColourPickerTriggerButtonTest, TheFrameFollowsItsAnchorInTheEditorsOwnCoordinates)
{
    struct Case
    {
        int anchor, xOffset, y, width, height;
        juce::Rectangle<int> frame;
    };
    const Case cases[] = {
        // Right edge 30 px from the editor's right edge (400 - 30 - 220).
        {OxJuceColourPickerTriggerButton::anchorRight, 30, 30, 220, 320, {150, 30, 220, 320}},
        {OxJuceColourPickerTriggerButton::anchorRight, 0, 10, 200, 300, {200, 10, 200, 300}},
        {OxJuceColourPickerTriggerButton::anchorRight, 100, 0, 220, 320, {80, 0, 220, 320}},
        // The editor lies 20 px into its window; the frame is placed in the editor.
        {OxJuceColourPickerTriggerButton::anchorLeft, 30, 30, 220, 320, {30, 30, 220, 320}},
        {OxJuceColourPickerTriggerButton::anchorCentre, 99, 40, 220, 320, {90, 40, 220, 320}},
        {OxJuceColourPickerTriggerButton::anchorCentre, 0, 40, 221, 320, {90, 40, 221, 320}},
    };
    start();
    for (const Case& c : cases)
    {
        trigger->setPopupPlacement (c.anchor, c.xOffset, c.y, c.width, c.height);
        trigger->mouseDown (mouseEventFor (*trigger));
        ASSERT_TRUE (trigger->isPickerOpen());
        const auto* picker = trigger->getPicker();
        EXPECT_EQ (trigger->getFrame().getBounds(), c.frame) << c.anchor << "/" << c.xOffset;
        EXPECT_EQ (picker->getBounds(), c.frame);
        EXPECT_EQ (
            trigger->getCloseButton().getBounds(),
            juce::Rectangle<int> (c.frame.getRight() - 55, c.frame.getBottom() - 20, 50, 20));
        EXPECT_EQ (trigger->getOpacityLabel().getBounds(),
                   juce::Rectangle<int> (c.frame.getX() + 10, c.frame.getBottom() - 25, 50, 20));
        trigger->closePopup();
        EXPECT_FALSE (trigger->isPickerOpen());
    }

    // Laid out anew while open: the frame keeps 30 px from the new right edge.
    trigger->setPopupPlacement (OxJuceColourPickerTriggerButton::anchorRight, 30, 30, 220, 320);
    trigger->mouseDown (mouseEventFor (*trigger));
    editor->setSize (320, 400);
    trigger->setTopLeftPosition (24, 20);
    EXPECT_EQ (trigger->getFrame().getBounds(), juce::Rectangle<int> (70, 30, 220, 320));
    EXPECT_EQ (trigger->getPicker()->getBounds(), juce::Rectangle<int> (70, 30, 220, 320));
    // A 220 px picker: 216 px inside its margins, eleven 19 px cells.
    EXPECT_EQ (trigger->getPicker()->getGridFilter().getCellWidth(), 19);
    trigger->closePopup();
}
