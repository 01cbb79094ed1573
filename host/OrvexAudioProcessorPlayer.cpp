/*
 * Carries device input through the routing, or a straight copy, into a work buffer where the
 * processor runs in place. The message thread keeps the given processor in m_processor and hands
 * it to the blocks through m_live only once it is prepared. A device start sizes the buffer and
 * prepares the processor for the new rate and block length; a stop withdraws it from the blocks
 * but remembers it for the next start.
 */
#include "host/OrvexAudioProcessorPlayer.h"

namespace lumox::host
{

OrvexAudioProcessorPlayer::OrvexAudioProcessorPlayer (int pluginChannelCount,
                                                      RoutingMatrix* routing)
    : m_channels (pluginChannelCount), m_routing (routing)
{
    // Only the sample and second counts change after this; tempo and musical positions keep these
    // values.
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
    // Set before prepareToPlay, so that the plug-in can already ask for the position while it
    // prepares.
    processor.setPlayHead (this);
    processor.prepareToPlay (m_sampleRate, m_blockSize);
}

void OrvexAudioProcessorPlayer::setProcessor (juce::AudioProcessor* processor)
{
    if (processor == m_processor)
        return;
    // Without a running device the rate is 0: the processor is only remembered, and the next
    // device start prepares it.
    const bool canPrepare = processor != nullptr && m_sampleRate > 0.0 && m_blockSize > 0;
    if (canPrepare)
        prepare (*processor);
    m_processor = processor;
    m_prepared = canPrepare;
    play (canPrepare ? processor : nullptr);
}

void OrvexAudioProcessorPlayer::play (juce::AudioProcessor* processor)
{
    auto* const old = m_live.exchange (processor);
    // After a device stop the old pointer is already null, so a processor is not released a second
    // time here.
    if (old != nullptr && old != processor)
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
    // Withdraws the processor before the buffer is resized. It also clears m_processor; otherwise
    // the call at the end would see the same pointer, return early and leave the processor
    // unprepared for the new rate.
    setProcessor (nullptr);
    m_sampleRate = device->getCurrentSampleRate();
    m_blockSize = device->getCurrentBufferSizeSamples();
    m_work.setSize (m_channels, juce::jmax (m_blockSize, 1));
    // Reserves room in advance, to spare the device thread allocations for small amounts of MIDI.
    m_midi.ensureSize (2048);
    setProcessor (processor);
}

void OrvexAudioProcessorPlayer::audioDeviceStopped()
{
    play (nullptr);
    m_prepared = false;
    m_sampleRate = 0.0;
    m_blockSize = 0;
}

void OrvexAudioProcessorPlayer::audioDeviceIOCallbackWithContext (
    const float* const* inputs, int inputCount, float* const* outputs, int outputCount,
    int sampleCount, const juce::AudioIODeviceCallbackContext&)
{
    // A device's blocks can outgrow the length it started with (a JACK server's block size
    // changes without a restart): the plug-in then gets them in parts of the length it was
    // prepared for, which the work buffer holds.
    auto* const processor = m_live.acquire();
    const int part = m_work.getNumSamples();
    // With a prepared length of 256, a block of 600 samples is played as 256, 256 and 88. Before
    // the first start the buffer is empty and nothing is played.
    for (int offset = 0; part > 0 && offset < sampleCount; offset += part)
        playPart (processor, inputs, inputCount, offset, juce::jmin (part, sampleCount - offset));
    m_live.release();

    // Nothing of the plug-in's output reaches the device.
    for (int o = 0; o < outputCount; ++o)
        if (outputs[o] != nullptr)
            juce::FloatVectorOperations::clear (outputs[o], sampleCount);
    m_blocks.fetch_add (1, std::memory_order_relaxed);
}

void OrvexAudioProcessorPlayer::playPart (juce::AudioProcessor* processor,
                                          const float* const* inputs, int inputCount, int offset,
                                          int length)
{
    fillChannels (inputs, inputCount, offset, length);
    if (processor != nullptr)
        runProcessor (*processor, length);
    // Time advances even without a processor or when its block is left out. At 48000 Hz, 24000
    // played samples give 0.5 seconds.
    const auto played = m_position.getTimeInSamples().orFallback (0) + length;
    m_position.setTimeInSamples (played);
    if (m_sampleRate > 0.0)
        m_position.setTimeInSeconds ((double)played / m_sampleRate);
}

void OrvexAudioProcessorPlayer::fillChannels (const float* const* inputs, int inputCount,
                                              int offset, int length)
{
    auto* const* channels = m_work.getArrayOfWritePointers();
    if (m_routing != nullptr)
    {
        m_routing->mixInputsToChannels (inputs, inputCount, offset, channels, length);
        return;
    }
    // With four channels and two inputs, channels 0 and 1 are copied and 2 and 3 are silenced,
    // which also removes the previous part's output.
    for (int c = 0; c < m_channels; ++c)
        if (c < inputCount)
            juce::FloatVectorOperations::copy (channels[c], inputs[c] + offset, length);
        else
            juce::FloatVectorOperations::clear (channels[c], length);
}

void OrvexAudioProcessorPlayer::runProcessor (juce::AudioProcessor& processor, int sampleCount)
{
    // The buffer is reused, so events the plug-in left in the last part must not come back as
    // input.
    m_midi.clear();
    // Refers to the work buffer's memory without copying and shows the plug-in just this part's
    // length, such as the final 88 samples.
    juce::AudioBuffer<float> channels (m_work.getArrayOfWritePointers(), m_channels, sampleCount);
    // Only a suspension holds the plug-in's callback lock: the block is then left out.
    const juce::ScopedTryLock callbackLock (processor.getCallbackLock());
    if (callbackLock.isLocked() && !processor.isSuspended())
        processor.processBlock (channels, m_midi);
}

} // namespace lumox::host
