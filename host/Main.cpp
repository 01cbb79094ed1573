// The host program's entry: JUCE's main loop with the host application, then the new start
// that a change of the plug-in copy asked for, once the old run has shut down.

#include "host/PluginHostApp.h"
#include "platform/ProgramRestart.h"

JUCE_CREATE_APPLICATION_DEFINE (lumox::host::PluginHostApp)

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    const int result = juce::JUCEApplicationBase::main (argc, (const char**)argv);
    lumox::platform::runRequestedRestart();
    return result;
}
