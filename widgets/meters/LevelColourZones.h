#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/**
    The colours of a meter's segments by level: zone i covers the levels up to threshold i that
    no earlier zone covers. Built with every threshold at 150 dB and every colour mid grey; the
    owner writes the zones it needs. Plain data: the meter guards it with its widget lock.
*/
struct LevelColourZones
{
    static constexpr int numZones = 20;
    static constexpr float unusedThreshold = 150.0f;

    LevelColourZones();

    /** The colour of the first zone whose threshold the level (less 0.00001 dB) does not
        exceed; zone 19's colour above every threshold. */
    juce::Colour colourFor (float level) const;

    bool operator== (const LevelColourZones& other) const;
    bool operator!= (const LevelColourZones& other) const { return !(*this == other); }

    float thresholds[numZones];
    juce::Colour colours[numZones];
};

} // namespace lumox
