#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <jack/jack.h>

namespace lumox::host
{

/**
    The JACK clients of a running server as audio devices: a client with output ports is an
    input device, one with input ports an output device. Message thread.
*/
class JackAudioDeviceType : public juce::AudioIODeviceType
{
public:
    JackAudioDeviceType();

    /** Asks the server for its clients; none when no server runs (none is started). */
    void scanForDevices() override;

    juce::StringArray getDeviceNames (bool wantInputNames = false) const override;
    int getDefaultDeviceIndex (bool) const override { return 0; }
    int getIndexOfDevice (juce::AudioIODevice* device, bool asInput) const override;
    bool hasSeparateInputsAndOutputs() const override { return true; }

    /** A device for the named clients, or nullptr when the last scan found neither. */
    juce::AudioIODevice* createDevice (const juce::String& outputDeviceName,
                                       const juce::String& inputDeviceName) override;

private:
    void listClients (jack_client_t* client);

    juce::StringArray m_inputNames, m_outputNames;
};

} // namespace lumox::host
