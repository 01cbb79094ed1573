#pragma once

// What a screenshot shows inside a rectangle: whether any pixel there is near a colour (text
// is drawn antialiased, so its exact colour shows only in part of it).

#include "host/app/HostTestRig.h"

namespace lumox::testing
{

/** Whether a pixel inside the area of the shot lies within 20 % of the colour. */
inline bool regionShows (const juce::File& shot, juce::Rectangle<int> area, juce::Colour colour)
{
    const auto target = "rgb(" + juce::String (colour.getRed()) + "," +
                        juce::String (colour.getGreen()) + "," + juce::String (colour.getBlue()) +
                        ")";
    const auto mean =
        runCommand ({"convert", shot.getFullPathName(), "-crop",
                     juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" +
                         juce::String (area.getX()) + "+" + juce::String (area.getY()),
                     "+repage", "-fuzz", "20%", "-fill", "black", "+opaque", target, "-format",
                     "%[fx:mean]", "info:"});
    return mean.trim().getDoubleValue() > 0.0;
}

} // namespace lumox::testing
