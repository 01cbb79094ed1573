/*
 * Builds the plain system text font at the requested height.
 */
#include "widgets/gl/OxJuceSystemFont.h"

namespace lumox
{

juce::Font systemTextFont (float height)
{
    return juce::Font (systemTextTypefaceName, height, juce::Font::plain);
}

} // namespace lumox
