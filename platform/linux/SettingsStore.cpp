#include "platform/SettingsStore.h"

#include "platform/KeptAsideFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <vector>

namespace lumox::platform
{

namespace
{
using Entry = SettingsFileFormat::Entry;

/** How long a write waits for another process's write of the same key. */
constexpr int folderLockWaitMs = 5000;

std::mutex& storeMutex()
{
    static std::mutex mutex;
    return mutex;
}

/** Unreadable files left in place that the log already named; guarded by the store mutex. */
std::set<juce::String>& reportedFiles()
{
    static std::set<juce::String> files;
    return files;
}

bool isValidComponent (const juce::String& component)
{
    return component.isNotEmpty() && component != "." && component != ".." &&
           !component.startsWith (SettingsStore::valuesFileName) && !component.containsChar ('/');
}

/** The entry of that name in the folder. Unlike File::getChildFile, a leading "~" is kept as a
    name instead of being taken for a home folder. */
juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return juce::File (folder.getFullPathName() + juce::File::getSeparatorString() + name);
}

enum class FileState
{
    missing,
    read,
    unreadable
};

/** Reads an open file: a regular one of at most the format's size limit. */
FileState readOpenFile (int fd, std::string& bytes)
{
    struct stat info
    {
    };
    if (::fstat (fd, &info) != 0)
        return FileState::unreadable;
    if (S_ISDIR (info.st_mode))
        return FileState::missing; // a folder in the way: nothing to read, nothing to keep
    if (!S_ISREG (info.st_mode) || (juce::uint64)info.st_size > SettingsFileFormat::maxFileSize)
        return FileState::unreadable;
    // One byte more than the file claims, to notice a file that grows while it is read.
    bytes.resize ((size_t)info.st_size + 1);
    size_t total = 0;
    while (total < bytes.size())
    {
        const auto got = ::read (fd, bytes.data() + total, bytes.size() - total);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return FileState::unreadable;
        if (got == 0)
            break;
        total += (size_t)got;
    }
    bytes.resize (total);
    return total <= (size_t)info.st_size ? FileState::read : FileState::unreadable;
}

/** Reads the values file. Opens without blocking, so a pipe in its place cannot hold it up. */
FileState readFileBytes (const juce::File& file, std::string& bytes)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT || errno == ENOTDIR ? FileState::missing : FileState::unreadable;
    const auto state = readOpenFile (fd, bytes);
    ::close (fd);
    return state;
}

/** Handles a values file that cannot be read: kept aside in the user root, reported once where
    it stays. True when it no longer stands in the way of a new file. */
bool setAsideUnreadable (SettingsStore::Root root, const juce::File& file)
{
    const auto kept = root == SettingsStore::Root::user ? keepFileAside (file) : std::nullopt;
    if (kept)
    {
        juce::Logger::writeToLog ("Settings file " + file.getFullPathName() +
                                  " could not be read; its values are ignored and it was kept as " +
                                  kept->getFullPathName());
        return true;
    }
    if (reportedFiles().insert (file.getFullPathName()).second)
        juce::Logger::writeToLog ("Settings file " + file.getFullPathName() +
                                  " could not be read; its values are ignored");
    return false;
}

/** Every well-formed value of the file, and whether a write may replace the file. */
struct LoadedValues
{
    std::vector<Entry> values;
    bool replaceable = true;
};

LoadedValues loadValues (SettingsStore::Root root, const juce::File& file)
{
    std::string bytes;
    const auto state = readFileBytes (file, bytes);
    if (state == FileState::missing)
        return {};
    auto parsed = state == FileState::read ? SettingsFileFormat::parse (bytes.data(), bytes.size())
                                           : std::nullopt;
    if (parsed)
        return {std::move (*parsed), true};
    return {{}, setAsideUnreadable (root, file)};
}

/** Creates the folder and the folders above it. Another process creating one of them at the
    same moment (two first writes of one key) is no failure. */
bool createFolder (const juce::File& folder)
{
    if (folder.isDirectory())
        return true;
    const auto parent = folder.getParentDirectory();
    if (parent == folder || !createFolder (parent))
        return false;
    return ::mkdir (folder.getFullPathName().toRawUTF8(), 0777) == 0 ||
           (errno == EEXIST && folder.isDirectory());
}

/** A sibling of the target that no other writer in this or another process uses. */
juce::File temporarySibling (const juce::File& target)
{
    static int counter = 0; // guarded by the store mutex
    return target.getSiblingFile (target.getFileName() + ".tmp-" + juce::String (getpid()) + "-" +
                                  juce::String (++counter));
}

