/*
 * Measures the loudness energy and true peak of single channels by lending their state to a vector
 * kernel. configure designs the two weighting filters and copies their coefficients into the
 * compact form that the kernel runs. Each processing call then loads up to eight analysers into
 * lanes, runs the kernel once and takes the filter state, energy and noise back. The largest peak
 * of the call goes out through level holders, atomic registers and clip flags, which other threads
 * read.
 */
#include "engine/ChannelLoudnessAnalyser.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumox
{

namespace
{
constexpr float shelfFrequency = 1500.0f;
constexpr float highPassFrequency = 38.1103f;
constexpr float highPassQ = 0.5f;
} // namespace

void ChannelLoudnessAnalyser::BiquadState::load (const CRecursiveFilter<float>& f)
{
    // The a coefficients keep their sign, because the kernel adds the feedback terms instead of
    // subtracting them.
    b0 = f.getB (0);
    b1 = f.getB (1);
    b2 = f.getB (2);
    a1 = f.getA (1);
    a2 = f.getA (2);
}

ChannelLoudnessAnalyser::ChannelLoudnessAnalyser()
{
    for (int r = 0; r < numReaders; ++r)
    {
        m_readerTruePeak[r] = 0.0f;
        m_readerClipFlags[r] = false;
    }
    m_truePeakHolder.setFallTime (0.0f);
    m_analysisTruePeak.setFallTime (0.0f);
    configure (44100.0f, 10.0f);
}

void ChannelLoudnessAnalyser::configure (float sampleRate, float blockMs)
{
    clearBlock();
    m_weight = 1.0f;
    m_clipLevel = 0.0f;
    // The fraction is dropped: 48000 Hz and 10 ms give 480 samples, 22050 Hz and 10 ms give 220.
    m_blockLength = (int)((double)sampleRate * (double)blockMs * 0.001);

    const float shelfGain = std::exp (2.0f * std::log (10.0f) / 20.0f);
    m_stage1.design (shelfFrequency, 1.0f / std::sqrt (2.0f), sampleRate, shelfGain);
    m_stage2.design (highPassFrequency, highPassQ, sampleRate, 1.0f);
    // Only the feedback part of the design is kept; the numerator becomes 1, -2, 1, a double zero
    // at DC. This has to precede the load calls below, or the kernel would run with the designed
    // numerator.
    m_stage2.setB (0, 1.0f);
    m_stage2.setB (1, -2.0f);
    m_stage2.setB (2, 1.0f);
    m_kStage1.load (m_stage1);
    m_kStage2.load (m_stage2);
    reset();
}

void ChannelLoudnessAnalyser::reset()
{
    for (int r = 0; r < numReaders; ++r)
    {
        m_readerTruePeak[r] = 0.0f;
        m_readerClipFlags[r] = false;
    }
    m_truePeakMax = -100.0f;
    m_clipFlag = false;
    resetFilters();
    m_truePeakHolder.reset();
    m_analysisTruePeak.reset();
}

void ChannelLoudnessAnalyser::resetFilters()
{
    m_stage1.resetHistory();
    m_stage2.resetHistory();
    m_kStage1.clear();
    m_kStage2.clear();
    m_truePeak.resetHistory();
}

void ChannelLoudnessAnalyser::stopFeeding()
{
    resetFilters();
    clearBlock();
    m_truePeakHolder.reset();
    m_analysisTruePeak.reset();
}

void ChannelLoudnessAnalyser::BiquadState::toLane (
    float (&coefficients)[5][ChannelLoudnessKernel::numLanes],
    float (&state)[4][ChannelLoudnessKernel::numLanes], int lane) const
{
    const float values[5] = {b0, b1, b2, a1, a2};
    for (int i = 0; i < 5; ++i)
        coefficients[i][lane] = values[i];
    state[0][lane] = x1;
    state[1][lane] = x2;
    state[2][lane] = y1;
    state[3][lane] = y2;
}

void ChannelLoudnessAnalyser::BiquadState::fromLane (
    const float (&state)[4][ChannelLoudnessKernel::numLanes], int lane)
{
    x1 = state[0][lane];
    x2 = state[1][lane];
    y1 = state[2][lane];
    y2 = state[3][lane];
}

void ChannelLoudnessAnalyser::toLane (Lanes& lanes, int lane) const
{
    m_kStage1.toLane (lanes.shelf, lanes.shelfState, lane);
    m_kStage2.toLane (lanes.highPass, lanes.highPassState, lane);
    const float* history = m_truePeak.history();
    for (int k = 0; k < TruePeakOversampler::historyLength; ++k)
        lanes.history[k][lane] = history[k];
    lanes.energy[lane] = m_blockEnergy;
    lanes.noise[lane] = m_noiseState;
}

void ChannelLoudnessAnalyser::fromLane (const Lanes& lanes, int lane, int count)
{
    // Only the state returns; the kernel does not change the coefficients.
    m_kStage1.fromLane (lanes.shelfState, lane);
    m_kStage2.fromLane (lanes.highPassState, lane);
    float* history = m_truePeak.history();
    for (int k = 0; k < TruePeakOversampler::historyLength; ++k)
        history[k] = lanes.history[k][lane];
    m_blockEnergy = lanes.energy[lane];
    m_noiseState = lanes.noise[lane];
    m_samplesInBlock += count;
    publishTruePeak (lanes.peak[lane]);
}

void ChannelLoudnessAnalyser::processWithTruePeak (const float* samples, int count)
{
    if (samples != nullptr)
        processChannels (this, &samples, 1, count);
}

void ChannelLoudnessAnalyser::processChannels (ChannelLoudnessAnalyser* analysers,
                                               const float* const* samples, int numChannels,
                                               int count)
{
    constexpr int numLanes = ChannelLoudnessKernel::numLanes;
    for (int first = 0; first < numChannels; first += numLanes)
    {
        // Ten channels make two runs, of eight lanes and of two; the zeroed Lanes keeps the six
        // idle lanes silent.
        const int lanesUsed = std::min (numLanes, numChannels - first);
        Lanes lanes{};
        for (int i = 0; i < lanesUsed; ++i)
            analysers[first + i].toLane (lanes, i);
        ChannelLoudnessKernel::run (lanes, samples + first, lanesUsed, count);
        for (int i = 0; i < lanesUsed; ++i)
            analysers[first + i].fromLane (lanes, i, count);
    }
}

void ChannelLoudnessAnalyser::publishTruePeak (float running)
{
    // An infinite sample is an over beyond any scale: it reads as the largest peak there is.
    running = std::min (running, std::numeric_limits<float>::max());
    // The running maximum only grows, so writing it once equals writing it every sample.
    m_truePeakHolder.writePeak (running);
    m_analysisTruePeak.writePeak (running);
    // With a single writer, a load followed by a store is enough. If a reader takes the register
    // between the two, the store still leaves the new peak there for its next take.
    for (int r = 0; r < numReaders; ++r)
        if (running > m_readerTruePeak[r].load (std::memory_order_relaxed))
            m_readerTruePeak[r].store (running, std::memory_order_relaxed);

    // This is 20 log10 of the peak: 0.5 gives about -6.02 dB. A peak of 0 gives minus infinity,
    // which passes neither comparison below.
    const float level = std::log (running) / (std::log (10.0f) / 20.0f);
    if (level > m_truePeakMax.load (std::memory_order_relaxed))
        m_truePeakMax.store (level, std::memory_order_relaxed);

    // The comparison is strict, so a peak of exactly 1.0 does not clip at a level of 0 dBTP.
    if (level > m_clipLevel)
    {
        m_clipFlag = true;
        for (auto& flag : m_readerClipFlags)
            flag = true;
    }
}

float ChannelLoudnessAnalyser::getReaderTruePeak (int reader) const
{
    return m_readerTruePeak[reader].load (std::memory_order_relaxed);
}

float ChannelLoudnessAnalyser::takeReaderTruePeak (int reader)
{
    // Reading and clearing are one atomic step, so a peak stored at the same moment is either
    // returned now or kept for the next take. The index is not checked and must be below
    // numReaders.
    return m_readerTruePeak[reader].exchange (0.0f);
}

bool ChannelLoudnessAnalyser::consumeReaderClipFlag (int reader)
{
    return m_readerClipFlags[reader].exchange (false);
}

} // namespace lumox
