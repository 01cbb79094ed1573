#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/**
    The hover readout's motion: it fades in while the mouse is over the view and out when it
    leaves or drags, sits beside the mouse (right of it, below it against the right edge, or
    left of it in the bottom-right corner), and glides over a few steps when it changes sides.
    The graph reports the mouse on the message thread and advances the readout once a frame,
    both under its widget lock.
*/
class HistoryReadout
{
public:
    enum Fade
    {
        hidden = 0,
        fadingIn,
        shown,
        fadingOut
    };

    /** The mouse state: left the view, just entered it, or the side the box took last frame. */
    enum MouseState
    {
        mouseGone = 0,
        mouseJustEntered = 1,
        rightOfMouse = 2,
        belowMouse = 3,
        leftOfMouse = 4
    };

    /** Gap below the mouse when the box sits below it, and the gap to its left. */
    static constexpr int gapBelow = 24;
    static constexpr int gapLeft = 2;
    static constexpr int gapRight = 16;
    static constexpr float fadeStep = 0.1f;

    /** Mouse callbacks. Message thread. */
    void mouseEntered (juce::Point<int> position);
    void mouseMoved (juce::Point<int> position) { m_mouse = position; }
    void mouseLeft() { m_mouseState = mouseGone; }
    void setDragging (bool dragging) { m_dragging = dragging; }

    /** True while the box is drawn. Render thread. */
    bool isVisible() const { return m_fade != hidden; }

    /** That many steps of the fade, one per 1/60 s. Render thread. */
    void advanceFade (int steps = 1);

    /** Places a box of that size in a view of that size and returns where it is drawn, gliding
        that many steps (one per 1/60 s) when it changes sides. Render thread. */
    juce::Point<int> place (juce::Point<int> boxSize, juce::Point<int> viewSize, int steps = 1);

    /** True while the box fades or glides, so that further frames are wanted. Render
        thread. */
    bool isMoving() const;

    /** The state, for the frame. Render thread. */
    juce::Point<int> getMouse() const { return m_mouse; }
    float getOpacity() const { return m_opacity; }
    Fade getFade() const { return m_fade; }
    int getMouseState() const { return m_mouseState; }
    bool isGliding() const { return m_gliding; }

private:
    void stepFade();

    /** The box's target beside the mouse, and the side it takes. */
    juce::Point<int> target (juce::Point<int> box, juce::Point<int> view, int& side) const;

    juce::Point<int> m_mouse;
    int m_mouseState = mouseGone;
    bool m_dragging = false;
    float m_opacity = 0.0f;
    Fade m_fade = hidden;
    juce::Point<int> m_position;
    bool m_gliding = false;
};

} // namespace lumox
