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
