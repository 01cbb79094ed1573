/*
 * Passes the calls of a bound handle to the process-wide log thread by record id, under the
 * creation lock that withLogThread holds; the handle itself keeps only the id, and binding alone
 * can start the thread.
 */
#include "processor/logging/OxJuceLogger.h"

#include "processor/logging/OxJuceLogThread.h"

namespace lumox
{

OxJuceLogger::~OxJuceLogger()
{
    if (isBound())
        releaseLogFile (m_id);
}

void OxJuceLogger::writeLine (const juce::String& line)
{
    if (!isBound())
        return;
    withLogThread (false, false,
                   [this, &line] (OxJuceLogThread& thread)
                   { return thread.appendLine (m_id, line); });
}

bool OxJuceLogger::openFile (const juce::String& path)
{
    const int previous = m_id;
    // The thread takes the new reference before it drops the previous one, so reopening the same
    // path keeps its record. Without a thread, as when the process is ending, the handle becomes
    // unbound.
    m_id = withLogThread (
        true, -1, [&] (OxJuceLogThread& thread) { return thread.openFile (path, previous); });
    return isBound();
}

bool OxJuceLogger::hasFileOrPendingLines()
{
    if (!isBound())
        return false;
    juce::File file;
    const bool pending = withLogThread (false, false,
                                        [this, &file] (OxJuceLogThread& thread)
                                        { return thread.hasPendingLines (m_id, file); });
    // Looked at outside the locks, so that no writer spins while the file system answers.
    return pending || file.existsAsFile();
}

int OxJuceLogger::getDroppedLineCount() const
{
    if (!isBound())
        return 0;
    return withLogThread (
        false, 0, [this] (OxJuceLogThread& thread) { return thread.getDroppedLineCount (m_id); });
}

} // namespace lumox
