#pragma once

#include "widgets/colours/OxJuceSharedConstants.h"

#include <juce_graphics/juce_graphics.h>

/** The colours the meter window gives its panels, readouts, labels and buttons, defined once
    for every file that builds or refreshes them; those the toolkit shares come from its own
    header. */
namespace lumox::Lum1770EditorColours
{
inline const juce::Colour alertOrange{255, 128, 0};
inline const juce::Colour& labelBlue = colourLabelBlue;
inline const juce::Colour lineGrey{82, 82, 82};
inline const juce::Colour& lightGrey = colourLightGrey;
inline const juce::Colour& panelTextGrey = colourOutline;
/** Readout values at rest, the level marker below the scale and plain toggles' text. */
inline const juce::Colour& valueGrey = colourGrey;
inline const juce::Colour gold{177, 170, 25};
inline const juce::Colour darkGold{42, 46, 32};
/** Highlighted toggles: on, and off. */
inline const juce::Colour toggleOrange{205, 103, 0};
inline const juce::Colour darkToggleOrange{102, 51, 0};
inline const juce::Colour dim{colourFill.withAlpha ((juce::uint8)128)};
inline const juce::Colour& dimOverlay = colourBackdrop;
/** Disabled toggles' text. */
inline const juce::Colour disabledText{juce::Colours::black.withAlpha ((juce::uint8)64)};
/** The readouts' backgrounds. */
inline const juce::Colour readoutBackground{juce::Colours::white.withAlpha ((juce::uint8)230)};
/** The main grid's shading from top to bottom, ending in black. */
inline const juce::Colour shadeTop{37, 37, 37};
inline const juce::Colour shadeUpper{18, 18, 18};
inline const juce::Colour shadeMiddle{7, 7, 7};
inline const juce::Colour shadeLower{2, 2, 2};
/** The split between the distribution and the history view. */
inline const juce::Colour resizerTint{juce::Colour (85, 85, 85).withAlpha (0.1f)};
/** The graphs' bands over stretches of invalid input and of uncounted values. */
inline const juce::Colour invalidBand{juce::Colour (255, 190, 255).withAlpha ((juce::uint8)100)};
inline const juce::Colour uncountedBand{juce::Colours::white.withAlpha ((juce::uint8)64)};
/** The options pages' background gradient (clear at both ends, its colours kept). */
inline const juce::Colour optionsPageTop{juce::Colour (50, 50, 50).withAlpha ((juce::uint8)0)};
inline const juce::Colour optionsPageBottom{juce::Colour (20, 20, 20).withAlpha ((juce::uint8)0)};
/** The preset row's background image, and the preset button's text in the large size mode. */
inline const juce::Colour presetsGrey{108, 108, 108};
inline const juce::Colour largePresetText{151, 151, 151};
} // namespace lumox::Lum1770EditorColours
