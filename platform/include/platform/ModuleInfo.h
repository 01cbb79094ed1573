#pragma once

#include <juce_core/juce_core.h>

namespace lumox::platform
{

/** Facts about the running process and its loaded modules, for the process log and for finding
    the plug-in's own file. */

/** The file name (no folder) of the running executable, e.g. the host's; empty when it cannot be
    found. Any thread. */
juce::String hostExecutableName();

/** The full path of the running executable, as /proc/self/exe names it; empty when it cannot be
    found. Any thread. */
juce::String runningExecutablePath();

/** The name of this computer on the network; empty when it cannot be found. Any thread. */
juce::String computerName();

/** The full path of the shared library or executable that contains the address (a function or
    a static object of that module); empty when the address lies in no loaded module. Any
    thread. */
juce::String ownModulePath (const void* addressInModule);

} // namespace lumox::platform
