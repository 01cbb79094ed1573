/*
 * Both port queries rest on audioPorts, which turns the server's array into JUCE strings; they
 * then pick from those names by the part before the first colon. Nothing is cached, so each query
 * reads the server's ports again, and a null client gives an empty list.
 */
#include "host/JackPorts.h"

namespace lumox::host
{

juce::StringArray JackPorts::audioPorts (jack_client_t* client, unsigned long flags)
{
    juce::StringArray names;
    if (client == nullptr)
        return names;
    const char** ports = jack_get_ports (client, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags);
    if (ports == nullptr)
        return names;
    // The array ends with a null pointer. Each name is copied as UTF-8, so the strings outlive the
    // jack_free below.
    for (int i = 0; ports[i] != nullptr; ++i)
        names.add (juce::CharPointer_UTF8 (ports[i]));
    jack_free (ports);
    return names;
}

juce::StringArray JackPorts::portsOfClient (jack_client_t* client, const juce::String& owner,
                                            unsigned long flags)
{
    juce::StringArray names;
    if (owner.isEmpty())
        return names;
    for (const auto& name : audioPorts (client, flags))
        if (clientOf (name) == owner)
            names.add (name);
    return names;
}

juce::StringArray JackPorts::clientsWithPorts (jack_client_t* client, unsigned long flags,
                                               const juce::String& except)
{
    juce::StringArray clients;
    for (const auto& name : audioPorts (client, flags))
        if (clientOf (name) != except)
            clients.addIfNotAlreadyThere (clientOf (name));
    return clients;
}

juce::StringArray JackPorts::shortNames (const juce::StringArray& fullNames)
{
    juce::StringArray names;
    // Cut after the first colon: "a:b:c" gives "b:c", and a name without a colon gives an empty
    // string.
    for (const auto& name : fullNames)
        names.add (name.fromFirstOccurrenceOf (":", false, false));
    return names;
}

juce::String JackPorts::clientOf (const juce::String& fullName)
{
    // "a:b:c" gives "a"; a name without a colon comes back whole.
    return fullName.upToFirstOccurrenceOf (":", false, false);
}

} // namespace lumox::host
