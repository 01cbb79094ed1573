#include "host/JackAudioDeviceType.h"

#include "host/JackAudioDevice.h"
#include "host/JackPorts.h"

namespace lumox::host
{

JackAudioDeviceType::JackAudioDeviceType() : juce::AudioIODeviceType (JackAudioDevice::typeName) {}

void JackAudioDeviceType::scanForDevices()
{
    m_inputNames.clear();
    m_outputNames.clear();
    // A device's client asks when there is one: libjack can deadlock closing a client while the
    // server tells it of other clients' changes (seen here, under load), so a client of the
    // scan's own is opened and closed only while no device is there.
    if (auto* const client = JackAudioDevice::anyClient())
    {
        listClients (client);
        return;
    }
    jack_status_t status{};
    auto* const client = jack_client_open ("LumoxJackScan", JackNoStartServer, &status);
    if (client == nullptr)
        return;
    listClients (client);
    jack_client_close (client);
}

void JackAudioDeviceType::listClients (jack_client_t* client)
{
    const juce::String own (JackAudioDevice::clientName);
    m_inputNames = JackPorts::clientsWithPorts (client, JackPortIsOutput, own);
    m_outputNames = JackPorts::clientsWithPorts (client, JackPortIsInput, own);
}

juce::StringArray JackAudioDeviceType::getDeviceNames (bool wantInputNames) const
{
    return wantInputNames ? m_inputNames : m_outputNames;
}

int JackAudioDeviceType::getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const
{
    const auto* const jack = dynamic_cast<JackAudioDevice*> (device);
    if (jack == nullptr)
        return -1;
    return asInput ? m_inputNames.indexOf (jack->getInputClient())
                   : m_outputNames.indexOf (jack->getOutputClient());
}

juce::AudioIODevice* JackAudioDeviceType::createDevice (const juce::String& outputDeviceName,
                                                        const juce::String& inputDeviceName)
{
    if (!m_inputNames.contains (inputDeviceName) && !m_outputNames.contains (outputDeviceName))
        return nullptr;
    return new JackAudioDevice (inputDeviceName, outputDeviceName,
                                [this] { callDeviceChangeListeners(); });
}

} // namespace lumox::host
