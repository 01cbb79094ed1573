#include "engine/ChannelOrder.h"
#include "engine/LoudnessConversions.h"
#include "support/EngineDriver.h"
#include "support/SynthesizedSpeech.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr double silence = -1000.0;

/** Per-channel sine level that makes a stereo 997 Hz tone read `lufs`. */
double stereoToneLevelFor (double lufs)
{
    return lufs; // two channels at L dBFS of a 1 kHz sine read L LUFS
}

/** Runs blocks one at a time and returns the momentary and short-term reading after each. */
std::vector<std::pair<float, float>> readPerBlock (SLum1770ChannelMaster& engine, const Signal& s)
{
    std::vector<std::pair<float, float>> out;
    feed (engine, s, 480,
          [&] (int)
          { out.emplace_back (engine.getMomentaryLoudness(), engine.getShortTermLoudness()); });
    return out;
}
} // namespace

TEST (SLum1770ChannelMaster, UnconfiguredEngineReadsNothingAndIgnoresAudio)
{
    SLum1770ChannelMaster engine;
    EXPECT_EQ (engine.getMomentaryLoudness(), -100.0f);
    EXPECT_EQ (engine.getShortTermLoudness(), -100.0f);
    EXPECT_EQ (engine.getIntegratedLoudness(), -100.0f);
    EXPECT_EQ (engine.getLastBlockEnergy(), -1000.0);
    EXPECT_EQ (engine.getLastMomentaryEnergy(), -1000.0);

    // A host reporting 0 Hz (or a rate too low for one sample per block) leaves it unconfigured;
    // processing then returns at once.
    for (float rate : {0.0f, 50.0f, -48000.0f})
    {
        engine.configure (rate, 0.4f, 3.0f, 10.0f);
        std::vector<float> x (4800, 0.5f);
        const float* ch[] = {x.data(), x.data(), nullptr};
        engine.process (ch, 4800);
        EXPECT_EQ (engine.getMomentaryLoudness(), -100.0f) << rate;
        EXPECT_EQ (engine.getBlockMs(), 0.0f);
    }
}

TEST (SLum1770ChannelMaster, WindowsFillAtFortyAndThreeHundredBlocks)
{
    auto engine = makeEngine (48000.0);
    Signal s;
    appendSineAll (s, 2, 4.0, stereoToneLevelFor (-23.0), 997.0);
    const auto readings = readPerBlock (*engine, s);

    EXPECT_LT (readings[38].first, -23.1f);          // 39 blocks
    EXPECT_NEAR (readings[39].first, -23.0f, 0.02f); // 40 blocks: 400 ms
    EXPECT_LT (readings[298].second, -23.01f);
    EXPECT_NEAR (readings[299].second, -23.0f, 0.02f); // 300 blocks: a rectangular 3 s
    EXPECT_NEAR (readings.back().second, -23.0f, 0.02f);
}

TEST (SLum1770ChannelMaster, QuietProgrammeIsNotRoundedAndPassesTheAbsoluteGateOnlyAboveIt)
{
    struct Case
    {
        double lufs;
        float expectedIntegrated;
    };
    for (const Case c :
         {Case{-60.0, -60.0f}, Case{-69.0, -69.0f}, Case{-71.0, -100.0f}, Case{-72.5, -100.0f}})
    {
        auto engine = makeEngine (48000.0);
        Signal s;
        appendSineAll (s, 2, 5.0, stereoToneLevelFor (c.lufs), 997.0);
        feed (*engine, s);
        EXPECT_NEAR (engine->getMomentaryLoudness(), c.lufs, 0.02) << c.lufs;
        EXPECT_NEAR (engine->getIntegratedLoudness(), c.expectedIntegrated, 0.05) << c.lufs;
    }
}

TEST (SLum1770ChannelMaster, LeadingSilenceIsSkippedUntilTheFirstSound)
{
    auto engine = makeEngine (48000.0);
    Signal s;
    appendSineAll (s, 2, 2.0, silence);
    feed (*engine, s);
    EXPECT_EQ (engine->getBlocksMeasured(), 0);
    EXPECT_EQ (engine->getIntegratedHistogram().getCount(), 0u);

    Signal tone;
    appendSineAll (tone, 2, 0.09, -20.0);
    feed (*engine, tone);
    EXPECT_EQ (engine->getIntegratedHistogram().getCount(), 0u); // 9 blocks counted
    Signal more;
    appendSineAll (more, 2, 0.01, -20.0);
    feed (*engine, more);
    EXPECT_EQ (engine->getIntegratedHistogram().getCount(), 1u); // the tenth
}

