/*
 * Queues samples in one flat storage: append writes behind m_length and consume slides the
 * remainder to the front, so the oldest sample is always at index 0.
 */
#include "processor/PreRollBuffer.h"

namespace lumox
{

void PreRollBuffer::prepare (int numChannels, int capacity)
{
    m_storage.setSize (juce::jmax (1, numChannels), juce::jmax (0, capacity));
    m_storage.clear();
    m_length = 0;
}

void PreRollBuffer::append (const juce::AudioBuffer<float>& block, int numChannels, int skip)
{
    const int count = block.getNumSamples() - skip;
    if (count <= 0)
        return;
    const int channels = juce::jmin (numChannels, getNumChannels(), block.getNumChannels());
    // Growing keeps the existing content, otherwise the samples still waiting would be lost.
    if (m_length + count > getCapacity())
        m_storage.setSize (getNumChannels(), m_length + count, true, true);
    for (int c = 0; c < channels; ++c)
        m_storage.copyFrom (c, m_length, block, c, skip, count);
    m_length += count;
}

void PreRollBuffer::consume (int count)
{
    count = juce::jlimit (0, m_length, count);
    const int remaining = m_length - count;
    for (int c = 0; c < getNumChannels() && count > 0 && remaining > 0; ++c)
    {
        float* data = m_storage.getWritePointer (c);
        // Source and target may overlap, hence memmove: dropping 100 of 480 samples moves 380 down
        // by 100.
        std::memmove (data, data + count, (size_t)remaining * sizeof (float));
    }
    m_length = remaining;
}

float PreRollBuffer::getMagnitude() const
{
    return m_length > 0 ? m_storage.getMagnitude (0, m_length) : 0.0f;
}

} // namespace lumox
