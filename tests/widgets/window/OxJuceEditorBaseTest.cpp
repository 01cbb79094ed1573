// The editor base on the real meter processor: real clicks turned into one undo step and one
// host gesture, host changes shown at the next tick, a host that answers a gesture ended by a
// refresh, the cover, the registry, the profiling switch, the profiler overlay, the old-driver
// warning and the session-version check.

#include "support/GlWindowTest.h"

#include "processor/base/RegistrySettings.h"
#include "support/HangWatch.h"
#include "support/RecordingProcessorListener.h"
#include "widgets/controls/OxJuceButton.h"
#include "widgets/gl/OxJuceOpenGlWarning.h"
#include "widgets/gl/ScopedRenderLock.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int toggleId = 63; // "MaxDisplay", a plain toggle
constexpr int levelId = 13;  // "LM Col0", a plain value

// The last constructor argument leaves the pixels unset, which is fine only because clear() then
// fills the whole image.
juce::Image solidImage (juce::Colour colour)
{
    juce::Image image (juce::Image::ARGB, 16, 16, false);
    image.clear (image.getBounds(), colour);
    return image;
}

/** The open alert windows of that title. */
std::vector<juce::AlertWindow*> alertsTitled (const juce::String& title)
{
    std::vector<juce::AlertWindow*> found;
    // An alert counts only while it is modal, so a box that has been answered drops out of the
    // list even if its window still exists. The false lets a box count that lies under another
    // modal one.
    for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
        if (auto* alert =
                dynamic_cast<juce::AlertWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
            if (alert->getName() == title && alert->isCurrentlyModal (false))
                found.push_back (alert);
    return found;
}

// The tests compare this count before and after an action, because steps from earlier cases stay
// in the processor's history.
int undoSteps (OxJuceProcessorBase& processor)
{
    return processor.getUndoDescriptions().size();
}

/** A host that answers the end of a gesture from inside the call. */
struct AnsweringHost : RecordingProcessorListener
{
    // The end is recorded before the answer runs, so gestureEnds is already right when the answer
    // destroys the window or blocks. With no answer set, this is a plain recorder.
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor* processor,
                                                  int index) override
    {
        RecordingProcessorListener::audioProcessorParameterChangeGestureEnd (processor, index);
        if (answer)
            answer();
    }

    std::function<void()> answer;
    // Set by the test's answer as its last statement, so a wait on it also proves that the answer
    // ran to its end.
    bool answered = false;
};
} // namespace

class OxJuceEditorBaseTest : public GlWindowTest
{
protected:
    /** A window with one toggle bound to the toggle parameter, drawn and ticking. */
    OxJuceButton& openWithToggle()
    {
        open (300, 200, {40, 40, 340, 240}, {20, 20});
        auto& button = make<OxJuceButton> ("toggle");
        button.setButtonColour (juce::Colour (50, 50, 50), 0);
        button.setBounds (50, 50, 60, 24);
        // The button is in the tree and bound before start(), so nothing that start() sets going
        // can meet a half-built window.
        editor->addOglChild (button);
        button.bindToParameter (toggleId, editor.get());
        start();
        settle();
        return button;
    }

    /** Lets the first refresh (and its version check) and the window manager finish. */
    void settle()
    {
        // Counts from the ticks already seen: called at tick 5, it waits for tick 8, so it can be
        // used again and again on one window. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        const int ticks = editor->ticks;
        ASSERT_TRUE (runUntil ([&] { return editor->ticks >= ticks + 3; }));
    }

    // Reads the file anew at each call, so it can be polled from runUntil. A log that does not
    // exist yet gives an empty string, and the search in it simply fails.
    juce::String processLog() const
    {
        return settings.configFolder()
            .getChildFile ("ORVEX Audio")
            .getChildFile ("OxLog.log")
            .loadFileAsString();
    }

    // The order matters. The render thread stops first, so no frame draws a widget that is being
    // destroyed. The widgets go next, while the editor they are bound to still exists, and the
    // editor goes last. Tests that open another window call this first.
    void closeWindow()
    {
        ogl().stopRenderThread();
        widgets.clear();
        window.reset();
        editor.reset();
    }
};

