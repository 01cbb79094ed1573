// Where the meter's CSV log goes: dated names with instance letters, the default and chosen
// folders, and rows from the timer work.

#include "processor/Lum1770Processor.h"
#include "processor/logging/OxJuceLogThread.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
struct Lum1770ProcessorLogTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    static juce::String today() { return juce::Time::getCurrentTime().formatted ("%y_%m_%d"); }
};
} // namespace

TEST_F (Lum1770ProcessorLogTest, InstancesLogToLetteredNamesAndGiveTheirLetterBack)
{
    auto first = std::make_unique<Lum1770Processor> (1);
    auto second = std::make_unique<Lum1770Processor> (1);
    auto third = std::make_unique<Lum1770Processor> (1);
    EXPECT_EQ (first->getLogFileName(), "Lumox_" + today() + ".csv");
    EXPECT_EQ (second->getLogFileName(), "Lumox_" + today() + "_A.csv");
    EXPECT_EQ (third->getLogFileName(), "Lumox_" + today() + "_B.csv");

    second.reset();
    Lum1770Processor fourth (1);
    EXPECT_EQ (fourth.getLogFileName(), "Lumox_" + today() + "_A.csv");
}

TEST_F (Lum1770ProcessorLogTest, RowsGoToTheDefaultFolderWhichIsCreatedForThem)
{
    Lum1770Processor p (1);
    const auto folder = settings.root().getChildFile ("Documents/ORVEX Audio/Lumox");
    EXPECT_EQ (p.getLogFolder(), folder.getFullPathName());
    EXPECT_FALSE (folder.exists()); // nothing is created while nothing is logged

    p.setParameterWithUndo (9005, 1.0f, true, false, false); // CSV Log On Off
    ProcessorDriver host (p, 2);
    host.prepare();
    host.play (1.0, sineSource (-23.0));
    p.timerTick();
    getLogThread()->writePendingLines();
    const auto file = folder.getChildFile (p.getLogFileName());
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_TRUE (
        file.loadFileAsString().startsWith ("System Time,Timecode,Transport Time,S Loudness Min,"))
        << file.loadFileAsString();
    EXPECT_EQ (p.getCsvWriter()->getCurrentPath(), file.getFullPathName());
}

TEST_F (Lum1770ProcessorLogTest, AFolderThatCannotBeWrittenIsReportedAndGetsNoRows)
{
    Lum1770Processor p (1);
    // A folder inside a plain file can never be made, whatever the rights.
    const auto plainFile = settings.root().getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    EXPECT_FALSE (p.setLogFolder (plainFile.getChildFile ("csv").getFullPathName()));
    EXPECT_EQ (p.getLogFilePath(), "");
    const auto log = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    EXPECT_TRUE (log.loadFileAsString().contains ("CSV log folder cannot be written"));

    const auto chosen = settings.root().getChildFile ("chosen");
    EXPECT_TRUE (p.setLogFolder (chosen.getFullPathName()));
    EXPECT_TRUE (chosen.isDirectory());
    EXPECT_EQ (p.getLogFilePath(), chosen.getChildFile (p.getLogFileName()).getFullPathName());
}

TEST_F (Lum1770ProcessorLogTest, AFullBufferOfHeldRangeValuesIsReportedInTheProcessLog)
{
    // Dialogue gating on 5.1 at a rate without dialogue detection: no step holds dialogue, so
    // every short-term value is held back as possibly trailing; 100 s of them fill the buffer.
    Lum1770Processor p (1);
    p.setParameterWithUndo (8, 4.0f / 1000.0f, true, false, false); // "Dial LK"
    ProcessorDriver host (p, 6, 8000.0, 512);
    host.prepare();
    host.play (105.0, sineSource (-20.0, 8000.0));
    p.timerTick();
    const auto log = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    EXPECT_TRUE (
        log.loadFileAsString().contains ("Filled ignore trailing silence LRA measurements buffer"));
}

TEST_F (Lum1770ProcessorLogTest, RowsLostToAFolderThatCannotBeWrittenAreCountedUntilItCanBe)
{
    // The chosen folder lies inside a plain file for as long as that file is there; rows are due
    // every 0.1 s of host time.
    Lum1770Processor p (1);
    const auto blocker = settings.root().getChildFile ("blocker");
    ASSERT_TRUE (blocker.replaceWithText ("x"));
    const auto folder = blocker.getChildFile ("csv");
    EXPECT_FALSE (p.setLogFolder (folder.getFullPathName()));
    p.setParameterWithUndo (9005, 1.0f, true, false, false); // CSV Log On Off
    p.setParameterWithUndo (9006, 0.0f, true, false, false); // Log frequency: 0.1 s
    ProcessorDriver host (p, 2);
    host.prepare();
    const auto log = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    for (int row = 0; row < 3; ++row)
    {
        host.play (0.1, sineSource (-23.0));
        p.timerTick();
    }
    EXPECT_TRUE (log.loadFileAsString().contains ("CSV log: 1 row lost")) << log.loadFileAsString();

    // The folder can be made now: the next row goes to it, and the two rows lost since the first
    // are told.
    ASSERT_TRUE (blocker.deleteFile());
    host.play (0.1, sineSource (-23.0));
    p.timerTick();
    getLogThread()->writePendingLines();
    EXPECT_TRUE (folder.getChildFile (p.getLogFileName()).existsAsFile());
    EXPECT_TRUE (log.loadFileAsString().contains ("CSV log: 2 rows lost"))
        << log.loadFileAsString();
}

TEST_F (Lum1770ProcessorLogTest, TheAnalysedSamplesReachTheRowWorkWithoutLoss)
{
    // The audio thread counts what it analyses while the timer's row work takes the count.
    Lum1770Processor p (1);
    ProcessorDriver host (p, 2);
    host.prepare();
    p.takeCsvSampleCount(); // the count starts here
    juce::int64 taken = 0;
    const double clockBefore = p.alertClockMs;
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            host.play (5.0, sineSource (-23.0));
            done = true;
        });
    while (!done)
        taken += p.takeCsvSampleCount();
    audio.join();
    taken += p.takeCsvSampleCount();
    EXPECT_GT (taken, 0);
    // The alert clock counts the same audio.
    EXPECT_DOUBLE_EQ ((double)taken * 1000.0 / 48000.0, p.alertClockMs - clockBefore);
}
