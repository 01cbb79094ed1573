// The synthesizable test signals of EBU Tech 3341 (loudness, true peak) and Tech 3342 (loudness
// range), generated here and measured within EBU's tolerances: +-0.1 LU for loudness, +-1 LU for
// loudness range, +0.2/-0.4 dB for true peak.

#include "support/EngineDriver.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

namespace
{
// As an amplitude this is 1e-50, which a float rounds to zero.
constexpr double silence = -1000.0;

struct Segment
{
    double seconds;
    double levelDb; // every channel, dBFS
};

Signal stereoSegments (double rate, const std::vector<Segment>& segments)
{
    Signal s;
    s.sampleRate = rate;
    for (const auto& seg : segments)
        appendSineAll (s, 2, seg.seconds, seg.levelDb);
    return s;
}

/** A stereo tone in segments and the integrated loudness (LUFS) or loudness range (LU) that EBU
    publishes for it. */
struct SegmentsCase
{
    // Becomes part of the test's name, so it must be unique within its suite and use only letters,
    // digits and underscores.
    const char* name;
    double rate;
    std::vector<Segment> segments;
    double expected;
};

// An empty fixture of its own gives each measure a separate case table and a separate name in the
// test report.
class Tech3341Integrated : public ::testing::TestWithParam<SegmentsCase>
{
};

class Tech3342Range : public ::testing::TestWithParam<SegmentsCase>
{
};

// Returns the engine after the whole signal, not a number, so that each suite can read the measure
// it checks.
SLum1770ChannelMaster::Ptr measureSegments (const SegmentsCase& c)
{
    auto engine = makeEngine (c.rate);
    feed (*engine, stereoSegments (c.rate, c.segments));
    return engine;
}

std::string caseName (const ::testing::TestParamInfo<SegmentsCase>& info)
{
    return info.param.name;
}
} // namespace

TEST_P (Tech3341Integrated, IntegratedLoudnessWithinTolerance)
{
    EXPECT_NEAR (measureSegments (GetParam())->getIntegratedLoudness(), GetParam().expected, 0.1);
}

// In case3 all 80 s average about -24.2, which puts the relative gate near -34.2. The -36 parts
// drop out and -23 remains. In case4 the -72 parts already fall below the absolute gate at -70. In
// case5 nothing is gated: 40 s at -26 and 20.1 s at -20 average to -23.0.
INSTANTIATE_TEST_SUITE_P (
    Cases, Tech3341Integrated,
    ::testing::Values (
        SegmentsCase{"case1", 48000.0, {{20.0, -23.0}}, -23.0},
        SegmentsCase{"case2", 48000.0, {{20.0, -33.0}}, -33.0},
        SegmentsCase{"case3", 48000.0, {{10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}}, -23.0},
        SegmentsCase{"case4",
                     48000.0,
                     {{10.0, -72.0}, {10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}, {10.0, -72.0}},
                     -23.0},
        SegmentsCase{"case5", 48000.0, {{20.0, -26.0}, {20.1, -20.0}, {20.0, -26.0}}, -23.0},
        SegmentsCase{"case1_44k1", 44100.0, {{20.0, -23.0}}, -23.0},
        SegmentsCase{"case4_44k1",
                     44100.0,
                     {{10.0, -72.0}, {10.0, -36.0}, {60.0, -23.0}, {10.0, -36.0}, {10.0, -72.0}},
                     -23.0},
        SegmentsCase{"case5_44k1", 44100.0, {{20.0, -26.0}, {20.1, -20.0}, {20.0, -26.0}}, -23.0}),
    caseName);

TEST_P (Tech3342Range, LoudnessRangeWithinTolerance)
{
    EXPECT_NEAR (measureSegments (GetParam())->getLoudnessRange(), GetParam().expected, 1.0);
}

// Loudness range gates 20 LU below the average. In case3 the average is about -23, so the -40 part
// stays above the gate and the range is the full 20. In case4 the average is near -26.7 and the
// gate near -46.7: the -50 parts drop out, leaving -35 to -20, a range of 15. Ungated, it would be
// 30.
INSTANTIATE_TEST_SUITE_P (
    Cases, Tech3342Range,
    ::testing::Values (
        SegmentsCase{"case1", 48000.0, {{20.0, -20.0}, {20.0, -30.0}}, 10.0},
        SegmentsCase{"case2", 48000.0, {{20.0, -20.0}, {20.0, -15.0}}, 5.0},
        SegmentsCase{"case3", 48000.0, {{20.0, -40.0}, {20.0, -20.0}}, 20.0},
        SegmentsCase{"case4",
                     48000.0,
                     {{20.0, -50.0}, {20.0, -35.0}, {20.0, -20.0}, {20.0, -35.0}, {20.0, -50.0}},
                     15.0},
        SegmentsCase{"case1_44k1", 44100.0, {{20.0, -20.0}, {20.0, -30.0}}, 10.0}),
    caseName);

