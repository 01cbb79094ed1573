// The host program started as a user starts it: which plug-in copy it loads, the error box of a
// missing copy, one instance per user and the error box when its lock cannot be made, the
// notice of a settings folder that cannot be used, a settings file it cannot read kept aside
// and told, a saved ALSA card opened while a JACK server runs, the plug-in learning that it runs
// in the host, and a plug-in that refuses the host.

#include "host/app/HostTestRig.h"

using namespace lumox::testing;

namespace
{
const juce::String hostWindow = "ORVEX Lumox2 Host";

struct HostStartupTest : ::testing::Test
{
    HostTestRig rig;

    void SetUp() override { ASSERT_TRUE (rig.startJack()); }

    /** Starts the built host beside the built copies and waits for its window. */
    juce::String startBuiltHost()
    {
        rig.startHost (HostTestRig::builtPluginFolder());
        return HostTestRig::waitForWindow (hostWindow);
    }

    juce::String processLog() const
    {
        return rig.home().getChildFile (".config/ORVEX Audio/OxLog.log").loadFileAsString();
    }
};
} // namespace

TEST_F (HostStartupTest, LoadsTheCopyThatTheSavedInputCountCallsFor)
{
    struct Case
    {
        int savedInputs; // -1: no saved device state
        const char* loaded;
        const char* notLoaded;
    };
    for (const auto& c : {Case{-1, "ORVEX Lumox2_5.1.so", "ORVEX Lumox2_7.1.so"},
                          Case{6, "ORVEX Lumox2_5.1.so", "ORVEX Lumox2_7.1.so"},
                          Case{8, "ORVEX Lumox2_7.1.so", "ORVEX Lumox2_5.1.so"}})
    {
        SCOPED_TRACE (c.savedInputs);
        rig.propertiesFile().deleteFile();
        if (c.savedInputs >= 0)
            rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (c.savedInputs)}});
        const auto window = startBuiltHost();
        ASSERT_TRUE (window.isNotEmpty());
        const auto maps = HostTestRig::mappedModules (rig.host()->pid());
        EXPECT_TRUE (maps.contains (c.loaded));
        EXPECT_FALSE (maps.contains (c.notLoaded));
        EXPECT_FALSE (maps.contains ("ORVEX Lumox2.so"));
        // A saved device that exists raises no warning.
        EXPECT_TRUE (HostTestRig::findWindows ("Previously selected device unavailable").isEmpty());
        EXPECT_EQ (rig.quitHost (window), 0);
    }
}

TEST_F (HostStartupTest, ThePlugInLearnsThatItRunsInTheHost)
{
    ASSERT_TRUE (startBuiltHost().isNotEmpty());
    EXPECT_TRUE (waitUntil (
        [&]
        {
            return processLog().contains ("PROCESSOR_CLASS::vendorSpecificVST2 "
                                          "Host is ORVEX stand-alone wrapper");
        }))
        << processLog();
    const auto hostLog = rig.home().getChildFile (".config/ORVEX Audio/OxLog_standalone.log");
    EXPECT_TRUE (hostLog.existsAsFile());
}

TEST_F (HostStartupTest, ASecondInstanceEndsAndLeavesTheFirstRunning)
{
    const auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    SpawnedProcess second (juce::StringArray{HostTestRig::hostProgram().getFullPathName()});
    EXPECT_EQ (second.waitForExit (30000), 0);
    EXPECT_TRUE (rig.host()->isRunning());
    EXPECT_EQ (HostTestRig::findWindows (hostWindow).size(), 1);
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostStartupTest, AMissingCopyGivesTheErrorBoxAndQuitsWithoutTouchingTheSavedDevice)
{
    // The saved device names one that this run never opens: without a plug-in it must neither
    // warn nor store the unopened device manager's state over it.
    const auto saved = HostTestRig::deviceState (8, "a card that is not there");
    rig.writeProperties ({{"audioDeviceState", saved}});
    auto& host = rig.startHost (rig.makeHostFolder());

    const auto box = HostTestRig::waitForWindow ("ERROR");
    ASSERT_TRUE (box.isNotEmpty());
    const auto shot = HostTestRig::screenshot ("host-missing-copy-error");
    EXPECT_TRUE (HostTestRig::findWindows ("Previously selected device unavailable").isEmpty());
    EXPECT_TRUE (HostTestRig::findWindows ("Audio Settings").isEmpty());
    // The box takes keys once the window manager has given it the focus.
    EXPECT_TRUE (waitUntil (
        [&]
        {
            HostTestRig::pressKeys (box, "Return");
            return host.waitForExit (1000) == 0;
        }));
    const auto after = juce::parseXML (rig.propertiesFile());
    ASSERT_NE (after, nullptr);
    const auto* state = after->getChildByAttribute ("name", "audioDeviceState");
    ASSERT_NE (state, nullptr);
    ASSERT_NE (state->getFirstChildElement(), nullptr);
    EXPECT_EQ (state->getFirstChildElement()->getStringAttribute ("audioInputDeviceName"),
               "a card that is not there");
    EXPECT_EQ (state->getFirstChildElement()->getStringAttribute ("audioDeviceInChans"),
               "11111111");
}

