// The meter processor across what a session brings besides audio: another preparation, a loaded
// session, another sample rate, resets while the transport stands, a changed channel layout and
// the refreshes of its own values.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int offsetId = 4;
constexpr int shortTermWindowId = 65;
constexpr int integrationResetId = 64;
constexpr int activeMaxMomentaryId = 43;
constexpr int alertMaxMomentaryId = 51;
constexpr int periodMaxMomentaryId = 59;
constexpr int autoTransportId = 9030;

struct Lum1770ProcessorRePreparationTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    static void set (Lum1770Processor& p, int id, float value)
    {
        p.setParameterWithUndo (id, value, true, false, false);
    }

    static juce::MemoryBlock sessionOf (double seconds, double levelDb)
    {
        Lum1770Processor other (1);
        ProcessorDriver host (other, 2);
        host.prepare();
        host.play (seconds, sineSource (levelDb));
        juce::MemoryBlock block;
        other.getStateInformation (block);
        return block;
    }
};
} // namespace

TEST_F (Lum1770ProcessorRePreparationTest, AnotherPreparationStartsANewMeasurement)
{
    // "Int Reset on Play" is off: 20 s at -30, prepared again, 20 s at -20. The integrated
    // loudness and the range are those of the last 20 s alone.
    Lum1770Processor p (1);
    set (p, autoTransportId, 0.0f);
    ProcessorDriver host (p, 2);
    host.prepare();
    host.play (20.0, sineSource (-30.0));
    host.prepare();
    host.play (20.0, sineSource (-20.0));
    EXPECT_NEAR (p.momentaryIntegratedStore.gatedLoudness(), -20.0f, 0.05f);
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -20.0f, 0.05f);
    EXPECT_NEAR (p.shortTermIntegratedStore.loudnessRange (nullptr, nullptr), 0.0f, 0.1f);
}

TEST_F (Lum1770ProcessorRePreparationTest, AudioOverALoadedSessionTakesTheSessionsValuesBack)
{
    // "Elapsed", "Int Reset on Play" off: a session of 20 s at -10 is loaded (before or after
    // the preparation) and shows; 20 s at -20 are then written over its blocks, which count no
    // more, nor do their maxima.
    const auto session = sessionOf (20.0, -10.0);
    for (bool loadFirst : {true, false})
    {
        Lum1770Processor p (1);
        set (p, autoTransportId, 0.0f);
        ProcessorDriver host (p, 2);
        if (!loadFirst)
            host.prepare();
        ASSERT_TRUE (p.loadState (session.getData(), (int)session.getSize()));
        if (loadFirst)
            host.prepare();
        EXPECT_NEAR (p.momentaryIntegratedStore.gatedLoudness(), -10.0f, 0.2f);
        host.play (20.0, sineSource (-20.0));
        EXPECT_NEAR (p.momentaryIntegratedStore.gatedLoudness(), -20.0f, 0.05f) << loadFirst;
        EXPECT_NEAR (p.shortTermIntegratedStore.loudnessRange (nullptr, nullptr), 0.0f, 0.1f)
            << loadFirst;
        EXPECT_NEAR (p.momentaryMaxHistogram.getHighestValue(), -20.0f, 0.1f) << loadFirst;
    }
}

TEST_F (Lum1770ProcessorRePreparationTest, AlertPeriodsHoldAcrossASampleRateChange)
{
    // A maximum alert with a period of 10 s, violated from the start: 5 s at one rate, then the
    // host prepares the other; the alert rises after 10 s of audio either way.
    const struct
    {
        double from, to;
    } cases[] = {{48000.0, 96000.0}, {96000.0, 48000.0}};
    for (const auto& c : cases)
    {
        Lum1770Processor p (1);
        set (p, activeMaxMomentaryId, 1.0f);
        set (p, alertMaxMomentaryId, 30.0f / 190.0f); // -40
        set (p, periodMaxMomentaryId, 6.0f / 38.0f);  // 10 s
        const auto* alert = p.getAlert (Lum1770Processor::momentaryAlert);
        {
            ProcessorDriver host (p, 2, c.from);
            host.prepare();
            host.play (5.0, sineSource (-20.0, c.from));
        }
        ProcessorDriver host (p, 2, c.to);
        host.prepare();
        host.play (4.5, sineSource (-20.0, c.to));
        EXPECT_FALSE (alert->maxAlert) << c.from << " -> " << c.to;
        host.play (1.0, sineSource (-20.0, c.to));
        EXPECT_TRUE (alert->maxAlert) << c.from << " -> " << c.to;
    }
}

