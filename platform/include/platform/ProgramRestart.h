#pragma once

#include <juce_core/juce_core.h>

namespace lumox::platform
{

/** Restarting the running program once it has shut down: the new start must not read files
    the old one is still writing, nor find its devices held. */

/** Asks for the program to be started again at the end of this run. Message thread. */
void requestProgramRestart();

/** Whether a restart was asked for. Any thread. */
bool isProgramRestartRequested();

/** When a restart was asked for, replaces this process by a new start of the running
    executable, given as an argument vector (the path may hold any character). Returns only
    when there is nothing to restart (an empty text) or the start failed (why). Main thread,
    after the program has shut down. */
juce::String runRequestedRestart();

} // namespace lumox::platform
