/*
 * Turns a parameter value into a palette index and that index into a colour, with one rounding and
 * clamping rule for both.
 */
#include "widgets/colours/OxJuceColourParamUser.h"

#include "widgets/colours/OxJuceColourPicker.h"

namespace lumox
{

int OxJuceColourParamUser::paletteIndexOf (float value)
{
    const float scaled = value * 1000.0f + 0.5f;
    if (!(scaled >= 0.0f))
        return 0;
    constexpr int last = OxJuceColourPicker::paletteColumns * OxJuceColourPicker::paletteShades - 1;
    // Compared before the cast, since converting a float too large for int is undefined; 0.7 gives
    // 611.
    return scaled >= (float)last ? last : (int)scaled;
}

juce::Colour OxJuceColourParamUser::colourForParameterValue (float value)
{
    const int index = paletteIndexOf (value);
    return OxJuceColourPicker::getPaletteColour (index % OxJuceColourPicker::paletteColumns,
                                                 index / OxJuceColourPicker::paletteColumns);
}

} // namespace lumox
