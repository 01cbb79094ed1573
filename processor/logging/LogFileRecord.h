#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    One log file shared by every logger handle that opened its path, owned by the log thread.
    The reference count is guarded by the log thread's lock; the pending lines and the dropped-line
    counts by the record's line lock. Path, id and file never change.
*/
struct LogFileRecord
{
    LogFileRecord (const juce::String& filePath, int recordId)
        : path (filePath), id (recordId), file (filePath)
    {
    }

    const juce::String path;
    const int id;
    int referenceCount = 1;
    juce::SpinLock lineLock;
    juce::StringArray pendingLines;
    int droppedLines = 0;           ///< lines refused because too many were pending, ever
    int unreportedDroppedLines = 0; ///< of those, not yet told to the debugger output
    const juce::File file;

    JUCE_DECLARE_NON_COPYABLE (LogFileRecord)
};

} // namespace lumox
