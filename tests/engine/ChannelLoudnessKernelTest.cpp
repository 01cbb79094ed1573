// The engine's side-by-side analysis against the analysis written out sample by sample, channel by
// channel, with the filter classes themselves: on random programme in random buffer sizes, every
// block energy and every true peak agree.

#include "engine/CRecursiveFilterBiquad.h"
#include "engine/SLum1770ChannelMaster.h"
#include "engine/TruePeakOversampler.h"
#include "support/EngineDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace lumox;

namespace
{
/** One channel analysed per sample: denormal noise, four 12-tap phases and two biquads, each a
    CRecursiveFilter running its own difference equation. */
class PlainAnalyser
{
public:
    explicit PlainAnalyser (float sampleRate)
    {
        // The gain argument is 10^(2/20), about 1.259.
        m_shelf.design (1500.0f, 1.0f / std::sqrt (2.0f), sampleRate,
                        std::exp (2.0f * std::log (10.0f) / 20.0f));
        m_highPass.design (38.1103f, 0.5f, sampleRate, 1.0f);
        // The numerator is replaced once design has run. The values 1, -2, 1 sum to zero, so a
        // constant input gives no output once the filter has settled.
        m_highPass.setB (0, 1.0f);
        m_highPass.setB (1, -2.0f);
        m_highPass.setB (2, 1.0f);
        for (int p = 0; p < TruePeakOversampler::numPhases; ++p)
            m_phases[p].loadFir12 (TruePeakOversampler::phaseCoefficients (p));
    }

    /** Returns the largest true peak of the samples. */
    float process (const float* x, int count)
    {
        float running = 0.0f;
        for (int i = 0; i < count; ++i)
        {
            // The noise goes in ahead of both paths, so the peak phases and the weighting filters
            // see the same sample.
            const float v = x[i] + nextNoise();
            for (auto& phase : m_phases)
                running = std::max (running, std::fabs (phase.process (v)));
            const float w = m_highPass.process (m_shelf.process (v));
            m_energy += w * w;
        }
        // The maximum is held over all calls and is not cleared by takeEnergy. With no samples,
        // running stays 0, its logarithm is minus infinity, and the old maximum stands.
        m_truePeakMaxDb = std::max (m_truePeakMaxDb, 20.0f * std::log10 (running));
        return running;
    }

    // Returns the plain sum of squares since the last call, not a mean, and starts the next sum.
    // The caller divides by the block length.
    float takeEnergy()
    {
        const float e = m_energy;
        m_energy = 0.0f;
        return e;
    }

    float truePeakMaxDb() const { return m_truePeakMaxDb; }

private:
    float nextNoise()
    {
        m_noise = m_noise * 1234567u + 890123u;
        // The mask keeps a random sign and seven mantissa bits, and the OR fixes the exponent
        // field at 60. Each value is therefore between 2^-67 and 2^-66 in magnitude, about 1e-20,
        // and is not zero.
        const uint32_t bits = (m_noise & 0x9E7F0000u) | 0x1E000000u;
        float noise;
        std::memcpy (&noise, &bits, sizeof (noise));
        return noise;
    }

    CRecursiveFilterBiquadHighShelf<float> m_shelf;
    CRecursiveFilterBiquadHighPass<float> m_highPass;
    CRecursiveFilter<float> m_phases[TruePeakOversampler::numPhases] = {
        {11, -1}, {11, -1}, {11, -1}, {11, -1}};
    uint32_t m_noise = 859;
    float m_energy = 0.0f;
    float m_truePeakMaxDb = -100.0f;
};

double db (double power)
{
    return 10.0 * std::log10 (power);
}
} // namespace

TEST (ChannelLoudnessKernel, EngineEqualsThePerSampleFormOnRandomProgramme)
{
    constexpr double toleranceDb = 1e-4;
    struct Case
    {
        int channels;
        double rate;
    };
    for (const auto& c :
         {Case{1, 48000.0}, Case{2, 44100.0}, Case{5, 48000.0}, Case{8, 48000.0}, Case{8, 44100.0}})
    {
        SCOPED_TRACE (std::to_string (c.channels) + " channels at " + std::to_string (c.rate));
        const auto signal =
            lumox::testing::programme (c.channels, 4.0, c.rate, uint32_t (17 + c.channels));
        auto engine = lumox::testing::makeEngine (c.rate);
        // The vector copies one fresh analyser, so every channel starts with empty filters and the
        // same noise seed.
        std::vector<PlainAnalyser> plain ((size_t)c.channels, PlainAnalyser ((float)c.rate));
        const int blockLength = engine->getAnalyser (0).getBlockLength();

        std::mt19937 random (7);
        std::uniform_int_distribution<int> bufferSizes (1, blockLength);
        // Entries past c.channels stay null, and the engine is handed them that way.
        const float* ptrs[SLum1770ChannelMaster::numChannels] = {};
        int inBlock = 0, blocks = 0;
        double worstEnergyDb = 0.0, worstPeakDb = 0.0;
        for (int pos = 0; pos < signal.numSamples();)
        {
            // Buffers of at most one block end at most one block each.
            const int n =
                std::min ({bufferSizes (random), signal.numSamples() - pos, blockLength - inBlock});
            for (int ch = 0; ch < c.channels; ++ch)
            {
                ptrs[ch] = signal.channels[(size_t)ch].data() + pos;
                plain[(size_t)ch].process (ptrs[ch], n);
            }
            engine->process (ptrs, n);
            pos += n;
            inBlock += n;
            if (inBlock < blockLength)
                continue;
            inBlock = 0;
            ++blocks;

            // The weighted sum of the channels' mean squares. takeEnergy also clears each sum, so
            // it must run exactly once per channel and block.
            float expected = 0.0f;
            for (int ch = 0; ch < c.channels; ++ch)
                expected += plain[(size_t)ch].takeEnergy() * engine->getAnalyser (ch).getWeight() /
                            (float)blockLength;
            // Comparing in decibels makes the tolerance relative: 1e-4 dB is about 23 parts per
            // million of the energy, at loud and quiet blocks alike.
            worstEnergyDb = std::max (
                worstEnergyDb, std::fabs (db (engine->getLastBlockEnergy()) - db (expected)));
            for (int ch = 0; ch < c.channels; ++ch)
                worstPeakDb = std::max (
                    worstPeakDb, (double)std::fabs (engine->getAnalyser (ch).getTruePeakMax() -
                                                    plain[(size_t)ch].truePeakMaxDb()));
        }
        // Guards against a loop that compared too few blocks. Samples after the last full block
        // are processed but take no part in the comparison.
        EXPECT_EQ (blocks, signal.numSamples() / blockLength);
        EXPECT_LE (worstEnergyDb, toleranceDb);
        EXPECT_LE (worstPeakDb, toleranceDb);
    }
}
