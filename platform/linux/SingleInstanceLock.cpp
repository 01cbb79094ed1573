#include "platform/SingleInstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumox::platform
{

SingleInstanceLock::SingleInstanceLock (const juce::File& lockFile)
{
    lockFile.getParentDirectory().createDirectory();
    m_descriptor =
        open (lockFile.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_descriptor < 0)
        return;
    if (flock (m_descriptor, LOCK_EX | LOCK_NB) != 0)
        release();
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
    m_descriptor = -1;
}

} // namespace lumox::platform
