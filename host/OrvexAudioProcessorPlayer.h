#pragma once

#include "host/RoutingMatrix.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>

namespace lumox::host
{

/**
    The device callback of the host: builds one plug-in channel from each routed device input,
    runs the plug-in on them and writes silence to every device output, since the meter only
    measures. It is also the plug-in's play head: always playing, at 60 bpm and 25 fps, its
    time counting the samples played since the device started.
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

    /** The play head's position. Device thread. */
    juce::Optional<PositionInfo> getPosition() const override;

    void audioDeviceAboutToStart (juce::AudioIODevice* device) override;
    void audioDeviceStopped() override;
    void audioDeviceIOCallbackWithContext (const float* const* inputs, int inputCount,
                                           float* const* outputs, int outputCount, int sampleCount,
                                           const juce::AudioIODeviceCallbackContext&) override;

private:
    void prepare (juce::AudioProcessor& processor);
    void runProcessor (int sampleCount);

    const int m_channels;
    RoutingMatrix* m_routing;
    juce::CriticalSection m_lock;
    juce::AudioProcessor* m_processor = nullptr;
    bool m_prepared = false;
    double m_sampleRate = 0.0;
    int m_blockSize = 0;
    juce::AudioBuffer<float> m_work;
    juce::MidiBuffer m_midi;
    PositionInfo m_position;
};

} // namespace lumox::host
