#pragma once

#include "host/HandedOverPointer.h"
#include "host/RoutingMatrix.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace lumox::host
{

/**
    The device callback of the host: builds one plug-in channel from each routed device input,
    runs the plug-in on them, in blocks no longer than it was prepared for, and writes silence to
    every device output, since the meter only measures. It is also the plug-in's play head:
    always playing, at 60 bpm and 25 fps, its time counting the samples played since the device
    started.

    The device thread takes the processor to play as a handed-over pointer, in use while it plays
    it; the message thread releases an old processor only once no block uses it. A block never
    waits for the message thread.
*/
class OrvexAudioProcessorPlayer : public juce::AudioIODeviceCallback, public juce::AudioPlayHead
{
public:
    /** A player for a plug-in of that many input channels, routing through the matrix (null:
        input i feeds channel i). Message thread. */
    OrvexAudioProcessorPlayer (int pluginChannelCount, RoutingMatrix* routing);
    ~OrvexAudioProcessorPlayer() override;

    /** Plays that processor from the next block (null: none). A new processor is configured for
        the plug-in's channel count and prepared when the device already runs; the old one is
        released after it stopped playing. Message thread. */
    void setProcessor (juce::AudioProcessor* processor);

    /** The blocks the device has handed over so far (wrapping round). Any thread. */
    juce::uint32 getBlockCount() const { return m_blocks.load (std::memory_order_relaxed); }

    /** The play head's position. Device thread. */
    juce::Optional<PositionInfo> getPosition() const override;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int inputCount,
                                           float* const* outputs, int outputCount, int sampleCount,
                                           const juce::AudioIODeviceCallbackContext&) override;

private:
    void prepare (juce::AudioProcessor& processor);
    /** Hands that processor (or none) to the blocks, and releases the one they played once no
        block plays it any more. */
    void play (juce::AudioProcessor* processor);
    /** Plays length samples of the inputs from offset on: one block of at most the prepared
        length, which advances the play head. */
    void playPart (juce::AudioProcessor* processor, const float* const* inputs, int inputCount,
                   int offset, int length);
    /** Fills the work buffer's channels with length samples of the inputs from offset on. */
    void fillChannels (const float* const* inputs, int inputCount, int offset, int length);
    void runProcessor (juce::AudioProcessor& processor, int sampleCount);

    const int m_channels;
    RoutingMatrix* m_routing;
    // Message thread: the processor given, and whether it is prepared.
    juce::AudioProcessor* m_processor = nullptr;
    bool m_prepared = false;
    // What blocks play: the prepared processor, else null.
    HandedOverPointer<juce::AudioProcessor> m_live;
    std::atomic<juce::uint32> m_blocks{0};
    double m_sampleRate = 0.0;
    int m_blockSize = 0;
    // The plug-in's channels, of the prepared block length.
    juce::AudioBuffer<float> m_work;
    juce::MidiBuffer m_midi;
    PositionInfo m_position;
};

} // namespace lumox::host
