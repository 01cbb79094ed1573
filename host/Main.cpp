// The host program's entry: JUCE's main loop with the host application.

#include "host/PluginHostApp.h"

START_JUCE_APPLICATION (lumox::host::PluginHostApp)
