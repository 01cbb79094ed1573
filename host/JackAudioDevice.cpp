#include "host/JackAudioDevice.h"

#include "host/JackPorts.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>

namespace lumox::host
{

namespace
{
/** Runs this program's code on one of JACK's threads with cancellation held off. libjack ends its
    threads with pthread_cancel when a client is deactivated or closed; a cancel that lands in a
    system call inside that code (a message posted to the message thread writes to a pipe)
    unwinds through functions that may not throw, and the process ends. A cancel that came
    meanwhile takes effect once the work is done, in this frame, which may be unwound. */
template <typename Work> void withCancellationHeldOff (Work&& work)
{
    int previous = PTHREAD_CANCEL_ENABLE;
    pthread_setcancelstate (PTHREAD_CANCEL_DISABLE, &previous);
    work();
    pthread_setcancelstate (previous, nullptr);
}
/** The devices that exist; message thread. */
std::vector<JackAudioDevice*>& existingDevices()
{
    static std::vector<JackAudioDevice*> devices;
    return devices;
}
} // namespace

JackAudioDevice::JackAudioDevice (const juce::String& inputClient, const juce::String& outputClient,
                                  std::function<void()> channelsChanged)
    : juce::AudioIODevice (outputClient.isEmpty() ? inputClient : outputClient, typeName),
      m_inputClient (inputClient), m_outputClient (outputClient),
      m_channelsChanged (std::move (channelsChanged))
{
    jack_status_t status{};
    m_client = jack_client_open (clientName, JackNoStartServer, &status);
    if (m_client == nullptr)
        return;
    m_sources = JackPorts::portsOfClient (m_client, inputClient, JackPortIsOutput);
    m_sinks = JackPorts::portsOfClient (m_client, outputClient, JackPortIsInput);
    registerPorts();
    jack_set_process_callback (m_client, processCallback, this);
    jack_set_graph_order_callback (m_client, graphOrderCallback, this);
    jack_set_xrun_callback (m_client, xrunCallback, this);
    jack_on_info_shutdown (m_client, infoShutdownCallback, this);
    existingDevices().push_back (this);
}

JackAudioDevice::~JackAudioDevice()
{
    auto& devices = existingDevices();
    devices.erase (std::remove (devices.begin(), devices.end(), this), devices.end());
    close();
    // Closing the client ends JACK's threads, so no notice posts after the cancel.
    if (m_client != nullptr)
        jack_client_close (m_client);
    cancelPendingUpdate();
}

jack_client_t* JackAudioDevice::anyClient()
{
    for (const auto* device : existingDevices())
        if (device->m_client != nullptr)
            return device->m_client;
    return nullptr;
}

void JackAudioDevice::registerPorts()
{
    const auto add = [this] (const char* prefix, int count, unsigned long flags, auto& ports)
    {
        for (int i = 0; i < count; ++i)
        {
            const auto name = juce::String (prefix) + juce::String (i + 1);
            if (auto* port = jack_port_register (m_client, name.toRawUTF8(),
                                                 JACK_DEFAULT_AUDIO_TYPE, flags, 0))
                ports.push_back (port);
        }
    };
    add ("in_", m_sources.size(), JackPortIsInput, m_inputPorts);
    add ("out_", m_sinks.size(), JackPortIsOutput, m_outputPorts);
    m_inputActive.assign (m_inputPorts.size(), 0);
    m_outputActive.assign (m_outputPorts.size(), 0);
    m_inputBuffers.resize (m_inputPorts.size());
    m_outputBuffers.resize (m_outputPorts.size());
}

juce::StringArray JackAudioDevice::getOutputChannelNames()
{
    return JackPorts::shortNames (m_sinks);
}

juce::StringArray JackAudioDevice::getInputChannelNames()
{
    return JackPorts::shortNames (m_sources);
}

juce::Array<double> JackAudioDevice::getAvailableSampleRates()
{
    if (m_client == nullptr)
        return {};
    return {getCurrentSampleRate()};
}

juce::Array<int> JackAudioDevice::getAvailableBufferSizes()
{
    if (m_client == nullptr)
        return {};
    return {getCurrentBufferSizeSamples()};
}

int JackAudioDevice::getCurrentBufferSizeSamples()
{
    return m_client != nullptr ? static_cast<int> (jack_get_buffer_size (m_client)) : 0;
}

double JackAudioDevice::getCurrentSampleRate()
{
    return m_client != nullptr ? static_cast<double> (jack_get_sample_rate (m_client)) : 0.0;
}

juce::String JackAudioDevice::open (const juce::BigInteger& inputChannels,
                                    const juce::BigInteger& outputChannels, double, int)
{
    close();
    m_lastError.clear();
    if (m_client == nullptr || m_serverGone)
    {
        m_lastError = "No JACK client running";
        return m_lastError;
    }
    if (jack_activate (m_client) != 0)
    {
        m_lastError = "Cannot activate the JACK client";
        return m_lastError;
    }
    m_isOpen = true;
    // A channel that cannot be connected stays inactive, which the channel lists show.
    const auto inputs = connectChannels (inputChannels, true);
    const auto outputs = connectChannels (outputChannels, false);
    waitUntilConnected (inputs, outputs);
    // Last: a listener told of the new channels may replace this device.
    updateActivePorts();
    return {};
}

juce::BigInteger JackAudioDevice::connectChannels (const juce::BigInteger& channels, bool isInput)
{
    const auto& others = isInput ? m_sources : m_sinks;
    const auto& own = isInput ? m_inputPorts : m_outputPorts;
    juce::BigInteger connected;
    for (int i = 0; i < static_cast<int> (own.size()); ++i)
    {
        if (!channels[i])
            continue;
        const auto* ownName = jack_port_name (own[static_cast<size_t> (i)]);
        const auto otherName = others[i].toRawUTF8();
        const int result = isInput ? jack_connect (m_client, otherName, ownName)
                                   : jack_connect (m_client, ownName, otherName);
        if (result == 0 || result == EEXIST)
            connected.setBit (i);
    }
    return connected;
}

juce::BigInteger JackAudioDevice::connectedSet (const std::vector<jack_port_t*>& ports)
{
    juce::BigInteger set;
    for (size_t i = 0; i < ports.size(); ++i)
        if (jack_port_connected (ports[i]) > 0)
            set.setBit (static_cast<int> (i));
    return set;
}

void JackAudioDevice::waitUntilConnected (const juce::BigInteger& inputs,
                                          const juce::BigInteger& outputs)
{
    // The server applies connections at its next cycle, which a loaded machine can delay: the
    // ports read before then still lack them, and the device would open with channels missing.
    const auto shows =
        [this] (const juce::BigInteger& wanted, const std::vector<jack_port_t*>& ports)
    { return (connectedSet (ports) & wanted) == wanted; };
    const auto end = juce::Time::getMillisecondCounter() + graphWaitMs;
    while (!(shows (inputs, m_inputPorts) && shows (outputs, m_outputPorts)) &&
           juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
}

void JackAudioDevice::close()
{
    stop();
    if (m_isOpen && !m_serverGone)
        jack_deactivate (m_client);
    m_isOpen = false;
    setActiveChannels ({}, {});
}

void JackAudioDevice::setActiveChannels (const juce::BigInteger& inputs,
                                         const juce::BigInteger& outputs)
{
    for (size_t i = 0; i < m_inputActive.size(); ++i)
        m_inputActive[i] = inputs[static_cast<int> (i)] ? 1 : 0;
    for (size_t i = 0; i < m_outputActive.size(); ++i)
        m_outputActive[i] = outputs[static_cast<int> (i)] ? 1 : 0;
    m_activeInputs = inputs;
    m_activeOutputs = outputs;
}

void JackAudioDevice::start (juce::AudioIODeviceCallback* callback)
{
    auto* const old = m_callback.get();
    if (!m_isOpen || callback == old)
        return;
    if (callback != nullptr)
        callback->audioDeviceAboutToStart (this);
    // Once it has been handed over, no block calls the old one.
    m_callback.exchange (callback);
    if (old != nullptr)
        old->audioDeviceStopped();
}

void JackAudioDevice::stop()
{
    auto* const old = m_callback.get();
    if (old == nullptr)
        return;
    m_callback.exchange (nullptr);
    old->audioDeviceStopped();
}

void JackAudioDevice::updateActivePorts()
{
    if (!m_isOpen || m_serverGone)
        return;
    const auto inputs = connectedSet (m_inputPorts);
    const auto outputs = connectedSet (m_outputPorts);
    if (inputs == m_activeInputs && outputs == m_activeOutputs)
        return;

    // The callback learns its channel counts when it starts, so it is stopped across the change.
    auto* const callback = m_callback.get();
    stop();
    setActiveChannels (inputs, outputs);
    if (callback != nullptr)
        start (callback);
    // Last: a listener may replace this device.
    if (m_channelsChanged != nullptr)
        m_channelsChanged();
}

void JackAudioDevice::handleServerGone()
{
    close();
    m_lastError = "The JACK server has shut down";
    // The client is only closed now: JACK forbids closing it from its shutdown notice.
    jack_client_close (m_client);
    m_client = nullptr;
}

void JackAudioDevice::handleAsyncUpdate()
{
    if (m_client == nullptr)
        return;
    if (m_serverGone)
    {
        handleServerGone();
        return;
    }
    updateActivePorts();
}

void JackAudioDevice::process (jack_nframes_t numFrames)
{
    if (auto* callback = m_callback.acquire())
        runCallback (*callback, numFrames);
    else
        for (auto* port : m_outputPorts)
            std::fill_n (static_cast<float*> (jack_port_get_buffer (port, numFrames)), numFrames,
                         0.0f);
    m_callback.release();
}

void JackAudioDevice::runCallback (juce::AudioIODeviceCallback& callback, jack_nframes_t numFrames)
{
    int numInputs = 0;
    int numOutputs = 0;
    for (size_t i = 0; i < m_inputPorts.size(); ++i)
        if (m_inputActive[i] != 0)
            m_inputBuffers[static_cast<size_t> (numInputs++)] =
                static_cast<const float*> (jack_port_get_buffer (m_inputPorts[i], numFrames));
    for (size_t i = 0; i < m_outputPorts.size(); ++i)
        if (m_outputActive[i] != 0)
            m_outputBuffers[static_cast<size_t> (numOutputs++)] =
                static_cast<float*> (jack_port_get_buffer (m_outputPorts[i], numFrames));
    if (numInputs + numOutputs > 0)
        callback.audioDeviceIOCallbackWithContext (m_inputBuffers.data(), numInputs,
                                                   m_outputBuffers.data(), numOutputs,
                                                   static_cast<int> (numFrames), {});
}

int JackAudioDevice::longestLatency (const std::vector<jack_port_t*>& ports,
                                     jack_latency_callback_mode_t mode)
{
    if (m_client == nullptr)
        return 0;
    jack_nframes_t longest = 0;
    for (auto* port : ports)
    {
        jack_latency_range_t range{};
        jack_port_get_latency_range (port, mode, &range);
        longest = std::max (longest, range.max);
    }
    return static_cast<int> (longest);
}

int JackAudioDevice::getOutputLatencyInSamples()
{
    return longestLatency (m_outputPorts, JackPlaybackLatency);
}

int JackAudioDevice::getInputLatencyInSamples()
{
    return longestLatency (m_inputPorts, JackCaptureLatency);
}

int JackAudioDevice::processCallback (jack_nframes_t numFrames, void* device)
{
    withCancellationHeldOff ([&] { static_cast<JackAudioDevice*> (device)->process (numFrames); });
    return 0;
}

int JackAudioDevice::xrunCallback (void* device)
{
    ++static_cast<JackAudioDevice*> (device)->m_xruns;
    return 0;
}

int JackAudioDevice::graphOrderCallback (void* device)
{
    // Comes after the cycle that applied a change of connections, when the ports show it; the
    // connect notice comes before.
    withCancellationHeldOff ([&] { static_cast<JackAudioDevice*> (device)->triggerAsyncUpdate(); });
    return 0;
}

void JackAudioDevice::infoShutdownCallback (jack_status_t, const char*, void* device)
{
    auto* const self = static_cast<JackAudioDevice*> (device);
    self->m_serverGone = true;
    withCancellationHeldOff ([&] { self->triggerAsyncUpdate(); });
}

} // namespace lumox::host
