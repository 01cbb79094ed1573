// The engine after days of measurement: its counters are moved on as the days would have moved
// them, then audio is measured as usual.

#include "support/EngineDriver.h"
#include "support/EngineLongRunAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

TEST (EngineLongRun, LoudnessRangeValuesKeepComingAfterTwoHundredFiftyDays)
{
    auto engine = makeEngine (48000.0);
    feed (*engine, sineSignal (2, 10.0, -20.0, 997.0));
    const int before = engine->getRangeHistogram().getCount();
    ASSERT_GT (before, 0);

    // 2^31 blocks of 10 ms are 248.5 days: the count passes that mark within the next second.
    EngineLongRunAccess::setBlocksMeasured (*engine, std::numeric_limits<juce::int32>::max() - 50);
    feed (*engine, sineSignal (2, 10.0, -20.0, 997.0));
    EXPECT_EQ (engine->getRangeHistogram().getCount(), before + 100);
    EXPECT_GT (engine->getBlocksMeasured(), (juce::int64)std::numeric_limits<juce::int32>::max());
}

TEST (EngineLongRun, HeldSilenceEntersTheHistogramInOneStepWhenSoundReturns)
{
    // Ungated, trailing silence left out: the steps of digital silence are held back until sound
    // returns. A month of them enters the histogram at once, as one change that a reader on
    // another thread sees whole or not at all.
    auto engine = makeEngine (48000.0, 0);
    Signal s = sineSignal (2, 5.0, -20.0, 997.0);
    appendSineAll (s, 2, 2.0, -1000.0);
    feed (*engine, s);
    constexpr juce::int64 month = 10 * 86400 * 30;
    EngineLongRunAccess::holdSilentSteps (*engine, month);
    auto& histogram = engine->getIntegratedHistogram();
    const juce::int64 before = histogram.getCount();

    std::atomic<bool> done{false};
    std::atomic<juce::int64> partial{-1};
    std::thread reader (
        [&]
        {
            while (!done)
            {
                const juce::int64 count = histogram.getCount();
                if (count > before && count < before + month)
                    partial = count;
            }
        });
    feed (*engine, sineSignal (2, 1.0, -20.0, 997.0));
    done = true;
    reader.join();

    EXPECT_EQ (partial.load(), -1) << "a reader saw the held silence enter part by part";
    EXPECT_GT (histogram.getCount(), before + month);
    EXPECT_GE (histogram.getBinCount (0), (juce::uint32)month);
}
