#pragma once

// Real pointer drags through the X server, moved in steps so that JUCE sees a drag and not a
// jump, and real keys.

#include "support/GlTestWindow.h"

namespace lumox::testing
{

/** Moves the real pointer from one screen point to another in steps, letting the message loop
    run between them. */
inline bool dragPointer (juce::Point<int> from, juce::Point<int> to, int steps = 8)
{
    for (int i = 1; i <= steps; ++i)
    {
        const auto p = from + (to - from) * i / steps;
        if (!xdotool ({"mousemove", juce::String (p.x), juce::String (p.y)}))
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    }
    return true;
}

/** A press at a screen point, a stepped drag to another and the release there. */
inline bool pressDragRelease (juce::Point<int> from, juce::Point<int> to, int steps = 8)
{
    return xdotool ({"mousemove", juce::String (from.x), juce::String (from.y)}) &&
           xdotool ({"mousedown", "1"}) && dragPointer (from, to, steps) &&
           xdotool ({"mouseup", "1"});
}

} // namespace lumox::testing
