// The "Audio Settings" dialog of the host program driven by real clicks: enabling a seventh
// input shows the restart notice, disabling it again hides it and closing then keeps the
// program running; closing with seven inputs restarts the program once into the 7.1 copy, which
// lies under the menu bar and measures on. The restart also reaches the 7.1 copy from the
// device's default inputs, and runs the program from a folder whose name a shell would take
// apart. The last enabled input stays on; a restart whose device state cannot be saved does not
// happen, and one that cannot start the program says so and ends with a failure.

#include "host/app/MeterLog.h"
#include "host/app/ScreenshotRegions.h"

using namespace lumox::testing;

namespace
{
const juce::String hostWindow = "ORVEX Lumox2 Host";
const juce::String settingsWindow = "Audio Settings";

struct HostAudioSettingsTest : ::testing::Test
{
    HostTestRig rig;
    juce::String window, dialog;
    juce::Point<int> dialogOrigin;

    void SetUp() override { ASSERT_TRUE (rig.startJack()); }

    /** Names a test's screenshots apart from the other tests', which a failed one's message
        refers to. */
    static juce::String testName()
    {
        return ::testing::UnitTest::GetInstance()->current_test_info()->name();
    }

    /** Starts the host of that folder and waits for its window and that many JACK inputs. */
    void startHost (const juce::File& folder, int inputs)
    {
        rig.startHost (folder);
        waitForHostWindow (inputs);
    }

    void waitForHostWindow (int inputs)
    {
        window = HostTestRig::waitForWindow (hostWindow);
        ASSERT_TRUE (window.isNotEmpty());
        ASSERT_TRUE (rig.waitForJackPort ("JUCEJack:in_" + juce::String (inputs)))
            << rig.root().getChildFile ("host.log").loadFileAsString();
    }

    juce::String mappedCopies() const
    {
        const auto maps = HostTestRig::mappedModules (rig.host()->pid());
        return juce::String (maps.contains ("ORVEX Lumox2_5.1.so") ? "5.1 " : "") +
               (maps.contains ("ORVEX Lumox2_7.1.so") ? "7.1" : "");
    }

    /** Opens the dialog with its key and waits until it is drawn. */
    void openSettings()
    {
        HostTestRig::pressKeys (window, "ctrl+a");
        dialog = HostTestRig::waitForWindow (settingsWindow);
        ASSERT_TRUE (dialog.isNotEmpty());
        // Drawn once a tick of the input list shows (the first input is on in every case here).
        // The origin is read again each time: a busy window manager frames the dialog, and so
        // moves it, some time after it appears.
        ASSERT_TRUE (waitUntil (
            [&]
            {
                dialogOrigin = HostTestRig::geometry (dialog).client.getPosition();
                return inputTicked (HostTestRig::screenshot ("host-settings-wait-" + testName()),
                                    0);
            }))
            << "the input list was never drawn at " << dialogOrigin.toString();
    }

    /** Whether the shot shows the tick of an input's row. */
    bool inputTicked (const juce::File& shot, int row) const
    {
        return regionShows (shot, juce::Rectangle<int> (16, 14).withCentre (inputRow (row)),
                            juce::Colours::white);
    }

    /** The centre of the tick box of an input's row, on the screen. The dialog's own title bar is
        26 high inside a border of 1; the panel lies under the type box at 49 and holds the
        output device, the output list (180 high with 8 channels), the input device and the
        input list, whose rows are 24 high inside its outline of 1; the lists start at 0.35 of
        the width of 500. */
    juce::Point<int> inputRow (int row) const
    {
        return dialogOrigin + juce::Point<int> (1 + 175 + 12, 27 + 49 + 246 + 1 + 24 * row + 12);
    }

    /** Clicks an input's tick box until the tick shows (or is gone): a click sent while the
        program is busy can be lost, and a second one sent too early would undo the first. */
    void setInput (int row, bool on)
    {
        const auto shows = [&]
        { return inputTicked (HostTestRig::screenshot ("host-settings-input"), row) == on; };
        EXPECT_TRUE (waitUntil (
            [&]
            {
                if (shows())
                    return true;
                const auto at = inputRow (row) - dialogOrigin;
                HostTestRig::click (dialog, at.x, at.y);
                return waitUntil (shows, 10000);
            }))
            << "input " << row << " never turned " << (on ? "on" : "off");
    }

