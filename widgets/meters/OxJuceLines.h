#pragma once

#include "widgets/controls/OxJuceControl.h"

#include <vector>

namespace lumox
{

/**
    A poly-line of coloured points placed as fractions of the widget's size, each segment
    blended from the colour of its first point to that of its second. It takes no mouse input
    and never dims.

    Points: message thread, under the points' lock; render: render thread, on a copy taken
    under that lock.
*/
class OxJuceLines : public OxJuceControl
{
public:
    struct Point
    {
        float x = 0.0f;
        float y = 0.0f;
        juce::Colour colour;
    };

    /** Disabled, at full opacity. Message thread. */
    explicit OxJuceLines (const juce::String& name);

    /** Inserts the point at the index, or appends it when the index is past the end (or
        negative). Message thread. */
    void addPoint (float x, float y, juce::Colour colour, int index = -1);

    /** Every point takes the colour. Message thread. */
    void setColour (juce::Colour colour);

    /** A copy of the points. Any thread. */
    std::vector<Point> getPoints() const;

    /** Nothing below 1 x 1 pixels or with fewer than two points. Render thread. */
    void render (int milliseconds) override;

private:
    mutable juce::CriticalSection m_lock;
    std::vector<Point> m_points;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceLines)
};

} // namespace lumox