TEST (SLum1770ChannelMaster, TrailingSilenceCountsOnlyWhenMoreProgrammeFollows)
{
    auto measure = [] (double silenceSeconds, bool appendMore)
    {
        auto engine = makeEngine (48000.0, 0);
        Signal s;
        appendSineAll (s, 2, 10.0, -20.0);
        appendSineAll (s, 2, silenceSeconds, silence);
        if (appendMore)
            appendSineAll (s, 2, 1.0, -20.0);
        feed (*engine, s);
        return engine->getIntegratedLoudness();
    };
    // The fade of the momentary window into the silence counts; the silence itself does not.
    const float shortSilence = measure (0.5, false);
    EXPECT_NEAR (shortSilence, -20.0f, 0.15f);
    EXPECT_FLOAT_EQ (measure (10.0, false), shortSilence);
    EXPECT_LT (measure (10.0, true), shortSilence - 2.0f);
}

TEST (SLum1770ChannelMaster, RoutingDecidesChannelWeights)
{
    SLum1770ChannelMaster engine;
    engine.setChannelLayout (12);
    EXPECT_EQ (engine.getRoutingOption(), 1);
    EXPECT_EQ (channelRoleOf (12, 5), 5);
    EXPECT_EQ (channelRoleOf (1, 9), 9);

    engine.setChannelLayout (0); // "Film": L C R Ls Rs LFE
    EXPECT_FLOAT_EQ (engine.getAnalyser (1).getWeight(), 1.0f);
    EXPECT_FLOAT_EQ (engine.getAnalyser (5).getWeight(), 0.0f);
    EXPECT_FLOAT_EQ (engine.getAnalyser (3).getWeight(), 1.41f);

    engine.setChannelLayout (7); // "SDDS1": channels 1 and 3 are the extra pair
    engine.setRearSurroundWeightDb (1.5f);
    EXPECT_NEAR (engine.getAnalyser (1).getWeight(), 1.4125f, 1e-4);
    EXPECT_NEAR (engine.getAnalyser (3).getWeight(), 1.4125f, 1e-4);
    EXPECT_FLOAT_EQ (engine.getAnalyser (7).getWeight(), 0.0f);
}

TEST (SLum1770ChannelMaster, GatingModes)
{
    SLum1770ChannelMaster engine;
    engine.configure (48000.0f, 0.4f, 3.0f, 10.0f);
    const struct
    {
        int mode;
        bool gatingOn;
        float gate;
        bool dialogue;
    } cases[] = {{0, false, 100.0f, false}, {1, true, 8.0f, false},   {2, true, 10.0f, false},
                 {3, true, 10.0f, false},   {4, false, 100.0f, true}, {7, false, 100.0f, false}};
    for (const auto& c : cases)
    {
        engine.setGatingMode (c.mode);
        EXPECT_EQ (engine.isGatingOn(), c.gatingOn) << c.mode;
        EXPECT_EQ (engine.getRelativeGate(), c.gate) << c.mode;
        EXPECT_EQ (engine.isDialogueGating(), c.dialogue) << c.mode;
    }
}

TEST (SLum1770ChannelMaster, NonFiniteInputOnAnyChannelResetsOnlyThatChannel)
{
    for (int bad : {0, 1, 2})
    {
        auto engine = makeEngine (48000.0, 0);
        Signal s;
        appendSineAll (s, 3, 2.0, -20.0);
        s.channels[(size_t)bad][48000] = bad == 1 ? INFINITY : NAN;
        feed (*engine, s);

        // L, R and C at -20 dBFS each: 1.76 dB above a stereo pair.
        EXPECT_TRUE (std::isfinite (engine->getMomentaryLoudness())) << bad;
        EXPECT_NEAR (engine->getMomentaryLoudness(), -20.0f + 1.76f, 0.05f) << bad;
        EXPECT_TRUE (std::isfinite (engine->getIntegratedLoudness())) << bad;
        EXPECT_NEAR (engine->getIntegratedLoudness(), -20.0f + 1.76f, 0.1f) << bad;
        EXPECT_TRUE (std::isfinite (engine->getLastBlockEnergy())) << bad;
    }
}

