#pragma once

#include "widgets/gl/OxOglChildComponent.h"

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/** Drawing steps the meter window's views share. Render thread, inside the widget's frame. */
namespace ViewDrawing
{
/** Fills the part of the rectangle that lies inside the widget's own bounds in a colour:
    nothing spills onto the neighbours drawn beside it. */
void fillInside (OxOglChildComponent& widget, juce::Rectangle<int> r, juce::Colour colour);
} // namespace ViewDrawing

} // namespace lumox
