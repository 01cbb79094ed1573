#pragma once

#include <juce_core/juce_core.h>

namespace lumox::platform
{

/**
    A per-user lock that only one process holds at a time: an advisory lock on a file that the
    system releases when the holder ends, however it ends. The file's folder decides who
    competes, so a test moves it with the home folder.
*/
class SingleInstanceLock
{
public:
    /** Tries to take the lock on that file, creating it and its folder when needed. Message
        thread. */
    explicit SingleInstanceLock (const juce::File& lockFile);

    /** Drops the lock when held. Message thread. */
    ~SingleInstanceLock();

    /** Whether this object holds the lock. Any thread. */
    bool isHeld() const { return m_descriptor >= 0; }

    /** Lets another process take the lock while this one still runs. Message thread. */
    void release();

private:
    int m_descriptor = -1;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceLock)
};

} // namespace lumox::platform
