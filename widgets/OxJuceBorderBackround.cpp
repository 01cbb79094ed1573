/*
 * Draws an outline along its local bounds, first putting colourOutline in the owner's requested
 * state.
 */
#include "widgets/OxJuceBorderBackround.h"

#include "widgets/OxJuceSharedConstants.h"
#include "widgets/OxOglComponent.h"

namespace lumox
{

void OxJuceBorderBackround::render (int)
{
    getOwner()->getRequestedState().colour = colourOutline;
    drawRectOutline (getLocalBounds());
}

} // namespace lumox
