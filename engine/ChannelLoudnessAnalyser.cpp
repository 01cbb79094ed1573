#include "engine/ChannelLoudnessAnalyser.h"

#include <cmath>
#include <cstring>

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
    configure (44100.0f, 10.0f);
}

void ChannelLoudnessAnalyser::configure (float sampleRate, float blockMs)
{
    clearBlock();
    m_weight = 1.0f;
    m_clipLevel = 0.0f;
    m_blockLength = (int)((double)sampleRate * (double)blockMs * 0.001);

    const float shelfGain = std::exp (2.0f * std::log (10.0f) / 20.0f);
    m_stage1.design (shelfFrequency, 1.0f / std::sqrt (2.0f), sampleRate, shelfGain);
    m_stage2.design (highPassFrequency, highPassQ, sampleRate, 1.0f);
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
    m_stage1.resetHistory();
    m_stage2.resetHistory();
    m_kStage1.clear();
    m_kStage2.clear();
    m_truePeak.resetHistory();
    m_truePeakHolder.reset();
}

float ChannelLoudnessAnalyser::nextNoise()
{
    m_noiseState = m_noiseState * 1234567u + 890123u;
    const uint32_t bits = (m_noiseState & 0x9E7F0000u) | 0x1E000000u;
    float noise;
    std::memcpy (&noise, &bits, sizeof (noise));
    return noise;
}

void ChannelLoudnessAnalyser::processWithTruePeak (const float* samples, int count)
{
    if (samples == nullptr)
        return;

    float running = 0.0f;
    float energy = m_blockEnergy;
    for (int i = 0; i < count; ++i)
    {
        const float v = samples[i] + nextNoise();
        const float tp = m_truePeak.process (v);
        running = tp > running ? tp : running;
        const float w = m_kStage2.process (m_kStage1.process (v));
        energy += w * w;
    }
    m_blockEnergy = energy;
    m_samplesInBlock += count;

    // The running maximum only grows, so writing it once equals writing it every sample.
    m_truePeakHolder.writePeak (running);
    for (int r = 0; r < numReaders; ++r)
        if (running > m_readerTruePeak[r].load (std::memory_order_relaxed))
            m_readerTruePeak[r].store (running, std::memory_order_relaxed);

    const float level = std::log (running) / (std::log (10.0f) / 20.0f);
    if (level > m_truePeakMax)
        m_truePeakMax = level;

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
    return m_readerTruePeak[reader].exchange (0.0f);
}

bool ChannelLoudnessAnalyser::consumeReaderClipFlag (int reader)
{
    return m_readerClipFlags[reader].exchange (false);
}

} // namespace lumox
