#include "host/RoutingMatrix.h"

namespace lumox::host
{

RoutingMatrix::RoutingMatrix (int pluginChannelCount)
    : m_rows ((size_t)juce::jmax (0, pluginChannelCount)), m_mix (getChannelCount(), 512)
{
    for (int c = 0; c < getChannelCount() && c < maxInputs; ++c)
        m_rows[(size_t)c].set ((size_t)c);
}

void RoutingMatrix::setRouting (int channel, int input, bool on)
{
    if (channel < 0 || channel >= getChannelCount() || input < 0 || input >= maxInputs)
        return;
    const juce::ScopedLock lock (m_lock);
    m_rows[(size_t)channel].set ((size_t)input, on);
}

bool RoutingMatrix::isRouted (int channel, int input) const
{
    if (channel < 0 || channel >= getChannelCount() || input < 0 || input >= maxInputs)
        return false;
    return m_rows[(size_t)channel].test ((size_t)input);
}

void RoutingMatrix::mixInputsToChannels (float* const* channels, int inputCount, int sampleCount)
{
    const juce::ScopedLock lock (m_lock);
    const int count = getChannelCount();
    m_mix.setSize (count, sampleCount, false, false, true);
    m_mix.clear();
    const int routable = juce::jmin (inputCount, maxInputs);
    for (int c = 0; c < count; ++c)
        for (int i = 0; i < routable; ++i)
            if (m_rows[(size_t)c].test ((size_t)i))
                m_mix.addFrom (c, 0, channels[i], sampleCount);
    for (int c = 0; c < count; ++c)
        juce::FloatVectorOperations::copy (channels[c], m_mix.getReadPointer (c), sampleCount);
}

} // namespace lumox::host
