#pragma once

// What a screenshot shows inside a rectangle: whether any pixel there is near a colour (text
// is drawn antialiased, so its exact colour shows only in part of it).

#include "host/app/HostTestRig.h"

namespace lumox::testing
{

/** Whether a pixel inside the area of the shot lies within 20 % of the colour (as the distance
    of the two in RGB, 255 being 100 %). */
inline bool regionShows (const juce::File& shot, juce::Rectangle<int> area, juce::Colour colour)
{
    const auto& image = HostTestRig::screenshotImage (shot);
    const auto inside = area.getIntersection (image.getBounds());
    constexpr double fuzz = 0.2 * 255.0;
    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            const double r = c.getRed() - colour.getRed(), g = c.getGreen() - colour.getGreen(),
                         b = c.getBlue() - colour.getBlue();
            if (r * r + g * g + b * b <= fuzz * fuzz)
                return true;
        }
    return false;
}

} // namespace lumox::testing
