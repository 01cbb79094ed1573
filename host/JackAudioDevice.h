#pragma once

#include "host/HandedOverPointer.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <jack/jack.h>

#include <atomic>
#include <functional>
#include <vector>

namespace lumox::host
{

/**
    A JACK client as an audio device: one input port for each output port of the input client
    (in_1, in_2, ...), one output port for each input port of the output client (out_1, ...).
    Opening connects the chosen channels; what is connected afterwards, by anyone, is what the
    device calls active.

    The process thread reads only the active flags, the callback and the ports, and the ports are
    made once with the device. It takes the callback as a handed-over pointer, in use while it
    calls it; the message thread changes the flags only with no callback set and none in use,
    which it waits for, so no block ever meets a half-made change and no block ever waits for the
    message thread. JACK's own notifications (connections, server shutdown) only post to the
    message thread.
*/
class JackAudioDevice : public juce::AudioIODevice, private juce::AsyncUpdater
{
public:
    /** The name of this program's JACK client. */
    static constexpr const char* clientName = "JUCEJack";

    /** The device type's name. */
    static constexpr const char* typeName = "JACK";

    /** A client for those two JACK clients' ports (either name may be empty); channelsChanged
        runs on the message thread after the active channels changed on their own. Message
        thread. */
    JackAudioDevice (const juce::String& inputClient, const juce::String& outputClient,
                     std::function<void()> channelsChanged);

    /** Closes the device and the client. Message thread. */
    ~JackAudioDevice() override;

    /** The client of a device that exists now, to ask the server with; nullptr when there is
        none. Message thread. */
    static jack_client_t* anyClient();

    /** The client names this device was made for. Any thread. */
    const juce::String& getInputClient() const { return m_inputClient; }
    const juce::String& getOutputClient() const { return m_outputClient; }

    /** Channel names: the other client's port names without the client part. Message thread. */
    juce::StringArray getOutputChannelNames() override;
    juce::StringArray getInputChannelNames() override;

    /** The server's one rate and one block size. Message thread. */
    juce::Array<double> getAvailableSampleRates() override;
    juce::Array<int> getAvailableBufferSizes() override;
    int getDefaultBufferSize() override { return getCurrentBufferSizeSamples(); }

    /** Activates the client and connects the chosen channels; rate and block size are the
        server's. Answers the error, empty on success. Message thread. */
    juce::String open (const juce::BigInteger& inputChannels,
                       const juce::BigInteger& outputChannels, double sampleRate,
                       int bufferSizeSamples) override;

    /** Stops the callback and deactivates the client, which drops its connections. Message
        thread. */
    void close() override;

    bool isOpen() override { return m_isOpen; }

    /** Hands blocks to that callback from now on, after its audioDeviceAboutToStart. Message
        thread. */
    void start (juce::AudioIODeviceCallback* callback) override;

    /** No more blocks reach the callback once this returns. Message thread. */
    void stop() override;

    bool isPlaying() override { return m_callback.get() != nullptr; }
    juce::String getLastError() override { return m_lastError; }
    int getCurrentBufferSizeSamples() override;
    double getCurrentSampleRate() override;
    int getCurrentBitDepth() override { return 32; }

    /** The channels whose ports are connected now. Message thread. */
    juce::BigInteger getActiveOutputChannels() const override { return m_activeOutputs; }
    juce::BigInteger getActiveInputChannels() const override { return m_activeInputs; }

    /** The longest latency of the device's ports, as the server reports it. Message thread. */
    int getOutputLatencyInSamples() override;
    int getInputLatencyInSamples() override;

    /** Process cycles the server reported late. Any thread. */
    int getXRunCount() const noexcept override { return m_xruns.load(); }

private:
    void registerPorts();
    /** Answers the channels whose connection the server took. */
    juce::BigInteger connectChannels (const juce::BigInteger& channels, bool isInput);
    static juce::BigInteger connectedSet (const std::vector<jack_port_t*>& ports);
    /** Waits, for a bounded time, until the ports show those connections. */
    void waitUntilConnected (const juce::BigInteger& inputs, const juce::BigInteger& outputs);
    /** With no callback set. */
    void setActiveChannels (const juce::BigInteger& inputs, const juce::BigInteger& outputs);
    void updateActivePorts();
    void handleServerGone();
    void handleAsyncUpdate() override;
    void process (jack_nframes_t numFrames);
    void runCallback (juce::AudioIODeviceCallback& callback, jack_nframes_t numFrames);
    int longestLatency (const std::vector<jack_port_t*>& ports, jack_latency_callback_mode_t mode);

    static int processCallback (jack_nframes_t numFrames, void* device);
    static int xrunCallback (void* device);
    static int graphOrderCallback (void* device);
    static void infoShutdownCallback (jack_status_t, const char*, void* device);

    static constexpr juce::uint32 graphWaitMs = 2000;

    const juce::String m_inputClient;
    const juce::String m_outputClient;
    const std::function<void()> m_channelsChanged;
    jack_client_t* m_client = nullptr;
    juce::StringArray m_sources; // the input client's ports, full names
    juce::StringArray m_sinks;   // the output client's ports, full names
    std::vector<jack_port_t*> m_inputPorts, m_outputPorts;
    juce::String m_lastError;
    bool m_isOpen = false;
    std::atomic<bool> m_serverGone{false};
    std::atomic<int> m_xruns{0};

    // What the process thread reads: the callback, and the active flags, written only while no
    // callback is set or in use.
    HandedOverPointer<juce::AudioIODeviceCallback> m_callback;
    std::vector<char> m_inputActive, m_outputActive;
    // Process thread only.
    std::vector<const float*> m_inputBuffers;
    std::vector<float*> m_outputBuffers;

    // Message thread only.
    juce::BigInteger m_activeInputs, m_activeOutputs;
};

} // namespace lumox::host
