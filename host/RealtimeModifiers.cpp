/*
 * Saves JUCE's modifier record around the real-time query and puts it back before answering the
 * fresh state.
 */
#include "host/RealtimeModifiers.h"

namespace lumox::host::RealtimeModifiers
{

juce::ModifierKeys read()
{
    const auto tracked = juce::ModifierKeys::currentModifiers;
    const auto now = juce::ModifierKeys::getCurrentModifiersRealtime();
    juce::ModifierKeys::currentModifiers = tracked;
    return now;
}

} // namespace lumox::host::RealtimeModifiers