TEST (Tech3341, SteadyToneReadsItsLevelOnEveryMeasure)
{
    for (double level : {-23.0, -33.0})
    {
        auto engine = makeEngine (48000.0);
        // 20 s fill even the longest sliding window, so all three measures must agree on the one
        // level.
        feed (*engine, stereoSegments (48000.0, {{20.0, level}}));
        EXPECT_NEAR (engine->getMomentaryLoudness(), level, 0.1);
        EXPECT_NEAR (engine->getShortTermLoudness(), level, 0.1);
        EXPECT_NEAR (engine->getIntegratedLoudness(), level, 0.1);
    }
}

TEST (Tech3341, Case6FiveChannelWeights)
{
    // L, R at -28, C at -24, Ls, Rs at -30 dBFS (LFE silent) give -23 LUFS.
    Signal s;
    // The fourth entry is the LFE. With the surrounds weighted 1.41, the powers add up to 0.00317
    // + 0.00398 + 0.00282, about 0.00997 or -20.0 dB. A sine's mean square lies 3 dB below its
    // peak, which gives -23.
    appendSine (s, 20.0, {-28.0, -28.0, -24.0, silence, -30.0, -30.0});
    auto engine = makeEngine (48000.0);
    feed (*engine, s);
    EXPECT_NEAR (engine->getIntegratedLoudness(), -23.0, 0.1);
}

TEST (Tech3341, Case9ShortTermConstantOverItsWindow)
{
    // 5 x (1.34 s at -20 + 1.66 s at -30 dBFS): each 3 s window holds -23 LUFS.
    std::vector<Segment> segments;
    for (int i = 0; i < 5; ++i)
    {
        // The mean power over 3 s is (1.34 x 0.01 + 1.66 x 0.001) / 3 = 0.00502, or -23.0 dB,
        // wherever in the cycle the window starts.
        segments.push_back ({1.34, -20.0});
        segments.push_back ({1.66, -30.0});
    }
    auto engine = makeEngine (48000.0);
    // Both start outside any expected reading, so the first one sets them. If no reading were
    // taken, the checks at the end would fail.
    float lo = 100.0f, hi = -100.0f;
    feed (*engine, stereoSegments (48000.0, segments), 480,
          [&] (int pos)
          {
              // Before 3 s the window is not yet full and would read something else.
              if (pos < 48000 * 3)
                  return;
              const float s = engine->getShortTermLoudness();
              lo = std::min (lo, s);
              hi = std::max (hi, s);
          });
    EXPECT_NEAR (lo, -23.0f, 0.1f);
    EXPECT_NEAR (hi, -23.0f, 0.1f);
}

TEST (Tech3341, Case12MomentaryConstantOverItsWindow)
{
    // 20 x (0.18 s at -20 + 0.22 s at -30 dBFS): each 400 ms window holds -23 LUFS.
    std::vector<Segment> segments;
    for (int i = 0; i < 20; ++i)
    {
        // The mean power over 0.4 s is (0.18 x 0.01 + 0.22 x 0.001) / 0.4 = 0.00505, or -22.97 dB,
        // within the tolerance.
        segments.push_back ({0.18, -20.0});
        segments.push_back ({0.22, -30.0});
    }
    auto engine = makeEngine (48000.0);
    float lo = 100.0f, hi = -100.0f;
    feed (*engine, stereoSegments (48000.0, segments), 480,
          [&] (int pos)
          {
              // One second is well past the 400 ms the window needs to fill.
              if (pos < 48000)
                  return;
              const float m = engine->getMomentaryLoudness();
              lo = std::min (lo, m);
              hi = std::max (hi, m);
          });
    EXPECT_NEAR (lo, -23.0f, 0.1f);
    EXPECT_NEAR (hi, -23.0f, 0.1f);
}

namespace
{
struct BurstCase
{
    const char* name;
    double burstSeconds;
    bool shortTerm;
};

class Tech3341Bursts : public ::testing::TestWithParam<BurstCase>
{
};
} // namespace