    /** Waits until the notice is shown (or hidden); answers whether it ended so. */
    bool waitForNotice (bool shown, const juce::String& name)
    {
        // Below the advanced-settings button under the input list.
        const juce::Rectangle<int> notice (1 + 6, 27 + 49 + 462, 488, 48);
        return waitUntil (
            [&]
            {
                const auto shot = HostTestRig::screenshot (name);
                return regionShows (shot, notice + dialogOrigin, juce::Colour (204, 102, 0)) ==
                       shown;
            },
            30000);
    }

    /** Escape until the dialog is gone: it takes keys once the window manager has given it
        the focus. */
    void closeSettings()
    {
        EXPECT_TRUE (waitUntil (
            [&]
            {
                HostTestRig::pressKeys (dialog, "Escape");
                return waitUntil (
                    [] { return HostTestRig::findWindows (settingsWindow).isEmpty(); }, 2000);
            }));
    }

    juce::String savedInputs() const
    {
        const auto properties = juce::parseXML (rig.propertiesFile());
        const auto* value = properties != nullptr
                                ? properties->getChildByAttribute ("name", "audioDeviceState")
                                : nullptr;
        const auto* state = value != nullptr ? value->getFirstChildElement() : nullptr;
        return state != nullptr ? state->getStringAttribute ("audioDeviceInChans") : "(none)";
    }

    /** A folder whose name holds a shell's quoting, expansion and separator characters, with
        the host program and both plug-in copies. */
    juce::File oddlyNamedHostFolder() const
    {
        const auto folder = rig.root().getChildFile ("a 'b' \"c\" $HOME; `d` & e\\f");
        folder.createDirectory();
        const auto built = HostTestRig::builtPluginFolder();
        const auto program = folder.getChildFile (HostTestRig::hostProgram().getFileName());
        HostTestRig::hostProgram().copyFileTo (program);
        program.setExecutePermission (true);
        for (const auto* copy : {"ORVEX Lumox2_5.1.so", "ORVEX Lumox2_7.1.so"})
            built.getChildFile (copy).copyFileTo (folder.getChildFile (copy));
        return folder;
    }
};

} // namespace

