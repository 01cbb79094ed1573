#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

namespace lumox
{

/**
    An invisible click area used as a reset trigger: each press flips its value between 0 and
    1 with notification, and its owner treats every change as one reset request. It covers its
    parent whole, at every size the parent takes. It is built hidden and draws nothing when
    shown. Message thread.
*/
class ResetListener : public OxJuceControlWithHelpers
{
public:
    /** Hidden, as every JUCE component starts. */
    explicit ResetListener (const juce::String& name) : OxJuceControlWithHelpers (name) {}

    /** Unless disabled. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Takes the parent's bounds when it gets a parent and when the parent is resized. */
    void parentHierarchyChanged() override;
    void parentSizeChanged() override;

    void render (int) override {}

private:
    void coverParent();
};

} // namespace lumox
