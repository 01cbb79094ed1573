/*
 * Keeps a list of fractional points that the message thread edits under a lock and the render
 * thread draws from a copy, so the lock is not held while drawing.
 */
#include "widgets/meters/OxJuceLines.h"

namespace lumox
{

OxJuceLines::OxJuceLines (const juce::String& name) : OxJuceControl (name)
{
    setDisabled (true);
    setDimWhenDisabled (false);
}

void OxJuceLines::addPoint (float x, float y, juce::Colour colour, int index)
{
    const juce::ScopedLock sl (m_lock);
    const Point point{x, y, colour};
    // With three points, index 2 goes before the last one and index 3 appends.
    if (index < 0 || (size_t)index >= m_points.size())
        m_points.push_back (point);
    else
        m_points.insert (m_points.begin() + index, point);
}

void OxJuceLines::setColour (juce::Colour colour)
{
    const juce::ScopedLock sl (m_lock);
    for (auto& point : m_points)
        point.colour = colour;
}

std::vector<OxJuceLines::Point> OxJuceLines::getPoints() const
{
    const juce::ScopedLock sl (m_lock);
    return m_points;
}

void OxJuceLines::render (int)
{
    const std::vector<Point> points = getPoints();
    const auto w = (float)getWidth();
    const auto h = (float)getHeight();
    if (w < 1.0f || h < 1.0f || points.size() < 2)
        return;
    const float alpha = getAlpha();
    for (size_t i = 1; i < points.size(); ++i)
    {
        const Point& a = points[i - 1];
        const Point& b = points[i];
        // The widget's alpha replaces the alpha stored in each point. In a widget 200 pixels wide,
        // x = 0.25 lands at 50.
        drawGradientLine ({a.x * w, a.y * h}, a.colour.withAlpha (alpha), {b.x * w, b.y * h},
                          b.colour.withAlpha (alpha));
    }
}

} // namespace lumox
