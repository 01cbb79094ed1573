#pragma once

// A transport that plays from the start, as a DAW's does while a session plays: the position is
// moved on by whoever plays the blocks.

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace lumox::testing
{

class PlayingTransport : public juce::AudioPlayHead
{
public:
    explicit PlayingTransport (double sampleRate) : m_sampleRate (sampleRate) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeSignature (TimeSignature{});
        const auto samples = position.load();
        info.setTimeInSamples (samples);
        info.setTimeInSeconds ((double)samples / m_sampleRate);
        return info;
    }

    /** Samples played. Any thread. */
    std::atomic<juce::int64> position{0};

private:
    const double m_sampleRate;
};

} // namespace lumox::testing
