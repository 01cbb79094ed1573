// The host program when its sound card fails it, around the meter's own 5.1 copy: no device at
// all at start, and a JACK server that ends while the meter runs. Each time the user is told,
// and the audio settings then offer the devices that exist.

#include "host/app/ScreenshotRegions.h"

using namespace lumox::testing;

namespace
{
const juce::String hostWindow = "ORVEX Lumox2 Host";
const juce::String settingsWindow = "Audio Settings";

struct HostDeviceFailureTest : ::testing::Test
{
    HostTestRig rig;

    /** The dialog's panel under its device type box, on the screen: device boxes and channel
        lists with white text while a device exists. */
    static juce::Rectangle<int> devicePanel (const juce::String& dialog)
    {
        return juce::Rectangle<int> (20, 27 + 49 + 30, 460, 400) +
               HostTestRig::geometry (dialog).client.getPosition();
    }

    /** Waits until the dialog is drawn (its dark background at the bottom); answers the shot. */
    static juce::File drawnDialog (const juce::String& dialog, const juce::String& name)
    {
        const auto area = HostTestRig::geometry (dialog).client;
        return HostTestRig::screenshotShowing (name, {area.getX() + 4, area.getBottom() - 4},
                                               "srgb(20,20,20)");
    }
};
} // namespace

TEST_F (HostDeviceFailureTest, NoDeviceAtAllIsToldAndTheSettingsOpen)
{
    rig.hideAllAudioDevices();
    rig.startHost (HostTestRig::builtPluginFolder());
    const auto notice = HostTestRig::waitForWindow ("No audio device");
    ASSERT_TRUE (notice.isNotEmpty()) << "a silent meter without a word\n" << rig.hostOutput();
    HostTestRig::screenshot ("host-no-device-notice");
    EXPECT_TRUE (HostTestRig::findWindows (settingsWindow).isEmpty()); // after the notice
    EXPECT_TRUE (HostTestRig::closeWithKey (notice, "No audio device", "Return"));
    const auto dialog = HostTestRig::waitForWindow (settingsWindow);
    ASSERT_TRUE (dialog.isNotEmpty());
    drawnDialog (dialog, "host-no-device-settings");
    EXPECT_TRUE (rig.hostLog().contains ("No audio device could be opened")) << rig.hostLog();
    const auto window = HostTestRig::waitForWindow (hostWindow);
    EXPECT_TRUE (HostTestRig::closeWithKey (dialog, settingsWindow, "Escape"));
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostDeviceFailureTest, AJackServerThatEndsIsToldAndTheSettingsListWhatExistsNow)
{
    ASSERT_TRUE (rig.startJack());
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)}});
    rig.startHost (HostTestRig::builtPluginFolder());
    const auto window = HostTestRig::waitForWindow (hostWindow);
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (rig.waitForJackPort ("JUCEJack:in_2"));

    // While the server runs the dialog shows its device and channel lists.
    HostTestRig::pressKeys (window, "ctrl+a");
    auto dialog = HostTestRig::waitForWindow (settingsWindow);
    ASSERT_TRUE (dialog.isNotEmpty());
    EXPECT_TRUE (waitUntil (
        [&]
        {
            return regionShows (HostTestRig::screenshot ("host-device-running-settings"),
                                devicePanel (dialog), juce::Colours::white);
        }));
    EXPECT_TRUE (HostTestRig::closeWithKey (dialog, settingsWindow, "Escape"));

    rig.stopJack();
    const auto notice = HostTestRig::waitForWindow ("Audio device stopped");
    ASSERT_TRUE (notice.isNotEmpty()) << "the meter stopped without a word\n"
                                      << rig.hostLog() << rig.hostOutput();
    HostTestRig::screenshot ("host-device-stopped-notice");
    EXPECT_TRUE (rig.hostLog().contains ("The audio device \"system\" stopped")) << rig.hostLog();
    EXPECT_TRUE (HostTestRig::closeWithKey (notice, "Audio device stopped", "Return"));

    // The settings follow, with no device left to list.
    dialog = HostTestRig::waitForWindow (settingsWindow);
    ASSERT_TRUE (dialog.isNotEmpty());
    drawnDialog (dialog, "host-device-stopped-settings");
    // A busy program may draw the panel once more before its lists follow the rescan.
    EXPECT_TRUE (waitUntil (
        [&]
        {
            return !regionShows (HostTestRig::screenshot ("host-device-stopped-settings"),
                                 devicePanel (dialog), juce::Colours::white);
        }))
        << "the settings still list a device";
    EXPECT_TRUE (rig.host()->isRunning());
    EXPECT_TRUE (HostTestRig::closeWithKey (dialog, settingsWindow, "Escape"));
    EXPECT_EQ (rig.quitHost (window), 0);
}
