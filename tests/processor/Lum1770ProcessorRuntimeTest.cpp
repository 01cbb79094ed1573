// The meter processor at run time, driven as a host drives it.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int historyTimeModeId = 78;
constexpr int gatingModeId = 8;
constexpr int integrationPlayId = 7;
constexpr int integrationResetId = 64;
constexpr int autoTransportId = 9030;

float timeModeValue (int mode)
{
    return (float)mode / 1000.0f;
}

/** A processor whose wall clock the test sets. */
class ClockedProcessor : public Lum1770Processor
{
public:
    ClockedProcessor() : Lum1770Processor (1) {}
    juce::int64 getTimeOfDayMs() override { return clockMs; }
    juce::int64 clockMs = 0;
};

struct Lum1770ProcessorRuntimeTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    static void setTimeMode (Lum1770Processor& p, int mode)
    {
        p.setParameterWithUndo (historyTimeModeId, timeModeValue (mode), true, false, false);
    }
};
} // namespace

TEST_F (Lum1770ProcessorRuntimeTest, HostDrivenSineMeasuresTheReferenceLevelEverywhere)
{
    Lum1770Processor p (1);
    ProcessorDriver host (p, 2);
    host.prepare();
    ASSERT_EQ (p.getTimeMode(), Lum1770Processor::timeModeElapsed);
    host.play (20.0, sineSource (-23.0));

    auto& engine = p.getEngine();
    EXPECT_NEAR (engine.getMomentaryLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (engine.getShortTermLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (engine.getIntegratedLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (p.momentaryIntegratedStore.gatedLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (p.shortTermIntegratedStore.loudnessRange (nullptr, nullptr), 0.0f, 0.1f);

    // Every analysis block from the first: 20 s of 512-sample blocks hold 2000 blocks of 480.
    const juce::int64 last = p.lastBlockIndex;
    EXPECT_EQ (last, (juce::int64)std::ceil (20.0 * 48000.0 / 512.0) * 512 / 480 - 1);
    EXPECT_FALSE (p.processedBlocks.empty);
    EXPECT_EQ (p.processedBlocks.first, 0);
    EXPECT_EQ (p.processedBlocks.last, last);
    EXPECT_EQ (p.processingState, ExportableProcessorBase::stateAnalyse);
    for (juce::int64 b = 0; b <= last; ++b)
    {
        ASSERT_TRUE (p.storedValueTimeline->valueAt (b)) << b;
        ASSERT_FALSE (p.invalidityTimeline->valueAt (b)) << b;
        if (b >= 40)
        {
            ASSERT_NEAR (p.momentaryHistory->getValue (b), -23.0f, 0.01f) << b;
        }
        if (b >= 300)
        {
            ASSERT_NEAR (p.shortTermHistory->getValue (b), -23.0f, 0.01f) << b;
        }
    }
    EXPECT_FALSE (p.storedValueTimeline->valueAt (last + 1));
    EXPECT_NEAR (p.momentaryMaxHistogram.getHighestValue(), -23.0f, 0.1f);
    EXPECT_EQ (p.momentaryMaxHistogram.getTotal(), last + 1);
}

TEST_F (Lum1770ProcessorRuntimeTest, BlocksBeforeAUsablePreparationPassThroughAndMeasureNothing)
{
    for (double rate : {0.0, 48000.0})
    {
        Lum1770Processor p (1);
        ProcessorDriver host (p, 2, 48000.0);
        if (rate == 0.0)
            p.prepareToPlay (rate, 512); // a rate the engine cannot measure
        host.play (0.5, sineSource (-20.0));
        EXPECT_EQ (p.lastBlockIndex, -1) << rate;
        EXPECT_FLOAT_EQ (host.lastBuffer().getSample (1, 100),
                         sineSource (-20.0) (host.head.position - 512 + 100, 1));
    }
}

TEST_F (Lum1770ProcessorRuntimeTest, TimeCodeBlocksStartOnBlockBoundariesOfTheTimeline)
{
    Lum1770Processor p (1);
    setTimeMode (p, Lum1770Processor::timeModeTimeCode);
    ProcessorDriver host (p, 2);
    host.prepare();

    // Wholly before timeline zero: ignored, and the next block is again a jump.
    host.head.position = -1000;
    host.processBlock (sineSource (-20.0));
    EXPECT_TRUE (p.preRollBuffer.isEmpty());
    EXPECT_EQ (p.expectedTimeSamples, 0);

    // At sample 100 the first 380 samples lie before the next boundary at 480.
    host.head.position = 100;
    host.processBlock (sineSource (-20.0));
    EXPECT_EQ (p.bufferStartSample, 480);
    EXPECT_EQ (p.preRollBuffer.getNumSamples(), 132);
    EXPECT_EQ (p.expectedTimeSamples, 612);

    // The remainder carries over: indices stay consecutive, no new discontinuity.
    for (int i = 0; i < 30; ++i)
        host.processBlock (sineSource (-20.0));
    EXPECT_EQ (p.discontinuityBlock, 1);
    EXPECT_EQ (p.lastBlockIndex, (612 + 30 * 512) / 480 - 1);
    EXPECT_EQ (p.bufferStartSample, (p.lastBlockIndex + 1) * 480);
}

TEST_F (Lum1770ProcessorRuntimeTest, SwitchingTheTimeModeStartsAnEmptyHistory)
{
    ClockedProcessor p;
    setTimeMode (p, Lum1770Processor::timeModeSystem);
    ProcessorDriver host (p, 2, 48000.0, 480);
    host.prepare();
    p.clockMs = 3600000;
    for (int block = 0; block < 200; ++block, p.clockMs += 10)
        host.processBlock (sineSource (-23.0));
    ASSERT_NEAR (p.momentaryHistory->getValue (360150), -23.0f, 0.01f);

    setTimeMode (p, Lum1770Processor::timeModeElapsed);
    host.play (0.1, sineSource (-23.0));
    EXPECT_EQ (p.momentaryHistory->getValue (360150), -100.0f);
    EXPECT_FALSE (p.storedValueTimeline->valueAt (360150));
    EXPECT_EQ (p.processedBlocks.first, 0);
    EXPECT_EQ (p.processedBlocks.last, 9);
}

TEST_F (Lum1770ProcessorRuntimeTest, TransportStartsPulseIntResetAndSetIntPlay)
{
    for (bool following : {true, false})
    {
        Lum1770Processor p (1);
        p.setParameterWithUndo (autoTransportId, following ? 1.0f : 0.0f, true, false, false);
        ProcessorDriver host (p, 2);
        host.prepare();
        host.play (1.0, sineSource (-23.0));
        const auto analysed = p.lastBlockIndex;
        EXPECT_GT (analysed, 90);

        // Stopped: nothing is analysed; the timer tick registers the stop.
        host.head.playing = false;
        host.play (0.5, sineSource (-23.0));
        EXPECT_EQ (p.lastBlockIndex, analysed);
        p.timerTick();
        EXPECT_EQ (p.getParameterValue (integrationPlayId), following ? 0.0f : 1.0f);

        // The next start resets history and measurement when following.
        host.head.playing = true;
        host.play (0.2, sineSource (-23.0));
        EXPECT_EQ (p.getParameterValue (integrationPlayId), 1.0f);
        EXPECT_EQ (p.getParameterValue (integrationResetId), 0.0f);
        EXPECT_EQ (p.storedValueTimeline->valueAt (50), !following) << following;
        EXPECT_EQ (p.processedBlocks.first, following ? analysed + 1 : 0) << following;
    }
}

TEST_F (Lum1770ProcessorRuntimeTest, IntResetEmptiesTheHistoryAtTheNextBlock)
{
    Lum1770Processor p (1);
    ProcessorDriver host (p, 2);
    host.prepare();
    host.play (1.0, sineSource (-23.0));
    p.setParameterWithUndo (integrationResetId, 1.0f, true, false, false);
    p.setParameterWithUndo (integrationResetId, 0.0f, true, false, false);
    EXPECT_TRUE (p.storedValueTimeline->valueAt (50)); // served by the block handler
    host.processBlock (sineSource (-23.0));
    EXPECT_FALSE (p.storedValueTimeline->valueAt (50));
    EXPECT_LE (p.momentaryIntegratedStore.getCount(), 1); // at most the block just analysed
}

TEST_F (Lum1770ProcessorRuntimeTest, AlertsLatchAfterTheirFullPeriodOfAudio)
{
    Lum1770Processor p (1);
    p.setParameterWithUndo (43, 1.0f, true, false, false);           // Active Max Momentary
    p.setParameterWithUndo (51, 47.0f / 190.0f, true, false, false); // at -23
    p.setParameterWithUndo (59, 2.0f / 38.0f, true, false, false);   // for 2 s
    ProcessorDriver host (p, 2, 48000.0, 480);
    host.prepare();
    auto* alert = p.getAlert (Lum1770Processor::momentaryAlert);

    // Faster than real time: the period is counted in analysed audio.
    int above = 0;
    while (above < 190)
    {
        host.processBlock (sineSource (-20.0));
        if (p.getEngine().getMomentaryLoudness() >= -23.0f)
            ++above;
    }
    EXPECT_FALSE (alert->maxAlert); // 1.9 s above
    host.play (0.1, sineSource (-20.0));
    EXPECT_FALSE (alert->maxAlert);
    host.processBlock (sineSource (-20.0));
    EXPECT_TRUE (alert->maxAlert); // 2.0 s after the end of the first block above
    host.play (1.0, sineSource (-60.0));
    EXPECT_TRUE (alert->maxAlert); // latched
}

TEST_F (Lum1770ProcessorRuntimeTest, TimeCodeReplayOfTheSameAudioMovesTheIntegratedStoresByNothing)
{
    Lum1770Processor p (1);
    setTimeMode (p, Lum1770Processor::timeModeTimeCode);
    ProcessorDriver host (p, 2);
    host.prepare();
    const auto source = sineSource (-23.0);
    host.play (10.0, source);
    const int count = p.momentaryIntegratedStore.getCount();
    const int rangeCount = p.shortTermIntegratedStore.getCount();
    const float gated = p.momentaryIntegratedStore.gatedLoudness();
    const auto maxima = p.momentaryMaxHistogram.getTotal();
    const auto last = p.lastBlockIndex;

    host.head.position = 4 * 48000;
    host.play (10.0 - 4.0, source);
    EXPECT_EQ (p.processingState, ExportableProcessorBase::stateAnalyse);
    EXPECT_EQ (p.lastBlockIndex, last);
    for (juce::int64 b = 400; b <= last; ++b)
        ASSERT_FALSE (p.invalidityTimeline->valueAt (b)) << b; // the replay matched throughout
    EXPECT_EQ (p.momentaryIntegratedStore.getCount(), count);
    EXPECT_EQ (p.shortTermIntegratedStore.getCount(), rangeCount);
    EXPECT_FLOAT_EQ (p.momentaryIntegratedStore.gatedLoudness(), gated);
    EXPECT_EQ (p.momentaryMaxHistogram.getTotal(), maxima);

    // Changed audio does not match: nothing is written while it differs.
    host.head.position = 4 * 48000;
    host.play (2.0, sineSource (-30.0));
    EXPECT_EQ (p.processingState, ExportableProcessorBase::statePreBuffer);
    EXPECT_NEAR (p.momentaryHistory->getValue (500), -23.0f, 0.01f);
    EXPECT_EQ (p.momentaryIntegratedStore.getCount(), count);
}

TEST_F (Lum1770ProcessorRuntimeTest, TimeCodeReplayRebuildsTheSpreadOfMomentaryValues)
{
    // Five seconds at -23, then five at -33: early in the quiet part the spread of momentary
    // values within the short-term window still reaches back to the loud part.
    const auto loud = sineSource (-23.0), quiet = sineSource (-33.0);
    const AudioSource source = [&] (juce::int64 s, int c)
    { return s < 5 * 48000 ? loud (s, c) : quiet (s, c); };
    Lum1770Processor p (1);
    setTimeMode (p, Lum1770Processor::timeModeTimeCode);
    ProcessorDriver host (p, 2);
    host.prepare();
    host.play (10.0, source);
    std::vector<float> low, high;
    for (juce::int64 b = 600; b < 660; ++b)
    {
        low.push_back (p.minVarianceHistory->getValue (b));
        high.push_back (p.maxVarianceHistory->getValue (b));
    }
    ASSERT_NEAR (high.front(), -23.0f, 0.5f);

    host.head.position = 6 * 48000; // back into the quiet part
    host.play (0.7, source);
    for (juce::int64 b = 600; b < 660; ++b)
    {
        ASSERT_NEAR (p.minVarianceHistory->getValue (b), low[(size_t)(b - 600)], 0.05f) << b;
        ASSERT_NEAR (p.maxVarianceHistory->getValue (b), high[(size_t)(b - 600)], 0.05f) << b;
    }
}

TEST_F (Lum1770ProcessorRuntimeTest,
        TimeCodeReplayUnderAnotherGatingModeTakesBackOnlyWhatWasCounted)
{
    // Five seconds of tone, then five far below the absolute gate.
    const auto tone = sineSource (-23.0), quiet = sineSource (-85.0);
    const AudioSource source = [&] (juce::int64 s, int c)
    { return s < 5 * 48000 ? tone (s, c) : quiet (s, c); };
    const float ungated = 0.0f, gatedG10 = 2.0f / 1000.0f;

    auto integratedCount = [&] (std::initializer_list<float> modes)
    {
        Lum1770Processor p (1);
        setTimeMode (p, Lum1770Processor::timeModeTimeCode);
        ProcessorDriver host (p, 2);
        host.prepare();
        for (float mode : modes)
        {
            p.setParameterWithUndo (gatingModeId, mode, true, false, false);
            host.head.position = 0;
            host.play (10.0, source);
        }
        return std::make_pair (p.momentaryIntegratedStore.getCount(),
                               p.momentaryIntegratedStore.gatedLoudness());
    };
    const auto fresh = integratedCount ({gatedG10});
    const auto replayed = integratedCount ({ungated, gatedG10});
    EXPECT_EQ (replayed.first, fresh.first);
    EXPECT_FLOAT_EQ (replayed.second, fresh.second);
    EXPECT_EQ (integratedCount ({gatedG10, ungated}).first, integratedCount ({ungated}).first);
}

TEST_F (Lum1770ProcessorRuntimeTest, SettingsAppliedDuringPlaybackLeaveEveryBlockMeasured)
{
    // Engine settings applied without pause on another thread (each to the value it has) while
    // a programme plays, jumps back and replays in "Time Code" mode: the session is the one an
    // undisturbed run leaves, store for store.
    const Signal programmeSignal = programme (2, 10.0, 48000.0, 33);
    const AudioSource source = [&] (juce::int64 s, int c)
    { return programmeSignal.channels[(size_t)c][(size_t)(s % programmeSignal.numSamples())]; };
    const int engineIds[] = {8, 0, 65, 9022, 9031, 6};

    const auto run = [&] (bool disturbed)
    {
        Lum1770Processor p (1);
        setTimeMode (p, Lum1770Processor::timeModeTimeCode);
        ProcessorDriver host (p, 2);
        host.prepare();
        host.processBlock (source); // serves the start-up resets
        std::atomic<bool> done{false};
        std::thread control;
        if (disturbed)
            control = std::thread (
                [&]
                {
                    while (!done)
                        for (const int id : engineIds)
                            p.getAlgorithm().applyChannelSettings (id);
                });
        host.head.position = 0;
        host.play (8.0, source);
        host.head.position = 3 * 48000;
        host.play (5.0, source);
        done = true;
        if (control.joinable())
            control.join();

        juce::MemoryBlock state;
        p.getStateInformation (state);
        return std::make_tuple (state, p.getEngine().getIntegratedLoudness(),
                                p.getEngine().getBlocksMeasured(), p.processingState);
    };

    const auto quiet = run (false);
    ASSERT_EQ (std::get<3> (quiet), ExportableProcessorBase::stateAnalyse);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const auto busy = run (true);
        EXPECT_TRUE (std::get<0> (busy) == std::get<0> (quiet)) << attempt;
        EXPECT_EQ (std::get<1> (busy), std::get<1> (quiet)) << attempt;
        EXPECT_EQ (std::get<2> (busy), std::get<2> (quiet)) << attempt;
        EXPECT_EQ (std::get<3> (busy), std::get<3> (quiet)) << attempt;
    }
}

TEST_F (Lum1770ProcessorRuntimeTest, SystemHistoryRunsOnAcrossMidnight)
{
    // The wall clock in step with the audio, one block behind it, and one block ahead.
    for (int lag : {0, 1, -1})
    {
        ClockedProcessor p;
        setTimeMode (p, Lum1770Processor::timeModeSystem);
        ProcessorDriver host (p, 2, 48000.0, 480);
        host.prepare();
        const juce::int64 day = 86400000;
        p.clockMs = day - 3000; // 23:59:57
        for (int block = 0; block < 600; ++block)
        {
            host.processBlock (sineSource (-23.0));
            p.clockMs = (p.clockMs + (block == 150 ? 10 - 10 * lag : 10)) % day;
        }
        // Before and after midnight in their places; the measurement went on through block 0.
        EXPECT_NEAR (p.momentaryHistory->getValue (day / 10 - 50), -23.0f, 0.01f) << lag;
        EXPECT_NEAR (p.momentaryHistory->getValue (200), -23.0f, 0.01f) << lag;
        EXPECT_EQ (p.lastBlockIndex, 299) << lag;
        EXPECT_EQ (p.discontinuityBlock, day / 10 - 300) << lag; // only the first block
        EXPECT_GT (p.getEngine().getIntegratedHistogram().getCount(), 40) << lag;
        EXPECT_EQ (p.momentaryIntegratedStore.getCount(), 59) << lag;
    }
}

TEST_F (Lum1770ProcessorRuntimeTest, SystemTimeAllowsJitterAndJumpsBeyondFiveBlocks)
{
    ClockedProcessor p;
    setTimeMode (p, Lum1770Processor::timeModeSystem);
    ProcessorDriver host (p, 2, 48000.0, 480);
    host.prepare();
    p.clockMs = 1000000;
    host.processBlock (sineSource (-23.0)); // the first block always re-anchors
    EXPECT_EQ (p.lastBlockIndex, 100000);
    p.clockMs = 1000000 + 10 + 40; // four blocks late: continues
    host.processBlock (sineSource (-23.0));
    EXPECT_EQ (p.lastBlockIndex, 100001);
    p.clockMs = 1000000 + 20 + 100; // seven blocks late: a jump
    host.processBlock (sineSource (-23.0));
    EXPECT_EQ (p.lastBlockIndex, 100012);
    EXPECT_EQ (p.discontinuityBlock, 100012);

    // The stream stood still until the next morning, 11 hours earlier by the time of day: the
    // timeline follows the clock again instead of continuing where it stopped.
    p.clockMs = 1000000 + 120 - 11 * 3600000 + 86400000;
    host.processBlock (sineSource (-23.0));
    EXPECT_EQ (p.lastBlockIndex, p.clockMs / 10);
}
