#include "host/AudioDeviceWatch.h"

namespace lumox::host
{

AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& devices,
                                    std::function<void (const juce::String&)> onStopped)
    : m_devices (devices), m_onStopped (std::move (onStopped))
{
    startTimer (checkIntervalMs);
}

AudioDeviceWatch::~AudioDeviceWatch()
{
    stopTimer();
}

void AudioDeviceWatch::rescanDevices (juce::AudioDeviceManager& devices)
{
    for (auto* type : devices.getAvailableDeviceTypes())
        type->scanForDevices();
    devices.sendChangeMessage();
}

void AudioDeviceWatch::timerCallback()
{
    auto* device = m_devices.getCurrentAudioDevice();
    // The manager closes a device it changes before opening the next, so an open current
    // device that no longer runs was stopped from outside.
    if (device == nullptr || (device->isOpen() && device->isPlaying()))
        return;
    const auto name = device->getName();
    m_devices.closeAudioDevice();
    rescanDevices (m_devices);
    m_onStopped (name);
}

} // namespace lumox::host
