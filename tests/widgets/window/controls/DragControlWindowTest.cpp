// Drag controls in a window on the meter processor, driven by real input through the X server:
// a double-click opens typed entry on the desktop, real keys type a value and Return hands it
// to the processor as one undo step (Escape hands back the opening text); real drags change the
// bound parameter as one undo step, a tenth as much with Shift. Checked on screenshots.

#include "support/DragControlTestSupport.h"
#include "support/PointerDragSupport.h"

#include "widgets/gl/OxJuceOglFont.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;
using namespace lumox::testing::dragcontrol;

namespace
{
// The fixture sets up its three controls before a test calls start(), and the tests then send
// mouse and key input through the X server. That input arrives some time after the call that sends
// it, so the tests wait with runUntil for a visible effect before they read a value or take a
// screenshot. For the undo checks, changeSomethingElse first puts a step of its own on the undo
// history, and a single undo then shows whether the control added exactly one step or none.
constexpr int ratioId = 80;     // "Middle Re-sizer Ratio", 0.225 by default
constexpr int unrelatedId = 81; // "Show Graph Int"
const juce::Colour fillColour (60, 60, 60);
const juce::Colour backgroundColour (40, 40, 80); // the test window's
} // namespace

class DragControlWindow : public GlWindowTest
{
protected:
    DragControlWindow()
    {
        open (300, 120, {60, 60, 300, 120}, {0, 0});
        text = &textControl ("dragRatio", {20, 20, 120, 30});
        text->bindToParameter (ratioId, editor.get());
        // This is the text the entry opens with. Two tests read it back, so it has to match the
        // default of ratioId.
        text->setValueText ("0.225");
        dimmed = &textControl ("dragDimmed", {20, 70, 120, 30});
        dimmed->bindToParameter (unrelatedId, editor.get());
        dimmed->setDisabled (true);
        strip = &make<InspectableDragControl> ("dragStrip");
        strip->setBounds (180, 20, 40, 20);
        strip->setFrameCount (4);
        strip->setImage (filmStrip (4, 40, 20), 0);
        strip->setImage (filmStrip (4, 40, 20, true), 1);
        // With four frames, 0.6 selects the third one, index 2, which the drawing test looks for.
        strip->setValue (0.6f, false);
        editor->addOglChild (*strip);
    }

    OxJuceDragControl& textControl (const char* name, juce::Rectangle<int> bounds)
    {
        auto& c = make<OxJuceDragControl> (name);
        c.setBounds (bounds);
        c.setTextMode (true);
        c.setFillColour (fillColour);
        c.setFont (ogl().getTextFont (14));
        c.setFontColour (juce::Colours::white);
        c.setTypedEntry (true);
        c.setConvertStringToParam (numberFromText);
        editor->addOglChild (c);
        return c;
    }

    /** An unrelated change in the transaction that is open when the control's step begins. */
    void changeSomethingElse()
    {
        // The new transaction keeps this change apart from whatever came before. The value 0 then
        // serves as a marker: if it is still 0 after one undo, the control's change was a step of
        // its own, and if it is not, the undo reached back to this change.
        processor->beginNewParameterTransaction();
        processor->setParameterWithUndo (unrelatedId, 0.0f, true, false, false);
    }

    /** A real double-click on the text control; true once the entry window is up and past its
        guard time. */
    bool openEntry()
    {
        // Both clicks go out in one command, 60 ms apart, so that they count as a double-click.
        if (!moveTo (*text) || !xdotool ({"click", "--repeat", "2", "--delay", "60", "1"}))
            return false;
        auto& entry = text->getModalTextEditor();
        if (!runUntil ([&] { return entry.isOnDesktop(); }, 5000))
            return false;
        // A finish request within the guard time leaves the entry open, so the tests send their
        // keys only after it has passed. The extra 100 ms is a margin, and the last check makes
        // sure the entry did not close in the meantime.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ModalTextEditor::guardTimeMs +
                                                                   100);
        return entry.isOnDesktop();
    }

    bool entryClosed()
    {
        // Sending a key returns before the entry has handled it, so callers wait here before they
        // read the parameter or the text.
        return runUntil ([&] { return !text->getModalTextEditor().isOnDesktop(); }, 5000);
    }

    OxJuceDragControl* text = nullptr;
    OxJuceDragControl* dimmed = nullptr;
    InspectableDragControl* strip = nullptr;
};

