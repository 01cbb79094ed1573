#pragma once

#include <juce_graphics/juce_graphics.h>

#include <mutex>

namespace lumox
{

/**
    What the next frame has to draw again: the areas of the window changed since the last frame,
    or the whole window. It starts as the whole window. Any thread but the audio thread: the lock
    is held only around the copy of a few rectangles.
*/
class OxOglFrameDamage
{
public:
    struct Taken
    {
        bool whole = false;
        juce::RectangleList<int> areas; // empty when nothing changed (or when whole)
    };

    void addWhole();
    /** An empty area adds nothing. */
    void add (juce::Rectangle<int> area);

    /** What was added since the last take; the damage is empty afterwards. */
    Taken take();

private:
    std::mutex m_lock;
    Taken m_damage{true, {}};
};

} // namespace lumox