TEST (SLum1770ChannelMaster, ShortTermWindowFollowsTheSetting)
{
    auto engine = makeEngine (48000.0);
    engine->setShortTermWindow (10.0f);
    EXPECT_EQ (engine->getShortTermSeconds(), 10.0f);

    Signal s;
    appendSineAll (s, 2, 7.0, -20.0);
    appendSineAll (s, 2, 5.0, -30.0);
    feed (*engine, s);
    // Half the window at each level.
    const double expected = energyToLufs (0.5 * (lufsToEnergy (-20.0f) + lufsToEnergy (-30.0f)));
    EXPECT_NEAR (engine->getShortTermLoudness(), expected, 0.05);

    float lo = 0, hi = 0;
    engine->getShortTermWindowMinMax (&lo, &hi);
    EXPECT_NEAR (lo, -30.0f, 0.05f);
    EXPECT_NEAR (hi, -20.0f, 0.05f);
}

TEST (SLum1770ChannelMaster, LoudnessRangeOfASteadyToneIsNoneWhateverTheWindow)
{
    // Range values start once the short-term window holds measured blocks only: before, it still
    // holds the zeros of its reset, and a steady tone would seem to rise.
    for (float window : {3.0f, 10.0f, 60.0f})
    {
        auto engine = makeEngine (48000.0);
        engine->setShortTermWindow (window);
        Signal s;
        appendSineAll (s, 2, 3.0 * window, -20.0, 997.0);
        feed (*engine, s);
        EXPECT_NEAR (engine->getLoudnessRange(), 0.0f, 0.1f) << window;
        EXPECT_NEAR (engine->getShortTermLoudness(), -20.0f, 0.01f) << window;
    }
}

TEST (SLum1770ChannelMaster, ReaderSlotsAndRegistersAreIndependentPerReader)
{
    auto engine = makeEngine (48000.0);
    Signal s;
    appendSineAll (s, 2, 1.0, -20.0);
    appendSineAll (s, 2, 1.0, -30.0);
    feed (*engine, s);

    EXPECT_NEAR (engine->takeReaderSlot (SLum1770ChannelMaster::momentaryMaxSlot, 0), -20.0f,
                 0.05f);
    EXPECT_EQ (engine->getReaderSlot (SLum1770ChannelMaster::momentaryMaxSlot, 0), -100.0f);
    EXPECT_NEAR (engine->getReaderSlot (SLum1770ChannelMaster::momentaryMaxSlot, 1), -20.0f, 0.05f);
    EXPECT_NEAR (engine->getMomentaryMax(), -20.0f, 0.05f);

    EXPECT_NEAR (engine->takeTruePeakMaxDb(), -20.0f, 0.2f);
    EXPECT_EQ (engine->takeTruePeakMaxDb(), -100.0f);
}

TEST (SLum1770ChannelMaster, RequestedResetIsServedBeforeTheNextBuffer)
{
    auto engine = makeEngine (48000.0);
    Signal s;
    appendSineAll (s, 2, 2.0, -20.0);
    feed (*engine, s);
    ASSERT_GT (engine->getIntegratedHistogram().getCount(), 0u);

    engine->requestResetMeasurement();
    EXPECT_GT (engine->getIntegratedHistogram().getCount(), 0u);
    std::vector<float> zeros (10, 0.0f);
    const float* ch[] = {zeros.data(), zeros.data(), nullptr};
    engine->process (ch, 10);
    EXPECT_EQ (engine->getIntegratedHistogram().getCount(), 0u);
}

TEST (SLum1770ChannelMaster, ConfigurationFromAnotherThreadNeverCorruptsARunningMeasurement)
{
    // The message thread reconfigures and resets while the audio thread processes; nothing may
    // crash or produce non-finite readings.
    auto engine = makeEngine (48000.0);
    std::atomic<bool> done{false};
    std::thread control (
        [&]
        {
            for (int i = 0; !done && i < 4000; ++i)
            {
                engine->setShortTermWindow (i % 2 ? 3.0f : 10.0f);
                engine->setGatingMode (i % 5);
                engine->setChannelLayout (i % 9);
                if (i % 7 == 0)
                    engine->resetAll();
            }
        });
    Signal s;
    appendSineAll (s, 6, 4.0, -20.0);
    for (int pass = 0; pass < 3; ++pass)
        feed (*engine, s, 512,
              [&] (int)
              {
                  ASSERT_TRUE (std::isfinite (engine->getMomentaryLoudness()));
                  ASSERT_TRUE (std::isfinite (engine->getShortTermLoudness()));
              });
    done = true;
    control.join();
    EXPECT_TRUE (std::isfinite (engine->getIntegratedLoudness()));
}

