#pragma once

#include "processor/logging/LogFileRecord.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox
{

/**
    The process-wide "Logging Thread": appends the lines queued for each log file, all waiting
    lines of a file in one append, at most about once a second. Callers only queue lines in
    memory; no file is touched under a lock that a caller can wait for.

    Each file keeps at most getMaxPendingLines() unwritten lines (a file that cannot be written
    must not fill the memory); further lines are dropped and counted, and the count is told once
    to the debugger output when the file is written again. A file that fails is tried again after
    the next wait and does not hold up the other files. Lines still queued when the thread stops
    are written before it ends.

    Lock order: the creation lock (see getLogThread), then the thread's lock, then a record's
    line lock. Loggers reach the thread through OxJuceLogger.
*/
class OxJuceLogThread : public juce::Thread
{
public:
    static constexpr int defaultMaxPendingLines = 100000;

    /** Starts the thread and waits until it runs. Any thread; use getLogThread instead of
        making more than one. */
    OxJuceLogThread();

    /** Deletes a thread that finishWriting has seen end, or that never ran (its queued lines
        are written then). */
    ~OxJuceLogThread() override;

    /** Asks the writer to end after a last pass over every queued line, and waits at most that
        long for it; true once it has ended. Any thread but the writer. */
    bool finishWriting (int timeoutMs);

    /** Binds to the record of path (file names compared as the platform compares them), making
        it when new, and releases previousId. Returns the bound id, or -1 for an empty path.
        Any thread. */
    int openFile (const juce::String& path, int previousId);

    /** One reference of the record fewer; the writer deletes it once unreferenced and written.
        Any thread. */
    void releaseFile (int id);

    /** Queues a line for the record and wakes the writer; false when the record is gone. Drops
        and counts the line when the record already has getMaxPendingLines() lines. Never waits
        for file work. Any thread. */
    bool appendLine (int id, const juce::String& line);

    /** True when the record has lines queued; otherwise file is set to its file (left as is when
        the record is gone), for the caller to look at outside every lock. Any thread. */
    bool hasPendingLines (int id, juce::File& file);

    /** Lines of the record dropped because too many were pending; 0 when gone. Any thread. */
    int getDroppedLineCount (int id);

    /** Number of records alive. Any thread. */
    int getNumFiles();

    /** The cap on unwritten lines per file. Any thread. */
    void setMaxPendingLines (int maxLines);
    int getMaxPendingLines() const { return m_maxPendingLines.load(); }

    /** One writing pass: appends the queued lines of every record once, then deletes the records
        that are unreferenced and written; with untilExit, a stop request ends it before the next
        record. Passes never overlap. Any thread (usually the writer). */
    void writePendingLines (bool untilExit = false);

    /** Writer thread. */
    void run() override;

private:
    /** The record with this id or nullptr; the caller holds m_lock. */
    LogFileRecord* findLogFile (int id) const;
    LogFileRecord* findLogFile (const juce::String& path) const;

    /** The first record after afterId that has lines queued, or nullptr. */
    LogFileRecord* nextRecordWithLines (int afterId);

    /** Appends the record's queued lines outside every lock; on failure they are queued again
        in front of the lines that came meanwhile. Pass lock held. */
    void writeRecord (LogFileRecord& record);
    void requeue (LogFileRecord& record, juce::StringArray& lines);
    void deleteUnusedRecords();                   ///< m_lock taken here
    static bool isUnused (LogFileRecord& record); ///< caller holds m_lock

    juce::SpinLock m_lock;
    juce::OwnedArray<LogFileRecord> m_records; ///< ascending ids
    juce::WaitableEvent m_started;
    juce::CriticalSection m_passLock; ///< serialises passes; records die only in passes
    std::atomic<int> m_maxPendingLines{defaultMaxPendingLines};
    std::atomic<bool> m_ran{false}; ///< run() has begun

    JUCE_DECLARE_NON_COPYABLE (OxJuceLogThread)
};

/** The process-wide log thread, made and started on first use; nullptr once the process is
    ending. The pointer stays valid until shutdownLogThread. Any thread. */
OxJuceLogThread* getLogThread();

/** Releases one reference of the record id, when the thread exists. Any thread. */
void releaseLogFile (int id);

/** Stops and deletes the process-wide thread after writing every queued line, waiting a few
    seconds at most (a writer stuck in a stalled file is left to finish on its own); the next
    getLogThread makes a new one. Runs by itself when the process ends. Any thread but the
    log thread. */
void shutdownLogThread();

/** Runs f with the process-wide thread (creating it when create is true) under the creation
    lock, so that the thread cannot be deleted meanwhile; returns fallback when there is none.
    Any thread. */
template <typename Result, typename Function>
Result withLogThread (bool create, Result fallback, Function&& f);

namespace detail
{
juce::SpinLock& logThreadCreationLock();
OxJuceLogThread* logThreadLocked(); ///< creation lock held
/** Makes and starts the process-wide thread unless it exists or the process is ending. */
void ensureLogThread();
} // namespace detail

template <typename Result, typename Function>
Result withLogThread (bool create, Result fallback, Function&& f)
{
    if (create)
        detail::ensureLogThread();
    const juce::SpinLock::ScopedLockType lock (detail::logThreadCreationLock());
    if (auto* thread = detail::logThreadLocked())
        return f (*thread);
    return fallback;
}

} // namespace lumox
