/*
 * Checks a peak meter that takes peaks from one side and gives a level in dB on the other, rising
 * at once and falling at a set rate. Most tests pass the time of each read themselves, so a fall
 * can be computed exactly without waiting. Each read measures the fall from the read before it, so
 * the order of writes and reads is part of every case. The last test uses the real clock and two
 * threads.
 */
#include "engine/OxJuceObserverLevelMeter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;

namespace
{
juce::Time at (juce::int64 ms)
{
    return juce::Time (ms);
}
} // namespace

TEST (OxJuceObserverLevelMeter, FirstReadAfterResetIsSilenceWithOffset)
{
    OxJuceObserverLevelMeter meter;
    meter.setFallTime (0.0f); // as the engine's holders are
    meter.setLevelOffset (3.0f);
    meter.writePeak (0.5f);
    meter.getLevelDbAt (at (0));
    meter.reset();
    EXPECT_EQ (meter.getLevelDbAt (at (1000)), -1.0e10f + 3.0f);
    EXPECT_EQ (meter.getPeakDb(), -1.0e10f + 3.0f);
}

TEST (OxJuceObserverLevelMeter, FallsTowardsNewPeakButNeverBelowTheLatchedPeak)
{
    OxJuceObserverLevelMeter meter; // type 1: 1.5 s for 20 dB
    meter.getLevelDbAt (at (0));
    meter.writePeak (1.0f);
    EXPECT_NEAR (meter.getLevelDbAt (at (100)), 0.0f, 1e-6);

    // Nothing new: the latched 0 dB peak holds the level up.
    EXPECT_NEAR (meter.getLevelDbAt (at (400)), 0.0f, 1e-6);

    meter.writePeak (0.1f);
    // 300 ms at 20 dB per 1.5 s is a fall of 4 dB. By 5000 ms the fall would have passed -20 dB,
    // and the new peak stops it there.
    EXPECT_NEAR (meter.getLevelDbAt (at (700)), -4.0f, 1e-3);
    EXPECT_NEAR (meter.getLevelDbAt (at (1000)), -8.0f, 1e-3);
    EXPECT_NEAR (meter.getLevelDbAt (at (5000)), -20.0f, 1e-4);
    EXPECT_NEAR (meter.getPeakDb(), -20.0f, 1e-4);
}

TEST (OxJuceObserverLevelMeter, FallTimesAndInstantMode)
{
    struct Case
    {
        int type;
        float dbAfter100ms; // from 0 dB towards silence over 100 ms
    };
    // A 20 dB fall in 1.5 s makes 20 / 15 dB in 100 ms. Type 7 falls as fast as type 0.
    const Case cases[] = {
        {0, -10.0f},         {1, -20.0f / 15.0f}, {2, -20.0f / 17.0f},
        {3, -20.0f / 17.0f}, {4, -20.0f / 23.0f}, {7, -10.0f},
    };
    for (const auto& c : cases)
    {
        OxJuceObserverLevelMeter meter;
        meter.setBallistics (c.type);
        meter.getLevelDbAt (at (-1000));
        meter.writePeak (1.0f);
        meter.getLevelDbAt (at (0));
        // This peak is -120 dB, far enough down not to cut any of the falls short.
        meter.writePeak (1.0e-6f);
        EXPECT_NEAR (meter.getLevelDbAt (at (100)), c.dbAfter100ms, 1e-3) << "type " << c.type;
    }

    OxJuceObserverLevelMeter instant;
    instant.setFallTime (0.0f);
    instant.writePeak (1.0f);
    instant.getLevelDbAt (at (0));
    instant.writePeak (0.01f);
    EXPECT_NEAR (instant.getLevelDbAt (at (1)), -40.0f, 1e-4);
}

TEST (OxJuceObserverLevelMeter, HoldKeepsTheLevel)
{
    OxJuceObserverLevelMeter meter;
    meter.setFallTime (1.0e6f);
    meter.writePeak (1.0f);
    meter.getLevelDbAt (at (0));
    meter.writePeak (0.001f);
    // The tolerance rules out even a very slow fall: 20 dB in 1.0e6 s would already show as 0.0012
    // dB after this minute.
    EXPECT_NEAR (meter.getLevelDbAt (at (60000)), 0.0f, 1e-6);
}

TEST (OxJuceObserverLevelMeter, ClockGoingBackwardsDoesNotRaiseTheLevel)
{
    OxJuceObserverLevelMeter meter;
    meter.writePeak (0.1f);
    meter.getLevelDbAt (at (10000));
    // Taken as it is, an elapsed time of -5 s would lift the level by about 67 dB at 20 dB per 1.5
    // s.
    EXPECT_NEAR (meter.getLevelDbAt (at (5000)), -20.0f, 1e-4);
}

TEST (OxJuceObserverLevelMeter, AResetFromAnotherThreadIsNeverLostToARead)
{
    // The window reads on its render thread while the engine's reset comes from another
    // thread; with a 1.5 s fall a lost reset shows as a level still near the peak.
    OxJuceObserverLevelMeter meter;
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<float> lastRead{0.0f};
    std::thread render (
        [&]
        {
            while (!stop)
            {
                lastRead = meter.getLevelDb();
                ++reads;
            }
        });
    // One read may already be under way when the wait begins, so only the second is sure to have
    // started after it. The value is stored before the count goes up, so lastRead is at least that
    // recent.
    const auto waitForReads = [&] (int count)
    {
        const int target = reads.load() + count;
        while (reads.load() < target)
            std::this_thread::yield();
    };
    int lost = 0;
    for (int round = 0; round < 2000; ++round)
    {
        meter.writePeak (1.0f);
        waitForReads (2);
        meter.reset();
        waitForReads (2); // reads wholly after the reset
        if (lastRead.load() > -100.0f)
            ++lost;
    }
    stop = true;
    render.join();
    EXPECT_EQ (lost, 0);
}
