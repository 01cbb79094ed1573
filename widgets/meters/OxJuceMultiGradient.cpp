/*
 * Fills the area with one quad per pair of neighbouring stops and lets OpenGL blend the colours
 * between their ends. Insertion keeps the list sorted, so drawing can walk it in pairs. The
 * setters change the stops and the direction under the widget lock, and the frame reads those same
 * members.
 */
#include "widgets/meters/OxJuceMultiGradient.h"

#include "widgets/gl/OxOglComponent.h"

#include <algorithm>

using namespace juce::gl;

namespace lumox
{

void OxJuceMultiGradient::addColourStop (float position, juce::Colour colour)
{
    // The frame iterates the stops: they are replaced whole.
    std::vector<GradientStop> stops = getColourStops();
    // upper_bound finds the first stop beyond the position: adding 0.5 to stops at 0, 0.5 and 1
    // inserts at index 2.
    const auto at =
        std::upper_bound (stops.begin(), stops.end(), position,
                          [] (float p, const GradientStop& stop) { return p < stop.position; });
    stops.insert (at, {position, colour});
    // Declared after the local list, the lock is released before the swapped-out stops are freed.
    const juce::ScopedLock sl (getWidgetLock());
    m_stops.swap (stops);
}

void OxJuceMultiGradient::setLeftToRight (bool leftToRight)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_leftToRight = leftToRight;
}

std::vector<OxJuceMultiGradient::GradientStop> OxJuceMultiGradient::getColourStops() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_stops;
}

void OxJuceMultiGradient::render (int)
{
    auto* owner = getOwner();
    if (owner == nullptr || m_stops.size() < 2)
        return;
    const float length = (float)(m_leftToRight ? getWidth() : getHeight());
    const float across = (float)(m_leftToRight ? getHeight() : getWidth());
    const auto vertex = [this, owner] (float along, float side, juce::Colour colour)
    {
        owner->getRequestedState().colour = colour;
        owner->applyGlState();
        if (m_leftToRight)
            glVertex2f (along, side);
        else
            glVertex2f (side, along);
    };
    // Opaque stops blend to themselves: without blending the software renderer skips reading
    // what lies below, for the same picture.
    auto& requested = owner->getRequestedState();
    // Only this pair of factors makes an opaque source a plain overwrite; with others, blending
    // off would change the picture.
    if (requested.blendSource == GL_SRC_ALPHA &&
        requested.blendDestination == GL_ONE_MINUS_SRC_ALPHA &&
        std::all_of (m_stops.begin(), m_stops.end(),
                     [] (const GradientStop& stop) { return stop.colour.isOpaque(); }))
        requested.blendEnabled = false;
    // Switches and blending reach OpenGL before the batch: inside it only colours change.
    owner->applyGlState();
    glBegin (GL_QUADS);
    for (size_t i = 0; i + 1 < m_stops.size(); ++i)
    {
        const float from = m_stops[i].position * length;
        const float to = m_stops[i + 1].position * length;
        // The corners run round the edge of the quad; swapping the last two would make its sides
        // cross.
        vertex (from, 0.0f, m_stops[i].colour);
        vertex (from, across, m_stops[i].colour);
        vertex (to, across, m_stops[i + 1].colour);
        vertex (to, 0.0f, m_stops[i + 1].colour);
    }
    glEnd();
}

} // namespace lumox
