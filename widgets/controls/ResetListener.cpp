/*
 * Turns presses into value changes and keeps the click area as large as its parent.
 */
#include "widgets/controls/ResetListener.h"

#include "widgets/gl/OxOglTree.h"

namespace lumox
{

void ResetListener::mouseDown (const juce::MouseEvent&)
{
    // 0 becomes 1 and any other value becomes 0, so each press really changes the value.
    if (!isDisabled())
        setValue (getValue() == 0.0f ? 1.0f : 0.0f, true);
}

void ResetListener::parentHierarchyChanged()
{
    OxJuceControlWithHelpers::parentHierarchyChanged();
    coverParent();
}

void ResetListener::parentSizeChanged()
{
    coverParent();
}

void ResetListener::coverParent()
{
    if (auto* parent = getParentComponent())
        OxOglTree::setBounds (*this, parent->getLocalBounds());
}

} // namespace lumox
