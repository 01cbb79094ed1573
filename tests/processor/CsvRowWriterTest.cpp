#include "processor/CsvRowWriter.h"
#include "processor/logging/OxJuceLogThread.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

namespace
{
/** A processor stand-in whose time, file and alerts the test sets. */
struct FakeSource : CsvRowWriter::Source
{
    LoudnessAnalysisAlgo<OxJuceProcessorBase>& getAlgorithm() override { return *algorithm; }
    double getCurrentTimeSeconds() override { return time; }
    juce::String getLogFileName() override { return "log.csv"; }
    void createLogFileName() override {}
    juce::String getLogFolder() override { return folder.getFullPathName(); }
    bool setLogFolder (const juce::String&) override { return true; }
    juce::String getLogFilePath() override
    {
        return folder.getChildFile ("log.csv").getFullPathName();
    }
    bool getMomentaryAlertState() override { return momentaryAlert; }
    bool getShortTermAlertState() override { return false; }
    bool getIntegratedAlertState() override { return false; }
    bool getRangeAlertState() override { return false; }
    int getTimecodeOffsetSeconds() override { return offset; }
    int getTimecodeFrameRate() override { return 6; } // 30 fps

    LoudnessAnalysisAlgo<OxJuceProcessorBase>::Ptr algorithm{
        new LoudnessAnalysisAlgo<OxJuceProcessorBase> (new SLum1770ChannelMaster())};
    juce::File folder;
    double time = 0.0;
    int offset = 0;
    bool momentaryAlert = false;
};

struct CsvRowWriterTest : ::testing::Test
{
    CsvRowWriterTest()
    {
        source.folder = settings.root().getChildFile ("csv");
        source.folder.createDirectory();
        for (int c = 0; c < CsvRowWriter::numColumns; ++c)
            writer.setColumnEnabled (c, c == CsvRowWriter::transportTimeColumn);
    }

    juce::StringArray lines()
    {
        getLogThread()->writePendingLines();
        juce::StringArray result;
        result.addLines (source.folder.getChildFile ("log.csv").loadFileAsString());
        result.removeEmptyStrings();
        return result;
    }

    TempSettingsRoot settings;
    FakeSource source;
    CsvRowWriter writer{source};
};
} // namespace

TEST_F (CsvRowWriterTest, RowsFollowTheIntervalForwardsAndBackwards)
{
    struct Tick
    {
        double time;
        const char* newRow; // nullptr: no row
    };
    const Tick ticks[] = {
        {25.0, "0:0:20.000,"}, // the first tick writes the interval it is in
        {29.9, nullptr},        {30.0, "0:0:30.000,"},
        {65.0, "0:1:0.000,"},   {12.0, "0:0:10.000,"}, // the transport went back
        {-0.5, "-0:0:10.000,"},
    };
    int expectedLines = 1; // the header
    for (const auto& tick : ticks)
    {
        source.time = tick.time;
        writer.writeRow (0.0f);
        const auto written = lines();
        if (tick.newRow != nullptr)
        {
            ++expectedLines;
            EXPECT_EQ (written[written.size() - 1], tick.newRow) << tick.time;
        }
        EXPECT_EQ (written.size(), expectedLines) << tick.time;
    }
    EXPECT_EQ (lines()[0], "Transport Time,");
}

TEST_F (CsvRowWriterTest, AChangedColumnSetAndANewWriterStartWithAHeader)
{
    source.time = 5.0;
    writer.writeRow (0.0f);
    writer.setColumnEnabled (CsvRowWriter::timecodeColumn, true);
    source.offset = 3600;
    source.time = 15.0;
    writer.writeRow (0.0f);

    CsvRowWriter later (source); // a new processor appending to the same day's file
    for (int c = 0; c < CsvRowWriter::numColumns; ++c)
        later.setColumnEnabled (c, c == CsvRowWriter::transportTimeColumn);
    later.writeRow (0.0f);

    const juce::StringArray expected = {"Transport Time,",          "0:0:0.000,",
                                        "Timecode,Transport Time,", "1:00:10:00,1:0:10.000,",
                                        "Transport Time,",          "1:0:10.000,"};
    EXPECT_EQ (lines(), expected);
}

TEST_F (CsvRowWriterTest, NumbersAlertsAndClippedChannelsHaveTheirFormats)
{
    auto& engine = *source.algorithm->getEngine();
    engine.configure (48000.0f, 0.4f, 3.0f, 10.0f);
    engine.setChannelLayout (1); // ITU: L R C LFE Ls Rs
    std::vector<float> loud (4800), quiet (4800, 0.0f);
    for (size_t i = 0; i < loud.size(); ++i)
        loud[i] = (i / 12) % 2 == 0 ? 1.0f : -1.0f;
    const float* channels[] = {loud.data(),  quiet.data(), loud.data(), quiet.data(),
                               quiet.data(), quiet.data(), nullptr};
    engine.process (channels, 4800);
    source.momentaryAlert = true;
    for (int c : {5, (int)CsvRowWriter::truePeakClipColumn, 12, 13})
        writer.setColumnEnabled (c, true);
    writer.setColumnEnabled (CsvRowWriter::transportTimeColumn, false);
    writer.writeRow (0.0f);

    const auto written = lines();
    ASSERT_EQ (written.size(), 2);
    EXPECT_EQ (written[0], "I Loudness,True Peak Clip,Momentary Alert,ShortTerm Alert,");
    EXPECT_EQ (written[1], "-100.00,L C ,1.000000,0.000000,");
}

TEST_F (CsvRowWriterTest, RowsTheLogThreadCannotKeepAreReportedWithTheirCount)
{
    // The file cannot be written (a folder stands in its place), and the log thread keeps only
    // two lines of it: the rows after those are lost, and the process log says how many.
    struct Capture : juce::Logger
    {
        void logMessage (const juce::String& message) override { messages.add (message); }
        juce::StringArray messages;
    } capture;
    juce::Logger::setCurrentLogger (&capture);
    auto* logThread = getLogThread();
    logThread->setMaxPendingLines (2);
    ASSERT_TRUE (source.folder.getChildFile ("log.csv").createDirectory());

    for (int row = 0; row < 5; ++row)
    {
        source.time = 10.0 * row;
        writer.writeRow (0.0f);
        logThread->writePendingLines();
    }
    logThread->setMaxPendingLines (OxJuceLogThread::defaultMaxPendingLines);
    juce::Logger::setCurrentLogger (nullptr);

    // The header and the first row wait for the file; the second row is the first loss, told at
    // once; the next two are told together once the minute is over or rows are kept again.
    ASSERT_EQ (capture.messages.size(), 1) << capture.messages.joinIntoString ("\n");
    EXPECT_TRUE (capture.messages[0].startsWith ("CSV log: 1 row lost")) << capture.messages[0];
    EXPECT_TRUE (capture.messages[0].contains ("log.csv")) << capture.messages[0];
}