TEST (SLum1770ChannelMaster, SettingsFromAnotherThreadNeverLeaveABlockUnmeasured)
{
    // The message thread applies settings without pause (each to the value it already has) while
    // the audio thread feeds a programme and now and then rebuilds the windows after a jump: the
    // result is exactly that of an undisturbed run, every block measured.
    const Signal s = programme (2, 30.0, 48000.0, 21);
    std::vector<float> history (300);
    for (size_t i = 0; i < history.size(); ++i)
        history[i] = (float)lufsToEnergy (-30.0f + 0.01f * (float)i);
    SLum1770ChannelMaster::WindowHistory window;
    window.shortTerm = history.data();
    window.numShortTerm = 300;
    window.momentary = history.data() + 260;
    window.numMomentary = 40;
    window.momentaryMeans = history.data();
    window.numMomentaryMeans = 300;

    struct Result
    {
        float integrated, range, truePeak, momentaryMax;
        int blocks;
        std::vector<float> afterRebuilds;
    };
    const auto run = [&] (bool disturbed)
    {
        auto engine = makeEngine (48000.0);
        std::atomic<bool> done{false};
        std::atomic<long> rounds{0};
        std::thread control;
        if (disturbed)
            control = std::thread (
                [&]
                {
                    while (!done)
                    {
                        engine->setGatingMode (2);
                        engine->setChannelLayout (1);
                        engine->setShortTermWindow (3.0f);
                        engine->setMeasuring (true);
                        engine->setIncludeLeadingSilence (false);
                        engine->setRearSurroundWeightDb (1.5f);
                        engine->setTruePeakClipLevel (0.0f);
                        ++rounds;
                    }
                });
        while (disturbed && rounds == 0)
            std::this_thread::yield();

        Result r;
        int buffers = 0;
        feed (*engine, s, 480,
              [&] (int)
              {
                  if (++buffers % 500 != 0)
                      return;
                  engine->rebuildWindows (window, history[0], false);
                  r.afterRebuilds.push_back (engine->getShortTermLoudness());
              });
        done = true;
        if (control.joinable())
            control.join();
        r.integrated = engine->getIntegratedLoudness();
        r.range = engine->getLoudnessRange();
        r.truePeak = engine->takeTruePeakMaxDb();
        r.momentaryMax = engine->getMomentaryMax();
        r.blocks = engine->getBlocksMeasured();
        return r;
    };

    const Result quiet = run (false);
    ASSERT_EQ (quiet.blocks, 3000);
    ASSERT_GT (quiet.range, 1.0f);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        const Result busy = run (true);
        EXPECT_EQ (busy.blocks, quiet.blocks);
        EXPECT_EQ (busy.integrated, quiet.integrated);
        EXPECT_EQ (busy.range, quiet.range);
        EXPECT_EQ (busy.truePeak, quiet.truePeak);
        EXPECT_EQ (busy.momentaryMax, quiet.momentaryMax);
        EXPECT_EQ (busy.afterRebuilds, quiet.afterRebuilds);
    }
}

TEST (SLum1770ChannelMaster, ReadersOnOtherThreadsWhileBlocksRunKeepEveryMaximum)
{
    // The window and the CSV row read the engine on their threads while the audio thread feeds
    // it: a tone that rises and falls again, so a maximum lost to an older reading is not
    // made good later. No reading may come out above the maxima the engine keeps.
    Signal s;
    for (int step = 0; step < 20; ++step)
        appendSineAll (s, 2, 0.5, -40.0 + 3.0 * (step < 10 ? step : 20 - step), 997.0);
    auto engine = makeEngine (48000.0);
    std::atomic<bool> done{false};
    std::atomic<int> started{0};
    const auto reader = [&] (std::atomic<float>& highest)
    {
        ++started;
        while (!done)
        {
            const float momentary = engine->getMomentaryLoudness();
            float lo = 0, hi = 0;
            engine->getShortTermWindowMinMax (&lo, &hi);
            engine->getShortTermLoudness();
            engine->getIntegratedLoudness();
            engine->getLoudnessRange();
            EXPECT_LE (lo, hi);
            if (momentary > highest)
                highest = momentary;
        }
    };
    std::atomic<float> highest[2] = {-100.0f, -100.0f};
    std::thread window (reader, std::ref (highest[0]));
    std::thread row (reader, std::ref (highest[1]));
    while (started < 2)
        std::this_thread::yield();
    feed (*engine, s);
    done = true;
    window.join();
    row.join();

    for (const auto& h : highest)
    {
        EXPECT_GE (engine->getMomentaryMax(), h.load());
        EXPECT_GE (engine->getReaderSlot (SLum1770ChannelMaster::momentaryMaxSlot, 1), h.load());
    }
    EXPECT_NEAR (engine->getMomentaryMax(), -10.0f, 0.1f);
}

