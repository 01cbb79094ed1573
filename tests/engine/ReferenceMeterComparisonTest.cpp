// The engine against libebur128 on programme-like material: integrated loudness and the maxima of
// momentary and short-term loudness within 0.1 LU, true peak within 0.2 dB, loudness range within
// 0.15 LU (the engine reads its percentiles off 0.1 LU bins).

#include "support/EngineDriver.h"
#include "support/Libebur128Reference.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

namespace
{
struct ComparisonCase
{
    const char* name;
    int numChannels;
    double rate;
    uint32_t seed;
};

class ReferenceMeterComparison : public ::testing::TestWithParam<ComparisonCase>
{
};
} // namespace

TEST_P (ReferenceMeterComparison, AgreesWithLibebur128)
{
    const auto& c = GetParam();
    const Signal s = programme (c.numChannels, 90.0, c.rate, c.seed);
    const int block = (int)(c.rate / 100.0);
    const Reference ref = measureWithLibebur128 (s, block);

    auto engine = makeEngine (c.rate);
    const EngineReadings readings = feed (*engine, s, block);

    EXPECT_NEAR (engine->getIntegratedLoudness(), ref.integrated, 0.1);
    EXPECT_NEAR (engine->getLoudnessRange(), ref.range, 0.15);
    EXPECT_NEAR (readings.maxMomentary, ref.maxMomentary, 0.1);
    EXPECT_NEAR (readings.maxShortTerm, ref.maxShortTerm, 0.1);
    EXPECT_NEAR (engine->takeTruePeakMaxDb(), ref.truePeakDb, 0.2);
}

INSTANTIATE_TEST_SUITE_P (Programmes, ReferenceMeterComparison,
                          ::testing::Values (ComparisonCase{"stereo48k", 2, 48000.0, 11},
                                             ComparisonCase{"stereo44k1", 2, 44100.0, 12},
                                             ComparisonCase{"surround48k", 6, 48000.0, 13}),
                          [] (const auto& info) { return std::string (info.param.name); });
