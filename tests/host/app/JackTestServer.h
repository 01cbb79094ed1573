#pragma once

#include "host/app/SpawnedProcess.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace lumox::testing
{

/**
    A JACK server with the dummy backend (8 in, 8 out, 48 kHz) for one host test, under a name no
    other test of the machine holds while it runs.

    JACK keeps a machine-wide registry of at most eight server names and frees a name's place
    only when a server of the same name starts again: a server that was killed, under a name
    never used again, holds its place for good. So the names come from a small fixed set, each
    held through a lock file while its server runs, and places that dead test servers still hold
    are given back first. All methods: test thread.
*/
class JackTestServer
{
public:
    /** Logs go into that folder. */
    explicit JackTestServer (const juce::File& folder);

    /** Stops the server. */
    ~JackTestServer();

    /** What a test says when no server started: a run for CI may repeat a test for that cause,
        outside the product. */
    static constexpr const char* notStarted = "outside cause: no JACK server started";

    /** Starts a server and waits until it serves clients; answers false when none started
        (log() says why). */
    bool start();

    /** Ends the server with TERM, so that it gives its registry place back. */
    void stop();

    /** The running server's name; empty before start(). */
    juce::String name() const { return m_name; }

    /** The running server's process; -1 before start(). */
    pid_t pid() const { return m_server != nullptr ? m_server->pid() : -1; }

    /** The servers' output of every attempt, for a failed test's message. */
    juce::String log() const;

private:
    bool takeName (int index);
    void releaseName();
    bool startAs (const juce::String& name, const juce::File& logFile);
    static bool serves (const juce::String& name);
    static void removeStaleFiles (const juce::String& name);
    void reclaimDeadServers();

    juce::File m_folder;
    juce::String m_name;
    int m_nameLock = -1;
    std::unique_ptr<SpawnedProcess> m_server;
    int m_attempts = 0;
};

} // namespace lumox::testing
