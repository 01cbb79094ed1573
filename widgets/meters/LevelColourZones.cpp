/*
 * Maps a level to a colour by a linear search, so thresholds need to rise with the index for later
 * zones to be reached.
 */
#include "widgets/meters/LevelColourZones.h"

#include <algorithm>
#include <iterator>

namespace lumox
{

LevelColourZones::LevelColourZones()
{
    for (int i = 0; i < numZones; ++i)
    {
        thresholds[i] = unusedThreshold;
        colours[i] = juce::Colour (114, 114, 114);
    }
}

juce::Colour LevelColourZones::colourFor (float level) const
{
    // The small offset keeps a level just above a threshold through rounding in the lower zone.
    const float v = level - 0.00001f;
    for (int i = 0; i < numZones - 1; ++i)
        if (v <= thresholds[i])
            return colours[i];
    // The last threshold is not tested, since its colour is the fallback.
    return colours[numZones - 1];
}

bool LevelColourZones::operator== (const LevelColourZones& other) const
{
    return std::equal (std::begin (thresholds), std::end (thresholds),
                       std::begin (other.thresholds)) &&
           std::equal (std::begin (colours), std::end (colours), std::begin (other.colours));
}

} // namespace lumox
