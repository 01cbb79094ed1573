/*
 * Tests a logger whose handles queue lines and whose shared log thread appends them to files.
 * openFile binds a handle to the record of its path, writeLine adds to that record's queue, and a
 * pass of the thread writes the queues out and deletes written records that no handle refers to.
 * The tests check the result through the file contents and the thread's count of records. Lines
 * that cannot be written wait for a later pass, up to a cap for a file, and stopping the thread or
 * ending the process writes what is still queued.
 */
#include "processor/logging/OxJuceLogger.h"
#include "processor/logging/OxJuceLogThread.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

using namespace lumox;

namespace
{
/** A fresh temporary folder per test; the log thread is stopped after each test so that every
    test starts with no records. Passes are run by hand where a test needs the files written. */
class OxJuceLoggerTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE (m_folder.createDirectory()); }

    void TearDown() override
    {
        // The thread goes first because stopping it writes queued lines, which needs the folder
        // still there.
        shutdownLogThread();
        m_folder.deleteRecursively();
    }

    juce::String pathOf (const char* name) const
    {
        return m_folder.getChildFile (name).getFullPathName();
    }

    juce::StringArray linesOf (const char* name) const
    {
        // A missing file gives an empty list, and line endings and blank lines are lost here, so a
        // test of the exact bytes reads the file itself.
        juce::StringArray lines;
        lines.addLines (m_folder.getChildFile (name).loadFileAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    static void writePass() { getLogThread()->writePendingLines(); }

    const juce::File m_folder = lumox::testing::makeUniqueTempFolder ("lumox_logging_test");
};

juce::StringArray lines (std::initializer_list<const char*> texts)
{
    juce::StringArray result;
    for (auto* text : texts)
        result.add (text);
    return result;
}
} // namespace

TEST_F (OxJuceLoggerTest, StoppingTheThreadWritesQueuedLinesAsUtf8WithCrLf)
{
    OxJuceLogger logger;
    ASSERT_TRUE (logger.openFile (pathOf ("a.csv")));
    logger.writeLine ("one");
    logger.writeLine (juce::String::fromUTF8 ("zw\xc3\xb6lf"));
    EXPECT_TRUE (logger.hasFileOrPendingLines());

    shutdownLogThread();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (m_folder.getChildFile ("a.csv").loadFileAsData (bytes));
    EXPECT_EQ (bytes.toString(), "one\r\nzw\xc3\xb6lf\r\n"); // no byte-order mark
}

TEST_F (OxJuceLoggerTest, HandlesOfOnePathShareARecordThatOutlivesThemUntilWritten)
{
    auto first = std::make_unique<OxJuceLogger>();
    OxJuceLogger second;
    ASSERT_TRUE (first->openFile (pathOf ("shared.csv")));
    ASSERT_TRUE (second.openFile (pathOf ("shared.csv")));
    EXPECT_EQ (getLogThread()->getNumFiles(), 1);

    first->writeLine ("from first");
    // The handle goes before any pass has been run by hand, so its line must survive in the record
    // and still come before the one queued next.
    first.reset();
    second.writeLine ("from second");
    writePass();
    EXPECT_EQ (linesOf ("shared.csv"), lines ({"from first", "from second"}));
    EXPECT_EQ (getLogThread()->getNumFiles(), 1);

    {
        OxJuceLogger last;
        last.openFile (pathOf ("last.csv"));
        last.writeLine ("queued before the handle went");
    }
    writePass();
    EXPECT_EQ (linesOf ("last.csv"), lines ({"queued before the handle went"}));
    EXPECT_EQ (getLogThread()->getNumFiles(), 1) << "the unreferenced, written record is deleted";
}

TEST_F (OxJuceLoggerTest, FileNamesDifferingInCaseAreDifferentFilesWhereTheFileSystemSaysSo)
{
    if (!juce::File::areFileNamesCaseSensitive())
        GTEST_SKIP() << "file names ignore case here";

    OxJuceLogger lower, upper;
    lower.openFile (pathOf ("log.csv"));
    upper.openFile (pathOf ("LOG.csv"));
    lower.writeLine ("lower");
    upper.writeLine ("upper");
    writePass();

    EXPECT_EQ (getLogThread()->getNumFiles(), 2);
    EXPECT_EQ (linesOf ("log.csv"), lines ({"lower"}));
    EXPECT_EQ (linesOf ("LOG.csv"), lines ({"upper"}));
}

