#pragma once

#include "engine/CRecursiveFilterBiquad.h"
#include "engine/ChannelLoudnessKernel.h"
#include "engine/OxJuceObserverLevelMeter.h"
#include "engine/TruePeakOversampler.h"

#include <atomic>
#include <cstdint>

namespace lumox
{

/**
    The per-channel front end of the loudness engine. For every sample of its channel it adds a
    tiny noise against denormals, measures the 4x-oversampled true peak, K-weights the sample and
    adds its square to the energy of the current block.

    Only the audio thread writes the analyser. The readers' registers and flags are read and
    cleared on other threads; a flag set between a reader's read and its clear can be lost.
*/
class ChannelLoudnessAnalyser
{
public:
    static constexpr int numReaders = 2;

    /** Builds the filters and the true-peak holder, then configures for 44.1 kHz and 10 ms.
        Not the audio thread. */
    ChannelLoudnessAnalyser();

    /** Designs the K-weighting for the rate, sets the block length (trunc(fs * ms / 1000)) and
        resets; the block is emptied, the weight becomes 1 and the clip level 0 dBTP. Never while
        the channel is processed. */
    void configure (float sampleRate, float blockMs);

    /** Clears reader registers and flags, the true-peak maximum and the filter histories; the
        block counters stay. Never while the channel is processed. */
    void reset();

    /** Clears the histories of the K-weighting and true-peak filters, which a sample that is not
        a number (or a blow-up) poisons for good; the records of what was measured stay. Audio
        thread. */
    void resetFilters();

    /** The channel is no longer fed: filters and the current block are cleared and both level
        holders read silence, so that the channel starts clean when it is fed again; the readers'
        registers and flags keep what they have not taken yet. Audio thread. */
    void stopFeeding();

    /** True-peak maximum := -100 dBTP. Any thread. */
    void resetTruePeakMax() { m_truePeakMax = -100.0f; }

    /** Analyses count samples; the caller never crosses a block boundary. A null pointer does
        nothing. Audio thread; no allocation. */
    void processWithTruePeak (const float* samples, int count);

    /** Analyses count samples of each of numChannels channels, channel i with analysers[i], side
        by side; the same as processWithTruePeak on each in turn. Every pointer must be valid; the
        caller never crosses a block boundary. Audio thread; no allocation. */
    static void processChannels (ChannelLoudnessAnalyser* analysers, const float* const* samples,
                                 int numChannels, int count);

    //==============================================================================
    /** Samples added to the current block. Audio thread. */
    int getSamplesInBlock() const { return m_samplesInBlock; }

    /** Sum of the squared K-weighted samples of the current block. Audio thread. */
    float getBlockEnergy() const { return m_blockEnergy; }

    /** Starts the next block: energy and sample count := 0. Audio thread. */
    void clearBlock()
    {
        m_samplesInBlock = 0;
        m_blockEnergy = 0.0f;
    }

    int getBlockLength() const { return m_blockLength; }

    /** Power weight of the channel in the block sum. Owner's thread. */
    void setWeight (float weight) { m_weight = weight; }
    float getWeight() const { return m_weight; }

    /** Clip level in dBTP. Message thread. */
    void setClipLevel (float dbtp) { m_clipLevel = dbtp; }
    float getClipLevel() const { return m_clipLevel; }

    //==============================================================================
    /** Highest true peak in dBTP since the last reset, -100 after it. Any thread. */
    float getTruePeakMax() const { return m_truePeakMax.load(); }

    /** The holder whose peak field receives the linear true peak; the meters read it. */
    OxJuceObserverLevelMeter& getTruePeakHolder() { return m_truePeakHolder; }

    /** The true peak in dB since the previous call (the last one when nothing came since),
        -1e10 when silent: the analysis step's own reading, which leaves the meters' holder
        alone. Audio thread. */
    float readAnalysisTruePeakDb() { return m_analysisTruePeak.getLevelDb(); }

    /** Linear true-peak maximum since the reader's register was last taken. Any thread. */
    float getReaderTruePeak (int reader) const;

    /** Returns the reader's register and clears it. Any thread. */
    float takeReaderTruePeak (int reader);

    /** Returns and clears the clip flag that the engine's overload poll consumes. Any thread. */
    bool consumeClipFlag() { return m_clipFlag.exchange (false); }

    /** Returns and clears one reader's clip flag. Any thread. */
    bool consumeReaderClipFlag (int reader);

    const CRecursiveFilterBiquad<float>& getShelfStage() const { return m_stage1; }
    const CRecursiveFilterBiquad<float>& getHighPassStage() const { return m_stage2; }

private:
    using Lanes = ChannelLoudnessKernel::Lanes;

    /** One K-weighting stage as the kernel runs it: y = b0 x + b1 x1 + a1 y1 + b2 x2 + a2 y2. */
    struct BiquadState
    {
        float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
        float x1 = 0, x2 = 0, y1 = 0, y2 = 0;

        void load (const CRecursiveFilter<float>& f);
        void clear() { x1 = x2 = y1 = y2 = 0.0f; }
        void toLane (float (&coefficients)[5][ChannelLoudnessKernel::numLanes],
                     float (&state)[4][ChannelLoudnessKernel::numLanes], int lane) const;
        void fromLane (const float (&state)[4][ChannelLoudnessKernel::numLanes], int lane);
    };

    /** Copies this channel's filter state, energy and noise into one lane of the kernel. */
    void toLane (Lanes& lanes, int lane) const;

    /** Takes the lane's state back and publishes its true peak over count samples. */
    void fromLane (const Lanes& lanes, int lane, int count);

    /** The true-peak holder, registers, maximum and clip flags after a call whose largest true
        peak was running. */
    void publishTruePeak (float running);

    int m_samplesInBlock = 0;
    float m_blockEnergy = 0.0f;
    int m_blockLength = 0;
    float m_weight = 1.0f;
    CRecursiveFilterBiquadHighShelf<float> m_stage1;
    CRecursiveFilterBiquadHighPass<float> m_stage2;
    BiquadState m_kStage1;
    BiquadState m_kStage2;
    TruePeakOversampler m_truePeak;
    OxJuceObserverLevelMeter m_truePeakHolder;
    OxJuceObserverLevelMeter m_analysisTruePeak;
    std::atomic<float> m_readerTruePeak[numReaders];
    std::atomic<float> m_truePeakMax{-100.0f}; // reset from the window's thread
    std::atomic<bool> m_clipFlag{false};
    std::atomic<bool> m_readerClipFlags[numReaders];
    float m_clipLevel = 0.0f;
    uint32_t m_noiseState = 859;
};

} // namespace lumox
