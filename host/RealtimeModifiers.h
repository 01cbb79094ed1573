#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{

/**
    The keys and mouse buttons held now, read without disturbing JUCE's record of them. JUCE's
    own real-time query stores what it reads as the state its next mouse event reports: a
    button held inside the plug-in's window (another toolkit's, whose events JUCE never sees)
    would then become a press on the editor that JUCE never sees released, and the next click
    on the menu bar would only end that press instead of opening a menu. Message thread.
*/
namespace RealtimeModifiers
{
juce::ModifierKeys read();
} // namespace RealtimeModifiers

} // namespace lumox::host