TEST_F (OxJuceEditorBaseTest, ARealClickIsOneUndoStepAndOneHostGesture)
{
    auto& button = openWithToggle();
    struct Case
    {
        bool momentary;
        std::vector<std::pair<int, float>> told;
    };
    // A plain toggle going from 0 to 1 tells the host of one change. A momentary one tells it of 1
    // at the press and 0 at the release, and both must lie within a single gesture.
    const Case cases[] = {{false, {{toggleId, 1.0f}}},
                          {true, {{toggleId, 1.0f}, {toggleId, 0.0f}}}};
    for (const Case& c : cases)
    {
        // Every case starts from 0. settle() then lets the button take that value over from the
        // parameter, as it would otherwise still show the result of the case before.
        processor->setParameterWithUndo (toggleId, 0.0f, false, false, false);
        button.setMomentary (c.momentary);
        settle();
        // The listener joins after the reset, so it hears the click and not the preparation. It is
        // a local of the loop body and must be removed before the round ends.
        RecordingProcessorListener host;
        processor->addListener (&host);
        const int stepsBefore = undoSteps (*processor);

        ASSERT_TRUE (clickOn (button));
        ASSERT_TRUE (runUntil ([&] { return !host.gestureEnds.empty(); }));
        processor->removeListener (&host);

        EXPECT_EQ (undoSteps (*processor), stepsBefore + 1) << "momentary " << c.momentary;
        EXPECT_EQ (host.gestureBegins, std::vector<int> ({toggleId}));
        EXPECT_EQ (host.gestureEnds, std::vector<int> ({toggleId}));
        // Only the toggle's own changes are compared, in the order they came; what the host hears
        // about other parameters does not matter here.
        std::vector<std::pair<int, float>> told;
        for (const auto& change : host.changes)
            if (change.first == toggleId)
                told.push_back (change);
        EXPECT_EQ (told, c.told) << "momentary " << c.momentary;
        EXPECT_FALSE (processor->getParameterRecord (toggleId).inGesture);
        EXPECT_EQ (button.getValue(), c.momentary ? 0.0f : 1.0f);

        // The one step takes the whole click back.
        ASSERT_TRUE (processor->undoParameterChange());
        // The plain toggle goes back from 1 to 0. The momentary one is at 0 already, so there the
        // check shows that undo does not bring back the 1 it passed through.
        EXPECT_EQ (processor->getParameterValue (toggleId), 0.0f);
    }
    // The pointer resting on the control showed its text.
    EXPECT_TRUE (editor->shownTexts.contains ("MaxDisplay: M"));
}

TEST_F (OxJuceEditorBaseTest, AHostChangeReachesTheControlAtTheNextTick)
{
    auto& button = openWithToggle();
    std::vector<float> shownAtTicks;
    // Each tick appends the value the button holds at that moment, so the front entry tells
    // whether one tick was enough. A later tick catching up would leave a 0 in front.
    editor->onTick = [&] { shownAtTicks.push_back (button.getValue()); };
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    processor->setParameter (toggleId, 1.0f);
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    EXPECT_EQ (button.getValue(), 0.0f) << "nothing before the tick";
    ASSERT_TRUE (runUntil ([&] { return !shownAtTicks.empty(); }));
    EXPECT_EQ (shownAtTicks.front(), 1.0f) << "shown by the first tick after the change";
    EXPECT_EQ (editor->shownTexts[editor->shownTexts.size() - 1], "MaxDisplay: S");
}

