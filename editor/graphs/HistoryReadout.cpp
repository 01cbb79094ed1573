/*
 * Steps the readout's opacity and position as two small state machines that share the mouse state.
 * In a frame advanceFade has to run before place, because place overwrites the entered or left
 * state with the side it chose. Neither draws; they yield an opacity and a point.
 */
#include "editor/graphs/HistoryReadout.h"

namespace lumox
{

void HistoryReadout::mouseEntered (juce::Point<int> position)
{
    m_mouse = position;
    m_mouseState = mouseJustEntered;
    m_fade = fadingIn;
}

void HistoryReadout::advanceFade (int steps)
{
    // A hidden box takes no steps, so the fade starts again through mouseEntered, which sets
    // fadingIn.
    for (int i = 0; i < steps && m_fade != hidden; ++i)
        stepFade();
}

bool HistoryReadout::isMoving() const
{
    return m_gliding || m_fade == fadingIn || m_fade == fadingOut ||
           (m_dragging && m_opacity > 0.0f);
}

void HistoryReadout::stepFade()
{
    if (m_mouseState == mouseJustEntered)
    {
        m_fade = fadingIn;
        m_gliding = false;
    }
    else if (m_mouseState == mouseGone)
        m_fade = fadingOut;

    // Ten steps make the whole way, whatever the rounding of the sums.
    constexpr float nearlyThere = fadeStep / 2.0f;
    if (m_fade == fadingOut || m_dragging)
    {
        m_opacity = m_opacity - fadeStep < nearlyThere ? 0.0f : m_opacity - fadeStep;
        // A drag brings the opacity to 0 but keeps the fade state, so the box fades in again
        // afterwards unless the mouse has left.
        if (m_opacity == 0.0f && !m_dragging)
            m_fade = hidden;
        return;
    }
    if (m_fade == fadingIn || m_fade == shown)
    {
        m_opacity = m_opacity + fadeStep > 1.0f - nearlyThere ? 1.0f : m_opacity + fadeStep;
        if (m_opacity == 1.0f)
            m_fade = shown;
    }
}

juce::Point<int> HistoryReadout::target (juce::Point<int> box, juce::Point<int> view,
                                         int& side) const
{
    side = rightOfMouse;
    juce::Point<int> p{m_mouse.x + gapRight, m_mouse.y};
    if (p.y + box.y > view.y)
        p.y = view.y - box.y;
    if (p.x + box.x <= view.x)
        return p;
    // In a view 200 high, a box 50 high with the mouse at y 130 would reach 130 + 50 + 24 = 204,
    // so it goes left.
    if (m_mouse.y + box.y + gapBelow > view.y)
    {
        side = leftOfMouse;
        return {m_mouse.x - box.x - gapLeft,
                juce::jlimit (0, juce::jmax (0, view.y - box.y), m_mouse.y)};
    }
    side = belowMouse;
    return {view.x - box.x, m_mouse.y + gapBelow};
}

juce::Point<int> HistoryReadout::place (juce::Point<int> box, juce::Point<int> view, int steps)
{
    int side = rightOfMouse;
    const juce::Point<int> goal = target (box, view, side);
    // After an entry or a leave there is no earlier side to glide from.
    if (m_mouseState >= rightOfMouse && m_mouseState != side)
        m_gliding = true;
    for (int i = 0; i < steps && m_gliding; ++i)
    {
        // Halves the remaining way. Going from 10 to 13 gives 11, then 12, then 12 again: integer
        // division stalls there, which counts as arrival.
        const juce::Point<int> mid{(m_position.x + goal.x) / 2, (m_position.y + goal.y) / 2};
        if (mid == m_position || mid == goal)
        {
            m_position = goal;
            m_gliding = false;
        }
        else
            m_position = mid;
    }
    if (!m_gliding)
        m_position = goal;
    m_mouseState = side;

    // Just the drawn point is corrected here; m_position keeps the path of the glide.
    juce::Point<int> drawn = m_position;
    if (drawn.x + box.x > view.x)
        drawn.x = m_mouse.x - box.x - gapLeft;
    if (drawn.y + box.y > view.y)
        drawn.y = view.y - box.y;
    return drawn;
}

} // namespace lumox
