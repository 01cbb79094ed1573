// The host's settings files as a user meets them: the first start makes the settings folder,
// a measured session saved with Save comes back after a restart through Load..., as the history
// graph shows, also with bytes after its chunk, and a file the meter refuses says so and changes
// nothing.

#include "host/app/ScreenshotRegions.h"
#include "processor/base/RegistrySettings.h"

using namespace lumox::testing;

namespace
{
const juce::String hostWindow = "ORVEX Lumox2 Host";
const juce::String hostKey = "ORVEX Audio\\ORVEX Lumox2.0";

juce::String cropGeometry (juce::Rectangle<int> area)
{
    return juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" +
           juce::String (area.getX()) + "+" + juce::String (area.getY());
}

/** The mean brightness, 0 to 1, of an area of a screenshot. */
float meanBrightness (const juce::File& shot, juce::Rectangle<int> area)
{
    return runCommand ({"convert", shot.getFullPathName(), "-crop", cropGeometry (area),
                        "-colorspace", "Gray", "-format", "%[fx:mean]", "info:"})
        .trim()
        .getFloatValue();
}

/** How many pixels of the area differ clearly between two screenshots. */
int differingPixels (const juce::File& a, const juce::File& b, juce::Rectangle<int> area)
{
    const auto crop = [&] (const juce::File& shot, const char* name)
    {
        const auto file = shot.getSiblingFile (name);
        runCommand ({"convert", shot.getFullPathName(), "-crop", cropGeometry (area), "+repage",
                     file.getFullPathName()});
        return file.getFullPathName();
    };
    juce::ChildProcess compare;
    compare.start (juce::StringArray{"compare", "-metric", "AE", "-fuzz", "10%",
                                     crop (a, "crop-a.png"), crop (b, "crop-b.png"), "null:"},
                   juce::ChildProcess::wantStdErr); // compare prints its metric there
    return compare.readAllProcessOutput().trim().getIntValue();
}

struct HostSettingsFileTest : ::testing::Test
{
    HostTestRig rig;

    void SetUp() override { ASSERT_TRUE (rig.startJack()); }

    juce::String startBuiltHost()
    {
        rig.startHost (HostTestRig::builtPluginFolder());
        return HostTestRig::waitForWindow (hostWindow);
    }

    juce::File settingsFolder() const
    {
        return rig.home().getChildFile ("Documents/ORVEX Audio/Lumox2_5.1");
    }

    /** A current settings file in the settings folder, so that Save writes without asking. */
    juce::File makeCurrentFile (const juce::String& name) const
    {
        settingsFolder().createDirectory();
        const auto file = settingsFolder().getChildFile (name);
        file.create();
        EXPECT_TRUE (
            lumox::writeRegistryString (hostKey, "SettingsFile_0", file.getFullPathName()));
        return file;
    }

    /** The window's history graph and overview strip on the screen. */
    static juce::Rectangle<int> graphArea (const juce::String& window)
    {
        return juce::Rectangle<int> (27, 20, 490, 360) +
               HostTestRig::geometry (window).client.getPosition();
    }

    /** Starts the host, then waits until the meter, drawn in its place (its orange "Loudness"
        button shows), shows an empty history: the graph dark. Answers that screenshot. */
    juce::File startWithEmptyHistory (juce::String& window)
    {
        window = startBuiltHost();
        EXPECT_TRUE (window.isNotEmpty());
        juce::File shot;
        EXPECT_TRUE (waitUntil (
            [&]
            {
                const auto client = HostTestRig::geometry (window).client;
                if (client.getWidth() != 800 || client.getHeight() != 473)
                    return false;
                shot = HostTestRig::screenshot ("settings-file-before-load");
                const auto button = juce::Rectangle<int> (10, 10).withCentre (client.getPosition() +
                                                                              loudnessButton);
                const auto brightness = meanBrightness (shot, graphArea (window));
                return regionShows (shot, button, juce::Colour (186, 93, 0)) && brightness > 0.0f &&
                       brightness < 0.3f;
            }));
        return shot;
    }

    // The meter's "Loudness" button in the window's client area.
    static constexpr juce::Point<int> loudnessButton{580, 445};

