#pragma once

#include "widgets/gl/OxOglChildComponent.h"

namespace lumox
{

/** A 1-pixel outline of its bounds in panel grey (86, 86, 86), drawn behind a row of controls.
    Message thread; render: render thread. */
class OxJuceBorderBackround : public OxOglChildComponent
{
public:
    explicit OxJuceBorderBackround (const juce::String& name) : OxOglChildComponent (name) {}

    void render (int milliseconds) override;
};

} // namespace lumox
