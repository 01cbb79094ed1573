#pragma once

// Drives an audio processor as a host does: preparation, then fixed-size blocks with a play head
// that advances while it plays. The audio is a function of the timeline position, so a stretch
// played twice is the same audio.

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace lumox::testing
{

/** A play head the test moves by hand. */
class TestPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (!answers)
            return {};
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (position);
        info.setTimeInSeconds ((double)position / sampleRate);
        info.setFrameRate (frameRate);
        return info;
    }

    juce::int64 position = 0;
    double sampleRate = 48000.0;
    bool playing = true;
    bool answers = true;
    juce::Optional<FrameRate> frameRate; ///< none: the host reports no frame rate
};

/** Sample value at a timeline position and channel. */
using AudioSource = std::function<float (juce::int64 sample, int channel)>;

/** A 1 kHz sine of the given peak level in dBFS on every channel. */
inline AudioSource sineSource (double levelDb, double sampleRate = 48000.0,
                               double frequency = 1000.0)
{
    const double amplitude = std::pow (10.0, levelDb / 20.0);
    return [=] (juce::int64 sample, int)
    {
        const double cycles = std::fmod ((double)sample * frequency / sampleRate, 1.0);
        return (float)(amplitude * std::sin (2.0 * M_PI * cycles));
    };
}

/** Seconds of the source through a hosted plug-in in blocks of 512 at 48 kHz: the source on the
    first soundingChannels of the channels, silence on the others; the head advances. False as
    soon as a block comes back changed. */
inline bool playUnchanged (juce::AudioProcessor& plugin, TestPlayHead& head, int channels,
                           int soundingChannels, double seconds, const AudioSource& source)
{
    juce::AudioBuffer<float> buffer (channels, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < (int)(seconds * 48000.0 / 512.0); ++block)
    {
        buffer.clear();
        for (int c = 0; c < juce::jmin (channels, soundingChannels); ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, source (head.position + i, c));
        const juce::AudioBuffer<float> input (buffer);
        plugin.processBlock (buffer, midi);
        head.position += 512;
        for (int c = 0; c < channels; ++c)
            if (std::memcmp (buffer.getReadPointer (c), input.getReadPointer (c),
                             sizeof (float) * 512) != 0)
                return false;
    }
    return true;
}

class ProcessorDriver
{
public:
    ProcessorDriver (juce::AudioProcessor& processor, int numChannels, double sampleRate = 48000.0,
                     int blockSize = 512)
        : m_processor (processor), m_rate (sampleRate), m_blockSize (blockSize),
          m_buffer (numChannels, blockSize)
    {
        head.sampleRate = sampleRate;
        m_processor.setPlayHead (&head);
        m_processor.setPlayConfigDetails (numChannels, numChannels, sampleRate, blockSize);
    }

    ~ProcessorDriver() { m_processor.setPlayHead (nullptr); }

    void prepare() { m_processor.prepareToPlay (m_rate, m_blockSize); }

    /** One block from the source at the play head's position; the head then advances while it
        plays. */
    void processBlock (const AudioSource& source)
    {
        for (int c = 0; c < m_buffer.getNumChannels(); ++c)
            for (int i = 0; i < m_blockSize; ++i)
                m_buffer.setSample (c, i, source (head.position + i, c));
        m_processor.processBlock (m_buffer, m_midi);
        if (head.playing)
            head.position += m_blockSize;
    }

    /** Whole blocks covering the duration. */
    void play (double seconds, const AudioSource& source)
    {
        const auto blocks = (int)std::ceil (seconds * m_rate / m_blockSize);
        for (int b = 0; b < blocks; ++b)
            processBlock (source);
    }

    juce::AudioBuffer<float>& lastBuffer() { return m_buffer; }

    TestPlayHead head;

private:
    juce::AudioProcessor& m_processor;
    double m_rate;
    int m_blockSize;
    juce::AudioBuffer<float> m_buffer;
    juce::MidiBuffer m_midi;
};

} // namespace lumox::testing
