#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

namespace lumox
{

/**
    An invisible click area used as a reset trigger: each press flips its value between 0 and
    1 with notification, and its owner treats every change as one reset request. It is built
    hidden and draws nothing when shown. Message thread.
*/
class ResetListener : public OxJuceControlWithHelpers
{
public:
    /** Hidden, as every JUCE component starts. */
    explicit ResetListener (const juce::String& name) : OxJuceControlWithHelpers (name) {}

    /** Unless disabled. */
    void mouseDown (const juce::MouseEvent& event) override;

    void render (int) override {}
};

} // namespace lumox
