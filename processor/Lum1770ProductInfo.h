#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/** "Lumox2": the welcome line of the process log, the menu and the session-version texts. */
juce::String getProductName();

/** "2.0.1.18". */
juce::String getVersionString();

/** "Lumox2": the manual's file name. */
juce::String getManualBaseName();

} // namespace lumox
