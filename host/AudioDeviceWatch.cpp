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
    // The manager closes a device it changes before opening the next, so a current device that
    // is no longer open was closed from outside (a JACK device whose server ended closes
    // itself). One merely stopped for a while is left alone.
    if (device == nullptr || device->isOpen())
        return;
    const auto name = device->getName();
    m_devices.closeAudioDevice();
    rescanDevices (m_devices);
    m_onStopped (name);
}

} // namespace lumox::host
