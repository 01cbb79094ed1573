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

} // namespace

TEST (EngineOddInput, OneHugeSampleLeavesNoTraceOnceItsBlocksHaveLeftTheWindows)
{
    const Signal clean = sineSignal (2, 20.0, -20.0, 997.0);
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
        Signal s = sineSignal (2, 8.0, -20.0, 997.0);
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

TEST (EngineOddInput, ChannelsThatStopBeingFedReadAsSilentAndStartCleanWhenTheyReturn)
{
    // Eight channels, then only the front pair for 5 s from the middle of a block, then eight
    // again. Beside it an engine fed eight channels all along, silent ones in the gap.
    constexpr int numChannels = 8;
    Signal s;
    appendSineAll (s, numChannels, 2.005, -20.0, 997.0);
    s.channels[7][90000] = 1.0f; // a peak on the last channel before it goes
    const int gapStart = s.numSamples();
    appendSine (s, 5.0, {-20.0, -20.0, -1000, -1000, -1000, -1000, -1000, -1000}, 997.0);
    const int gapEnd = s.numSamples();
    appendSineAll (s, numChannels, 2.0, -20.0, 997.0);

    auto engine = makeEngine (rate);
    auto silentInGap = makeEngine (rate);
    std::vector<const float*> ptrs ((size_t)numChannels);
    const auto feedAt = [&] (SLum1770ChannelMaster& e, int pos, int count, int fed)
    {
        for (int c = 0; c < numChannels; ++c)
            ptrs[(size_t)c] = c < fed ? s.channels[(size_t)c].data() + pos : nullptr;
        e.process (ptrs.data(), count);
    };

    float peakInGap = -100.0f, silentPeakInGap = -100.0f;
    float worstMomentary = 0.0f, worstShortTerm = 0.0f;
    for (int pos = 0; pos < s.numSamples();)
    {
        // Buffers of one block, cut at the start of the gap.
        const int count = pos < gapStart ? std::min (480, gapStart - pos) : 480;
        const bool inGap = pos >= gapStart && pos < gapEnd;
        feedAt (*engine, pos, count, inGap ? 2 : numChannels);
        feedAt (*silentInGap, pos, count, numChannels);
        pos += count;
        // The analysis step reads the true peak after every block.
        const float peak = engine->getTruePeakLevel();
        const float silentPeak = silentInGap->getTruePeakLevel();
        if (inGap && pos > gapStart + 48000)
        {
            peakInGap = std::max (peakInGap, peak);
            silentPeakInGap = std::max (silentPeakInGap, silentPeak);
            ASSERT_LT (engine->getAnalyser (7).getTruePeakHolder().getLevelDb(), -100.0f);
        }
        if (pos > gapEnd)
        {
            worstMomentary =
                std::max (worstMomentary, std::abs (engine->getMomentaryLoudness() -
                                                    silentInGap->getMomentaryLoudness()));
            worstShortTerm =
                std::max (worstShortTerm, std::abs (engine->getShortTermLoudness() -
                                                    silentInGap->getShortTermLoudness()));
        }
    }
    EXPECT_NEAR (peakInGap, silentPeakInGap, 0.01f); // the stereo tone's, not the old peak
    EXPECT_LT (worstMomentary, 0.01f);
    EXPECT_LT (worstShortTerm, 0.01f);
}
