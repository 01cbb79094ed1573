#pragma once

#include "editor/graphs/OxHistoryGraph.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace lumox
{

/**
    The overview strip's highlighted window, the stretch that the history graph shows: where it
    lies over the strip, its hover animation, and where a move of it by the mouse takes the
    history graph. Plain data; the strip guards it with its widget lock.
*/
class MacroWindow
{
public:
    /** Where a move takes the history graph: back to following the current time, or to manual
        scrolling towards the view end `end`. */
    struct Move
    {
        bool follow = false;
        double end = 0.0;
    };

    /** The history graph's view mapped from its data range onto the strip's width, full height,
        at least a pixel wide and inside the strip. While the graph follows (any scroll mode but
        manual), a right edge within sourceRate x 10 / (dataEnd - dataStart) pixels of the width
        is moved to the width. Nothing for an empty strip. Any thread. */
    static juce::Rectangle<int> boundsFor (const OxHistoryGraph::DrawnView& view, int width,
                                           int height, bool following, double sourceRate);

    /** Moving the window's centre to column x of a strip `width` wide, for a history graph
        showing `span` seconds: the view end x / width x (dataEnd - dataStart) + dataStart +
        span / 2, or min (dataStart + span, dataEnd) when the view would start before the data.
        With snapping, an end at or past the data end follows the current time again when that
        lies at or after the view's start; otherwise the end, at most the data end. Nothing for
        a strip without width. Any thread. */
    static std::optional<Move> moveTo (int x, int width, const OxHistoryGraph::DrawnView& view,
                                       double span, bool snap);

    /** One frame of the hover animation: the alpha moves by 0.1 towards 1 while hovered, towards
        0 otherwise. Render thread. */
    void advance();

    /** From dark grey (85, 85, 85) at alpha 0 to light grey (211, 211, 211) at 1. Render thread. */
    juce::Colour getColour() const;

    /** Any thread holding the strip's widget lock. */
    float getAlpha() const { return m_alpha; }

    /** The mouse's state over the window. */
    bool hovered = false;
    /** Pixels from the mouse to the window's centre, kept while a drag moves it. */
    int grabOffset = 0;
    /** Where the last frame drew it. */
    juce::Rectangle<int> bounds;

private:
    float m_alpha = 0.0f;
};

} // namespace lumox
