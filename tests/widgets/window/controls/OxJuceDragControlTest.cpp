// The drag control: values from drags (the larger movement, the fine key, stepped and wrapping
// controls), the frame shown for a value, the reset click, and typed values handed to the
// listeners as one gesture of their own, never a value that is not finite, with the control's
// focusGained after them.

#include "support/DragControlTestSupport.h"

#include "widgets/gl/OxJuceOglFont.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;
using namespace lumox::testing::dragcontrol;

namespace
{
constexpr int ratioId = 80;     // "Middle Re-sizer Ratio", 0.225 by default
constexpr int unrelatedId = 81; // "Show Graph Int"

const juce::ModifierKeys shift (juce::ModifierKeys::shiftModifier);
const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
} // namespace

struct DragControls : GlWindowTest
{
    /** A control of 40 x 20 with film strips of that many frames. */
    InspectableDragControl& control (int frames, bool continuous, bool dragStrip = true)
    {
        auto& c = make<InspectableDragControl> ("drag");
        c.setSize (40, 20);
        // The frame count also sets the range of a stepped control: five frames give the steps 0
        // to 4, which are the values 0.0 to 0.004.
        c.setFrameCount (frames);
        c.setContinuous (continuous);
        c.setImage (filmStrip (frames, 40, 20), 0);
        if (dragStrip)
            c.setImage (filmStrip (frames, 40, 20, true), 1);
        c.addListener (&recorder);
        return c;
    }

    juce::File processLog() const
    {
        return settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    }

    ControlRecorder recorder;
};

TEST_F (DragControls, DragsAddTheLargerMovementScaledByTheStep)
{
    struct Case
    {
        const char* what;
        bool continuous;
        bool wrap;
        float start;
        // Each offset counts from the press and not from the event before. 10, 20 and then 40
        // right end at 0.5 + 40 x 0.005 = 0.7, where adding them up would give 0.85.
        std::initializer_list<juce::Point<int>> offsets;
        juce::ModifierKeys mods;
        float value;
    };
    // Right and up are positive, and the axis with the larger movement decides alone: 5 right and
    // 20 up give 20 x 0.005 = 0.1, so 0.5 becomes 0.6, and shift cuts the change to a tenth. With
    // the five frames of the stepped cases, 50 pixels make one step of 0.001. From 0.003, 100
    // pixels lead to step 5, one past the last, which wraps to 0; without wrapping the value stops
    // at 0.004.
    const Case cases[] = {
        {"20 up, 5 right", true, false, 0.5f, {{5, -20}}, {}, 0.6f},
        {"20 up, 5 right, fine", true, false, 0.5f, {{5, -20}}, shift, 0.51f},
        {"30 right, 10 down", true, false, 0.5f, {{30, 10}}, {}, 0.65f},
        {"10 left, 4 up", true, false, 0.5f, {{-10, -4}}, {}, 0.45f},
        {"far down", true, false, 0.5f, {{0, 300}}, {}, 0.0f},
        {"far right", true, false, 0.5f, {{300, 0}}, {}, 1.0f},
        {"in three events", true, false, 0.5f, {{10, 0}, {20, 0}, {40, 0}}, {}, 0.7f},
        {"back and forth", true, false, 0.5f, {{40, 0}, {-20, 0}}, {}, 0.4f},
        {"stepped, 50 right", false, false, 0.0f, {{50, 0}}, {}, 0.001f},
        {"stepped, 200 up", false, false, 0.0f, {{0, -200}}, {}, 0.004f},
        {"stepped, past the end", false, false, 0.0f, {{100, 0}, {200, 0}, {350, 0}}, {}, 0.004f},
        {"stepped, wrap past the end", false, true, 0.003f, {{100, 0}}, {}, 0.0f},
        {"stepped, wrap below 0", false, true, 0.0f, {{-50, 0}}, {}, 0.004f},
        {"stepped, below 0", false, false, 0.001f, {{-100, 0}}, {}, 0.0f},
    };
    for (const Case& c : cases)
    {
        auto& drag = control (5, c.continuous);
        drag.setWrap (c.wrap);
        drag.setValue (c.start, false);
        recorder.events.clear();
        dragBy (drag, c.offsets, c.mods);
        EXPECT_NEAR (drag.getValue(), c.value, 1.0e-6f) << c.what;
        // Only the first and last events are compared, because the number of values told in
        // between depends on the offsets and on the limits.
        EXPECT_EQ (recorder.events[0], "begin") << c.what;
        EXPECT_EQ (recorder.events[recorder.events.size() - 1], "end") << c.what;
        EXPECT_FALSE (drag.isGestureActive()) << c.what;
    }

    auto& sensitive = control (1, true);
    // The sensitivity is a factor on the 0.005 per pixel seen above: 2 makes it 0.01, so 10 pixels
    // move the value from 0 to 0.1.
    sensitive.setDragSensitivity (2.0f);
    EXPECT_FLOAT_EQ (sensitive.getSensitivity(), 0.01f);
    dragBy (sensitive, {{10, 0}});
    EXPECT_FLOAT_EQ (sensitive.getValue(), 0.1f);

    // The highest step is the frame count less one, in thousandths. 5 frames give 0.004, and 2000
    // frames would give 1.999 but are held at 1.0. A continuous control reaches 1.0 with the same
    // five frames.
    EXPECT_EQ (control (5, false).getMaximumValue(), 0.004f);
    EXPECT_EQ (control (2000, false).getMaximumValue(), 1.0f) << "at most step 1000";
    EXPECT_EQ (control (5, true).getMaximumValue(), 1.0f);
}

