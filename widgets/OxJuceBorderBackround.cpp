#include "widgets/OxJuceBorderBackround.h"

#include "widgets/OxOglComponent.h"

namespace lumox
{

const juce::Colour OxJuceBorderBackround::outlineColour (86, 86, 86);

void OxJuceBorderBackround::render (int)
{
    getOwner()->getRequestedState().colour = outlineColour;
    drawRectOutline (getLocalBounds());
}

} // namespace lumox
