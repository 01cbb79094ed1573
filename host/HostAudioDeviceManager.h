#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

namespace lumox::host
{

/**
    The host's device manager: JUCE's device types for this platform, and the host's own JACK
    type, whose device never changes what its process thread reads while it runs. Message
    thread.
*/
class HostAudioDeviceManager : public juce::AudioDeviceManager
{
public:
    /** JUCE's types with the JACK type replaced by the host's own. */
    void createAudioDeviceTypes (juce::OwnedArray<juce::AudioIODeviceType>& types) override;
};

} // namespace lumox::host
