#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours the meter window gives its panels, readouts, labels and buttons, defined once
    for every file that builds or refreshes them. */
namespace lumox::Lum1770EditorColours
{
inline const juce::Colour alertOrange{255, 128, 0};
inline const juce::Colour labelBlue{0, 116, 156};
inline const juce::Colour lineGrey{82, 82, 82};
inline const juce::Colour lightGrey{211, 211, 211};
inline const juce::Colour panelTextGrey{86, 86, 86};
inline const juce::Colour gold{177, 170, 25};
inline const juce::Colour darkGold{42, 46, 32};
inline const juce::Colour dim{juce::Colour (80, 80, 80).withAlpha ((juce::uint8)128)};
inline const juce::Colour dimOverlay{juce::Colours::black.withAlpha ((juce::uint8)128)};
} // namespace lumox::Lum1770EditorColours
