#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace lumox
{

/**
    Audio received from the host but not yet cut into analysis blocks. Holds one channel for every
    measured channel and keeps its storage between blocks, so appending and consuming allocate
    nothing while the content fits the capacity given at preparation.

    Audio thread, except `prepare` (thread of the host's prepare call, never during a block).
*/
class PreRollBuffer
{
public:
    /** Empties the buffer and gives it the channel count (at least 1) and room for capacity
        samples per channel. */
    void prepare (int numChannels, int capacity);

    /** Drops the content; channels and storage stay. */
    void clear() { m_length = 0; }

    bool isEmpty() const { return m_length == 0; }
    int getNumSamples() const { return m_length; }
    int getNumChannels() const { return m_storage.getNumChannels(); }
    int getCapacity() const { return m_storage.getNumSamples(); }

    /** Appends samples skip..end of the first numChannels channels of the block (at most the
        buffer's channel count); grows the storage only when the content would not fit. */
    void append (const juce::AudioBuffer<float>& block, int numChannels, int skip);

    /** Drops the first count samples and moves the rest to the front. */
    void consume (int count);

    /** The largest absolute sample of the content; 0 when empty. */
    float getMagnitude() const;

    const float* getReadPointer (int channel, int offset) const
    {
        return m_storage.getReadPointer (channel, offset);
    }

private:
    juce::AudioBuffer<float> m_storage{1, 0};
    int m_length = 0;
};

} // namespace lumox
