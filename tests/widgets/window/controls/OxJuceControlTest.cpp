// The rules every control keeps: choice encoding, clamping and notification, listener order,
// gesture bracketing, inverted binding, the host-dependent reset and fine-adjust keys, the hover
// fade and the disabled opacity.

#include "support/GlWindowTest.h"

#include "processor/Lum1770ParameterTable.h"
#include "support/RecordingProcessorListener.h"
#include "widgets/controls/OxJuceButton.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace lumox;
using namespace lumox::testing;

namespace
{
/** Writes every notification into a shared log as "<name> <event>". */
class LoggingListener : public OxJuceControl::Listener
{
public:
    // The log is kept by reference, so several listeners can write into one list and the test sees
    // the order across them. The vector must outlive each listener built on it.
    LoggingListener (std::string name, std::vector<std::string>& log)
        : m_name (std::move (name)), m_log (log)
    {
    }

    void controlValueChanged (OxJuceControl* control) override
    {
        // Three decimals are enough to tell neighbouring choice values apart: option 3 is logged
        // as "value 0.003".
        m_log.push_back (m_name + " value " + juce::String (control->getValue(), 3).toStdString());
    }

    void controlGestureBegin (OxJuceControl* control) override
    {
        m_log.push_back (m_name + " begin");
        if (onBegin)
            onBegin (control);
    }

    void controlGestureEnd (OxJuceControl* control) override
    {
        // The disabled flag is read at the moment the end arrives. An end sent after the control
        // was disabled logs a different string and fails the comparison, and the control must
        // still be usable while it reports its end.
        m_log.push_back (m_name + (control->isDisabled() ? " end (disabled)" : " end"));
    }

