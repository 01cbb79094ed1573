/*
 * Clips a rectangle to the widget and paints what remains through the owner's GL state.
 */
#include "editor/graphs/ViewDrawing.h"

#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

void ViewDrawing::fillInside (OxOglChildComponent& widget, juce::Rectangle<int> r,
                              juce::Colour colour)
{
    r = r.getIntersection (widget.getLocalBounds());
    auto* owner = widget.getOwner();
    if (r.isEmpty() || owner == nullptr)
        return;
    // The colour is requested before the test, so requestedDrawsNothing and applyGlState both work
    // with it.
    owner->getRequestedState().colour = colour;
    if (owner->requestedDrawsNothing())
        return;
    owner->applyGlState();
    glRecti (r.getX(), r.getY(), r.getRight(), r.getBottom());
}

} // namespace lumox