/**
    The key's folder, open and locked against the writers of other processes (the process mutex
    keeps out this one's) for a bounded time: a write reads, changes and replaces the file as
    one step, so two processes writing one key at once both keep their values.
*/
class FolderLock
{
public:
    explicit FolderLock (const juce::File& folder)
        : m_fd (::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        // A folder that cannot be opened to be locked is written with the process's mutex only.
        m_locked = m_fd < 0;
        if (m_fd < 0)
            return;
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)folderLockWaitMs;
        for (;;)
        {
            if (::flock (m_fd, LOCK_EX | LOCK_NB) == 0)
            {
                m_locked = true;
                return;
            }
            if (errno != EWOULDBLOCK && errno != EINTR)
            {
                // A file system without locks (some network mounts): the process's own mutex
                // is all there is, as before locks were taken.
                m_locked = true;
                return;
            }
            if (juce::Time::getMillisecondCounter() >= end)
                return;
            juce::Thread::sleep (2);
        }
    }

    ~FolderLock()
    {
        if (m_fd >= 0)
            ::close (m_fd); // ends the lock
    }

    FolderLock (const FolderLock&) = delete;
    FolderLock& operator= (const FolderLock&) = delete;

    bool isLocked() const { return m_locked; }

    /** Makes the folder's entries (a rename into it) durable, where the folder is open. */
    void sync() const
    {
        if (m_fd >= 0)
            ::fsync (m_fd);
    }

private:
    const int m_fd;
    bool m_locked = false;
};

/** Writes the whole text to a new file and flushes it to the disk. */
bool writeDurably (const juce::File& file, const std::string& text)
{
    const int fd =
        ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    size_t total = 0;
    while (total < text.size())
    {
        const auto put = ::write (fd, text.data() + total, text.size() - total);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            break;
        total += (size_t)put;
    }
    // A file system that cannot flush (EINVAL, ENOSYS) still takes the write.
    const bool written =
        total == text.size() && (::fsync (fd) == 0 || errno == EINVAL || errno == ENOSYS);
    return ::close (fd) == 0 && written;
}

/** Writes the temporary file and flushes it to the disk before it is renamed over the target,
    so a power cut leaves the old file or the whole new one, never an empty one. */
bool replaceAtomically (const juce::File& target, const std::string& text, const FolderLock& folder)
{
    const auto temp = temporarySibling (target);
    temp.deleteFile(); // a leftover of a crashed process with the same id
    if (writeDurably (temp, text) &&
        std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
    {
        folder.sync();
        return true;
    }
    temp.deleteFile();
    return false;
}
} // namespace

juce::File SettingsStore::getRootFolder (Root root)
{
    const char* variable = std::getenv (rootVariable);
    if (variable != nullptr && *variable != 0)
    {
        const auto base = juce::File::getCurrentWorkingDirectory().getChildFile (variable);
        return base.getChildFile (root == Root::user ? "user" : "machine");
    }
    if (root == Root::user)
        return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
            .getChildFile ("LumoxSettings");
    return juce::File ("/etc/xdg/LumoxSettings");
}

std::optional<juce::File> SettingsStore::getKeyFile (Root root, const juce::String& keyPath)
{
    juce::StringArray components;
    components.addTokens (keyPath, "\\", "");
    if (components.isEmpty())
        return std::nullopt;
    auto folder = getRootFolder (root);
    for (const auto& component : components)
    {
        if (!isValidComponent (component))
            return std::nullopt;
        folder = childOf (folder, component);
    }
    return childOf (folder, valuesFileName);
}

std::optional<SettingsStore::Value> SettingsStore::read (Root root, const juce::String& keyPath,
                                                         const juce::String& valueName)
{
    const std::lock_guard<std::mutex> lock (storeMutex());
    const auto file = getKeyFile (root, keyPath);
    if (!file)
        return std::nullopt;
    for (auto& entry : loadValues (root, *file).values)
        if (entry.name.equalsIgnoreCase (valueName))
            return Value{entry.kind, std::move (entry.data)};
    return std::nullopt;
}

bool SettingsStore::write (Root root, const juce::String& keyPath, const juce::String& valueName,
                           const Value& value)
{
    if (root != Root::user)
        return false;
    const std::lock_guard<std::mutex> lock (storeMutex());
    const auto file = getKeyFile (root, keyPath);
    if (!file || !createFolder (file->getParentDirectory()))
        return false;
    const FolderLock folder (file->getParentDirectory());
    if (!folder.isLocked())
        return false;
    auto loaded = loadValues (root, *file);
    if (!loaded.replaceable)
        return false;
    auto& values = loaded.values;
    values.erase (std::remove_if (values.begin(), values.end(),
                                  [&] (const Entry& entry)
                                  { return entry.name.equalsIgnoreCase (valueName); }),
                  values.end());
    values.push_back ({valueName, value.kind, value.data});
    return replaceAtomically (*file, SettingsFileFormat::serialise (values), folder);
}

} // namespace lumox::platform