    // Optional hook, run after the begin has been logged. A test can delete the control from
    // inside it and still find this listener's own begin in the log.
    std::function<void (OxJuceControl*)> onBegin;

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

using Log = std::vector<std::string>;
} // namespace

class OxJuceControlRules : public GlWindowTest
{
protected:
    void SetUp() override { editor = std::make_unique<TestEditor> (*processor, 400, 300); }
};

// An index is stored as index / 1000, so 3 becomes 0.003. Decoding multiplies back, rounds to the
// nearest integer and stays within 0 to 1000.
TEST_F (OxJuceControlRules, ChoicesEncodeAnIndexAsThousandthsAndDecodeToTheNearest)
{
    struct Case
    {
        float value;
        int index;
    };
    // 0.0034 is 3.4 thousandths and gives 3, 0.0036 gives 4, and the halfway value 0.0025 goes up
    // to 3. 1.7 and -0.2 lie outside the range and end at 1000 and 0. NaN has to give 0
    // explicitly, since converting it to an int is undefined in C++.
    const Case decoding[] = {{0.0f, 0},    {0.003f, 3},
                             {0.0034f, 3}, {0.0036f, 4},
                             {0.0025f, 3}, {0.9995f, 1000},
                             {1.0f, 1000}, {1.7f, 1000},
                             {-0.2f, 0},   {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : decoding)
        EXPECT_EQ (OxJuceControl::choiceIndexOf (c.value), c.index) << c.value;
    EXPECT_FLOAT_EQ (OxJuceControl::choiceValueOf (3), 0.003f);
    // 1200 thousandths would be 1.2, so the encoder has to stop at 1.0.
    EXPECT_FLOAT_EQ (OxJuceControl::choiceValueOf (1200), 1.0f);

    // A radio button is on exactly when the value decodes to its option.
    OxJuceButton radio ("radio");
    radio.setRadioValue (3);
    // Here the index field holds the expected on/off state, not an option. With option 3, 0.0026
    // rounds to 3 and is on, while 0.0024 rounds to 2 and is off.
    const Case shown[] = {{0.003f, 1}, {0.0026f, 1}, {0.0034f, 1}, {0.0024f, 0},
                          {0.004f, 0}, {0.0f, 0},    {1.0f, 0}};
    for (const Case& c : shown)
    {
        radio.setValue (c.value, false);
        EXPECT_EQ (radio.getState(), c.index) << c.value;
    }
}

// The notification depends on whether the stored value changes after clamping, not on the value
// passed in.
TEST_F (OxJuceControlRules, SetValueClampsNotifiesOnceAndNeverTakesANaN)
{
    struct Case
    {
        float start;
        float set;
        bool notify;
        float stored;
        int notifications;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 1.5 from 0.0 is stored as 1.0 with one notification, while 1.0 from 1.0 changes nothing and
    // stays silent. Infinity clamps like any large number. NaN compares false with every bound, so
    // ordinary range checks don't settle it; the old 0.3 must survive without a notification.
    const Case cases[] = {
        {0.0f, 1.5f, true, 1.0f, 1},
        {1.0f, 1.0f, true, 1.0f, 0},
        {0.5f, -0.2f, false, 0.0f, 0},
        {0.5f, -0.2f, true, 0.0f, 1},
        {0.3f, nan, true, 0.3f, 0},
        {0.3f, 0.4f, true, 0.4f, 1},
        {0.3f, std::numeric_limits<float>::infinity(), true, 1.0f, 1},
    };
    for (const Case& c : cases)
    {
        Log log;
        LoggingListener listener ("L", log);
        OxJuceButton control ("control");
        // The start value is set silently and before the listener is added, so the log counts the
        // second call alone.
        control.setValue (c.start, false);
        control.addListener (&listener);
        control.setValue (c.set, c.notify);
        EXPECT_EQ (control.getValue(), c.stored) << c.start << " -> " << c.set;
        EXPECT_EQ ((int)log.size(), c.notifications) << c.start << " -> " << c.set;
    }
}

TEST_F (OxJuceControlRules, ListenersAreCalledLastAddedFirstAndADeletedControlStopsTheRound)
{
    Log log;
    LoggingListener a ("A", log), b ("B", log), c ("C", log);
    auto control = std::make_unique<OxJuceButton> ("control");
    control->addListener (&a);
    control->addListener (&b);
    control->addListener (&c);
    // Adding A again must neither duplicate nor move it: the log shows one "A begin", still last.
    // The null listener must be ignored, or the round would call through it.
    control->addListener (&a);
    control->addListener (nullptr);
    control->beginGesture();
    EXPECT_EQ (log, (Log{"C begin", "B begin", "A begin"}));

    log.clear();
    // B deletes the control while the round is still running. The order is C, B, A, so C has been
    // called by then and A has not.
    b.onBegin = [&] (OxJuceControl*) { control.reset(); };
    // The call goes through a raw pointer because the unique_ptr is emptied before beginGesture
    // returns. The pointer dangles afterwards and must not be used again.
    auto* raw = control.get();
    // The gesture from the first half is still open. This second begin is expected to notify
    // again, yet the deletion sends a single end to each listener.
    raw->beginGesture();
    // The round stops at the deletion: A hears no begin. The control going away ends the
    // gesture it began, for every listener, so that no host keeps the parameter touched.
    EXPECT_EQ (log, (Log{"C begin", "B begin", "C end", "B end", "A end"}));
    EXPECT_EQ (control, nullptr);
}

TEST_F (OxJuceControlRules, UserActionsAreBracketedByOneBeginAndOneEnd)
{
    enum Kind
    {
        toggle,
        momentary,
        radio,
        // The option is already selected before the click, so the press has no new value to report
        // but is still bracketed.
        selectedRadio,
        selectedRadioThatToggles,
        disabled
    };
    struct Case
    {
        Kind kind;
        const char* what;
        Log expected;
    };
    // A toggle changes on the click and keeps its value, whereas a momentary button goes to 1 and
    // falls back to 0 before the end. A selected radio keeps 0.003 unless it may toggle, in which
    // case it drops to 0. A disabled button reports nothing, not even an empty gesture.
    const Case cases[] = {
        {toggle, "toggle", {"L begin", "L value 1.000", "L end"}},
        {momentary, "momentary", {"L begin", "L value 1.000", "L value 0.000", "L end"}},
        {radio, "radio option 3", {"L begin", "L value 0.003", "L end"}},
        {selectedRadio, "selected radio", {"L begin", "L end"}},
        {selectedRadioThatToggles,
         "selected radio that toggles",
         {"L begin", "L value 0.000", "L end"}},
        {disabled, "disabled", {}},
    };
    for (const Case& c : cases)
    {
        Log log;
        LoggingListener listener ("L", log);
        OxJuceButton button ("button");
        button.setSize (40, 20);
        button.setMomentary (c.kind == momentary);
        if (c.kind == radio || c.kind == selectedRadio || c.kind == selectedRadioThatToggles)
            button.setRadioValue (3);
        // 0.003 decodes to option 3, which makes this radio button the selected one before the
        // click.
        if (c.kind == selectedRadio || c.kind == selectedRadioThatToggles)
            button.setValue (0.003f, false);
        button.setRadioToggles (c.kind == selectedRadioThatToggles);
        button.setDisabled (c.kind == disabled);
        button.addListener (&listener);
        button.mouseDown (mouseEventFor (button));
        button.mouseUp (mouseEventFor (button));
        EXPECT_EQ (log, c.expected) << c.what;
    }

    // Disabling during a gesture ends it while the control is still enabled, exactly once.
    Log log;
    LoggingListener listener ("L", log);
    OxJuceButton button ("button");
    button.setMomentary (true);
    button.addListener (&listener);
    button.mouseDown (mouseEventFor (button));
    // The momentary value has to fall back to 0 before the end is sent, otherwise the button would
    // stay stuck at 1. The later mouseUp finds no open gesture and must add nothing to the log.
    button.setDisabled (true);
    button.mouseUp (mouseEventFor (button));
    button.setDisabled (false);
    EXPECT_EQ (log, (Log{"L begin", "L value 1.000", "L value 0.000", "L end"}));
    EXPECT_FALSE (button.isGestureActive());
}

TEST_F (OxJuceControlRules, AReleaseEndsOnlyAGestureThePressBegan)
{
    // Pressed while disabled, released once enabled again: the host must not get an end
    // without a begin.
    RecordingProcessorListener host;
    // This listener sits on the processor, so it records the gestures that get past the control,
    // while the log records those the control itself announces.
    processor->addListener (&host);
    Log log;
    LoggingListener listener ("L", log);
    OxJuceButton button ("button");
    button.bindToParameter (63, editor.get());
    button.addListener (&listener);
    button.setDisabled (true);
    button.mouseDown (mouseEventFor (button));
    button.setDisabled (false);
    button.mouseUp (mouseEventFor (button));
    // The recorder is a local, while the processor belongs to the fixture and outlives it, so it
    // has to be removed before the test returns.
    processor->removeListener (&host);
    EXPECT_TRUE (log.empty());
    EXPECT_TRUE (host.gestureBegins.empty());
    EXPECT_TRUE (host.gestureEnds.empty());
    EXPECT_EQ (processor->getParameterValue (63), 0.0f);
}

TEST_F (OxJuceControlRules, AnInvertedControlShowsAndWritesTheFlippedValue)
{
    constexpr int id = 13;
    processor->setParameterWithUndo (id, 0.25f, false, false, false);
    OxJuceButton control ("inverted");
    // Inversion is set before binding, so the value and default taken up from the parameter are
    // already flipped: 0.25 shows as 1 - 0.25 = 0.75.
    control.setInverted (true);
    control.bindToParameter (id, editor.get());
    EXPECT_FLOAT_EQ (control.getValue(), 0.75f);
    EXPECT_FLOAT_EQ (control.getDefaultValue(),
                     1.0f - processor->getParameterRecord (id).defaultValue);
    EXPECT_EQ (editor->getNumRegisteredControls(), 1);

    control.beginGesture();
    // The flip applies on the way out too: a shown 0.25 is written to the parameter as 0.75.
    control.setValue (0.25f, true);
    control.endGesture();
    EXPECT_FLOAT_EQ (processor->getParameterValue (id), 0.75f);
    // A silent set changes the control but not the parameter. The refresh therefore reads 0.75
    // back and shows 0.25; had 0.5 been written, it would show 0.5.
    control.setValue (0.5f, false);
    editor->refreshControls();
    EXPECT_FLOAT_EQ (control.getValue(), 0.25f);

    // Binding to the unbound id takes the control off the editor's list, bringing the count from 1
    // back to 0.
    control.bindToParameter (OxJuceControl::unboundId, editor.get());
    EXPECT_EQ (editor->getNumRegisteredControls(), 0);
}

TEST_F (OxJuceControlRules, TheResetAndFineKeysFollowTheHost)
{
    const auto none = juce::ModifierKeys();
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    const auto alt = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    struct Case
    {
        int wrapperType; // 0: no editor at all
        juce::ModifierKeys mods;
        bool resets;
        // Factor on drag movement: 0.1 while the fine-adjust key is held, 1.0 otherwise.
        float sensitivity;
    };
    // Under types 1 and 7, and without an editor, ctrl resets; shift is the fine key for 1 and
    // without an editor. Under types 4 and 6 alt resets, and ctrl becomes the fine key for 3 and
    // 4. A key with no role under a host, such as shift under 4, must neither reset nor slow the
    // drag.
    const Case cases[] = {
        {1, ctrl, true, 1.0f},  {1, alt, false, 1.0f},   {1, shift, false, 0.1f},
        {7, ctrl, true, 1.0f},  {7, none, false, 1.0f},  {4, alt, true, 1.0f},
        {4, ctrl, false, 0.1f}, {4, shift, false, 1.0f}, {6, alt, true, 1.0f},
        {3, ctrl, false, 0.1f}, {0, ctrl, true, 1.0f},   {0, shift, false, 0.1f},
        {0, alt, false, 1.0f},
    };
    for (const Case& c : cases)
    {
        // For case 0 a processor and window still exist, but the control isn't bound to them, so
        // it has no host to ask and uses its fallback keys.
        auto host = std::make_unique<Lum1770Processor> (c.wrapperType == 0 ? 1 : c.wrapperType);
        auto window = std::make_unique<TestEditor> (*host, 200, 100);
        OxJuceButton control ("control");
        if (c.wrapperType != 0)
            control.bindToParameter (13, window.get());
        // The start value must differ from the expected default, or a click that does not reset
        // would look like one that does.
        control.setValue (0.9f, false);
        control.handleResetClick (mouseEventFor (control, c.mods));
        // A bound control resets to its parameter's default, an unbound one to 0.
        const float expected = c.wrapperType != 0 ? parameterDefault (13) : 0.0f;
        EXPECT_EQ (control.getValue() == expected, c.resets)
            << "wrapper " << c.wrapperType << ", mods " << c.mods.getRawFlags();
        EXPECT_EQ (control.getDragSensitivity (mouseEventFor (control, c.mods)), c.sensitivity)
            << "wrapper " << c.wrapperType << ", mods " << c.mods.getRawFlags();
        // The control leaves the window's list and the render thread stops before the locals are
        // destroyed. They go in reverse order: control, window, then the processor the window was
        // built on.
        control.bindToParameter (OxJuceControl::unboundId, window.get());
        window->getOglComponent().stopRenderThread();
    }
}

TEST_F (OxJuceControlRules, TheHoverHighlightTakesTenFramesEachWay)
{
    OxJuceButton button ("hover");
    button.setSize (40, 20);
    button.mouseEnter (mouseEventFor (button));
    // Each frame adds 0.1, so nine frames reach about 0.9 and the tenth completes the fade.
    for (int frame = 1; frame <= 9; ++frame)
        button.renderHighlight (true);
    EXPECT_LT (button.getHighlightLevel(), 1.0f);
    button.renderHighlight (true);
    // 0.1 has no exact binary form, so ten additions need not sum to exactly 1. The exact
    // comparison holds because the level is kept at the end value, and the five further frames
    // must not push it past.
    EXPECT_EQ (button.getHighlightLevel(), 1.0f);
    for (int frame = 0; frame < 5; ++frame)
        button.renderHighlight (true);
    EXPECT_EQ (button.getHighlightLevel(), 1.0f);

    button.mouseExit (mouseEventFor (button));
    for (int frame = 1; frame <= 9; ++frame)
        button.renderHighlight (true);
    EXPECT_GT (button.getHighlightLevel(), 0.0f);
    button.renderHighlight (true);
    EXPECT_EQ (button.getHighlightLevel(), 0.0f);

    // Neither a disabled control nor one without highlight starts it.
    OxJuceButton disabled ("disabled");
    disabled.setDisabled (true);
    disabled.mouseEnter (mouseEventFor (disabled));
    OxJuceButton plain ("plain");
    plain.setNoHoverHighlight (true);
    plain.mouseEnter (mouseEventFor (plain));
    EXPECT_FALSE (disabled.isHovered());
    EXPECT_FALSE (plain.isHovered());
}

TEST_F (OxJuceControlRules, EachControlFadesByItsOwnSteps)
{
    // Created before any steps are changed and checked at the end, so a step shared between
    // controls would show up here.
    OxJuceButton untouched ("untouched");
    struct Case
    {
        float fadeIn, fadeOut;
        int framesIn, framesOut;
    };
    // The frame count is 1 divided by the step: 0.25 takes 4 frames and 0.125 takes 8. These steps
    // are powers of two, so the sums are exact in a float.
    for (const Case& c : {Case{0.25f, 0.5f, 4, 2}, Case{1.0f, 0.125f, 1, 8}})
    {
        OxJuceButton button ("hover");
        // In the second pass, these checks also show that the steps set on the first button did
        // not carry over to a new one.
        EXPECT_EQ (button.getDefaultFadeStep(), 0.1f);
        EXPECT_EQ (button.getFadeInStep(), 0.1f);
        EXPECT_EQ (button.getFadeOutStep(), 0.1f);
        button.setFadeSteps (c.fadeIn, c.fadeOut);
        // The level reaches the end exactly at the last of that many frames.
        const auto fadeTo = [&button] (float end, int frames)
        {
            // Runs one frame short of the end. With a single frame the loop does nothing, and the
            // next check confirms that the level has not already arrived.
            for (int frame = 1; frame < frames; ++frame)
                button.renderHighlight (true);
            EXPECT_NE (button.getHighlightLevel(), end) << "after " << frames - 1;
            button.renderHighlight (true);
            EXPECT_EQ (button.getHighlightLevel(), end) << "after " << frames;
        };
        button.mouseEnter (mouseEventFor (button));
        fadeTo (1.0f, c.framesIn);
        button.mouseExit (mouseEventFor (button));
        fadeTo (0.0f, c.framesOut);
    }
    EXPECT_EQ (untouched.getFadeInStep(), 0.1f) << "the steps are each control's own";
    EXPECT_EQ (untouched.getFadeOutStep(), 0.1f);
}

TEST_F (OxJuceControlRules, DisabledControlsDrawAtHalfOpacityUnlessDimmingIsOff)
{
    struct Case
    {
        bool disabled;
        bool dim;
        float alpha;
    };
    // Half opacity needs both conditions, disabled and dimming on; each of the other three
    // combinations stays at 1.0.
    const Case cases[] = {
        {false, true, 1.0f}, {true, true, 0.5f}, {true, false, 1.0f}, {false, false, 1.0f}};
    for (const Case& c : cases)
    {
        OxJuceButton control ("alpha");
        control.setDimWhenDisabled (c.dim);
        control.setDisabled (c.disabled);
        EXPECT_EQ (control.getAlpha(), c.alpha) << c.disabled << " " << c.dim;
    }
}

TEST_F (OxJuceControlRules, HoverShowsTheBoundParametersText)
{
    OxJuceButton control ("text");
    control.bindToParameter (63, editor.get());
    control.mouseEnter (mouseEventFor (control));
    OxJuceButton unbound ("unbound");
    // This control has an editor to show text in but no parameter to take the text from, so its
    // hover must add nothing.
    unbound.setEditor (editor.get());
    unbound.mouseEnter (mouseEventFor (unbound));
    OxJuceButton silent ("silent");
    silent.setShowTextOnHover (false);
    silent.bindToParameter (63, editor.get());
    silent.mouseEnter (mouseEventFor (silent));
    // Three hovers leave exactly one entry, from the first control. The unbound control and the
    // one with hover text turned off add none, although the latter is bound to the same parameter.
    EXPECT_EQ (editor->shownTexts, juce::StringArray ("MaxDisplay: M"));
}
