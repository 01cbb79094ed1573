#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace lumox::resources
{

/** One embedded picture: its resource name and pixels. */
struct Picture
{
    juce::String name;
    juce::Image image;
};

/**
    Draws every picture of the plug-in window except the font textures: the nine-slice button
    sources, readout frames, tab frames, transport overlays, triangles, logos and the window's
    own images. Symbols and button sources are white or grey so that the widgets' tints colour
    them; stacked frames lie top to bottom. Drawing is plain software rendering, so the same
    program always paints the same pixels.
*/
class PictureCatalogue
{
public:
    /** Every picture, in no particular order. */
    static std::vector<Picture> paintAll();
};

} // namespace lumox::resources
