#include "host/OrvexAudioProcessorPlayer.h"

namespace lumox::host
{

OrvexAudioProcessorPlayer::OrvexAudioProcessorPlayer (int pluginChannelCount,
                                                      RoutingMatrix* routing)
    : m_channels (pluginChannelCount), m_routing (routing)
{
    m_position.setBpm (60.0);
    m_position.setTimeSignature (TimeSignature{0, 0});
    m_position.setTimeInSamples (0);
    m_position.setTimeInSeconds (0.0);
    m_position.setEditOriginTime (0.0);
    m_position.setPpqPosition (0.0);
    m_position.setPpqPositionOfLastBarStart (0.0);
    m_position.setLoopPoints (LoopPoints{0.0, 0.0});
    m_position.setFrameRate (juce::AudioPlayHead::fps25);
    m_position.setIsPlaying (true);
    m_position.setIsRecording (false);
    m_position.setIsLooping (false);
}

OrvexAudioProcessorPlayer::~OrvexAudioProcessorPlayer()
{
    setProcessor (nullptr);
}

void OrvexAudioProcessorPlayer::prepare (juce::AudioProcessor& processor)
{
    // The plug-in keeps its own channel count whatever the device offers.
    processor.setPlayConfigDetails (m_channels, m_channels, m_sampleRate, m_blockSize);
    processor.setPlayHead (this);
    processor.prepareToPlay (m_sampleRate, m_blockSize);
}

void OrvexAudioProcessorPlayer::setProcessor (juce::AudioProcessor* processor)
{
    if (processor == m_processor)
        return;
    const bool canPrepare = processor != nullptr && m_sampleRate > 0.0 && m_blockSize > 0;
    if (canPrepare)
        prepare (*processor);

    juce::AudioProcessor* old = nullptr;
    {
        const juce::ScopedLock lock (m_lock);
        old = m_prepared ? m_processor : nullptr;
        m_processor = processor;
        m_prepared = canPrepare;
    }
    if (old != nullptr)
        old->releaseResources();
}

juce::Optional<juce::AudioPlayHead::PositionInfo> OrvexAudioProcessorPlayer::getPosition() const
{
    return m_position;
}

void OrvexAudioProcessorPlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    m_position.setTimeInSamples (0);
    m_position.setTimeInSeconds (0.0);
    auto* processor = m_processor;
    setProcessor (nullptr);
    m_sampleRate = device->getCurrentSampleRate();
    m_blockSize = device->getCurrentBufferSizeSamples();
    const int inputs = device->getActiveInputChannels().countNumberOfSetBits();
    m_work.setSize (juce::jmax (inputs, m_channels), juce::jmax (m_blockSize, 1));
    m_midi.ensureSize (2048);
    setProcessor (processor);
}

void OrvexAudioProcessorPlayer::audioDeviceStopped()
{
    const juce::ScopedLock lock (m_lock);
    if (m_processor != nullptr && m_prepared)
        m_processor->releaseResources();
    m_prepared = false;
    m_sampleRate = 0.0;
    m_blockSize = 0;
}

void OrvexAudioProcessorPlayer::audioDeviceIOCallbackWithContext (
    const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
    int sampleCount, const juce::AudioIODeviceCallbackContext&)
{
    m_midi.clear();
    m_work.setSize (juce::jmax (inputCount, m_channels), sampleCount, false, false, true);
    for (int i = 0; i < inputCount; ++i)
        m_work.copyFrom (i, 0, inputs[i], sampleCount);
    for (int c = inputCount; c < m_channels; ++c)
        m_work.clear (c, 0, sampleCount);
    if (m_routing != nullptr)
        m_routing->mixInputsToChannels (m_work.getArrayOfWritePointers(), inputCount, sampleCount);

    runProcessor (sampleCount);

    // Nothing of the plug-in's output reaches the device.
    for (int o = 0; o < outputCount; ++o)
        if (outputs[o] != nullptr)
            juce::FloatVectorOperations::clear (outputs[o], sampleCount);

    const auto played = m_position.getTimeInSamples().orFallback (0) + sampleCount;
    m_position.setTimeInSamples (played);
    if (m_sampleRate > 0.0)
        m_position.setTimeInSeconds ((double)played / m_sampleRate);
}

void OrvexAudioProcessorPlayer::runProcessor (int sampleCount)
{
    const juce::ScopedLock lock (m_lock);
    if (m_processor == nullptr || !m_prepared)
        return;
    juce::AudioBuffer<float> channels (m_work.getArrayOfWritePointers(), m_channels, sampleCount);
    const juce::ScopedLock callbackLock (m_processor->getCallbackLock());
    if (!m_processor->isSuspended())
        m_processor->processBlock (channels, m_midi);
}

} // namespace lumox::host
