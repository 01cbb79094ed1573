/*
 * Takes JUCE's list of device types and swaps the entry named like the host's JACK device for the
 * host's own type.
 */
#include "host/HostAudioDeviceManager.h"

#include "host/JackAudioDevice.h"
#include "host/JackAudioDeviceType.h"

namespace lumox::host
{

void HostAudioDeviceManager::createAudioDeviceTypes (
    juce::OwnedArray<juce::AudioIODeviceType>& types)
{
    juce::AudioDeviceManager::createAudioDeviceTypes (types);
    // Runs backwards, since remove() moves later entries down.
    for (int i = types.size(); --i >= 0;)
        if (types[i]->getTypeName() == JackAudioDevice::typeName)
            types.remove (i);
    types.add (new JackAudioDeviceType());
}

} // namespace lumox::host
