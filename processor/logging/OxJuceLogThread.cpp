#include "processor/logging/OxJuceLogThread.h"

#include <memory>
#include <vector>

namespace lumox
{
namespace
{
/** Ids grow across thread instances, so a handle of a deleted thread never reaches a new
    record. */
std::atomic<int> nextRecordId{0};

bool samePath (const juce::String& a, const juce::String& b)
{
    return juce::File::areFileNamesCaseSensitive() ? a == b : a.equalsIgnoreCase (b);
}

/** How long a start waits for the thread to run, and a stop for its last pass. */
constexpr int startWaitMs = 5000;
constexpr int stopWaitMs = 5000;

/** The singleton; its destruction at the end of the process writes the lines still queued. */
struct LogThreadHolder
{
    ~LogThreadHolder()
    {
        std::unique_ptr<OxJuceLogThread> ending;
        std::vector<std::unique_ptr<OxJuceLogThread>> stuck;
        {
            const juce::SpinLock::ScopedLockType lock (creationLock);
            processEnding = true;
            ending = std::move (thread);
            stuck.swap (leftRunning);
        }
        // The module's code goes with this destruction (an unload or the process's end): no
        // writer may outlive it, however long a stalled file holds it.
        stuck.push_back (std::move (ending));
        for (auto& writer : stuck)
            if (writer != nullptr)
                writer->finishWriting (-1);
    }

    juce::SpinLock creationLock;
    std::unique_ptr<OxJuceLogThread> thread;
    /** Writers that a stop left stuck in a file. */
    std::vector<std::unique_ptr<OxJuceLogThread>> leftRunning;
    bool processEnding = false;
};

LogThreadHolder& holder()
{
    static LogThreadHolder instance;
    return instance;
}

/** Stops the thread and deletes it; a writer still stuck in a file after the wait (a stalled
    network folder) is left to finish on its own meanwhile, so that logging goes on. */
void finish (std::unique_ptr<OxJuceLogThread> thread)
{
    if (thread == nullptr || thread->finishWriting (stopWaitMs))
        return;
    auto& h = holder();
    const juce::SpinLock::ScopedLockType lock (h.creationLock);
    h.leftRunning.push_back (std::move (thread));
}
} // namespace

namespace detail
{
juce::SpinLock& logThreadCreationLock()
{
    return holder().creationLock;
}

OxJuceLogThread* logThreadLocked()
{
    return holder().thread.get();
}

void ensureLogThread()
{
    auto& h = holder();
    {
        const juce::SpinLock::ScopedLockType lock (h.creationLock);
        if (h.thread != nullptr || h.processEnding)
            return;
    }
    // Made outside the spin lock: starting a thread takes a while, and others spin meanwhile.
    auto made = std::make_unique<OxJuceLogThread>();
    {
        const juce::SpinLock::ScopedLockType lock (h.creationLock);
        if (h.thread == nullptr && !h.processEnding)
            h.thread = std::move (made);
    }
    finish (std::move (made)); // another caller's came first
}
} // namespace detail

OxJuceLogThread* getLogThread()
{
    detail::ensureLogThread();
    const juce::SpinLock::ScopedLockType lock (detail::logThreadCreationLock());
    return detail::logThreadLocked();
}

void releaseLogFile (int id)
{
    withLogThread (false, false,
                   [id] (OxJuceLogThread& thread)
                   {
                       thread.releaseFile (id);
                       return true;
                   });
}

void shutdownLogThread()
{
    std::unique_ptr<OxJuceLogThread> stopping;
    {
        const juce::SpinLock::ScopedLockType lock (detail::logThreadCreationLock());
        stopping = std::move (holder().thread);
    }
    // Stopped outside the creation lock: stopping waits for the last writing pass.
    finish (std::move (stopping));
}

OxJuceLogThread::OxJuceLogThread() : juce::Thread ("Logging Thread")
{
    // Returns once run() has begun: a thread still starting when the process ends would start
    // amid the static destruction and lose the lines.
    if (startThread())
        m_started.wait (startWaitMs);
}

OxJuceLogThread::~OxJuceLogThread()
{
    // Reached once the writer has ended (see finishWriting), or when it never ran: its lines
    // are written here then.
    stopThread (-1);
    if (!m_ran)
        writePendingLines (false);
}

bool OxJuceLogThread::finishWriting (int timeoutMs)
{
    signalThreadShouldExit();
    notify();
    return waitForThreadToExit (timeoutMs);
}

int OxJuceLogThread::openFile (const juce::String& path, int previousId)
{
    if (path.isEmpty())
    {
        releaseFile (previousId);
        return -1;
    }

    const auto fullPath = juce::File (path).getFullPathName();
    const juce::SpinLock::ScopedLockType lock (m_lock);
    auto* record = findLogFile (fullPath);
    if (record != nullptr)
        ++record->referenceCount;
    else
        record = m_records.add (new LogFileRecord (fullPath, nextRecordId++));

    if (auto* previous = findLogFile (previousId))
        --previous->referenceCount;
    return record->id;
}

void OxJuceLogThread::releaseFile (int id)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    if (auto* record = findLogFile (id))
        --record->referenceCount;
}

