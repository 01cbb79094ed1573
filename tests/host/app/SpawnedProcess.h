#pragma once

// A child process of a host test: the host program, a JACK server. It ends with the test
// program, even one ended by a timeout or a crash: a left-over server or host would keep its
// name, its lock or its audio device from the next test.

#include <juce_core/juce_core.h>

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace lumox::testing
{

/** Runs a command to its end and answers its standard output. A command that has not ended
    after boundSeconds is ended (an X tool that waits for a window that never comes, a JACK tool
    on a server that hangs), so that a test fails rather than hangs. */
inline juce::String runCommand (const juce::StringArray& arguments, int boundSeconds = 20)
{
    juce::StringArray bounded{"timeout", "-k", "2", juce::String (boundSeconds)};
    bounded.addArray (arguments);
    juce::ChildProcess process;
    if (!process.start (bounded, juce::ChildProcess::wantStdOut))
        return {};
    auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish (10000);
    return text;
}

/** A process started with the test's environment, ended by its own pid. Test thread. */
class SpawnedProcess
{
public:
    /** Starts the program (the first argument, a full path) with its output in that file; the
        signal reaches it when the starting thread ends. */
    explicit SpawnedProcess (const juce::StringArray& arguments, const juce::File& output = {},
                             int signalOnParentEnd = SIGKILL)
    {
        std::vector<std::string> texts;
        for (auto& a : arguments)
            texts.push_back (a.toStdString());
        std::vector<char*> argv;
        for (auto& t : texts)
            argv.push_back (t.data());
        argv.push_back (nullptr);
        const auto outputPath = output.getFullPathName().toStdString();
        const pid_t parent = getpid();
        m_pid = fork();
        if (m_pid != 0)
            return;
        // The child: only calls that are safe between fork and exec.
        prctl (PR_SET_PDEATHSIG, signalOnParentEnd);
        if (getppid() != parent)
            _exit (127);
        if (!outputPath.empty())
        {
            const int fd = open (outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (fd >= 0)
            {
                dup2 (fd, 1);
                dup2 (fd, 2);
            }
        }
        execve (argv[0], argv.data(), environ);
        _exit (127);
    }

    ~SpawnedProcess()
    {
        if (isRunning())
        {
            kill (m_pid, SIGKILL);
            waitpid (m_pid, nullptr, 0);
        }
    }

    SpawnedProcess (const SpawnedProcess&) = delete;
    SpawnedProcess& operator= (const SpawnedProcess&) = delete;

    pid_t pid() const { return m_pid; }

    bool isRunning()
    {
        if (m_pid <= 0 || m_exited)
            return false;
        int status = 0;
        if (waitpid (m_pid, &status, WNOHANG) == m_pid)
        {
            m_exited = true;
            m_exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
        }
        return !m_exited;
    }

    /** Waits for the end; answers the exit code, -1 when it still runs after the timeout. */
    int waitForExit (int timeoutMs)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
        while (isRunning() && juce::Time::getMillisecondCounter() < end)
            juce::Thread::sleep (20);
        return isRunning() ? -1 : m_exitCode;
    }

    /** Asks the process to end (TERM), then kills it when it still runs after the timeout;
        answers the exit code. */
    int terminate (int timeoutMs = 5000)
    {
        if (isRunning())
            kill (m_pid, SIGTERM);
        const int code = waitForExit (timeoutMs);
        if (code != -1 || !isRunning())
            return code;
        kill (m_pid, SIGKILL);
        return waitForExit (timeoutMs);
    }

private:
    pid_t m_pid = -1;
    bool m_exited = false;
    int m_exitCode = -1;
};

} // namespace lumox::testing