TEST_F (HostStartupTest, ShowsItsSplashScreenWhileItStarts)
{
    rig.startHost (HostTestRig::builtPluginFolder());
    const auto splash = HostTestRig::waitForWindow ("welcome to my app");
    ASSERT_TRUE (splash.isNotEmpty());
    const auto area = HostTestRig::geometry (splash).client;
    EXPECT_EQ (area.getWidth(), 400);
    EXPECT_EQ (area.getHeight(), 200);
    HostTestRig::screenshot ("host-splash");
    // Gone once its 200 ms have passed.
    EXPECT_TRUE (
        waitUntil ([] { return HostTestRig::findWindows ("welcome to my app").isEmpty(); }));
    const auto window = HostTestRig::waitForWindow (hostWindow);
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostStartupTest, ALockThatCannotBeMadeIsAnErrorTheUserSees)
{
    // A file where the per-user folder of the lock (and of the logs) belongs.
    rig.home().getChildFile (".config").createDirectory();
    rig.home().getChildFile (".config/ORVEX Audio").replaceWithText ("not a folder");
    auto& host = rig.startHost (HostTestRig::builtPluginFolder());
    const auto box = HostTestRig::waitForWindow ("ERROR");
    ASSERT_TRUE (box.isNotEmpty()) << "the start ended without a word";
    HostTestRig::screenshot ("host-lock-error");
    EXPECT_TRUE (HostTestRig::findWindows (hostWindow).isEmpty());
    int code = -1;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            HostTestRig::pressKeys (box, "Return");
            code = host.waitForExit (1000);
            return code != -1;
        }));
    EXPECT_EQ (code, 1);
    EXPECT_TRUE (rig.hostOutput().contains ("its lock against a second start cannot be made"))
        << rig.hostOutput();
    EXPECT_TRUE (rig.hostOutput().contains (".config/ORVEX Audio")) << rig.hostOutput();
}

TEST_F (HostStartupTest, AnUnusableSettingsFolderIsToldOnceAndTheProgramRunsOn)
{
    rig.home().getChildFile (".ORVEX Lumox2 Host").replaceWithText ("not a folder");
    const auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    const auto notice = HostTestRig::waitForWindow ("Settings cannot be saved");
    ASSERT_TRUE (notice.isNotEmpty()) << "the settings would be lost without a word";
    HostTestRig::screenshot ("host-settings-folder-notice");
    EXPECT_TRUE (HostTestRig::closeWithKey (notice, "Settings cannot be saved", "Return"));
    // Told once: the program runs on without another word.
    juce::Thread::sleep (2000);
    EXPECT_TRUE (HostTestRig::findWindows ("Settings cannot be saved").isEmpty());
    EXPECT_TRUE (rig.host()->isRunning());
    // Said once in the log as well.
    const auto log = rig.hostLog();
    const juce::String line = "cannot be saved in their folder";
    EXPECT_GE (log.indexOf (line), 0) << log;
    EXPECT_EQ (log.indexOf (line), log.lastIndexOf (line)) << log;
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostStartupTest, AnUnreadableSettingsFileIsKeptAsideAndTold)
{
    for (const char* text : {"<PROPERTIES><VALUE name=\"mainWindowPos\" val=", // cut short
                             "<svg xmlns=\"http://www.w3.org/2000/svg\"/>"})   // another program's
    {
        SCOPED_TRACE (text);
        rig.propertiesFile().getParentDirectory().createDirectory();
        ASSERT_TRUE (rig.propertiesFile().replaceWithText (text));
        const auto kept = rig.propertiesFile().getSiblingFile (rig.propertiesFile().getFileName() +
                                                               ".unreadable-1");
        kept.deleteFile();
        const auto window = startBuiltHost();
        ASSERT_TRUE (window.isNotEmpty());
        const auto notice = HostTestRig::waitForWindow ("Settings file unreadable");
        ASSERT_TRUE (notice.isNotEmpty()) << "the settings would be written over without a word";
        HostTestRig::screenshot ("host-settings-file-unreadable");
        EXPECT_EQ (kept.loadFileAsString(), juce::String (text));
        EXPECT_TRUE (rig.hostLog().contains (kept.getFullPathName())) << rig.hostLog();
        EXPECT_TRUE (HostTestRig::closeWithKey (notice, "Settings file unreadable", "Return"));
        EXPECT_EQ (rig.quitHost (window), 0);
        // The new file is the program's own again.
        const auto written = juce::parseXML (rig.propertiesFile());
        ASSERT_NE (written, nullptr);
        EXPECT_EQ (written->getTagName(), "PROPERTIES");
    }
}

TEST_F (HostStartupTest, ASavedAlsaCardOpensWhileAJackServerRuns)
{
    const auto card = rig.offerAlsaTestCard();
    rig.writeProperties (
        {{"audioDeviceState", "<DEVICESETUP deviceType=\"ALSA\" audioOutputDeviceName=\"" + card +
                                  "\" audioInputDeviceName=\"" + card +
                                  "\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\" "
                                  "audioDeviceInChans=\"11\" audioDeviceOutChans=\"11\"/>"}});
    const auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    // Set up to the end, the meter in the window, with no warning in the way.
    EXPECT_TRUE (waitUntil ([&] { return !HostTestRig::childWindowBounds (window).isEmpty(); }))
        << "the set-up stopped before the meter was embedded";
    EXPECT_TRUE (HostTestRig::findWindows ("Previously selected device unavailable").isEmpty());
    EXPECT_TRUE (HostTestRig::findWindows ("Audio Settings").isEmpty());
    // The host made no JACK client: it runs on the card.
    EXPECT_FALSE (rig.jackHasPortMatching ("JUCEJack"));
    EXPECT_EQ (rig.quitHost (window), 0);
    const auto after = juce::parseXML (rig.propertiesFile());
    ASSERT_NE (after, nullptr);
    const auto* state = after->getChildByAttribute ("name", "audioDeviceState");
    ASSERT_NE (state, nullptr);
    ASSERT_NE (state->getFirstChildElement(), nullptr);
    EXPECT_EQ (state->getFirstChildElement()->getStringAttribute ("deviceType"), "ALSA");
    EXPECT_EQ (state->getFirstChildElement()->getStringAttribute ("audioInputDeviceName"), card);
}
