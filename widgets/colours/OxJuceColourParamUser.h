#pragma once

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/**
    The mix-in of widgets that show colour parameters. A colour parameter holds a palette index
    / 1000; every widget turns its value into a colour the same way, so that a swatch, the
    picker's cells and the meter colours agree.
*/
class OxJuceColourParamUser
{
public:
    virtual ~OxJuceColourParamUser() = default;

    /** The palette index a value names: the nearest integer to value x 1000, kept within the
        palette (0 to 611), so that a value from automation past the palette's end names its last
        entry; a value that is not a number names entry 0. Any thread. */
    static int paletteIndexOf (float value);

    /** The opaque palette colour of column index mod 36 and shade index div 36 for the index
        paletteIndexOf gives. Any thread. */
    static juce::Colour colourForParameterValue (float value);
};

} // namespace lumox
