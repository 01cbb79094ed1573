// Frames come only for a change that shows: none while nothing changes (the tick's rare frame
// for what nothing announced aside), one after a setter changed what a widget draws (a text, the
// preset browser's notice), and for a level meter whose frames read their level themselves, a
// wish for a frame only when its bar would light other pixels than the last frame did.

#include "support/GlWindowTest.h"

#include "engine/OxJuceObserverLevelMeter.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/controls/OxJuceButton.h"
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"
#include "widgets/presets/OxJucePresetBrowser.h"

#include <functional>

using namespace lumox;
using namespace lumox::testing;

namespace
{
using Meter = OxJuceScalableDynamicDisplayLevelMeter;

struct FramesOnChange : GlWindowTest
{
    /** Runs the message loop for that long; answers the frames drawn meanwhile. */
    juce::int64 framesDuring (int milliseconds)
    {
        const auto before = ogl().getFrameCount();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
        return ogl().getFrameCount() - before;
    }

    /** Waits until the frames have stopped: a tick's time and more without one. */
    bool waitUntilQuiet()
    {
        return runUntil ([&] { return framesDuring (200) == 0; });
    }
};

void setLevel (OxJuceObserverLevelMeter& holder, float decibels)
{
    holder.writePeak (juce::Decibels::decibelsToGain (decibels));
}
} // namespace

TEST_F (FramesOnChange, NothingChangingDrawsNextToNothingAndASetterBringsAFrame)
{
    open (200, 120, {60, 60, 240, 160}, {20, 20});
    auto& text = make<TextLine> ("text");
    text.setBounds (10, 10, 150, 30);
    text.setText ("still");
    addWidget (*editor, ogl(), text);
    auto& browser = make<OxJucePresetBrowser> (nullptr, editor.get(), "presets");
    browser.setBounds (10, 45, 180, 70);
    browser.setVisible (true);
    start();
    ASSERT_TRUE (waitUntilQuiet()) << "frames kept coming while nothing changed";
    // Three seconds of nothing: at most the tick's frame a second for what nothing announced.
    const int quietSeconds = 3;
    EXPECT_LE (framesDuring (quietSeconds * 1000),
               quietSeconds * 1000 / (int)OxJuceEditorBase::longestQuietMs + 1);

    // Without the tick, only the setter can ask for a frame: the value it holds again asks for
    // none, another value for one.
    editor->stopTimer();
    const struct
    {
        const char* what;
        std::function<void (bool)> set; // another value, or the one it holds
    } setters[] = {
        {"a text line's text", [&] (bool other) { text.setText (other ? "moved" : "still"); }},
        {"the preset browser's notice",
         [&] (bool other) { browser.setNotice (other ? "Not saved" : ""); }},
    };
    for (const auto& setter : setters)
    {
        SCOPED_TRACE (setter.what);
        ASSERT_TRUE (waitUntilQuiet());
        // Requests rather than frames: the window manager and the framework may bring a frame
        // of their own at any time on a busy machine.
        const auto requests = ogl().getFrameRequestCount();
        setter.set (false);
        EXPECT_EQ (ogl().getFrameRequestCount(), requests)
            << "a frame for a value that did not change";
        const auto before = ogl().getFrameCount();
        setter.set (true);
        EXPECT_TRUE (runUntil ([&] { return ogl().getFrameCount() > before; }))
            << "no frame after the value changed";
    }
}

TEST_F (FramesOnChange, ALevelMeterWantsAFrameOnlyWhenItsBarWouldLightOtherPixels)
{
    open (200, 240, {60, 60, 240, 280}, {20, 20});
    OxJuceObserverLevelMeter holder;
    holder.setFallTime (0.0f);
    auto& meter = make<Meter> ("Scalable level meter");
    meter.setBounds (120, 10, 20, 220);
    meter.setHoldTime (Meter::peakHoldA, -1.0f);
    meter.source = &holder;
    addWidget (*editor, ogl(), meter);
    start();

    const struct
    {
        float level;
        bool wanted;
        const char* what;
    } steps[] = {
        {-30.5f, true, "a new level"},
        {-30.5f, false, "the same level"},
        {-30.45f, false, "a twentieth of a dB: no pixel moves"},
        {-20.5f, true, "ten dB up"},
        {-20.5f, false, "held there"},
        {-40.5f, true, "twenty dB down (the hold stays, the bar falls)"},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (step.what);
        // Asked while no frame is due, so that none draws the level in between.
        ASSERT_TRUE (waitUntilQuiet());
        setLevel (holder, step.level);
        EXPECT_EQ (meter.wantsFrame(), step.wanted);
        // Once frames have drawn it, the level as it is wants nothing.
        ASSERT_TRUE (waitForFrames (ogl(), 2));
        ASSERT_TRUE (waitUntilQuiet());
        setLevel (holder, step.level);
        EXPECT_FALSE (meter.wantsFrame()) << "after it was drawn";
        // A frame takes that peak, which would hide a lower level written after it.
        ASSERT_TRUE (waitForFrames (ogl(), 1));
    }
}

TEST_F (FramesOnChange, AButtonGivenTheTextItShowsAsksForNoFrameWithOrWithoutAnImage)
{
    open (200, 120, {60, 60, 240, 160}, {20, 20});
    auto& plain = make<OxJuceButton> ("plain");
    plain.setBounds (10, 10, 80, 30);
    addWidget (*editor, ogl(), plain);
    // A readout's value: a button with an image that its text is drawn over, filled.
    auto& imaged = make<OxJuceButton> ("imaged");
    imaged.setBounds (100, 10, 80, 30);
    imaged.setImage (juce::Image (juce::Image::ARGB, 80, 30, true), 0);
    addWidget (*editor, ogl(), imaged);
    start();
    editor->stopTimer();

    const struct
    {
        const char* what;
        OxJuceButton& button;
        bool filled;
    } cases[] = {{"plain, setText", plain, false},
                 {"plain, setTextAndFillMode", plain, true},
                 {"imaged, setText", imaged, false},
                 {"imaged, setTextAndFillMode", imaged, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto setText = [&c] (const juce::String& text)
        {
            if (c.filled)
                c.button.setTextAndFillMode (text, OxJuceButton::allStates);
            else
                c.button.setText (text, OxJuceButton::allStates);
        };
        setText (c.what);
        const auto before = ogl().getFrameRequestCount();
        setText (c.what);
        setText (c.what);
        EXPECT_EQ (ogl().getFrameRequestCount(), before)
            << "a frame for the text it already showed";
        setText (juce::String (c.what) + " changed");
        EXPECT_GT (ogl().getFrameRequestCount(), before) << "no frame for another text";
    }
}