TEST_F (DragControls, PressesWithoutDragsResetsAndDisabledControls)
{
    auto& drag = control (5, true);
    drag.setValue (0.5f, false);
    dragBy (drag, {}, ctrl);
    EXPECT_EQ (recorder.events, juce::StringArray ({"begin", "0.000", "end"}))
        << "Ctrl-click restores the default (0 unbound) within the gesture";

    recorder.events.clear();
    drag.setDragEnabled (false);
    dragBy (drag, {{40, 0}});
    // The 0 is left from the reset click above. A drag that got through would make it 40 x 0.005 =
    // 0.2.
    EXPECT_EQ (drag.getValue(), 0.0f) << "drags disabled: a press is a gesture without change";
    EXPECT_EQ (recorder.events, juce::StringArray ({"begin", "end"}));

    recorder.events.clear();
    drag.setDragEnabled (true);
    drag.setDisabled (true);
    dragBy (drag, {{40, 0}});
    EXPECT_TRUE (recorder.events.isEmpty());

    // Disabled at the press and enabled before the release: no end without a begin.
    drag.mouseDown (mouseAt (drag, {5, 5}, {5, 5}));
    drag.setDisabled (false);
    drag.mouseUp (mouseAt (drag, {5, 5}, {5, 5}));
    EXPECT_TRUE (recorder.events.isEmpty());
}

TEST_F (DragControls, TheFrameFollowsTheValueAndTheDragState)
{
    struct Case
    {
        bool continuous;
        int frames;
        float value;
        int frame;
    };
    // A continuous value is spread over the frames, with 0.0 on the first and 1.0 on the last, and
    // a single frame serves any value. A stepped value names its frame in thousandths, so 0.003
    // shows frame 3, and 0.9 stops at the last of the five, frame 4.
    const Case cases[] = {{true, 4, 0.0f, 0},    {true, 4, 0.3f, 1},    {true, 4, 0.6f, 2},
                          {true, 4, 1.0f, 3},    {true, 1, 0.7f, 0},    {false, 5, 0.0f, 0},
                          {false, 5, 0.003f, 3}, {false, 5, 0.004f, 4}, {false, 5, 0.9f, 4}};
    for (const Case& c : cases)
    {
        auto& drag = control (c.frames, c.continuous);
        drag.setValue (c.value, false);
        EXPECT_EQ (drag.shownColour(), frameColour (c.frame))
            << c.frames << (c.continuous ? " continuous at " : " stepped at ") << c.value;
    }

    auto& drag = control (4, true);
    drag.setValue (0.3f, false);
    drag.mouseDown (mouseAt (drag, {5, 5}, {5, 5}));
    EXPECT_TRUE (drag.isDragActive());
    EXPECT_EQ (drag.shownColour(), frameColour (1).darker (1.0f)) << "the dragging strip";
    // 60 pixels add 60 x 0.005 = 0.3 to the 0.3 set before, and 0.6 belongs to frame 2, as in the
    // table above.
    drag.mouseDrag (mouseAt (drag, {5 + 60, 5}, {5, 5}, {}, true));
    EXPECT_EQ (drag.shownColour(), frameColour (2).darker (1.0f));
    drag.mouseUp (mouseAt (drag, {65, 5}, {5, 5}));
    EXPECT_FALSE (drag.isDragActive());
    EXPECT_EQ (drag.shownColour(), frameColour (2));

    // Without a dragging strip the resting one stays, and a dragging state is never shown.
    auto& plain = control (4, true, false);
    plain.mouseDown (mouseAt (plain, {5, 5}, {5, 5}));
    EXPECT_FALSE (plain.isDragActive());
    EXPECT_EQ (plain.shownColour(), frameColour (0));
    plain.selectImage (1);
    EXPECT_TRUE (plain.getStateImage (1).isValid()) << "a missing state takes state 0's strip";
    EXPECT_EQ (plain.shownColour(), frameColour (0));
    plain.mouseUp (mouseAt (plain, {5, 5}, {5, 5}));
}

