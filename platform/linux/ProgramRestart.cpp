#include "platform/ProgramRestart.h"

#include "platform/ModuleInfo.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <unistd.h>

namespace lumox::platform
{

namespace
{
std::atomic<bool> restartRequested{false};
}

void requestProgramRestart()
{
    restartRequested = true;
}

bool isProgramRestartRequested()
{
    return restartRequested;
}

juce::String runRequestedRestart()
{
    if (!restartRequested)
        return {};
    const auto path = runningExecutablePath();
    if (path.isEmpty())
        return "The program cannot start again: its executable cannot be found.";
    // No shell: the path is passed as it is.
    const std::string program = path.toStdString();
    char* const arguments[] = {const_cast<char*> (program.c_str()), nullptr};
    // The new run starts as a fresh start would: none of the old run's descriptors (sound
    // server, display, logs) and no blocked signals.
    closefrom (3);
    sigset_t none;
    sigemptyset (&none);
    sigprocmask (SIG_SETMASK, &none, nullptr);
    execv (program.c_str(), arguments);
    return "The program cannot start again as " + path + ": " +
           juce::String (std::strerror (errno));
}

} // namespace lumox::platform