TEST_F (OxJuceLoggerTest, ReopeningReleasesTheOldFileAfterItsLinesAreWritten)
{
    OxJuceLogger logger;
    logger.openFile (pathOf ("old.csv"));
    logger.writeLine ("old line");
    // Moves the handle to a new record. The old one still holds a line but has no handle, so the
    // next pass writes it and then deletes it, which leaves a count of 1.
    ASSERT_TRUE (logger.openFile (pathOf ("new.csv")));
    logger.writeLine ("new line");
    writePass();

    EXPECT_EQ (linesOf ("old.csv"), lines ({"old line"}));
    EXPECT_EQ (linesOf ("new.csv"), lines ({"new line"}));
    EXPECT_EQ (getLogThread()->getNumFiles(), 1);

    EXPECT_FALSE (logger.openFile (""));
    logger.writeLine ("dropped while unbound");
    EXPECT_FALSE (logger.hasFileOrPendingLines());
}

TEST_F (OxJuceLoggerTest, AFileThatCannotBeWrittenHoldsUpNoOtherFile)
{
    // A folder where the file should be makes every append fail until it is removed.
    const auto blocked = m_folder.getChildFile ("blocked.csv");
    ASSERT_TRUE (blocked.createDirectory());
    OxJuceLogger failing, working;
    failing.openFile (blocked.getFullPathName()); // the older record, tried first
    working.openFile (pathOf ("working.csv"));
    failing.writeLine ("waits");
    working.writeLine ("written");

    writePass();
    EXPECT_EQ (linesOf ("working.csv"), lines ({"written"}));
    EXPECT_TRUE (failing.hasFileOrPendingLines());

    // Queued behind the line that already failed: once the folder is gone, both must arrive in
    // order and without repeats.
    failing.writeLine ("waits too");
    writePass();
    ASSERT_TRUE (blocked.deleteRecursively());
    writePass();
    EXPECT_EQ (linesOf ("blocked.csv"), lines ({"waits", "waits too"}));
}

TEST_F (OxJuceLoggerTest, PendingLinesOfAFileAreCappedAndTheDropsCounted)
{
    const auto blocked = m_folder.getChildFile ("capped.csv");
    ASSERT_TRUE (blocked.createDirectory());
    getLogThread()->setMaxPendingLines (3);
    OxJuceLogger logger;
    logger.openFile (blocked.getFullPathName());
    for (auto* text : {"1", "2", "3", "4", "5"})
        logger.writeLine (text);
    EXPECT_EQ (logger.getDroppedLineCount(), 2);

    writePass(); // fails: the kept lines stay, still within the cap
    logger.writeLine ("6");
    EXPECT_EQ (logger.getDroppedLineCount(), 3);

    ASSERT_TRUE (blocked.deleteRecursively());
    writePass();
    logger.writeLine ("7");
    writePass();
    EXPECT_EQ (linesOf ("capped.csv"), lines ({"1", "2", "3", "7"}));
    EXPECT_EQ (logger.getDroppedLineCount(), 3);
}

TEST_F (OxJuceLoggerTest, HandlesOpenedAndReleasedOnManyThreadsLeaveNoRecordBehind)
{
    constexpr int numThreads = 4;
    constexpr int handlesPerThread = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < numThreads; ++t)
        threads.emplace_back (
            [this]
            {
                // A new handle for each line lets the record lose its handles and gain new ones
                // while other threads use it. With 4 * 200 handles, a lost queue would show as
                // fewer than 800 lines.
                for (int i = 0; i < handlesPerThread; ++i)
                {
                    OxJuceLogger logger;
                    logger.openFile (pathOf ("busy.csv"));
                    logger.writeLine ("line");
                }
            });
    for (auto& thread : threads)
        thread.join();

    writePass();
    EXPECT_EQ (linesOf ("busy.csv").size(), numThreads * handlesPerThread);
    EXPECT_EQ (getLogThread()->getNumFiles(), 0);
}

TEST_F (OxJuceLoggerTest, LinesQueuedWhenTheProcessEndsAreWritten)
{
    // The forked child has no log thread yet: the previous test stopped it.
    const auto path = pathOf ("exit.csv");
    // The child inherits the path from the parent, which waits for it to end and then reads the
    // file. std::exit runs static destructors and exit handlers but not TearDown, so the line has
    // no help from the fixture.
    EXPECT_EXIT (
        {
            static OxJuceLogger logger; // still bound while the process ends
            logger.openFile (path);
            logger.writeLine ("last words");
            std::exit (0);
        },
        ::testing::ExitedWithCode (0), "");
    EXPECT_EQ (linesOf ("exit.csv"), lines ({"last words"}));
}