TEST (SLum1770ChannelMaster, DialogueModeAtAnUnsupportedRateCountsNothing)
{
    auto engine = makeEngine (96000.0, 4);
    Signal s;
    s.sampleRate = 96000.0;
    appendSineAll (s, 2, 5.0, -20.0);
    feed (*engine, s);
    EXPECT_EQ (engine->getIntegratedLoudness(), -100.0f);
}

TEST (SLum1770ChannelMaster, DialogueDetectionRestartsFromTheSameStateAfterAReset)
{
    auto engine = makeEngine (48000.0, 4);
    const Signal s = programme (2, 12.0, 48000.0, 5);
    std::vector<int> first, second;
    auto record = [&] (std::vector<int>& out)
    { feed (*engine, s, 480, [&] (int) { out.push_back (engine->getDialogueDecision (0)); }); };
    record (first);
    const float integratedFirst = engine->getIntegratedLoudness();
    engine->resetMeasurement();
    record (second);
    EXPECT_EQ (first, second);
    EXPECT_EQ (engine->getIntegratedLoudness(), integratedFirst);
}

TEST (SLum1770ChannelMaster, DialogueGatingNeverCountsTheFillOfItsDelay)
{
    // After a restore the delayed loudness is the fill of the delay line for 2.5 s; speech found
    // meanwhile must not count that fill as silence. A low noise bed keeps the pauses of the
    // speech above digital silence, so that no step of the clip is silent.
    const auto speech = synthesizeSpeech (
        "Good evening. Heavy rain is expected across the north tonight, with strong winds along "
        "the coast, and the council has approved the new bridge.",
        {48000});
    if (speech.empty())
        GTEST_SKIP() << "espeak-ng or sox not available";
    Noise bed (3);
    struct Case
    {
        const char* name;
        int numChannels;
        int speechChannel; // every channel for the stereo sum
    };
    for (const Case c : {Case{"stereo", 2, -1}, Case{"L R C, speech on C", 3, 2}})
    {
        Signal s;
        s.channels.resize ((size_t)c.numChannels);
        for (auto& channel : s.channels)
            for (float x : speech[0])
                channel.push_back (0.001f * bed.next() + (c.speechChannel < 0 ? x : 0.0f));
        if (c.speechChannel >= 0)
            for (size_t i = 0; i < speech[0].size(); ++i)
                s.channels[(size_t)c.speechChannel][i] += speech[0][i];

        auto engine = makeEngine (48000.0, 4);
        feed (*engine, s);
        const auto& histogram = engine->getIntegratedHistogram();
        EXPECT_GT (histogram.getCount(), 10) << c.name;
        EXPECT_EQ (histogram.getBinCount (0), 0u) << c.name;
    }
}

TEST (SLum1770ChannelMaster, TheAnalysisReadingLeavesTheMetersTheirPeaks)
{
    // The analysis step reads the true peak after every block; the window's meters read at
    // their own pace and must still see the loudest block since their last read.
    auto engine = makeEngine (48000.0);
    Signal loud, quiet;
    appendSineAll (loud, 2, 0.1, -6.0);
    appendSineAll (quiet, 2, 0.1, -40.0);
    feed (*engine, loud);
    EXPECT_NEAR (engine->getTruePeakLevel(), -6.0f, 0.5f);
    for (int block = 0; block < 2; ++block) // the first one still holds the loud tail
    {
        feed (*engine, quiet);
        engine->getTruePeakLevel();
    }
    EXPECT_NEAR (engine->getTruePeakLevel(), -40.0f, 0.5f) << "nothing new: the last reading";
    EXPECT_NEAR (engine->getAnalyser (0).getTruePeakHolder().getLevelDb(), -6.0f, 0.5f);
}
