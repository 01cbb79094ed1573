/*
 * Sets the outline colour in the owner's requested state before drawing the rectangle around its
 * bounds.
 */
#include "widgets/layout/OxJuceBorderBackround.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxOglComponent.h"

namespace lumox
{

void OxJuceBorderBackround::render (int)
{
    getOwner()->getRequestedState().colour = colourOutline;
    drawRectOutline (getLocalBounds());
}

} // namespace lumox