    /** Plays 8 s of a -23 dBFS tone on two inputs into the running host. */
    void playTone()
    {
        ASSERT_TRUE (rig.waitForJackPort ("JUCEJack:in_2"));
        juce::ChildProcess client;
        ASSERT_TRUE (
            client.start (juce::StringArray{LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23", "8"}));
        const auto report = client.readAllProcessOutput();
        client.waitForProcessToFinish (30000);
        // 8 s of 512-sample blocks at 48 kHz went into the meter.
        ASSERT_GT (report.fromFirstOccurrenceOf ("blocks=", false, false).getIntValue(), 600)
            << report;
    }

    /** Chooses the file of the settings folder through "Load..." and its file chooser. */
    static void loadWithChooser (const juce::String& window, const juce::String& fileName)
    {
        HostTestRig::pressKeys (window, "ctrl+o");
        const auto chooser = HostTestRig::waitForWindow ("Please select preset file");
        ASSERT_TRUE (chooser.isNotEmpty());
        // The chooser's file name box lies above its buttons, across its middle.
        const auto area = HostTestRig::geometry (chooser).client;
        HostTestRig::click (chooser, area.getWidth() / 2, area.getHeight() - 64);
        runCommand ({"xdotool", "type", "--delay", "20", fileName});
        HostTestRig::screenshot ("settings-file-chooser");
        runCommand ({"xdotool", "key", "Return"});
        EXPECT_TRUE (waitUntil (
            [] { return HostTestRig::findWindows ("Please select preset file").isEmpty(); }));
        // Off the graph, whose readout would follow the pointer.
        runCommand ({"xdotool", "mousemove", "--window", window, "400", "10"});
    }
};
} // namespace

TEST_F (HostSettingsFileTest, TheFirstStartMakesTheSettingsFolderWithAnEmptyTemporaryFile)
{
    const auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    const auto temp = settingsFolder().getChildFile ("_autoSave.ozr");
    // The file is made before its path is stored.
    EXPECT_TRUE (waitUntil (
        [&]
        {
            return temp.existsAsFile() &&
                   lumox::readRegistryString (hostKey, "TempSettingsFile_0").isNotEmpty();
        }));
    EXPECT_EQ (temp.getSize(), 0);
    EXPECT_EQ (lumox::readRegistryString (hostKey, "SettingsFolder"),
               settingsFolder().getFullPathName());
    EXPECT_EQ (lumox::readRegistryString (hostKey, "TempSettingsFile_0"), temp.getFullPathName());
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostSettingsFileTest, ASavedSessionLoadsBackAfterARestart)
{
    const auto file = makeCurrentFile ("session.ozr");
    auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    playTone();

    HostTestRig::pressKeys (window, "ctrl+s");
    ASSERT_TRUE (waitUntil ([&] { return file.getSize() > 72; }));
    juce::MemoryBlock saved;
    file.loadFileAsData (saved);
    const auto* bytes = static_cast<const juce::uint8*> (saved.getData());
    const juce::uint8 header[] = {'O', 'R', 'X', 'N', 2,    0,    0,    0,    1,   0,   0,    0,
                                  'C', 'c', 'n', 'K', 0,    0,    0,    0,    'F', 'P', 'C',  'h',
                                  0,   0,   0,   1,   0x4C, 0x56, 0x98, 0x32, 0,   0,   0x07, 0xEC};
    EXPECT_EQ (std::memcmp (bytes, header, sizeof (header)), 0);
    EXPECT_EQ (juce::ByteOrder::bigEndianInt (bytes + 68), saved.getSize() - 72);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 72), 11u);
    EXPECT_EQ (rig.quitHost (window), 0);

    // A new run on silence shows an empty history until the session is loaded; then the tone's
    // traces are back.
    const auto before = startWithEmptyHistory (window);
    loadWithChooser (window, "session.ozr");
    juce::File after;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            // An error box would cover the graph.
            after = HostTestRig::screenshot ("settings-file-loaded");
            return HostTestRig::findWindows ("Error").isEmpty() &&
                   differingPixels (before, after, graphArea (window)) > 300;
        }))
        << differingPixels (before, after, graphArea (window));
    EXPECT_TRUE (HostTestRig::findWindows ("Error").isEmpty());
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostSettingsFileTest, AFileTheMeterRefusesSaysSoAndBytesAfterTheChunkAreLeftOut)
{
    const auto file = makeCurrentFile ("session.ozr");
    auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    playTone();
    HostTestRig::pressKeys (window, "ctrl+s");
    ASSERT_TRUE (waitUntil ([&] { return file.getSize() > 76; }));
    EXPECT_EQ (rig.quitHost (window), 0);

    juce::MemoryBlock session;
    file.loadFileAsData (session);
    // Well-formed headers around a state block of another version, which the meter refuses.
    auto refused = session;
    refused[72] = 10;
    settingsFolder()
        .getChildFile ("refused.ozr")
        .replaceWithData (refused.getData(), refused.getSize());
    // What another writer may leave after the chunk.
    auto trailing = session;
    trailing.append ("left by another writer", 22);
    settingsFolder()
        .getChildFile ("trailing.ozr")
        .replaceWithData (trailing.getData(), trailing.getSize());

    const auto before = startWithEmptyHistory (window);
    loadWithChooser (window, "refused.ozr");
    const auto box = HostTestRig::waitForWindow ("Error");
    ASSERT_TRUE (box.isNotEmpty()) << "a refused file gave no word";
    HostTestRig::screenshot ("settings-file-refused");
    EXPECT_TRUE (HostTestRig::closeWithKey (box, "Error", "Return"));
    // Nothing was loaded: the history is as empty as before.
    runCommand ({"xdotool", "mousemove", "--window", window, "400", "10"});
    juce::Thread::sleep (500);
    const auto afterRefused = HostTestRig::screenshot ("settings-file-after-refused");
    EXPECT_LT (meanBrightness (afterRefused, graphArea (window)), 0.3f);
    EXPECT_LT (differingPixels (before, afterRefused, graphArea (window)), 300);

    loadWithChooser (window, "trailing.ozr");
    juce::File after;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            after = HostTestRig::screenshot ("settings-file-trailing-loaded");
            return HostTestRig::findWindows ("Error").isEmpty() &&
                   differingPixels (before, after, graphArea (window)) > 300;
        }))
        << differingPixels (before, after, graphArea (window));
    EXPECT_EQ (rig.quitHost (window), 0);
}
