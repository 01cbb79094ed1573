#pragma once

#include <juce_core/juce_core.h>

#include <jack/jack.h>

namespace lumox::host
{

/**
    Reading the port list of a JACK server. Any thread.
*/
class JackPorts
{
public:
    /** The full names ("client:port") of the audio ports with those flags, in the server's
        order. */
    static juce::StringArray audioPorts (jack_client_t* client, unsigned long flags);

    /** The full names of that client's audio ports with those flags. */
    static juce::StringArray portsOfClient (jack_client_t* client, const juce::String& owner,
                                            unsigned long flags);

    /** The clients owning audio ports with those flags, each once, in the server's order, all
        but the one named. */
    static juce::StringArray clientsWithPorts (jack_client_t* client, unsigned long flags,
                                               const juce::String& except);

    /** The names without their client part. */
    static juce::StringArray shortNames (const juce::StringArray& fullNames);

    /** The client part of a full name. */
    static juce::String clientOf (const juce::String& fullName);
};

} // namespace lumox::host
