#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumox::host
{

/**
    The host's end of the private command set: each command goes through the vendor-specific
    call of the loaded copy's VST2 effect, with the protocol's marker, no pointer and a flag.
*/
class PrivateCommandLink
{
public:
    /** Finds the effect of the instance; null or a non-VST2 instance gives a link that sends
        nothing. Message thread. */
    explicit PrivateCommandLink (juce::AudioPluginInstance* instance);

    /** Whether there is an effect to send to. Any thread. */
    bool isAvailable() const { return m_effect != nullptr; }

    /** Sends one command and answers the plug-in's 32-bit result (0 without an effect). Message
        thread. */
    juce::int32 send (juce::int32 command, float opt = 0.0f) const;

private:
    void* m_effect = nullptr;
};

} // namespace lumox::host