TEST_F (OxJuceEditorBaseTest, AHostMayCloseTheWindowOrHoldItsFramesWhenARefreshEndsAGesture)
{
    // A refresh that disables the pressed toggle ends its gesture. The host hears of it after
    // the refresh has let its locks go: closing the window or holding its frames waits for them.
    const struct
    {
        bool closes;
        const char* what;
    } cases[] = {{false, "the host holds the frames"}, {true, "the host closes the window"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto& button = openWithToggle();
        AnsweringHost host;
        processor->addListener (&host);
        // The answer runs on the stack of the notification itself, so whatever it destroys is gone
        // when the call returns to the code that ended the gesture.
        host.answer = [&]
        {
            if (c.closes)
            {
                // Destroys the window and the editor inside the notification. Code that runs after
                // it on the way back must not touch the editor any more.
                closeWindow();
            }
            else
            {
                // Getting the lock is the whole check, and it is dropped at once. If the refresh
                // still held the render lock around the notification, this wait would not end.
                const ScopedRenderLock frames (ogl().getRenderLock(), RenderLock::exclusive,
                                               ScopedRenderLock::waitUntilAcquired);
            }
            host.answered = true;
        };
        // Pressed through its handler: the case is the refresh's, and a real press into a
        // window opened again where the last one was may come before it takes input.
        button.mouseDown (mouseEventFor (button, juce::ModifierKeys::leftButtonModifier));
        // The gesture must be open before the refresh comes, otherwise disabling the button would
        // have nothing to end.
        ASSERT_TRUE (runUntil ([&] { return !host.gestureBegins.empty(); }));
        // The hook is in place before guiNeedsUpdate asks for a refresh, so the refresh that
        // answers the request is the one that disables the button.
        editor->duringRefresh = [&button] { button.setDisabled (true); };
        processor->guiNeedsUpdate = true;
        {
            // A deadlock in the answer would stop this thread inside runUntil, where the condition
            // is no longer looked at. The watch covers that case, and its scope ends as soon as
            // the answer is through.
            const HangWatch watch (std::string ("the host's answer to a gesture end: ") + c.what,
                                   std::chrono::seconds (30));
            ASSERT_TRUE (runUntil ([&] { return host.answered; }));
        }
        processor->removeListener (&host);
        EXPECT_EQ (host.gestureEnds, std::vector<int> ({toggleId}));
        EXPECT_FALSE (processor->getParameterRecord (toggleId).inGesture);
        // In the closing case the answer has already taken the window down, so there are no frames
        // to wait for and nothing left to close.
        if (c.closes)
            continue;
        EXPECT_TRUE (waitForFrames (ogl(), 3)) << "frames go on after the host let them";
        closeWindow();
    }
}

TEST_F (OxJuceEditorBaseTest, ATickThatFindsTheEditorLockTakenDoesNothing)
{
    auto& button = openWithToggle();
    {
        // As a derived window holds it while it builds or destroys its widgets.
        const ScopedRenderLock building (editor->getEditorLock(), RenderLock::exclusive,
                                         ScopedRenderLock::waitUntilAcquired);
        // The change is made while the lock is held, so it is pending during the whole block. The
        // test holds the lock on the thread that also dispatches the ticks: a tick that waited for
        // it, instead of giving up, would hang here.
        processor->setParameterWithUndo (toggleId, 1.0f, true, false, false);
        const int ticks = editor->ticks;
        ASSERT_TRUE (waitForFrames (ogl(), 10)) << "frames are not held up";
        // Nothing is expected to happen, so there is no condition to wait for. The loop just gives
        // the timer 100 ms in which a tick could wrongly do its work.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        EXPECT_EQ (editor->ticks, ticks);
        EXPECT_EQ (button.getValue(), 0.0f);
    }
    // The skipped ticks must not use up the change: once the lock is free, a later tick still
    // finds it and shows 1.
    ASSERT_TRUE (runUntil ([&] { return button.getValue() == 1.0f; }));
}

TEST_F (OxJuceEditorBaseTest, TheCoverSwallowsClicksWhileTheHostAsksForIt)
{
    auto& button = openWithToggle();
    auto& cover = editor->getDisableScreenButton();
    EXPECT_FALSE (cover.isVisible());
    processor->hostTransportRunning = true;
    ASSERT_TRUE (runUntil ([&] { return cover.isVisible(); }));
    EXPECT_EQ (cover.getBounds(), editor->getLocalBounds());
    // Children later in the list lie above earlier ones, so the cover has to be the last to get
    // the clicks before the button does.
    EXPECT_EQ (ogl().getChildren().getLast(), &cover) << "on top";
    ASSERT_TRUE (clickOn (button));
    // A swallowed click leaves no sign to wait for, so a few ticks pass to give a click that got
    // through time to reach the parameter.
    settle();
    EXPECT_EQ (processor->getParameterValue (toggleId), 0.0f);

    processor->hostTransportRunning = false;
    ASSERT_TRUE (runUntil ([&] { return !cover.isVisible(); }));
    // The same click now works, which shows that the first one was stopped by the cover and did
    // not simply miss the button.
    ASSERT_TRUE (clickOn (button));
    ASSERT_TRUE (runUntil ([&] { return processor->getParameterValue (toggleId) == 1.0f; }));
}

TEST_F (OxJuceEditorBaseTest, TheRegistryAndTheListenerSideKeepTheirRules)
{
    // No window is opened and start() is not called: the test drives the registry and the listener
    // calls directly.
    editor = std::make_unique<TestEditor> (*processor, 300, 200);
    auto a = std::make_unique<OxJuceButton> ("a");
    auto b = std::make_unique<OxJuceButton> ("b");
    a->bindToParameter (toggleId, editor.get());
    b->bindToParameter (levelId, editor.get());
    // Binding again to the same parameter must not enter the control twice: the count stays at 2,
    // drops to 1 when a is unbound, and to 0 when b is destroyed.
    a->bindToParameter (toggleId, editor.get());
    EXPECT_EQ (editor->getNumRegisteredControls(), 2);
    a->bindToParameter (OxJuceControl::unboundId, editor.get());
    EXPECT_EQ (editor->getNumRegisteredControls(), 1);
    b.reset();
    EXPECT_EQ (editor->getNumRegisteredControls(), 0) << "a destroyed control leaves";

    // An unbound control reaches no parameter, but its gesture still opens a new undo
    // transaction: the next change is a step of its own.
    const float levelBefore = processor->getParameterValue (levelId);
    processor->setParameterWithUndo (levelId, 0.1f, true, false, false);
    const int steps = undoSteps (*processor);
    a->beginGesture();
    a->setValue (1.0f, true);
    a->endGesture();
    EXPECT_EQ (processor->getParameterValue (toggleId), 0.0f);
    processor->setParameterWithUndo (levelId, 0.2f, true, false, false);
    // The values 0.1 and 0.2 go to the same parameter. The count of one more step shows that the
    // second did not join the first, although the gesture between them belonged to an unbound
    // control.
    EXPECT_EQ (undoSteps (*processor), steps + 1);

    // A value equal to the parameter's sends nothing.
    processor->setParameterWithUndo (levelId, 0.25f, true, false, false);
    RecordingProcessorListener host;
    processor->addListener (&host);
    // Declared after the editor was made and local to the test, so it is destroyed while the
    // editor of the fixture still exists.
    OxJuceButton inverted ("inverted");
    inverted.setInverted (true);
    inverted.bindToParameter (levelId, editor.get());
    const int stepsNow = undoSteps (*processor);
    editor->controlValueChanged (&inverted);
    processor->removeListener (&host);
    EXPECT_TRUE (host.changes.empty());
    EXPECT_EQ (undoSteps (*processor), stepsNow);
    processor->setParameterWithUndo (levelId, levelBefore, false, false, false);
}

TEST_F (OxJuceEditorBaseTest, TheProfilingSwitchSetsTheProfilerAndClosesTheMenuEvenUnchanged)
{
    editor = std::make_unique<TestEditor> (*processor, 300, 200);
    const int profilingId = processor->getProfilingParamId();
    const int menuId = processor->getShowMenuParamId();
    OxJuceButton toggle ("profiling");
    toggle.bindToParameter (profilingId, editor.get());
    struct Case
    {
        const char* what;
        float stored;
        bool profilerBefore;
        float sent;
    };
    // The first two cases change the parameter. The last two send the value it already holds, with
    // the profiler in the opposite state: stored 1, sent 1, profiler off must still end with the
    // profiler on.
    const Case cases[] = {
        {"switched on", 0.0f, false, 1.0f},
        {"switched off", 1.0f, true, 0.0f},
        {"on already, the profiler off", 1.0f, false, 1.0f},
        {"off already, the profiler on", 0.0f, true, 0.0f},
    };
    for (const Case& c : cases)
    {
        processor->setParameterWithUndo (profilingId, c.stored, false, false, false);
        // The menu parameter is set to 1 in each round, so the 0 found afterwards can only come
        // from the call under test.
        processor->setParameterWithUndo (menuId, 1.0f, false, false, false);
        processor->getProfiler().setEnabled (c.profilerBefore);
        toggle.setValue (c.sent, false);
        editor->controlValueChanged (&toggle);
        EXPECT_EQ (processor->getParameterValue (profilingId), c.sent) << c.what;
        EXPECT_EQ (processor->getProfiler().isEnabled(), c.sent != 0.0f) << c.what;
        EXPECT_EQ (processor->getParameterValue (menuId), 0.0f) << c.what << ": the menu closes";
    }
    // The profiler belongs to the processor and not to the editor, so it would stay on after the
    // editor is gone.
    processor->getProfiler().setEnabled (false);
    toggle.bindToParameter (OxJuceControl::unboundId, editor.get());
}

TEST_F (OxJuceEditorBaseTest, TheProfilerOverlayDrawsItsLinesOverTheWindow)
{
    open (400, 300, {40, 40, 440, 340}, {20, 20});
    const juce::Colour background (200, 100, 50);
    ogl().getBackground().setImage (solidImage (background));
    processor->getProfiler().setEnabled (true);
    start();
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("profiler-overlay");
    // Black at alpha 150 of 255 leaves about 41 percent of the background, so (200, 100, 50)
    // becomes roughly (82, 41, 21), far outside the tolerance of 3 from the plain colour.
    const juce::Colour shade =
        blendOver (background, juce::Colours::black.withAlpha ((juce::uint8)150));
    // The box starts at the window's top left corner. (215, 64) lies just inside its lower right
    // corner, (225, 30) just right of its width of 220, and (100, 72) just below its height of 68.
    EXPECT_TRUE (closeTo (pixel (shot, {215, 64}), shade, 3)) << "box of four lines: 220 x 68";
    EXPECT_TRUE (closeTo (pixel (shot, {225, 30}), background, 3));
    EXPECT_TRUE (closeTo (pixel (shot, {100, 72}), background, 3));
    // The background's brightest channel is 200, a brightness of about 0.78, so neither it nor its
    // shaded form passes 0.8. What is counted can only be text.
    int light = 0;
    for (int y = 10; y < 58; ++y)
        for (int x = 10; x < 210; ++x)
            light += pixel (shot, {x, y}).getBrightness() > 0.8f ? 1 : 0;
    EXPECT_GT (light, 100) << "the profiler's text lines";

    processor->getProfiler().setEnabled (false);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_TRUE (closeTo (pixel (takeScreenshot ("profiler-off"), {215, 64}), background, 3));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceEditorBaseTest, AnOldDriverIsWarnedAboutOnTheMessageThreadOnceAndCanBeSilenced)
{
    // A capable driver: no warning.
    OxJuceEditorBase::rearmProcessWarnings();
    open (300, 200, {40, 40, 340, 240}, {20, 20});
    start();
    settle();
    EXPECT_TRUE (alertsTitled ("Warning").empty());
    closeWindow();

    // The check above used up the one the process makes, so it has to be armed again before the
    // old driver can be noticed.
    OxJuceEditorBase::rearmProcessWarnings();
    const auto oldDriver = [] (juce::String& version, juce::String& extensions)
    {
        version = "1.5.0 Test Driver";
        extensions = "GL_EXT_texture GL_ARB_multitexture";
    };
    open (300, 200, {40, 40, 340, 240}, {20, 20});
    // The replacement must be in place before start(), as the driver is checked only once the
    // window runs.
    editor->driverTexts = oldDriver;
    start();
    ASSERT_TRUE (runUntil ([] { return alertsTitled ("Warning").size() == 1; }));
    auto* warning = alertsTitled ("Warning").front();
    // The render thread is in no modal loop: frames go on while the box is open.
    ASSERT_TRUE (waitForFrames (ogl(), 10));
    EXPECT_EQ (ogl().getRenderLock().isHeldExclusively(), false);

    auto* dontShow = findComponent (*warning, OxJuceOpenGlWarning::dontShowAgainText);
    auto* ok = findComponent (*warning, "OK");
    ASSERT_NE (dontShow, nullptr);
    ASSERT_NE (ok, nullptr);
    ASSERT_TRUE (runUntil ([&] { return warning->isShowing(); }));
    ASSERT_TRUE (clickOn (*dontShow));
    // OK is clicked only after the tick mark has been taken over, since the answer has to carry
    // it.
    ASSERT_TRUE (
        runUntil ([&] { return static_cast<juce::Button*> (dontShow)->getToggleState(); }));
    ASSERT_TRUE (clickOn (*ok));
    // The answer arrives after the box has left its modal state.
    ASSERT_TRUE (runUntil (
        [&]
        {
            return processLog().contains (
                "OpenGL incompatibility detected, windows message returned: 1");
        }));
    EXPECT_TRUE (alertsTitled ("Warning").empty());
    int hidden = 0;
    // hidden starts at 0, so a read that leaves it untouched cannot pass the comparison with 1.
    EXPECT_TRUE (readProductDword (OxJuceOpenGlWarning::settingName, hidden));
    EXPECT_EQ (hidden, 1);

    // Checked once per process: further frames of this window say nothing more.
    settle();
    EXPECT_TRUE (alertsTitled ("Warning").empty());
    closeWindow();

    // The choice is kept: the next check only logs.
    OxJuceEditorBase::rearmProcessWarnings();
    open (300, 200, {40, 40, 340, 240}, {20, 20});
    editor->driverTexts = oldDriver;
    start();
    settle();
    EXPECT_TRUE (alertsTitled ("Warning").empty());
    // The log still holds the line of the earlier box, which ends in 1. The -1 marks a check that
    // showed no box, so the two cannot be confused.
    EXPECT_TRUE (
        processLog().contains ("OpenGL incompatibility detected, windows message returned: -1"));
}

TEST_F (OxJuceEditorBaseTest, StoredMapVersionsAreUpgradedAndANewerSessionIsReportedOnce)
{
    OxJuceEditorBase::rearmProcessWarnings();
    struct Case
    {
        bool known;
        float stored;
        float after;
    };
    // An unknown version is overwritten whatever is stored, so even 0.004 drops to 0.001. A known
    // one is only raised: 0 becomes 0.001 and 0.001 stays. The 0.002 used further down is known
    // and newer, and is left alone.
    const Case cases[] = {{false, 0.0f, 0.001f},
                          {false, 0.004f, 0.001f},
                          {true, 0.0f, 0.001f},
                          {true, 0.001f, 0.001f}};
    editor = std::make_unique<TestEditor> (*processor, 300, 200);
    for (const Case& c : cases)
    {
        processor->paramMapVersionKnown = c.known;
        processor->setParameterWithUndo (2, c.stored, false, false, false);
        // Called directly, so each case gets exactly one refresh without a running window.
        editor->updateGui();
        EXPECT_FLOAT_EQ (processor->getParameterValue (2), c.after) << c.known << " " << c.stored;
        EXPECT_TRUE (processor->paramMapVersionKnown);
    }
    EXPECT_TRUE (processor->persistentParamMapVersionKnown);
    EXPECT_FLOAT_EQ (processor->getParameterValue (9003), 0.001f);
    EXPECT_TRUE (alertsTitled ("WARNING").empty());
    editor.reset();

    // A session saved by a newer build: one box, however many windows open.
    processor->paramMapVersionKnown = true;
    processor->setParameterWithUndo (2, 0.002f, false, false, false);
    for (int round = 0; round < 2; ++round)
    {
        open (300, 200, {40, 40, 340, 240}, {20, 20});
        start();
        settle();
        // In round 1 the box from round 0 is still open, because closing the window does not close
        // it. A count of 1 therefore means that the second window added none.
        EXPECT_EQ (alertsTitled ("WARNING").size(), 1u) << "round " << round;
        EXPECT_FLOAT_EQ (processor->getParameterValue (2), 0.002f) << "a newer map stays";
        closeWindow();
    }
    // Dismisses the box as an answer would and waits until it is gone, so it does not stay behind
    // after the test.
    alertsTitled ("WARNING").front()->exitModalState (0);
    ASSERT_TRUE (runUntil ([] { return alertsTitled ("WARNING").empty(); }));
}

TEST_F (OxJuceEditorBaseTest, AChangeMadeWhileTheWindowRefreshesIsShownByTheNextRefresh)
{
    openWithToggle();
    const int menuId = processor->getShowMenuParamId();
    ASSERT_FALSE (editor->getMenu().isMenuVisible());
    // The menu's visibility follows its parameter's change mark: a change that lands after the
    // refresh looked at the menu, and before it ends (from the audio thread, say), keeps its
    // mark for the next refresh.
    bool changed = false;
    // The hook runs in every refresh but acts once: exchange returns false the first time and true
    // from then on. Without this, later refreshes would set the menu to 1 again and the last check
    // could not see it close.
    editor->duringRefresh = [&]
    {
        if (std::exchange (changed, true))
            return;
        processor->setParameterWithUndo (menuId, 1.0f, true, false, false);
    };
    processor->guiNeedsUpdate = true;
    ASSERT_TRUE (runUntil ([&] { return changed; }));
    // The test asks for no second refresh here: the change made inside the first one has to bring
    // it about by itself.
    EXPECT_TRUE (runUntil ([&] { return editor->getMenu().isMenuVisible(); }, 3000));
    processor->setParameterWithUndo (menuId, 0.0f, true, false, false);
    EXPECT_TRUE (runUntil ([&] { return !editor->getMenu().isMenuVisible(); }, 3000));
}
