#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

namespace lumox::host
{

/**
    Notices an audio device that stopped on its own: a JACK device whose server ended closes
    itself, and an ALSA device whose card went away ends its thread while it still says it is
    open and playing; the device manager keeps either as its current one, so nothing else would
    tell. A device that is closed, or (but for JACK's) whose blocks stopped coming while it
    plays, is closed and every device type is scanned again, so the settings offer what exists now;
   then the owner hears of it once. Message thread.
*/
class AudioDeviceWatch : private juce::Timer
{
public:
    /** Checks the manager's device twice a second from now on; blockCount answers how many
        blocks the device has delivered so far, and onStopped gets the stopped device's name. */
    AudioDeviceWatch (juce::AudioDeviceManager& devices, std::function<juce::uint32()> blockCount,
                      std::function<void (const juce::String&)> onStopped);
    ~AudioDeviceWatch() override;

    /** Scans every device type of the manager for the devices that exist now, and tells the
        manager's listeners. */
    static void rescanDevices (juce::AudioDeviceManager& devices);

    /** One check at that time of the millisecond counter, as the timer makes it. */
    void check (juce::uint32 nowMs);

    static constexpr int checkIntervalMs = 500;
    /** A playing device that delivered no block for that many of its periods, and at least
        this long, has stopped. */
    static constexpr int stalledPeriods = 8, stalledMinimumMs = 1000;

private:
    void timerCallback() override;
    static juce::uint32 stalledAfterMs (juce::AudioIODevice& device);
    void deviceStopped (juce::AudioIODevice& device);

    juce::AudioDeviceManager& m_devices;
    std::function<juce::uint32()> m_blockCount;
    std::function<void (const juce::String&)> m_onStopped;
    // The device watched, its block count when last seen to move, and when that was.
    juce::AudioIODevice* m_device = nullptr;
    juce::uint32 m_blocks = 0, m_blocksMovedMs = 0;
};

} // namespace lumox::host