TEST_F (HostAudioSettingsTest, ASeventhInputRestartsOnceIntoThe71CopyWhichMeasuresOn)
{
    ASSERT_TRUE (enableMeterLog (1.0f));
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (6)}});
    startHost (oddlyNamedHostFolder(), 6);
    EXPECT_EQ (mappedCopies(), juce::String ("5.1 "));

    // A seventh input and back: the notice comes and goes, and closing keeps this run.
    openSettings();
    EXPECT_TRUE (waitForNotice (false, "host-settings-six"));
    setInput (6, true);
    EXPECT_TRUE (waitForNotice (true, "host-settings-notice"));
    setInput (6, false);
    EXPECT_TRUE (waitForNotice (false, "host-settings-notice-gone"));
    closeSettings();
    EXPECT_EQ (savedInputs(), juce::String ("111111"));
    openSettings(); // the same window of the same run answers
    EXPECT_EQ (HostTestRig::findWindows (hostWindow), juce::StringArray (window));

    // Closing with seven: the run ends and the program starts again (in the same process,
    // after the old run shut down) with the 7.1 copy.
    const auto pid = rig.host()->pid();
    setInput (6, true);
    EXPECT_TRUE (waitForNotice (true, "host-settings-seventh"));
    closeSettings();
    EXPECT_TRUE (waitUntil ([&] { return mappedCopies() == "7.1"; }))
        << mappedCopies() << rig.root().getChildFile ("host.log").loadFileAsString();
    EXPECT_EQ (rig.host()->pid(), pid);
    EXPECT_EQ (savedInputs(), juce::String ("1111111"));
    waitForHostWindow (7);
    EXPECT_NE (window, "");
    // The new run's meter lies under the menu bar and fills the rest of the window.
    EXPECT_TRUE (waitUntil (
        [&]
        {
            const auto meter = HostTestRig::childWindowBounds (window);
            const auto client = HostTestRig::geometry (window).client;
            return meter.getPosition() == juce::Point<int> (0, 20) &&
                   meter.getWidth() == client.getWidth() && meter.getBottom() == client.getHeight();
        }))
        << HostTestRig::childWindowBounds (window).toString();
    HostTestRig::screenshot ("host-after-restart");

    // The new run measures: a sine on the first two inputs reads its loudness.
    juce::ChildProcess client;
    ASSERT_TRUE (client.start (juce::StringArray{LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23", "12"}));
    const auto report = client.readAllProcessOutput();
    client.waitForProcessToFinish (30000);
    EXPECT_TRUE (report.contains ("nonsilent=0")) << report;
    // The old run heard nothing, so a row at the sine's loudness is the new run's; the meter
    // starts again from nothing once the sound has stopped, so the last row need not read it.
    EXPECT_TRUE (readsLoudness (integratedLoudnessRows (meterLogFolder (rig.home())), 0, -23.0f))
        << report;

    // The 7.1 run's dialog shows no notice, and closing it keeps the run.
    openSettings();
    EXPECT_TRUE (waitForNotice (false, "host-settings-after-restart"));
    closeSettings();
    EXPECT_EQ (rig.quitHost (window), 0);
    EXPECT_FALSE (rig.host()->isRunning()); // ended, not restarted
}

TEST_F (HostAudioSettingsTest, TheDevicesDefaultInputsStillCountSoThe71CopyIsReached)
{
    // No saved state: the 5.1 copy with all 8 JACK inputs on by default.
    startHost (HostTestRig::builtPluginFolder(), 8);
    EXPECT_EQ (mappedCopies(), juce::String ("5.1 "));
    openSettings();
    EXPECT_TRUE (waitForNotice (true, "host-settings-default-inputs"));
    closeSettings();
    EXPECT_TRUE (waitUntil ([&] { return mappedCopies() == "7.1"; })) << mappedCopies();
    EXPECT_EQ (savedInputs(), juce::String ("11111111"));
    waitForHostWindow (8);

    // No second restart: the same window answers after the dialog closed.
    openSettings();
    EXPECT_TRUE (waitForNotice (false, "host-settings-default-inputs-after"));
    closeSettings();
    openSettings();
    EXPECT_EQ (HostTestRig::findWindows (hostWindow), juce::StringArray (window));
    closeSettings();
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostAudioSettingsTest, TheLastEnabledInputStaysOn)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (1)}});
    startHost (HostTestRig::builtPluginFolder(), 1);
    openSettings();
    // Clicks are taken in order: once the second input shows on, the click that tried to turn
    // the only input off has been taken too.
    const auto first = inputRow (0) - dialogOrigin;
    HostTestRig::click (dialog, first.x, first.y);
    setInput (1, true);
    EXPECT_TRUE (inputTicked (HostTestRig::screenshot ("host-settings-last-input"), 0))
        << "the meter's only input was switched off";
    closeSettings();
    EXPECT_EQ (savedInputs(), juce::String ("11"));
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostAudioSettingsTest, ARestartThatCannotStartTheProgramSaysSoAndEndsWithAFailure)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (6)}});
    const auto folder = rig.makeHostFolder (
        HostTestRig::builtPluginFolder().getChildFile ("ORVEX Lumox2_5.1.so"), "ORVEX Lumox2_5.1");
    startHost (folder, 6);
    // The program's file goes away while it runs (an update that replaced it, say).
    ASSERT_TRUE (folder.getChildFile (HostTestRig::hostProgram().getFileName()).deleteFile());
    openSettings();
    setInput (6, true);
    EXPECT_TRUE (waitForNotice (true, "host-settings-failed-restart"));
    closeSettings();
    EXPECT_EQ (rig.host()->waitForExit (30000), 1);
    const juce::String said = "The program cannot start again";
    EXPECT_TRUE (rig.hostOutput().contains (said)) << rig.hostOutput();
    EXPECT_TRUE (rig.hostLog().contains (said)) << rig.hostLog();
}

TEST_F (HostAudioSettingsTest, ARestartWaitsUntilTheDeviceStateIsSaved)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (6)}});
    startHost (HostTestRig::builtPluginFolder(), 6);
    // A folder in the settings file's place: nothing can be saved there.
    ASSERT_TRUE (rig.propertiesFile().deleteFile());
    ASSERT_TRUE (rig.propertiesFile().createDirectory());
    openSettings();
    setInput (6, true);
    EXPECT_TRUE (waitForNotice (true, "host-settings-unsaved-restart"));
    closeSettings();
    // The run goes on with its copy, in the same window, and says why.
    const auto notice = HostTestRig::waitForWindow ("The program cannot restart");
    ASSERT_TRUE (notice.isNotEmpty()) << rig.hostLog();
    HostTestRig::screenshot ("host-restart-not-possible");
    EXPECT_TRUE (rig.host()->isRunning());
    EXPECT_EQ (HostTestRig::findWindows (hostWindow), juce::StringArray (window));
    EXPECT_EQ (mappedCopies(), juce::String ("5.1 "));
    EXPECT_TRUE (rig.hostLog().contains ("cannot be saved")) << rig.hostLog();
    EXPECT_TRUE (HostTestRig::closeWithKey (notice, "The program cannot restart", "Return"));
    EXPECT_EQ (rig.quitHost (window), 0);
}
