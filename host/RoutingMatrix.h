#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <bitset>
#include <vector>

namespace lumox::host
{

/**
    Which device input feeds which plug-in channel: one row of 128 input bits per plug-in
    channel, the identity at construction. The device thread mixes through it under its lock;
    the message thread edits it under the same lock.
*/
class RoutingMatrix
{
public:
    static constexpr int maxInputs = 128;

    /** An identity routing for that many plug-in channels, with a mix buffer of 512 samples.
        Message thread. */
    explicit RoutingMatrix (int pluginChannelCount);

    /** Routes input to channel or stops it; outside the matrix nothing happens. Message
        thread. */
    void setRouting (int channel, int input, bool on);

    /** Whether input is added into channel; false outside the matrix. Any thread. */
    bool isRouted (int channel, int input) const;

    /** Replaces channels[0 .. channel count) by the sums of their routed inputs among
        channels[0 .. inputCount); every pointer of the channel count must be writable. Grows
        its buffer only for a longer block than any before. Device thread. */
    void mixInputsToChannels (float* const* channels, int inputCount, int sampleCount);

    /** The lock the mix holds; an edit of several steps holds it around them all. Message
        thread. */
    const juce::CriticalSection& getLock() const { return m_lock; }

    /** The plug-in's channel count. Any thread. */
    int getChannelCount() const { return (int)m_rows.size(); }

private:
    std::vector<std::bitset<maxInputs>> m_rows;
    juce::AudioBuffer<float> m_mix;
    mutable juce::CriticalSection m_lock;
};

} // namespace lumox::host
