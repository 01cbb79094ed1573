// The audio settings dialog of the host's window, inside the test program: while it is open its
// selector measures the inputs' level through the device manager; once it is closed nothing of
// it is left, so the level is no longer measured on the audio thread and no hidden panel follows
// the device manager's changes.

#include "host/MainHostWindow.h"
#include "host/app/HostTestRig.h"

#include <functional>

using namespace lumox::testing;

TEST (HostSettingsDialogTest, ClosingTheDialogEndsItsSelectorAndItsLevelMeasurement)
{
    HostTestRig rig; // a home of its own
    ASSERT_TRUE (rig.startJack());
    juce::ScopedJuceInitialiser_GUI gui;
    juce::ApplicationCommandManager commands;
    juce::PropertiesFile properties (rig.root().getChildFile ("host.settings"), {});
    lumox::host::MainHostWindow window ("ORVEX Lumox2 Host", commands, properties, 6);
    auto& devices = window.getDeviceManager();
    devices.setCurrentAudioDeviceType ("JACK", false);
    ASSERT_EQ (devices.initialise (256, 256, nullptr, true), "");
    // Counted while anyone holds it: the manager, this test, and a shown dialog's level meter.
    const auto levels = devices.getInputLevelGetter();
    const auto holders = [&] { return levels->getReferenceCount(); };
    const auto pumpUntil = [] (const std::function<bool()>& condition)
    {
        for (int i = 0; i < 500 && !condition(); ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        return condition();
    };
    const int alone = holders();

    for (int opening = 0; opening < 2; ++opening)
    {
        SCOPED_TRACE (opening);
        window.showAudioSettings (false);
        auto* dialog = juce::Component::getCurrentlyModalComponent();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Audio Settings");
        EXPECT_EQ (holders(), alone + 1);
        dialog->exitModalState (0);
        ASSERT_TRUE (
            pumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        EXPECT_TRUE (pumpUntil ([&] { return holders() == alone; }))
            << "the closed dialog's selector still measures the inputs";
    }
}
