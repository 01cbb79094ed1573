#pragma once

#include "widgets/gl/OxOglChildComponent.h"

namespace lumox
{

/**
    A passive OpenGL widget that fills its area with a gradient between four corner colours
    (all black at first), blended by OpenGL across one quad. Setters: message thread, under the
    widget lock; drawing: render thread.
*/
class OxJuceGradient : public OxOglChildComponent
{
public:
    /** Message thread. */
    explicit OxJuceGradient (const juce::String& name) : OxOglChildComponent (name) {}

    /** Both top corners take the first colour, both bottom corners the second. Message
        thread. */
    void setColours (juce::Colour top, juce::Colour bottom);

    /** One quad over the local bounds in the corner colours. Render thread. */
    void render (int milliseconds) override;

private:
    juce::Colour m_topLeft{juce::Colours::black};
    juce::Colour m_topRight{juce::Colours::black};
    juce::Colour m_bottomLeft{juce::Colours::black};
    juce::Colour m_bottomRight{juce::Colours::black};
};

} // namespace lumox