TEST_F (DragControlWindow, RealKeysTypeAValueThatIsOneUndoStep)
{
    start();
    changeSomethingElse();
    ASSERT_TRUE (openEntry());
    auto& entry = text->getModalTextEditor();
    EXPECT_EQ (entry.getText(), "0.225");
    // The opening text has to be selected first, or the typed characters would be added to "0.225"
    // instead of replacing it.
    ASSERT_TRUE (xdotool ({"key", "ctrl+a"}));
    ASSERT_TRUE (xdotool ({"type", "--delay", "30", "0.6"}));
    ASSERT_TRUE (runUntil ([&] { return entry.getText() == "0.6"; }, 5000)) << entry.getText();
    // The text being complete does not mean it has been painted, so the loop runs a little longer
    // before the screenshot.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    const juce::Image shot = takeScreenshot ("drag-control-typed-entry");
    // The entry lies over the control, inside its border line, in its own colours.
    const auto e = entry.getScreenBounds();
    EXPECT_EQ (e, text->getScreenBounds());
    // Three pixels in from the bottom-right corner is past the border line and clear of the text,
    // so the entry's own background shows there.
    EXPECT_TRUE (closeTo (shot.getPixelAt (e.getRight() - 3, e.getBottom() - 3),
                          juce::Colour (20, 20, 20), 4));
    // The background of (20, 20, 20) has a brightness of about 0.08, so pixels above 0.7 can only
    // come from the text.
    int light = 0;
    for (int y = e.getY(); y < e.getBottom(); ++y)
        for (int x = e.getX(); x < e.getRight(); ++x)
            light += shot.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
    EXPECT_GT (light, 10) << "the typed text";
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f) << "nothing before Return";

    ASSERT_TRUE (xdotool ({"key", "Return"}));
    ASSERT_TRUE (entryClosed());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.6f);
    EXPECT_FLOAT_EQ (text->getValue(), 0.6f);
    EXPECT_FALSE (processor->getParameterRecord (ratioId).inGesture);
    // One undo has to bring back 0.225 and still leave the unrelated parameter at 0, which shows
    // the two changes were not merged.
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f);
    EXPECT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "the step before stays";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (DragControlWindow, EscapeHandsBackTheOpeningTextAndChangesNothing)
{
    start();
    changeSomethingElse();
    ASSERT_TRUE (openEntry());
    auto& entry = text->getModalTextEditor();
    ASSERT_TRUE (xdotool ({"key", "ctrl+a"}));
    ASSERT_TRUE (xdotool ({"type", "--delay", "30", "0.9"}));
    ASSERT_TRUE (runUntil ([&] { return entry.getText() == "0.9"; }, 5000)) << entry.getText();
    ASSERT_TRUE (xdotool ({"key", "Escape"}));
    ASSERT_TRUE (entryClosed());
    EXPECT_EQ (entry.getText(), "0.225");
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f);
    // As Escape added no step, this undo reaches the unrelated change and moves that parameter
    // away from 0.
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_NE (processor->getParameterValue (unrelatedId), 0.0f) << "no step of the entry";
}

TEST_F (DragControlWindow, AFinishRequestInTheGuardTimeLeavesTheEntryOpen)
{
    start();
    auto& entry = text->getModalTextEditor();
    // A loaded machine may show the entry only after its guard time: open it again then.
    bool guarded = false;
    for (int attempt = 0; attempt < 5 && !guarded; ++attempt)
    {
        ASSERT_TRUE (moveTo (*text));
        ASSERT_TRUE (xdotool ({"click", "--repeat", "2", "--delay", "60", "1"}));
        ASSERT_TRUE (runUntil ([&] { return entry.isOnDesktop(); }, 5000));
        guarded = entry.isGuarded();
        if (guarded)
            break;
        ASSERT_TRUE (xdotool ({"key", "Escape"}));
        ASSERT_TRUE (entryClosed());
    }
    if (!guarded)
        GTEST_SKIP() << "the entry never came up within its guard time";
    // The request is made from code, since a real key could arrive after the guard time.
    entry.finishEditing();
    EXPECT_TRUE (entry.isOnDesktop());
    EXPECT_FALSE (entry.isShown()) << "the focus poll stopped";
    // Waiting past the guard time shows that the refused request was dropped and not merely put
    // off.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ModalTextEditor::guardTimeMs + 100);
    EXPECT_TRUE (entry.isOnDesktop()) << "still waiting for the user";
    ASSERT_TRUE (xdotool ({"key", "ctrl+a"}));
    ASSERT_TRUE (xdotool ({"type", "--delay", "30", "0.4"}));
    ASSERT_TRUE (runUntil ([&] { return entry.getText() == "0.4"; }, 5000)) << entry.getText();
    ASSERT_TRUE (xdotool ({"key", "Return"}));
    ASSERT_TRUE (entryClosed());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.4f);
}

