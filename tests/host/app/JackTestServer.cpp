#include "host/app/JackTestServer.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <sys/file.h>
#include <vector>

namespace lumox::testing
{

namespace
{
constexpr int nameCount = 8;              // JACK's registry holds eight servers
const juce::File jackFolder ("/dev/shm"); // where JACK keeps its sockets and semaphores
constexpr int startTimeoutMs = 30000;

juce::String fixedName (int index)
{
    return "lumox_test_" + juce::String (index);
}

juce::File lockFileOf (const juce::String& name)
{
    return jackFolder.getChildFile ("lumox-jack-" + name + ".lock");
}

int lockName (const juce::String& name)
{
    const auto path = lockFileOf (name).getFullPathName();
    const int fd = open (path.toRawUTF8(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (flock (fd, LOCK_EX | LOCK_NB) == 0)
        return fd;
    close (fd);
    return -1;
}

void unlockName (int fd)
{
    if (fd >= 0)
        close (fd); // ends the lock
}

/** A server's place in JACK's registry: its pid and its name. */
struct RegisteredServer
{
    pid_t pid = 0;
    juce::String name;
};

/** The servers in JACK's registry of this user; empty when the registry's layout is not the
    one known (a magic number and five fields, then eight places of a pid and a 260-byte name). */
std::vector<RegisteredServer> readRegistry()
{
    constexpr size_t serversAt = 24, placeSize = 264, headerLengthAt = 16;
    constexpr std::uint32_t magic = 0x4a41434b;
    juce::MemoryBlock data;
    if (!jackFolder.getChildFile ("jack-shm-registry").loadFileAsData (data) ||
        data.getSize() < serversAt + nameCount * placeSize)
        return {};
    const auto* bytes = static_cast<const char*> (data.getData());
    std::uint32_t foundMagic = 0, headerLength = 0;
    std::memcpy (&foundMagic, bytes, sizeof (foundMagic));
    std::memcpy (&headerLength, bytes + headerLengthAt, sizeof (headerLength));
    if (foundMagic != magic || headerLength != serversAt + nameCount * placeSize)
        return {};
    // Names are registered as "jack-<uid>:<server name>:".
    const auto prefix = "jack-" + juce::String ((int)getuid()) + ":";
    std::vector<RegisteredServer> servers;
    for (int i = 0; i < nameCount; ++i)
    {
        const auto* place = bytes + serversAt + (size_t)i * placeSize;
        RegisteredServer server;
        std::memcpy (&server.pid, place, sizeof (server.pid));
        const auto* text = place + sizeof (std::int32_t);
        const auto name = juce::String::fromUTF8 (text, (int)strnlen (text, placeSize - 4));
        if (server.pid <= 0 || !name.startsWith (prefix))
            continue;
        server.name =
            name.fromFirstOccurrenceOf (":", false, false).upToLastOccurrenceOf (":", false, false);
        servers.push_back (server);
    }
    return servers;
}

bool isDead (pid_t pid)
{
    return kill (pid, 0) != 0 && errno == ESRCH;
}

std::unique_ptr<SpawnedProcess> launch (const juce::String& name, const juce::File& logFile)
{
    // TERM on the test's end: the server then gives its registry place back.
    return std::make_unique<SpawnedProcess> (
        juce::StringArray{"/usr/bin/jackd", "--no-realtime", "-n", name, "-d", "dummy", "-r",
                          "48000", "-p", "512", "-C", "8", "-P", "8"},
        logFile, SIGTERM);
}
} // namespace

JackTestServer::JackTestServer (const juce::File& folder) : m_folder (folder) {}

JackTestServer::~JackTestServer()
{
    stop();
}

bool JackTestServer::start()
{
    reclaimDeadServers();
    for (int i = 0; i < nameCount; ++i)
    {
        if (!takeName (i))
            continue;
        // A server under this name that no lock holder runs is left from an earlier run.
        if (!serves (m_name))
        {
            removeStaleFiles (m_name);
            if (startAs (m_name,
                         m_folder.getChildFile ("jackd-" + juce::String (++m_attempts) + ".log")))
                return true;
        }
        releaseName();
    }
    return false;
}

void JackTestServer::stop()
{
    if (m_server != nullptr)
        m_server->terminate (10000);
    m_server.reset();
    releaseName();
}

juce::String JackTestServer::log() const
{
    juce::String text;
    for (int i = 1; i <= m_attempts; ++i)
        text << "jackd attempt " << i << ":\n"
             << m_folder.getChildFile ("jackd-" + juce::String (i) + ".log").loadFileAsString();
    return text;
}

bool JackTestServer::takeName (int index)
{
    m_nameLock = lockName (fixedName (index));
    m_name = m_nameLock >= 0 ? fixedName (index) : juce::String();
    return m_nameLock >= 0;
}

void JackTestServer::releaseName()
{
    unlockName (m_nameLock);
    m_nameLock = -1;
    m_name = {};
}

bool JackTestServer::startAs (const juce::String& name, const juce::File& logFile)
{
    m_server = launch (name, logFile);
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)startTimeoutMs;
    // Ready once a client is served (jack_wait can answer before the server takes clients, and
    // a host that looks then finds no JACK device).
    while (m_server->isRunning() && juce::Time::getMillisecondCounter() < end)
    {
        if (serves (name))
            return true;
        juce::Thread::sleep (50);
    }
    m_server->terminate (10000);
    m_server.reset();
    return false;
}

bool JackTestServer::serves (const juce::String& name)
{
    return runCommand ({"/usr/bin/jack_lsp", "-s", name}).contains ("system:capture_1");
}

void JackTestServer::removeStaleFiles (const juce::String& name)
{
    const auto uid = juce::String ((int)getuid());
    for (const auto& pattern :
         {"jack_" + name + "_" + uid + "_*", "jack_sem." + uid + "_" + name + "_*"})
        for (const auto& file : jackFolder.findChildFiles (juce::File::findFiles, false, pattern))
            file.deleteFile();
}

void JackTestServer::reclaimDeadServers()
{
    // Starting a server under a dead server's name frees its place; a clean end keeps it free.
    for (const auto& server : readRegistry())
    {
        if (!server.name.startsWith ("lumox") || !isDead (server.pid))
            continue;
        const int lock = lockName (server.name);
        if (lock < 0)
            continue; // a test is starting a server of that name right now
        removeStaleFiles (server.name);
        auto reclaimer =
            launch (server.name, m_folder.getChildFile ("jackd-reclaim-" + server.name + ".log"));
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)startTimeoutMs;
        while (reclaimer->isRunning() && !serves (server.name) &&
               juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (50);
        reclaimer->terminate (10000);
        unlockName (lock);
        if (!server.name.startsWith (fixedName (0).dropLastCharacters (1)))
            lockFileOf (server.name).deleteFile(); // a name no test takes again
    }
}

} // namespace lumox::testing