// Cases 10, 11 (3 s bursts, short-term maximum) and 13, 14 (0.4 s bursts, momentary maximum):
// each burst, at its own level and offset from the block grid, reads its level as the maximum.
TEST_P (Tech3341Bursts, MaximumOfEachBurstIsItsLevel)
{
    const auto& c = GetParam();
    const double levels[] = {-23.0, -23.0, -38.0, -30.0, -19.0};
    for (int i = 0; i < 5; ++i)
    {
        // A new engine for each burst, so that a louder burst's maximum cannot hide a quieter
        // one's.
        auto engine = makeEngine (48000.0);
        Signal s;
        // The lead-in grows by about 0.133 s per burst, from 1.0 to 1.53 s, so the bursts start at
        // different places within a block.
        appendSineAll (s, 2, 1.0 + 0.00137 * i * 97, silence);
        // The burst is exactly as long as the window, so only a window lying right over it reads
        // the full level. One that misses 1% of the burst reads 0.04 dB low, which limits how
        // coarsely the window may move.
        appendSineAll (s, 2, c.burstSeconds, levels[i]);
        // The silence outlasts the window by a second, so the window slides right past the burst
        // and its best position is included.
        appendSineAll (s, 2, c.burstSeconds + 1.0, silence);
        const auto readings = feed (*engine, s, 480);
        const float measured = c.shortTerm ? readings.maxShortTerm : readings.maxMomentary;
        EXPECT_NEAR (measured, levels[i], 0.1) << c.name << " burst " << i;
    }
}

INSTANTIATE_TEST_SUITE_P (Cases, Tech3341Bursts,
                          ::testing::Values (BurstCase{"shortTerm", 3.0, true},
                                             BurstCase{"momentary", 0.4, false}),
                          [] (const auto& info) { return std::string (info.param.name); });

namespace
{
struct TruePeakCase
{
    const char* name;
    double frequencyRatio; // of the sample rate
    double phaseDegrees;
    double samplePeakDb; // the largest sample magnitude
};

class Tech3341TruePeak : public ::testing::TestWithParam<TruePeakCase>
{
};
} // namespace

// Sines whose samples peak at -6 or 0 dBFS while the waveform peaks between them.
TEST_P (Tech3341TruePeak, TruePeakIsTheWaveformPeak)
{
    const auto& c = GetParam();
    const double rate = 48000.0;
    // Largest sample magnitude over one period, to find the waveform's amplitude.
    double largest = 0.0;
    const int period = (int)std::lround (1.0 / c.frequencyRatio);
    for (int i = 0; i < period; ++i)
        largest = std::max (largest, std::fabs (std::sin (2.0 * M_PI * c.frequencyRatio * i +
                                                          c.phaseDegrees * M_PI / 180.0)));
    // Raises the level by what the samples miss. At a quarter of the rate and 45 degrees every
    // sample is 0.707 of the amplitude, so samples at -6 need a sine at -2.99 dBFS. With samples
    // at 0 the waveform itself goes 3 dB over full scale.
    const double amplitudeDb = c.samplePeakDb - 20.0 * std::log10 (largest);

    Signal s;
    s.sampleRate = rate;
    appendSine (s, 1.0, {amplitudeDb, amplitudeDb}, c.frequencyRatio * rate, c.phaseDegrees);
    // The tone's abrupt start rings in any interpolator; the tone itself is measured after it.
    Signal onset, steady;
    onset.sampleRate = steady.sampleRate = rate;
    for (const auto& ch : s.channels)
    {
        onset.channels.emplace_back (ch.begin(), ch.begin() + 4800);
        // The tone is cut after 100 ms, not generated anew, so the steady part goes on in phase
        // and has no second onset.
        steady.channels.emplace_back (ch.begin() + 4800, ch.end());
    }
    auto engine = makeEngine (rate);
    feed (*engine, onset);
    // The onset's peak is read and thrown away. The same engine then continues, so its filters are
    // already settled on the tone.
    engine->takeTruePeakMaxDb();
    feed (*engine, steady);
    const float truePeak = engine->takeTruePeakMaxDb();
    // The bounds surround the waveform's peak, not the samples'. For quarter45 they are -3.39 to
    // -2.79, so a meter that only looked at the samples would read -6 and fail.
    EXPECT_LE (truePeak, amplitudeDb + 0.2) << c.name;
    EXPECT_GE (truePeak, amplitudeDb - 0.4) << c.name;
}

INSTANTIATE_TEST_SUITE_P (Cases, Tech3341TruePeak,
                          ::testing::Values (TruePeakCase{"quarter0", 0.25, 0.0, -6.0},
                                             TruePeakCase{"quarter45", 0.25, 45.0, -6.0},
                                             TruePeakCase{"sixth60", 1.0 / 6.0, 60.0, -6.0},
                                             TruePeakCase{"eighth67", 0.125, 67.5, -6.0},
                                             TruePeakCase{"quarter45FullScale", 0.25, 45.0, 0.0},
                                             TruePeakCase{"sixth60FullScale", 1.0 / 6.0, 60.0, 0.0},
                                             TruePeakCase{"eighth67FullScale", 0.125, 67.5, 0.0},
                                             TruePeakCase{"quarter0FullScale", 0.25, 0.0, 0.0}),
                          [] (const auto& info) { return std::string (info.param.name); });
