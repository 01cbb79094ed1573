/*
 * Checks the sliding-window average and the delay line at the edges of their windows: the initial
 * contents, the push that drops the oldest value, and resets. The average is compared with means
 * worked out by hand or summed afresh, so accumulated rounding would show up as a failure. The
 * delay line is checked by which earlier sample each process() call returns.
 */
#include "engine/CRunningAverage.h"
#include "engine/CDelayFilter.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (CRunningAverage, StartsFullOfZerosAndSlidesOverTheWindow)
{
    CRunningAverage avg (40, 0.0f);
    EXPECT_EQ (avg.getAverage(), 0.0);

    avg.push (1.0f);
    // The divisor is the full window length, not the number of pushes: 1/40 = 0.025.
    EXPECT_DOUBLE_EQ (avg.getAverage(), 0.025);
    for (int i = 1; i < 40; ++i)
        avg.push (1.0f);
    EXPECT_NEAR (avg.getAverage(), 1.0, 1e-12);

    // The window is full of ones, so this zero pushes out the oldest of them and leaves 39/40 =
    // 0.975.
    avg.push (0.0f);
    EXPECT_NEAR (avg.getAverage(), 0.975, 1e-12);
    EXPECT_EQ (avg.getLastValue(), 0.0);

    float lo = -1, hi = -1;
    avg.getMinMax (&lo, &hi);
    EXPECT_EQ (lo, 0.0f);
    EXPECT_EQ (hi, 1.0f);
}

TEST (CRunningAverage, ResetRefillsWithZeros)
{
    CRunningAverage avg (5, 0.0f);
    for (int i = 0; i < 12; ++i)
        avg.push (float (i));
    // The window holds 7 to 11 at this point, so any value that survived the reset would show in
    // the maximum or the mean.
    avg.reset();
    float lo = -1, hi = -1;
    avg.getMinMax (&lo, &hi);
    EXPECT_EQ (lo, 0.0f);
    EXPECT_EQ (hi, 0.0f);
    EXPECT_EQ (avg.getAverage(), 0.0);
}

TEST (CRunningAverage, LongRunStaysOnTheExactMean)
{
    // The mean is updated incrementally; after many windows it must not drift from the true mean.
    CRunningAverage avg (300, 0.0f);
    for (int i = 0; i < 100000; ++i)
        avg.push (float ((i * 7919) % 1000) * 0.001f);
    double sum = 0.0;
    // The terms are rounded to float just as the pushed values were, so that only the averaging
    // itself can differ.
    for (int i = 100000 - 300; i < 100000; ++i)
        sum += (double)(float ((i * 7919) % 1000) * 0.001f);
    EXPECT_NEAR (avg.getAverage(), sum / 300.0, 1e-9);
}

TEST (CRunningAverage, AHugeValueLeavesNoTraceOnceOutOfTheWindow)
{
    // A block energy of a glitch among those of a -20 LUFS tone: once it has left the window the
    // mean is the tone's again, exactly.
    constexpr float tone = 0.0117f;
    for (float huge : {1.0e8f, -1.0e8f, 1.0e20f, 3.0e38f, -3.0e38f})
    {
        CRunningAverage avg (40, 0.0f);
        for (int i = 0; i < 100; ++i)
            avg.push (tone);
        avg.push (huge);
        // After these 39 pushes the huge value is the oldest of the 40 and still counts; the next
        // push drops it.
        for (int i = 0; i < 39; ++i)
            avg.push (tone);
        EXPECT_NEAR (avg.getAverage() / ((double)huge / 40.0), 1.0, 1e-6) << huge;
        avg.push (tone);
        // A sum that merely added and subtracted 1e20 would fail here, as a double of that size
        // can't resolve values near 0.01.
        EXPECT_EQ (avg.getAverage(), (double)tone) << huge;
        float lo = 0, hi = 0;
        avg.getMinMax (&lo, &hi);
        EXPECT_EQ (lo, tone);
        EXPECT_EQ (hi, tone);
    }
}

TEST (CDelayFilter, StartFullLineReturnsInitialContentsThenTheFirstSample)
{
    CDelayFilter<float> line (25, true);
    EXPECT_EQ (line.getDelay(), 25);
    line.fill (-7.0f);
    // With a delay of 25, pushes 1 to 25 return the fill value and push 26 returns sample 1.
    for (int i = 1; i <= 25; ++i)
        ASSERT_EQ (line.process (float (i)), -7.0f) << "push " << i;
    EXPECT_EQ (line.process (26.0f), 1.0f);
    EXPECT_EQ (line.process (27.0f), 2.0f);
}

TEST (CDelayFilter, DelayIsClampedAndZeroDelayPassesThrough)
{
    CDelayFilter<float> line (10, false);
    EXPECT_EQ (line.getDelay(), 0);
    EXPECT_EQ (line.process (3.0f), 3.0f);
    line.setDelay (99);
    EXPECT_EQ (line.getDelay(), 10);
    line.setDelay (-4);
    EXPECT_EQ (line.getDelay(), 0);
}
