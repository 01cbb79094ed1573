#pragma once

#include "widgets/gl/OxOglChildComponent.h"

#include <vector>

namespace lumox
{

/**
    A passive OpenGL widget that fills its area with colour stops along one axis: from the top
    (position 0) to the bottom (1), or from left to right. The area before the first and after
    the last stop stays unpainted; fewer than two stops draw nothing. Setters: message thread,
    under the widget lock; drawing: render thread.
*/
class OxJuceMultiGradient : public OxOglChildComponent
{
public:
    struct GradientStop
    {
        float position;
        juce::Colour colour;
    };

    /** Message thread. */
    explicit OxJuceMultiGradient (const juce::String& name) : OxOglChildComponent (name) {}

    /** Keeps the stops ascending; a stop at an equal position goes after the existing one.
        Message thread. */
    void addColourStop (float position, juce::Colour colour);

    /** False: top to bottom (the default); true: left to right. Message thread. */
    void setLeftToRight (bool leftToRight);

    /** The stops, ascending. Message thread. */
    std::vector<GradientStop> getColourStops() const;

    /** One quad between each pair of consecutive stops, each end in its stop's colour. Render
        thread. */
    void render (int milliseconds) override;

private:
    std::vector<GradientStop> m_stops;
    bool m_leftToRight = false;
};

} // namespace lumox