TEST_F (DragControls, TypedTextBecomesOneGestureOfAFiniteValue)
{
    struct Case
    {
        const char* text;
        bool continuous;
        // The exact events, in order. A number out of range is limited before it is told, so 7
        // arrives as 1.000, and 0.9 on the five-frame stepped control as 0.004. A text that gives
        // no finite number opens no gesture at all, which leaves the focus event alone.
        juce::StringArray events;
    };
    // Whatever the text, the control's focusGained follows, as the entry gives the focus back.
    const Case cases[] = {
        {"0.25", true, {"begin", "0.250", "end", "focus"}},
        {"7", true, {"begin", "1.000", "end", "focus"}},
        {"-3", true, {"begin", "0.000", "end", "focus"}},
        {"0.5", true, {"focus"}},
        {"", true, {"focus"}},
        {"inf", true, {"focus"}},
        {"nan", true, {"focus"}},
        {"0.003", false, {"begin", "0.003", "end", "focus"}},
        {"0.9", false, {"begin", "0.004", "end", "focus"}},
    };
    for (const Case& c : cases)
    {
        auto& drag = control (5, c.continuous);
        drag.setConvertStringToParam (numberFromText);
        // The start decides what counts as no change: a typed 0.5 equals it on the continuous
        // control, so that case expects neither begin nor end.
        drag.setValue (c.continuous ? 0.5f : 0.0f, false);
        drag.onFocus = [this] { recorder.events.add ("focus"); };
        recorder.events.clear();
        drag.modalTextEditorFinished (c.text);
        EXPECT_EQ (recorder.events.joinIntoString (" "), c.events.joinIntoString (" "))
            << "\"" << c.text << "\"";
        EXPECT_FALSE (drag.isGestureActive());
    }

    // Without a converter the text cannot become a value and is dropped, but the focus still comes
    // back.
    auto& withoutConverter = control (5, true);
    withoutConverter.onFocus = [this] { recorder.events.add ("focus"); };
    recorder.events.clear();
    withoutConverter.modalTextEditorFinished ("0.25");
    EXPECT_EQ (recorder.events, juce::StringArray ({"focus"}));
    EXPECT_EQ (withoutConverter.getValue(), 0.0f);

    // A listener that deletes the control on the typed value: nothing runs on it afterwards.
    struct Deleter : OxJuceControl::Listener
    {
        // Destroys the control from inside its own notification, while modalTextEditorFinished is
        // still running. That method has to notice this and leave out the rest of its work,
        // focusGained included, since it would use a deleted object.
        void controlValueChanged (OxJuceControl*) override { owned.reset(); }
        void controlGestureBegin (OxJuceControl*) override {}
        void controlGestureEnd (OxJuceControl*) override {}
        std::unique_ptr<InspectableDragControl> owned;
    };
    Deleter deleter;
    bool focused = false;
    deleter.owned = std::make_unique<InspectableDragControl> ("doomed");
    deleter.owned->setConvertStringToParam (numberFromText);
    deleter.owned->onFocus = [&focused] { focused = true; };
    deleter.owned->addListener (&deleter);
    // 0.5 differs from the starting 0, so the value is told and the deletion takes place. An
    // unchanged text would tell nobody and leave the control alive.
    deleter.owned->modalTextEditorFinished ("0.5");
    EXPECT_EQ (deleter.owned, nullptr);
    EXPECT_FALSE (focused);
}

TEST_F (DragControls, ATypedValueIsOneUndoStepOfItsOwn)
{
    open (200, 100, {40, 40, 200, 100}, {0, 0});
    auto& drag = control (1, true);
    drag.setConvertStringToParam (numberFromText);
    drag.bindToParameter (ratioId, editor.get());
    EXPECT_FLOAT_EQ (drag.getValue(), 0.225f);

    // An unrelated change in the transaction that is open when the text arrives.
    processor->beginNewParameterTransaction();
    // The parameter does not start at 0, as the last undo check relies on, so this is a real
    // change with a step that can be undone.
    processor->setParameterWithUndo (unrelatedId, 0.0f, true, false, false);
    drag.modalTextEditorFinished ("0.6");
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.6f);
    EXPECT_FALSE (processor->getParameterRecord (ratioId).inGesture) << "the gesture ended";

    // Takes back the typed value alone. Had it joined the transaction left open above, this one
    // undo would also restore the unrelated parameter and the check for 0 below would fail.
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f);
    EXPECT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "the step before stays";
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_NE (processor->getParameterValue (unrelatedId), 0.0f);

    // The same value again, or Escape's unchanged text, makes no step.
    ASSERT_TRUE (processor->redoParameterChange());
    ASSERT_TRUE (processor->redoParameterChange());
    drag.modalTextEditorFinished ("0.6");
    // After the two redos the ratio is 0.6 again, so typing 0.6 changes nothing. Had it made a
    // step, this undo would remove only that one and the ratio would stay at 0.6.
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f);
}

