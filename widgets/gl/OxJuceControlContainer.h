#pragma once

#include "widgets/gl/OxOglChildComponent.h"

namespace lumox
{

/** An OpenGL widget that only holds children: they draw in the child walk, the container
    draws nothing. Message thread; render: render thread. */
class OxJuceControlContainer : public OxOglChildComponent
{
public:
    explicit OxJuceControlContainer (const juce::String& name) : OxOglChildComponent (name) {}

    void render (int) override {}
};

} // namespace lumox
