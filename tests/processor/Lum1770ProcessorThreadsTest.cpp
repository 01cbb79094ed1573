// The values that the meter processor's audio thread (or an offline pass) writes and other
// threads read: they are read here while blocks run, so that the thread sanitizer build sees
// every such pair of accesses.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int historyTimeModeId = 78;
constexpr int csvLogOnId = 9005;
constexpr int logFrequencyId = 9006;

struct Lum1770ProcessorThreadsTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    static void set (Lum1770Processor& p, int id, float value)
    {
        p.setParameterWithUndo (id, value, true, false, false);
    }

    /** Runs work on a thread of its own until it returns, while read runs here in a loop; read
        runs at least once after the work began, and once more after it ended. */
    template <typename Work, typename Read> static void whileRunning (Work&& work, Read&& read)
    {
        std::atomic<bool> started{false}, done{false};
        std::thread thread (
            [&]
            {
                started = true;
                work();
                done = true;
            });
        while (!started)
            std::this_thread::yield();
        do
            read();
        while (!done);
        thread.join();
        read();
    }
};
} // namespace

TEST_F (Lum1770ProcessorThreadsTest, TheWindowAndTheRowWorkReadWhatTheAudioThreadWrites)
{
    // A host with a frame rate ("Time Code": its position), and the standalone host ("Elapsed":
    // the played samples are its clock).
    for (bool standalone : {false, true})
    {
        Lum1770Processor p (1);
        p.runningInStandaloneHost = standalone;
        set (p, historyTimeModeId,
             (float)(standalone ? Lum1770Processor::timeModeElapsed
                                : Lum1770Processor::timeModeTimeCode) /
                 1000.0f);
        ProcessorDriver host (p, 2);
        host.head.frameRate = juce::AudioPlayHead::FrameRate().withBaseRate (25);
        host.prepare();
        auto& engine = p.getEngine();
        double latest = 0.0;
        whileRunning ([&] { host.play (3.0, sineSource (-20.0)); },
                      [&]
                      {
                          latest = std::max (latest, p.getCurrentTimeSeconds());
                          latest = std::max (latest, p.getElapsedSeconds());
                          float lo = 0, hi = 0;
                          engine.getShortTermWindowMinMax (&lo, &hi);
                          engine.getMomentaryLoudness();
                          engine.getShortTermLoudness();
                          (void)p.frameRateKnown.load();
                      });
        EXPECT_GT (latest, 2.5) << standalone;
        EXPECT_LE (latest, 3.1) << standalone;
        EXPECT_TRUE (p.frameRateKnown.load()) << standalone;
    }
}

TEST_F (Lum1770ProcessorThreadsTest, AnOfflinePassReadsTheRowSettingsTheWindowChanges)
{
    // The pass runs the row work before each chunk on its own thread; meanwhile the window sets
    // the row interval and chooses log folders.
    Lum1770Processor p (1);
    set (p, csvLogOnId, 1.0f);
    ProcessorDriver host (p, 2);
    host.prepare();
    p.processingMode = OxJuceProcessorBase::analysisPass;
    p.analysisPassStarting();
    juce::AudioBuffer<float> buffer (2, 48000 * 20);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            buffer.setSample (c, i, 0.1f * std::sin ((float)i * 0.13f));
    juce::MidiBuffer midi;
    const juce::File folders[] = {settings.root().getChildFile ("one"),
                                  settings.root().getChildFile ("two")};
    int round = 0;
    whileRunning ([&] { p.processAnalysisPass (buffer, midi); },
                  [&]
                  {
                      set (p, logFrequencyId, (float)(round % 2) * 0.1f);
                      p.setLogFolder (folders[round % 2].getFullPathName());
                      (void)p.getCsvWriter()->getCurrentPath();
                      (void)p.getLogFilePath();
                      ++round;
                  });
    p.analysisPassFinished();
    EXPECT_GT (round, 0);
    EXPECT_TRUE (p.getCsvWriter()->getCurrentPath().endsWith (p.getLogFileName()));
}