bool OxJuceLogThread::appendLine (int id, const juce::String& line)
{
    {
        const juce::SpinLock::ScopedLockType lock (m_lock);
        auto* record = findLogFile (id);
        if (record == nullptr)
            return false;

        const juce::SpinLock::ScopedLockType lineLock (record->lineLock);
        if (record->pendingLines.size() >= getMaxPendingLines())
        {
            ++record->droppedLines;
            ++record->unreportedDroppedLines;
        }
        else
        {
            record->pendingLines.add (line);
        }
    }
    notify();
    return true;
}

bool OxJuceLogThread::hasPendingLines (int id, juce::File& file)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    auto* record = findLogFile (id);
    if (record == nullptr)
        return false;

    const juce::SpinLock::ScopedLockType lineLock (record->lineLock);
    file = record->file;
    return !record->pendingLines.isEmpty();
}

int OxJuceLogThread::getDroppedLineCount (int id)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    auto* record = findLogFile (id);
    if (record == nullptr)
        return 0;

    const juce::SpinLock::ScopedLockType lineLock (record->lineLock);
    return record->droppedLines;
}

int OxJuceLogThread::getNumFiles()
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_records.size();
}

void OxJuceLogThread::setMaxPendingLines (int maxLines)
{
    m_maxPendingLines.store (juce::jmax (1, maxLines));
}

void OxJuceLogThread::writePendingLines (bool untilExit)
{
    const juce::ScopedLock pass (m_passLock);
    // Every record gets one try per pass, so a file that fails cannot hold up the others.
    for (auto* record = nextRecordWithLines (-1); record != nullptr;
         record = nextRecordWithLines (record->id))
    {
        if (untilExit && threadShouldExit())
            return; // the last pass writes the rest
        writeRecord (*record);
    }
    deleteUnusedRecords();
}

void OxJuceLogThread::run()
{
    m_ran = true;
    m_started.signal();
    while (!threadShouldExit())
    {
        wait (1000);
        if (threadShouldExit())
            break;
        // Lines queued right after the wake-up join the same append.
        sleep (50);
        writePendingLines (true);
    }
    writePendingLines (false);
}

LogFileRecord* OxJuceLogThread::findLogFile (int id) const
{
    // Ids only grow, so the array is sorted by id.
    int low = 0;
    int high = m_records.size();
    while (low < high)
    {
        const int mid = (low + high) / 2;
        auto* record = m_records.getUnchecked (mid);
        if (record->id == id)
            return record;
        if (record->id < id)
            low = mid + 1;
        else
            high = mid;
    }
    return nullptr;
}

LogFileRecord* OxJuceLogThread::findLogFile (const juce::String& path) const
{
    for (auto* record : m_records)
        if (samePath (record->path, path))
            return record;
    return nullptr;
}

LogFileRecord* OxJuceLogThread::nextRecordWithLines (int afterId)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    for (auto* record : m_records)
    {
        if (record->id <= afterId)
            continue;
        const juce::SpinLock::ScopedLockType lineLock (record->lineLock);
        if (!record->pendingLines.isEmpty())
            return record;
    }
    return nullptr;
}

void OxJuceLogThread::writeRecord (LogFileRecord& record)
{
    juce::StringArray lines;
    int dropped = 0;
    {
        const juce::SpinLock::ScopedLockType lineLock (record.lineLock);
        lines.swapWith (record.pendingLines);
        std::swap (dropped, record.unreportedDroppedLines);
    }

    const auto text = lines.joinIntoString ("\r\n") + "\r\n";
    if (!record.file.appendText (text, false, false, nullptr))
    {
        requeue (record, lines);
        const juce::SpinLock::ScopedLockType lineLock (record.lineLock);
        record.unreportedDroppedLines += dropped;
        return;
    }
    if (dropped > 0)
    {
        DBG ("Log file " << record.path << ": " << dropped << " lines dropped");
    }
}

void OxJuceLogThread::requeue (LogFileRecord& record, juce::StringArray& lines)
{
    const juce::SpinLock::ScopedLockType lineLock (record.lineLock);
    lines.addArray (record.pendingLines);
    const int excess = lines.size() - getMaxPendingLines();
    if (excess > 0)
    {
        // The newest lines go, as they would have had the cap been reached while queuing.
        lines.removeRange (lines.size() - excess, excess);
        record.droppedLines += excess;
        record.unreportedDroppedLines += excess;
    }
    record.pendingLines.swapWith (lines);
}

void OxJuceLogThread::deleteUnusedRecords()
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    for (int i = m_records.size(); --i >= 0;)
        if (isUnused (*m_records.getUnchecked (i)))
            m_records.remove (i);
}

bool OxJuceLogThread::isUnused (LogFileRecord& record)
{
    const juce::SpinLock::ScopedLockType lineLock (record.lineLock);
    return record.referenceCount <= 0 && record.pendingLines.isEmpty();
}

} // namespace lumox
