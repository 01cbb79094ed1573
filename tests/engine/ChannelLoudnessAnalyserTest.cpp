/*
 * Checks the per-channel analyser that gathers K-weighted energy and true peaks block by block. A
 * test configures a rate and block duration, feeds samples through processWithTruePeak(), then
 * reads the block's energy, the peak maximum and the per-reader peak registers and clip flags.
 * Energy belongs to the current block and is cleared between blocks, while each reader takes its
 * peak and clip flag independently of the other.
 */
#include "engine/ChannelLoudnessAnalyser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace lumox;

namespace
{
std::vector<float> sine (double frequency, double sampleRate, int count, double amplitude,
                         double phaseRadians = 0.0)
{
    std::vector<float> out ((size_t)count);
    for (int i = 0; i < count; ++i)
        out[(size_t)i] =
            (float)(amplitude * std::sin (2.0 * M_PI * frequency * i / sampleRate + phaseRadians));
    return out;
}

/** Feeds the signal block by block, as the engine does, and returns the mean K-weighted power of
    the blocks after the first second. */
double meanBlockPower (ChannelLoudnessAnalyser& a, const std::vector<float>& x)
{
    const int n = a.getBlockLength();
    double sum = 0.0;
    int blocks = 0;
    // A remainder shorter than a block is left out, so every block counted has the full length n.
    for (size_t start = 0; start + (size_t)n <= x.size(); start += (size_t)n)
    {
        a.processWithTruePeak (x.data() + start, n);
        // The skipped quarter is one second only for a four-second signal, which is what the
        // caller passes; it keeps the filters' settling out of the mean.
        if (start >= x.size() / 4)
        {
            // The block energy is a sum over samples, so dividing by n turns it into mean power.
            sum += a.getBlockEnergy() / n;
            ++blocks;
        }
        // The energy has to be read before this call, and without the call it would carry over
        // into the next block.
        a.clearBlock();
    }
    return sum / blocks;
}
} // namespace

TEST (ChannelLoudnessAnalyser, BlockLengthFollowsTheRate)
{
    const struct
    {
        float rate;
        int length;
    } cases[] = {{44100.0f, 441}, {48000.0f, 480}, {32000.0f, 320}, {96000.0f, 960}};
    ChannelLoudnessAnalyser a;
    for (const auto& c : cases)
    {
        // The second argument is the block duration in milliseconds: 48000 * 0.010 = 480 samples.
        // The same analyser is reconfigured for each rate.
        a.configure (c.rate, 10.0f);
        EXPECT_EQ (a.getBlockLength(), c.length) << c.rate;
    }
}

TEST (ChannelLoudnessAnalyser, FullScaleSineReadsMinus3LufsAtEveryRate)
{
    // A 0 dBFS 997 Hz sine is -3.01 LUFS by definition of the K-weighting.
    for (float rate : {32000.0f, 44100.0f, 48000.0f, 96000.0f})
    {
        ChannelLoudnessAnalyser a;
        a.configure (rate, 10.0f);
        const double power = meanBlockPower (a, sine (997.0, rate, (int)rate * 4, 1.0));
        EXPECT_NEAR (-0.691 + 10.0 * std::log10 (power), -3.01, 0.02) << rate;
    }
}

TEST (ChannelLoudnessAnalyser, SilenceGivesNoEnergyAndNoClip)
{
    ChannelLoudnessAnalyser a;
    a.configure (48000.0f, 10.0f);
    std::vector<float> zeros (480, 0.0f);
    a.processWithTruePeak (zeros.data(), 480);
    EXPECT_LT (a.getBlockEnergy(), 1e-36f);
    EXPECT_LT (a.getReaderTruePeak (0), 1e-19f); // the anti-denormal noise alone, about -400 dBTP
    EXPECT_EQ (a.getTruePeakMax(), -100.0f);
    EXPECT_FALSE (a.consumeClipFlag());
    EXPECT_FALSE (a.consumeReaderClipFlag (0));
    EXPECT_EQ (a.getSamplesInBlock(), 480);
}

TEST (ChannelLoudnessAnalyser, InterSamplePeakOfQuarterRateSine)
{
    // Samples at +-1.0 of a sine at fs/4 with 45 degrees phase: the waveform peaks at sqrt(2).
    ChannelLoudnessAnalyser a;
    a.configure (48000.0f, 10.0f);
    // The samples fall at 45, 135, 225 and 315 degrees, where sqrt(2) * sin gives +1 or -1. The
    // true peak is 20 * log10(sqrt(2)) = 3.01 dB, which no single sample shows.
    const auto x = sine (12000.0, 48000.0, 480, std::sqrt (2.0), M_PI / 4.0);
    a.processWithTruePeak (x.data(), 480);
    EXPECT_NEAR (a.getTruePeakMax(), 3.01f, 0.2f);
    EXPECT_TRUE (a.consumeClipFlag());
    // Consuming the flag clears it, so a second call without new audio reports nothing.
    EXPECT_FALSE (a.consumeClipFlag());
}

TEST (ChannelLoudnessAnalyser, ClipFlagsAndReaderRegisters)
{
    ChannelLoudnessAnalyser a;
    a.configure (48000.0f, 10.0f);
    a.setClipLevel (-1.0f);
    // About 0.944, or -0.5 dBFS, which is above the clip level of -1 set just before.
    const float amplitude = std::pow (10.0f, -0.5f / 20.0f);
    std::vector<float> x (480, 0.0f);
    for (int i = 0; i < 480; ++i)
        x[(size_t)i] = (i / 40) % 2 ? amplitude : -amplitude; // square wave: no overshoot
    a.processWithTruePeak (x.data(), 480);

    EXPECT_TRUE (a.consumeClipFlag());
    EXPECT_TRUE (a.consumeReaderClipFlag (0));
    // Reader 1 still has its flag after the common flag and reader 0's have been consumed.
    EXPECT_TRUE (a.consumeReaderClipFlag (1));
    EXPECT_FALSE (a.consumeReaderClipFlag (1));
    EXPECT_GT (a.getTruePeakMax(), -1.0f);
    EXPECT_GE (a.getTruePeakMax(), -0.5f - 0.01f);

    // Taking returns the linear peak and zeroes reader 0's register only; reader 1's register and
    // the peak holder keep the same value.
    const float reg = a.takeReaderTruePeak (0);
    EXPECT_GE (reg, amplitude * 0.99f);
    EXPECT_EQ (a.getReaderTruePeak (0), 0.0f);
    EXPECT_EQ (a.getReaderTruePeak (1), reg);
    EXPECT_EQ (a.getTruePeakHolder().getPeak(), reg);

    a.resetTruePeakMax();
    EXPECT_EQ (a.getTruePeakMax(), -100.0f);
    // Clears what the readers hold too: reader 1 never took its peak, yet its register reads 0
    // afterwards.
    a.reset();
    EXPECT_EQ (a.getReaderTruePeak (1), 0.0f);
}

TEST (ChannelLoudnessAnalyser, NullBufferDoesNothing)
{
    ChannelLoudnessAnalyser a;
    // The analyser isn't configured here, and the null buffer comes with a non-zero count that
    // must not be added to the block.
    a.processWithTruePeak (nullptr, 100);
    EXPECT_EQ (a.getSamplesInBlock(), 0);
}
