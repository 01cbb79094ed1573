// The engine on input a meter meets in service now and then: a single wild sample, a sample that
// is not a number, channels that come and go.

#include "support/EngineDriver.h"
#include "support/Libebur128Reference.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr double rate = 48000.0;
constexpr int glitchSample = 5 * 48000;

Signal stereoTone (double seconds, double levelDb)
{
    Signal s;
    appendSineAll (s, 2, seconds, levelDb, 997.0);
    return s;
}
} // namespace

TEST (EngineOddInput, OneHugeSampleLeavesNoTraceOnceItsBlocksHaveLeftTheWindows)
{
    const Signal clean = stereoTone (20.0, -20.0);
    auto undisturbed = makeEngine (rate);
    feed (*undisturbed, clean);

    struct Case
    {
        float value;
        bool energyFitsAFloat; // else the channel's block is a blow-up and is left out
    };
    for (const Case c : {Case{1.0e3f, true}, Case{1.0e5f, true}, Case{1.0e8f, true},
                         Case{-1.0e8f, true}, Case{1.0e20f, false}, Case{FLT_MAX, false}})
    {
        Signal s = clean;
        s.channels[0][glitchSample] = c.value;
        auto engine = makeEngine (rate);
        feed (*engine, s);

        // 15 s later the glitch's blocks have long left both windows.
        EXPECT_NEAR (engine->getMomentaryLoudness(), undisturbed->getMomentaryLoudness(), 0.01f)
            << c.value;
        EXPECT_NEAR (engine->getShortTermLoudness(), undisturbed->getShortTermLoudness(), 0.01f)
            << c.value;
        if (!c.energyFitsAFloat)
            continue;
        // The gated loudness is that of the gating blocks holding the glitch, as BS.1770 has it.
        const Reference reference = measureWithLibebur128 (s, 480);
        EXPECT_NEAR (engine->getIntegratedLoudness(), reference.integrated, 0.1) << c.value;
        EXPECT_NEAR (engine->getLoudnessRange(), reference.range, 0.15) << c.value;
    }
}

TEST (EngineOddInput, ASampleThatIsNotANumberResetsTheFiltersAndKeepsTheRecords)
{
    // In one block: an over of 1.2 (a true peak of +1.4 dBTP), then the bad sample.
    const int overAt = glitchSample + 100;
    for (float bad : {NAN, INFINITY})
    {
        Signal s = stereoTone (8.0, -20.0);
        s.channels[0][(size_t)overAt] = 1.2f;
        s.channels[0][(size_t)overAt + 200] = bad;
        auto engine = makeEngine (rate);
        float blockPeak = -100.0f;
        bool overloadInBlock = false;
        feed (*engine, s, 480,
              [&] (int pos)
              {
                  if (pos != glitchSample + 480)
                      return;
                  blockPeak = engine->getTruePeakLevel();
                  overloadInBlock = engine->pollOverload();
              });

        EXPECT_GE (blockPeak, 1.0f) << bad;
        EXPECT_TRUE (overloadInBlock) << bad;
        EXPECT_GE (engine->takeTruePeakMaxDb(), 1.0f) << bad; // the row's maximum kept it
        EXPECT_GE (engine->getAnalyser (0).getTruePeakMax(), 1.0f) << bad;
        EXPECT_NE (engine->takeClipMask (0) & 1u, 0u) << bad;
        // The filters started again: the tone reads its level.
        EXPECT_NEAR (engine->getMomentaryLoudness(), -20.0f, 0.01f) << bad;
    }
}
