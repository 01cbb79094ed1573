#pragma once

// Image and colour operations the widgets share.

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/** Frame index of an image holding count frames stacked vertically: (0, index * frame height,
    width, frame height) with frame height = image height / count; the whole image when count
    is below 1; empty without an image. Any thread. */
juce::Rectangle<int> getFilmstripFrameBounds (const juce::Image& image, int index, int count);

/** The sub-image of that frame (sharing the image's pixels). Any thread. */
juce::Image getFilmstripFrame (const juce::Image& image, int index, int count);

/** Decodes the embedded resource of exactly that name; an invalid image when missing. Any
    thread. */
juce::Image loadImageResource (const juce::String& resourceName);

/** Decodes the embedded resource named name + "_png"; an invalid image when missing. Any
    thread. */
juce::Image loadPngResource (const juce::String& name);

/** An opaque colour. */
juce::Colour colourFromRGB (juce::uint8 red, juce::uint8 green, juce::uint8 blue);

/** Channel-wise sum, each channel (alpha too) capped at 255. */
juce::Colour addColours (juce::Colour a, juce::Colour b);

} // namespace lumox
