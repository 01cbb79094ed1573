#include "widgets/controls/ResetListener.h"

namespace lumox
{

void ResetListener::mouseDown (const juce::MouseEvent&)
{
    if (!isDisabled())
        setValue (getValue() == 0.0f ? 1.0f : 0.0f, true);
}

} // namespace lumox
