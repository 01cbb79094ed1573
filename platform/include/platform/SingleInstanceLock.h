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

    /** Whether another process holds the lock: the one way a start may end without a word.
        False when this object holds it or when the lock could not be tried at all. Any thread. */
    bool isHeldElsewhere() const { return m_heldElsewhere; }

    /** Why the lock could not be tried (its file or folder cannot be made or opened); empty
        when it was held here or elsewhere. Any thread. */
    const juce::String& getError() const { return m_error; }

    /** Lets another process take the lock while this one still runs. Message thread. */
    void release();

private:
    int m_descriptor = -1;
    bool m_heldElsewhere = false;
    juce::String m_error;

    JUCE_DECLARE_NON_COPYABLE (SingleInstanceLock)
};

} // namespace lumox::platform
