#include "host/AudioDeviceWatch.h"

#include "host/JackAudioDevice.h"

namespace lumox::host
{

AudioDeviceWatch::AudioDeviceWatch (juce::AudioDeviceManager& devices,
                                    std::function<juce::uint32()> blockCount,
                                    std::function<void (const juce::String&)> onStopped)
    : m_devices (devices), m_blockCount (std::move (blockCount)),
      m_onStopped (std::move (onStopped))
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
    check (juce::Time::getMillisecondCounter());
}

juce::uint32 AudioDeviceWatch::stalledAfterMs (juce::AudioIODevice& device)
{
    const double rate = device.getCurrentSampleRate();
    const double periodMs = rate > 0.0 ? device.getCurrentBufferSizeSamples() * 1000.0 / rate : 0.0;
    return (juce::uint32)juce::jmax ((double)stalledMinimumMs, stalledPeriods * periodMs);
}

void AudioDeviceWatch::check (juce::uint32 nowMs)
{
    auto* device = m_devices.getCurrentAudioDevice();
    if (device == nullptr)
    {
        m_device = nullptr;
        return;
    }
    // The manager closes a device it changes before opening the next, so a current device that
    // is no longer open was closed from outside.
    if (!device->isOpen())
    {
        deviceStopped (*device);
        return;
    }
    const auto blocks = m_blockCount();
    // A device not started, or without a channel on, delivers nothing. A JACK device tells of its
    // end through its server's notice; closing one whose server no longer answers would block.
    const bool delivers =
        device->isPlaying() && device->getTypeName() != JackAudioDevice::typeName &&
        !(device->getActiveInputChannels().isZero() && device->getActiveOutputChannels().isZero());
    if (device != m_device || blocks != m_blocks || !delivers)
    {
        m_device = device;
        m_blocks = blocks;
        m_blocksMovedMs = nowMs;
        return;
    }
    if (nowMs - m_blocksMovedMs >= stalledAfterMs (*device))
        deviceStopped (*device);
}

void AudioDeviceWatch::deviceStopped (juce::AudioIODevice& device)
{
    const auto name = device.getName();
    m_device = nullptr;
    m_devices.closeAudioDevice();
    rescanDevices (m_devices);
    m_onStopped (name);
}

} // namespace lumox::host
