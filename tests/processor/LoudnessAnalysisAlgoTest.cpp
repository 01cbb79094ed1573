/*
 * Drives the loudness engine through its parameter adapter and checks the settings and
 * measurements that come out. The fixture stores a value in a fake owner and then announces only
 * its id, so the adapter has to read the value back from the owner. Tone tests push stereo blocks
 * through the same adapter, and results are read from the shared engine directly. The first test
 * needs neither and checks the value mapping alone.
 */
#include "processor/LoudnessAnalysisAlgo.h"
#include "processor/LoudnessParameterMapping.h"
#include "support/TestSignals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace lumox;
using namespace lumox::testing;

namespace
{
/** Stands in for the processor: parameter values by id and a channel layout. */
struct FakeOwner
{
    std::map<int, float> values;
    int layout = 1;

    // The count check keeps operator[] from inserting an entry; an id that was never set reads as
    // 0.
    float getParameterValue (int id) { return values.count (id) ? values[id] : 0.0f; }
    int getChannelLayoutIndex() const { return layout; }
};

using Algo = LoudnessAnalysisAlgo<FakeOwner>;

struct Fixture : ::testing::Test
{
    // Must stay above algo, whose initialiser uses it: members are built in declaration order.
    SLum1770ChannelMaster::Ptr engine{new SLum1770ChannelMaster()};
    Algo::Ptr algo{new Algo (engine)};
    FakeOwner owner;

    void SetUp() override
    {
        algo->setOwner (&owner);
        algo->configureWindows (48000.0);
    }

    void set (int id, float value)
    {
        owner.values[id] = value;
        algo->applyChannelSettings (id);
    }

    void feedTone (double seconds, double levelDb)
    {
        Signal s;
        appendSineAll (s, 2, seconds, levelDb);
        // Only whole blocks of 480 samples are sent, 10 ms each at 48 kHz; a shorter rest is
        // dropped.
        for (int pos = 0; pos + 480 <= s.numSamples(); pos += 480)
        {
            const float* ch[] = {s.channels[0].data() + pos, s.channels[1].data() + pos, nullptr};
            algo->processChannels (ch, 480);
        }
    }
};
} // namespace

TEST (LoudnessParameterMapping, ValuesMapOntoEngineSettings)
{
    namespace map = LoudnessParameterMapping;
    // The stored range covers 1 to 60 s in 59 steps, so 2/59 is two steps above 1 s.
    EXPECT_EQ (map::shortTermWindowSeconds (0.0f), 1);
    EXPECT_EQ (map::shortTermWindowSeconds (1.0f), 60);
    EXPECT_EQ (map::shortTermWindowSeconds (2.0f / 59.0f), 3);
    EXPECT_EQ (map::truePeakClipLevel (0.95f), -1.0f);
    EXPECT_EQ (map::truePeakClipLevel (0.0f), -20.0f);
    EXPECT_EQ (map::truePeakClipLevel (1.0f), 0.0f);
    EXPECT_EQ (map::gatingMode (0.004f), 4);
    EXPECT_EQ (map::gatingMode (0.9f), 4);
    EXPECT_EQ (map::gatingMode (0.002f), 2);
    EXPECT_EQ (map::rearSurroundWeightDb (0.5f), 1.5f);
    EXPECT_EQ (map::rearSurroundWeightDb (0.0f), 0.0f);
    EXPECT_TRUE (map::isOn (std::nanf ("")));
    EXPECT_EQ (map::shortTermWindowSeconds (std::nanf ("")), 1);
}

TEST_F (Fixture, ParametersSteerTheEngine)
{
    set (65, 9.0f / 59.0f);
    EXPECT_EQ (engine->getShortTermSeconds(), 10.0f);
    set (8, 0.001f);
    EXPECT_EQ (engine->getRelativeGate(), 8.0f);
    set (6, 0.95f);
    EXPECT_EQ (engine->getAnalyser (3).getClipLevel(), -1.0f);
    // The routing comes from the owner's layout, not from the stored 0 of id 0.
    owner.layout = 7;
    set (0, 0.0f);
    EXPECT_EQ (engine->getRoutingOption(), 7);
    // 0.5 means 1.5 dB, and the weight is a power ratio: 10^(1.5/10) = 1.4125.
    set (9031, 0.5f);
    EXPECT_NEAR (engine->getAnalyser (1).getWeight(), 1.4125f, 1e-4);
    set (7, 0.0f);
    EXPECT_FALSE (engine->isMeasuring());
}

TEST_F (Fixture, MeasuresThroughTheAdapter)
{
    set (8, 0.002f); // G10
    feedTone (10.0, -23.0);
    EXPECT_NEAR (engine->getIntegratedLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (engine->getMomentaryLoudness(), -23.0f, 0.1f);
}

TEST_F (Fixture, InternalResetKeepsLevelHoldersAndGlobalResetClearsThem)
{
    feedTone (2.0, -20.0);
    const float held = engine->getAnalyser (0).getTruePeakHolder().getPeak();
    ASSERT_GT (held, 0.05f);

    set (64, 0.0f); // "Int Reset" going to 0 does nothing
    EXPECT_GT (engine->getIntegratedHistogram().getCount(), 0u);

    set (64, 1.0f); // internal
    EXPECT_EQ (engine->getIntegratedHistogram().getCount(), 0u);
    EXPECT_EQ (engine->getMomentaryMax(), -100.0f);
    // The holder keeps a linear value, 10^(-20/20) = 0.1, which the internal reset leaves alone.
    EXPECT_NEAR (engine->getMomentaryHolder().getPeak(), std::pow (10.0f, -20.0f / 20.0f), 0.01f);

    feedTone (1.0, -20.0);
    // Written without announcing it: the adapter looks it up when id 64 arrives. Until here it
    // read as 0, which made the reset internal.
    owner.values[9027] = 1.0f;
    set (64, 1.0f); // global
    EXPECT_EQ (engine->getMomentaryHolder().getPeak(), 0.0f);
}