TEST_F (Lum1770ProcessorRePreparationTest, AResetWhileTheTransportStandsShowsAtOnce)
{
    Lum1770Processor p (1);
    ProcessorDriver host (p, 2);
    host.prepare();
    host.play (5.0, sineSource (-23.0));
    host.head.playing = false;
    host.play (0.1, sineSource (-23.0));
    ASSERT_NEAR (p.getEngine().getMomentaryLoudness(), -23.0f, 0.1f);

    set (p, integrationResetId, 1.0f);
    set (p, integrationResetId, 0.0f);
    host.processBlock (sineSource (-23.0)); // the transport still stands
    EXPECT_EQ (p.getEngine().getMomentaryLoudness(), -100.0f);
    EXPECT_EQ (p.getEngine().getShortTermLoudness(), -100.0f);
    EXPECT_EQ (p.momentaryIntegratedStore.getCount(), 0);
}

TEST_F (Lum1770ProcessorRePreparationTest, TheTruePeakMaximumResetReachesEveryChannel)
{
    // A peak on the last channel of 7.1; the host then changes the layout to stereo.
    Lum1770Processor p (1);
    ProcessorDriver host (p, 8);
    host.prepare();
    host.play (1.0, [] (juce::int64 i, int c) { return c == 7 && i == 1000 ? 0.9f : 0.0f; });
    ASSERT_GT (p.getEngine().getAnalyser (7).getTruePeakMax(), -3.0f);

    p.setPlayConfigDetails (2, 2, 48000.0, 512);
    p.resetTruePeakMax();
    for (int c = 0; c < SLum1770ChannelMaster::numChannels; ++c)
        EXPECT_EQ (p.getEngine().getAnalyser (c).getTruePeakMax(), -100.0f) << c;
}

TEST_F (Lum1770ProcessorRePreparationTest, OnlyAnEditMarksTheParameterSetModified)
{
    // Start-up, preparation and the transport following ("Int Reset on Play" on) run the
    // reactions to the current values and change "Int Reset" and "Int Play" themselves: no edit.
    Lum1770Processor p (1);
    EXPECT_FALSE (p.parameterSetModified);
    set (p, autoTransportId, 1.0f);
    ProcessorDriver host (p, 2);
    host.prepare();
    EXPECT_FALSE (p.parameterSetModified);
    host.play (0.5, sineSource (-23.0)); // the transport starts
    p.timerTick();
    EXPECT_FALSE (p.parameterSetModified);

    set (p, offsetId, 47.0f / 190.0f);
    EXPECT_TRUE (p.parameterSetModified);
}

TEST_F (Lum1770ProcessorRePreparationTest, LoudnessRangeOfASteadyToneIsNoneWithALongWindow)
{
    // Short-term values count once the window holds audio only, not the zeros of its reset.
    Lum1770Processor p (1);
    set (p, shortTermWindowId, 9.0f / 59.0f); // 10 s
    ProcessorDriver host (p, 2);
    host.prepare();
    ASSERT_EQ (p.getEngine().getShortTermSeconds(), 10.0f);
    host.play (30.0, sineSource (-20.0));
    EXPECT_NEAR (p.shortTermIntegratedStore.loudnessRange (nullptr, nullptr), 0.0f, 0.1f);
    EXPECT_NEAR (p.getEngine().getLoudnessRange(), 0.0f, 0.1f);
}
