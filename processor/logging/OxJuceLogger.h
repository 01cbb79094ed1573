#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    A handle that queues text lines for one log file, written by the process-wide log thread.
    Handles that open the same path share the file. Queuing costs a string append under two spin
    locks and a wake-up; it never waits for file work. One handle is used by one thread at a
    time (the CSV tick on the message thread or an AudioSuite pass).
*/
class OxJuceLogger
{
public:
    OxJuceLogger() = default;

    /** Releases the file; lines already queued are still written. */
    virtual ~OxJuceLogger();

    /** Queues the line (written followed by "\r\n"); dropped while unbound or when the file
        already has too many unwritten lines. Caller's thread. */
    virtual void writeLine (const juce::String& line);

    /** Binds to the file at path (an absolute path), releasing the previous one; starts the log
        thread on first use. Returns true when bound. Caller's thread. */
    virtual bool openFile (const juce::String& path);

    /** True when lines wait for the file or the file exists. Caller's thread. */
    virtual bool hasFileOrPendingLines();

    /** Lines of the bound file dropped because too many were unwritten. Caller's thread. */
    int getDroppedLineCount() const;

    bool isBound() const { return m_id >= 0; }

private:
    int m_id = -1;

    JUCE_DECLARE_NON_COPYABLE (OxJuceLogger)
};

} // namespace lumox
