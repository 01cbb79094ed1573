// The host program's entry: JUCE's main loop with the host application, then the new start
// that a change of the plug-in copy asked for, once the old run has shut down.

#include "host/HostIdentity.h"
#include "host/PluginHostApp.h"
#include "platform/ProgramRestart.h"

#include <iostream>

JUCE_CREATE_APPLICATION_DEFINE (lumox::host::PluginHostApp)

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    const int result = juce::JUCEApplicationBase::main (argc, (const char**)argv);
    const auto restartError = lumox::platform::runRequestedRestart();
    if (restartError.isEmpty())
        return result;
    // The run has shut down with its logger: the line goes to the log file directly.
    std::cerr << restartError << std::endl;
    lumox::host::HostIdentity::getLogFile().appendText (restartError + "\n");
    return 1;
}