TEST_F (DragControlWindow, RealDragsChangeTheParameterAsOneUndoStep)
{
    start();
    struct Case
    {
        bool fine;
        float added;
    };
    // The same path, 5 px right and 20 px up, adds 0.1 plain and 0.01 with Shift. The first case
    // ends with a redo, so the second starts at 0.325 and has to reach 0.335.
    for (const Case c : {Case{false, 0.1f}, Case{true, 0.01f}})
    {
        changeSomethingElse();
        const float before = processor->getParameterValue (ratioId);
        const auto from = text->getScreenBounds().getCentre();
        if (c.fine)
        {
            // Shift has to be down before the press and stay down until after the release, so that
            // the whole drag is a fine one.
            ASSERT_TRUE (xdotool ({"keydown", "shift"}));
        }
        ASSERT_TRUE (pressDragRelease (from, from + juce::Point<int> (5, -20)));
        if (c.fine)
        {
            ASSERT_TRUE (xdotool ({"keyup", "shift"}));
        }
        // The release arrives later than the call that sends it, and the step is complete only
        // when the gesture has ended.
        ASSERT_TRUE (runUntil ([&] { return !text->isGestureActive(); }, 5000));
        EXPECT_NEAR (processor->getParameterValue (ratioId), before + c.added, 1.0e-5f)
            << (c.fine ? "with Shift" : "plain");
        EXPECT_FALSE (processor->getParameterRecord (ratioId).inGesture);
        ASSERT_TRUE (processor->undoParameterChange());
        EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), before) << "the whole drag";
        EXPECT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "the step before stays";
        ASSERT_TRUE (processor->redoParameterChange());
        // The control gets the redone value, so that the next drag starts from what the processor
        // holds.
        text->setValue (processor->getParameterValue (ratioId), false);
    }
}

TEST_F (DragControlWindow, DrawsTheTextDimmedWhenDisabledAndTheFrameOfTheValue)
{
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("drag-controls");
    const auto t = text->getBounds();
    EXPECT_TRUE (closeTo (pixel (shot, t.getPosition() + juce::Point<int> (2, 2)), fillColour, 4));
    EXPECT_GT (countPixels (*this, shot, t, juce::Colours::white, 40), 5) << "the value text";
    const auto d = dimmed->getBounds();
    // Half-opaque black over (60, 60, 60) gives about (30, 30, 30). White text is halved to about
    // 128 in the same way, so the checks below expect no white pixels but some grey ones.
    const juce::Colour dimmedFill = blendOver (fillColour, juce::Colours::black.withAlpha (0.5f));
    EXPECT_TRUE (closeTo (pixel (shot, d.getPosition() + juce::Point<int> (2, 2)), dimmedFill, 4));
    EXPECT_EQ (countPixels (*this, shot, d, juce::Colours::white, 40), 0) << "dimmed text";
    EXPECT_GT (countPixels (*this, shot, d, juce::Colour (128, 128, 128), 40), 5);
    // 0.6 of four frames: frame 2, over the whole control.
    const auto s = strip->getBounds();
    EXPECT_TRUE (closeTo (pixel (shot, s.getCentre()), frameColour (2), 4));
    EXPECT_TRUE (
        closeTo (pixel (shot, s.getPosition() + juce::Point<int> (1, 1)), frameColour (2), 4));
    EXPECT_TRUE (closeTo (pixel (shot, s.getPosition() - juce::Point<int> (3, 0)),
                          juce::Colours::black, 30));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (DragControlWindow, AControlDisabledDuringADragLeavesTheDragCursorAtTheRelease)
{
    start();
    const juce::MouseCursor fourWay (juce::MouseCursor::UpDownLeftRightResizeCursor);
    const juce::MouseCursor normal (juce::MouseCursor::NormalCursor);
    ASSERT_TRUE (pressOn (*text));
    // The drag may start only once the control has taken the press, or it would be disabled before
    // any gesture began.
    ASSERT_TRUE (runUntil ([&] { return text->isGestureActive(); }, 5000)) << "the press";
    EXPECT_TRUE (text->getMouseCursor() == fourWay);
    const auto from = text->getScreenBounds().getCentre();
    ASSERT_TRUE (dragPointer (from, from + juce::Point<int> (0, -10)));
    text->setDisabled (true);
    ASSERT_TRUE (releaseButton());
    auto mouse = juce::Desktop::getInstance().getMainMouseSource();
    // The mouse source is asked and not the control, because the control is already disabled and
    // its own state is what the test checks next.
    ASSERT_TRUE (runUntil ([&] { return !mouse.isDragging(); }, 5000)) << "the release";
    EXPECT_TRUE (text->getMouseCursor() == normal);
    EXPECT_FALSE (text->isGestureActive());
}
