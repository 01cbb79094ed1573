#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

namespace lumox::host
{

/**
    Notices an audio device that stopped on its own, as a JACK device does when its server ends:
    the device manager keeps such a device as its current one, so nothing else would tell. The
    stopped device is closed and every device type is scanned again, so the settings offer what
    exists now; then the owner hears of it once. Message thread.
*/
class AudioDeviceWatch : private juce::Timer
{
public:
    /** Checks the manager's device twice a second from now on; the function gets the stopped
        device's name. */
    AudioDeviceWatch (juce::AudioDeviceManager& devices,
                      std::function<void (const juce::String&)> onStopped);
    ~AudioDeviceWatch() override;

    /** Scans every device type of the manager for the devices that exist now, and tells the
        manager's listeners. */
    static void rescanDevices (juce::AudioDeviceManager& devices);

    static constexpr int checkIntervalMs = 500;

private:
    void timerCallback() override;

    juce::AudioDeviceManager& m_devices;
    std::function<void (const juce::String&)> m_onStopped;
};

} // namespace lumox::host
