// The host's settings files as a user meets them: the first start makes the settings folder,
// and a measured session saved with Save comes back after a restart through Load..., as the
// history graph shows.

#include "host/app/HostTestRig.h"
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
    // A current file to save over, so that Save writes without asking for a name.
    settingsFolder().createDirectory();
    const auto file = settingsFolder().getChildFile ("session.ozr");
    file.create();
    ASSERT_TRUE (lumox::writeRegistryString (hostKey, "SettingsFile_0", file.getFullPathName()));

    auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (rig.waitForJackPort ("JUCEJack:in_2"));
    juce::ChildProcess client;
    ASSERT_TRUE (client.start (juce::StringArray{LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23", "8"}));
    const auto report = client.readAllProcessOutput();
    client.waitForProcessToFinish (30000);
    // 8 s of 512-sample blocks at 48 kHz went into the meter.
    ASSERT_GT (report.fromFirstOccurrenceOf ("blocks=", false, false).getIntValue(), 600) << report;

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
    window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    // Once the editor is drawn, the history graph and its overview strip are dark.
    juce::Rectangle<int> graph;
    juce::File before;
    ASSERT_TRUE (waitUntil (
        [&]
        {
            const auto hostArea = HostTestRig::geometry (window).client;
            graph = juce::Rectangle<int> (27, 20, 490, 360) + hostArea.getPosition();
            before = HostTestRig::screenshot ("settings-file-before-load");
            const auto brightness = meanBrightness (before, graph);
            return brightness > 0.0f && brightness < 0.3f;
        }));
    HostTestRig::pressKeys (window, "ctrl+o");
    const auto chooser = HostTestRig::waitForWindow ("Please select preset file");
    ASSERT_TRUE (chooser.isNotEmpty());
    // The chooser's file name box lies above its buttons, across its middle.
    const auto area = HostTestRig::geometry (chooser).client;
    HostTestRig::click (chooser, area.getWidth() / 2, area.getHeight() - 64);
    runCommand ({"xdotool", "type", "--delay", "20", "session.ozr"});
    HostTestRig::screenshot ("settings-file-chooser");
    runCommand ({"xdotool", "key", "Return"});
    EXPECT_TRUE (waitUntil (
        [] { return HostTestRig::findWindows ("Please select preset file").isEmpty(); }));
    juce::File after;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            // An error box would cover the graph.
            after = HostTestRig::screenshot ("settings-file-loaded");
            return HostTestRig::findWindows ("Error").isEmpty() &&
                   differingPixels (before, after, graph) > 300;
        }))
        << differingPixels (before, after, graph);
    EXPECT_TRUE (HostTestRig::findWindows ("Error").isEmpty());
    EXPECT_EQ (rig.quitHost (window), 0);
}
