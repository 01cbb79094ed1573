// JUCE's VST2 plug-in wrapper, compiled unchanged for this module. Its exported entry points are
// renamed when the object is linked, so that the module's own entry points (Vst2Entry.cpp) run
// first and adjust the effect JUCE builds.

#include <juce_audio_plugin_client/juce_audio_plugin_client_VST2.cpp>
