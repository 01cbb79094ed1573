/*
 * Takes an exclusive advisory flock on a file and keeps it through the open descriptor. The
 * constructor ends with the lock held, with m_heldElsewhere set, or with a text in m_error.
 * release() gives the lock up and is harmless to repeat.
 */
#include "platform/SingleInstanceLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumox::platform
{

SingleInstanceLock::SingleInstanceLock (const juce::File& lockFile)
{
    const auto folder = lockFile.getParentDirectory().createDirectory();
    m_descriptor =
        open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
    {
        // Saved first, since building the message may overwrite errno.
        const int openError = errno;
        m_error =
            folder.failed()
                ? lockFile.getParentDirectory().getFullPathName() + ": " + folder.getErrorMessage()
                : lockFile.getFullPathName() + ": " + juce::String (std::strerror (openError));
        return;
    }
    if (flock (m_descriptor, LOCK_EX | LOCK_NB) == 0)
        return;
    // Kept before release(), whose close() can change errno.
    const int error = errno;
    release();
    if (error == EWOULDBLOCK)
        m_heldElsewhere = true;
    else
        m_error = lockFile.getFullPathName() + ": " + juce::String (std::strerror (error));
}

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

void SingleInstanceLock::release()
{
    if (m_descriptor < 0)
        return;
    close (m_descriptor); // closing the last descriptor drops the lock
    // Makes a second release() a no-op.
    m_descriptor = -1;
}

} // namespace lumox::platform
