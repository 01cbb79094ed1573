/*
 * Checks the recursive filters and the true-peak interpolation table with exact or closely bounded
 * numbers. The plain filter is run sample by sample through process(), once as a pure delay and
 * once with feedback. The biquads process no samples here: design() fills in their coefficients,
 * coefficientsOf() collects them and expectNear() compares them. The oversampler tests only read
 * its static phase tables.
 */
#include "engine/CRecursiveFilter.h"
#include "engine/CRecursiveFilterBiquad.h"
#include "engine/TruePeakOversampler.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lumox;

namespace
{
// About 1.2589, the cookbook's amplitude 10^(dB/40) for a 4 dB shelf. The gain reached at high
// frequencies is its square, about 1.585.
const float kShelfGain = std::pow (10.0f, 0.1f);

struct Coefficients
{
    float b0, b1, b2, a1, a2; // a1, a2 as stored: negated and normalised
};

// The feedback index starts at 1, because the coefficient of the current output is normalised to 1
// and isn't among the values compared.
Coefficients coefficientsOf (const CRecursiveFilter<float>& f)
{
    return {f.getB (0), f.getB (1), f.getB (2), f.getA (1), f.getA (2)};
}

void expectNear (const Coefficients& actual, const Coefficients& expected, double tolerance)
{
    EXPECT_NEAR (actual.b0, expected.b0, tolerance);
    EXPECT_NEAR (actual.b1, expected.b1, tolerance);
    EXPECT_NEAR (actual.b2, expected.b2, tolerance);
    EXPECT_NEAR (actual.a1, expected.a1, tolerance);
    EXPECT_NEAR (actual.a2, expected.a2, tolerance);
}
} // namespace

TEST (CRecursiveFilter, WrapsRingAndReadsOldestTapsAcrossTheWrap)
{
    // A pure delay of 30 samples: y = x30, which reads across the ring's wrap from 50 to 0.
    CRecursiveFilter<float> f (30, 0);
    f.setB (30, 1.0f);
    // Sample 30 still gives 0 and sample 31 gives 1; 200 samples take the ring round several
    // times.
    for (int i = 1; i <= 200; ++i)
    {
        const float y = f.process (float (i));
        ASSERT_EQ (y, i > 30 ? float (i - 30) : 0.0f) << "sample " << i;
    }
}

TEST (CRecursiveFilter, FeedbackCoefficientsAreAdded)
{
    // y = x + 0.5 y1: an impulse decays by halves.
    CRecursiveFilter<float> f (0, 1);
    f.setB (0, 1.0f);
    f.setA (1, 0.5f);
    EXPECT_FLOAT_EQ (f.process (1.0f), 1.0f);
    EXPECT_FLOAT_EQ (f.process (0.0f), 0.5f);
    EXPECT_FLOAT_EQ (f.process (0.0f), 0.25f);
    // Without the reset the next output would be 0.125, half of the last one.
    f.resetHistory();
    EXPECT_FLOAT_EQ (f.process (0.0f), 0.0f);
}

TEST (CRecursiveFilterBiquad, KWeightingShelfAt44100MatchesCookbook)
{
    CRecursiveFilterBiquadHighShelf<float> shelf;
    shelf.design (1500.0f, 1.0f / std::sqrt (2.0f), 44100.0f, kShelfGain);
    expectNear (coefficientsOf (shelf), {1.53091f, -2.65117f, 1.16917f, 1.66375f, -0.71266f}, 1e-4);
}

TEST (CRecursiveFilterBiquad, KWeightingAt48000AgreesWithThePublishedTable)
{
    CRecursiveFilterBiquadHighShelf<float> shelf;
    shelf.design (1500.0f, 1.0f / std::sqrt (2.0f), 48000.0f, kShelfGain);
    expectNear (coefficientsOf (shelf),
                {1.53512486f, -2.69169619f, 1.19839281f, 1.69065929f, -0.73248077f}, 2e-4);

    CRecursiveFilterBiquadHighPass<float> highPass;
    highPass.design (38.1103f, 0.5f, 48000.0f, 1.0f);
    // The stored signs are the opposite of the usual notation, so a denominator of 1 - 1.99004745
    // z^-1 + 0.99007225 z^-2 is expected here as +1.99 and -0.99.
    EXPECT_NEAR (highPass.getA (1), 1.99004745f, 1e-4);
    EXPECT_NEAR (highPass.getA (2), -0.99007225f, 1e-4);
}

TEST (CRecursiveFilterBiquad, UnknownTypeStoresDesignButKeepsCoefficients)
{
    CRecursiveFilterBiquad<float> f (3);
    // Two coefficients are set to values that design() must leave alone; those not set must still
    // read 0 afterwards.
    f.setB (0, 0.25f);
    f.setA (2, -0.125f);
    f.design (1000.0f, 0.7f, 48000.0f, 2.0f);
    EXPECT_EQ (f.getFrequency(), 1000.0f);
    EXPECT_EQ (f.getSampleRate(), 48000.0f);
    const Coefficients c = coefficientsOf (f);
    EXPECT_EQ (c.b0, 0.25f);
    EXPECT_EQ (c.b1, 0.0f);
    EXPECT_EQ (c.a1, 0.0f);
    EXPECT_EQ (c.a2, -0.125f);
}

TEST (TruePeakOversampler, PhasesAreMirrorPairsOfTheInterpolationFilter)
{
    const float* p0 = TruePeakOversampler::phaseCoefficients (0);
    const float* p1 = TruePeakOversampler::phaseCoefficients (1);
    const float* p2 = TruePeakOversampler::phaseCoefficients (2);
    const float* p3 = TruePeakOversampler::phaseCoefficients (3);
    // Exact comparison works because these taps are 7/4096 and 45/4096, which a float holds
    // without rounding.
    EXPECT_EQ (p0[0], 0.001708984375f);
    EXPECT_EQ (p0[1], 0.010986328125f);
    for (int i = 0; i < 12; ++i)
    {
        EXPECT_EQ (p3[i], p0[11 - i]);
        EXPECT_EQ (p2[i], p1[11 - i]);
    }
}

TEST (TruePeakOversampler, DcPassesWithTheFilterGain)
{
    // Every phase of the interpolator passes DC within a few percent.
    for (int p = 0; p < TruePeakOversampler::numPhases; ++p)
    {
        const float* h = TruePeakOversampler::phaseCoefficients (p);
        float gain = 0.0f;
        for (int k = 0; k < TruePeakOversampler::numTaps; ++k)
            gain += h[k];
        // A constant input leaves a phase multiplied by the sum of its taps, so each sum must lie
        // between 0.97 and 1.03.
        EXPECT_NEAR (gain, 1.0f, 0.03f) << "phase " << p;
    }
}
