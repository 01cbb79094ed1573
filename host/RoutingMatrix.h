#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>
#include <bitset>
#include <vector>

namespace lumox::host
{

/**
    Which device input feeds which plug-in channel: one row of 128 input bits per plug-in
    channel, the identity at construction.

    The message thread edits a routing of its own and hands it over whole with publish(); the
    device thread mixes through the last routing handed over. The two meet only in one atomic
    exchange of prepared copies, so a block never waits for an edit, nor mixes half of one.
*/
class RoutingMatrix
{
public:
    static constexpr int maxInputs = 128;
    using Rows = std::vector<std::bitset<maxInputs>>;

    /** An identity routing for that many plug-in channels, in force at once. Message thread. */
    explicit RoutingMatrix (int pluginChannelCount);

    /** Routes input to channel or stops it in the edited routing; outside the matrix nothing
        happens. Blocks mix it once it is published. Message thread. */
    void setRouting (int channel, int input, bool on);

    /** Whether input is added into channel in the edited routing; false outside the matrix.
        Message thread. */
    bool isRouted (int channel, int input) const;

    /** The edited routing whole, and putting one back (one of another channel count is
        ignored). Message thread. */
    const Rows& getRows() const { return m_edited; }
    void setRows (const Rows& rows);

    /** Hands the edited routing to the device thread: its next block mixes it. Never waits.
        Message thread. */
    void publish();

    /** Fills channels[0 .. channel count) with the sums of their routed inputs among
        inputs[0 .. inputCount), from sample firstInput of each input on, by the last published
        routing. Never waits, allocates nor frees. Device thread. */
    void mixInputsToChannels (const float* const* inputs, int inputCount, int firstInput,
                              float* const* channels, int sampleCount);

    /** The plug-in's channel count. Any thread. */
    int getChannelCount() const { return (int)m_edited.size(); }

private:
    /** The slot of the routing published last, and whether the device thread has not taken it
        yet. */
    static constexpr int slotMask = 3, freshFlag = 4;

    Rows m_edited;
    // A routing being written (message thread), one in use (device thread), and one handed over
    // between them.
    std::array<Rows, 3> m_slots;
    int m_writeSlot = 0;
    int m_readSlot = 1;
    std::atomic<int> m_handedOver{2};
};

} // namespace lumox::host