TEST_F (DragControls, ADoubleClickOpensTypedEntryOnlyWhenItCan)
{
    open (200, 100, {40, 40, 200, 100}, {0, 0});
    const juce::Point<int> at (5, 5);
    // Gives the index of the warning's line and not a count: -1 while the log lacks it, 0 or more
    // once it is there. The line has to match as a whole, so a change to the wording must be made
    // here too.
    const auto lineCount = [this]
    {
        return juce::StringArray::fromLines (processLog().loadFileAsString())
            .indexOf ("OxJuceDragControl::mouseDoubleClick warning: ignored as "
                      "m_fnpConvertStringToParam not set");
    };

    auto& closed = control (1, true);
    addWidget (*editor, ogl(), closed);
    closed.setConvertStringToParam (numberFromText);
    closed.mouseDoubleClick (mouseAt (closed, at, at));
    closed.setTypedEntry (true);
    closed.setDisabled (true);
    closed.mouseDoubleClick (mouseAt (closed, at, at));
    // Entries appear only after messages have been dispatched, so the loop runs for a while before
    // their absence means anything.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (closed.getModalTextEditor().isOnDesktop()) << "typed entry off, or disabled";

    auto& unconverted = control (1, true);
    addWidget (*editor, ogl(), unconverted);
    unconverted.setTypedEntry (true);
    // The line must be absent before the click, or an older one would satisfy the check after it.
    // The two ignored clicks above log nothing of the kind.
    EXPECT_LT (lineCount(), 0);
    unconverted.mouseDoubleClick (mouseAt (unconverted, at, at));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_FALSE (unconverted.getModalTextEditor().isOnDesktop());
    EXPECT_GE (lineCount(), 0) << "the warning in the process log";

    auto& open = control (1, true);
    addWidget (*editor, ogl(), open);
    open.setBounds (30, 40, 60, 24);
    open.setTypedEntry (true);
    open.setConvertStringToParam (numberFromText);
    open.setDrawBorder (true);
    open.setFont (ogl().getTextFont (18));
    open.setFontColour (juce::Colours::yellow);
    // The control's value was not set and differs from this text, so the entry's content below
    // shows that typing starts from the displayed text.
    open.setValueText ("-23.0");
    open.mouseDoubleClick (mouseAt (open, at, at));
    auto& entry = open.getModalTextEditor();
    ASSERT_TRUE (runUntil ([&] { return entry.isOnDesktop(); }, 5000));
    EXPECT_EQ (entry.getScreenBounds(), open.getScreenBounds().reduced (1));
    EXPECT_EQ (entry.getText(), "-23.0");
    EXPECT_EQ (entry.getFont().getHeight(), (float)(ogl().getTextFont (18)->getHeight() + 2));
    EXPECT_EQ (entry.getFont().getTypefaceName(), "DejaVu Sans");
    EXPECT_EQ (entry.findColour (juce::TextEditor::textColourId), juce::Colours::yellow);
    EXPECT_EQ (entry.findColour (juce::TextEditor::backgroundColourId), juce::Colour (20, 20, 20));
    EXPECT_TRUE (entry.isCurrentlyModal());

    // A control deleted while its entry is up takes the window with it.
    auto doomed = std::make_unique<OxJuceDragControl> ("doomed");
    addWidget (*editor, ogl(), *doomed);
    doomed->setBounds (100, 40, 60, 24);
    doomed->setTypedEntry (true);
    doomed->setConvertStringToParam (numberFromText);
    doomed->mouseDoubleClick (mouseAt (*doomed, at, at));
    auto* doomedEntry = &doomed->getModalTextEditor();
    ASSERT_TRUE (runUntil ([&] { return doomedEntry->isOnDesktop(); }, 5000));
    // The entry belongs to the control, so its pointer cannot be asked once the control is gone.
    // The number of desktop windows is taken while the entry is up and has to be one lower
    // afterwards.
    const int windows = juce::Desktop::getInstance().getNumComponents();
    OxOglTree::destroy (doomed);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows - 1);
}
