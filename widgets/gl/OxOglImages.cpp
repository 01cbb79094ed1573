/*
 * Finds and cuts frames of stacked images, decodes embedded images and adds colours, with an empty
 * result standing for a missing image or resource.
 */
#include "widgets/gl/OxOglImages.h"

#include "resources/EmbeddedResources.h"

namespace lumox
{

juce::Rectangle<int> getFilmstripFrameBounds (const juce::Image& image, int index, int count)
{
    if (!image.isValid())
        return {};
    if (count < 1)
        return image.getBounds();
    // Integer division drops the remainder: 100 rows in 3 frames give 33 each, frame 2 starts at
    // row 66 and the last row belongs to no frame.
    const int frameHeight = image.getHeight() / count;
    return {0, index * frameHeight, image.getWidth(), frameHeight};
}

juce::Image getFilmstripFrame (const juce::Image& image, int index, int count)
{
    const auto frame = getFilmstripFrameBounds (image, index, count);
    // Also catches a count larger than the image height, where the frame height comes out as 0.
    if (frame.isEmpty())
        return {};
    return image.getClippedImage (frame);
}

juce::Image loadImageResource (const juce::String& resourceName)
{
    int size = 0;
    const unsigned char* data = findEmbeddedResource (resourceName.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    return juce::ImageFileFormat::loadFrom (data, (size_t)size);
}

juce::Image loadPngResource (const juce::String& name)
{
    return loadImageResource (name + "_png");
}

juce::Colour colourFromRGB (juce::uint8 red, juce::uint8 green, juce::uint8 blue)
{
    return juce::Colour (red, green, blue);
}

juce::Colour addColours (juce::Colour a, juce::Colour b)
{
    // Added as int before the cap: 200 + 100 gives 300, then 255, where 8-bit arithmetic would
    // wrap to 44.
    const auto sum = [] (juce::uint8 x, juce::uint8 y)
    { return (juce::uint8)juce::jmin (255, (int)x + (int)y); };
    return juce::Colour (sum (a.getRed(), b.getRed()), sum (a.getGreen(), b.getGreen()),
                         sum (a.getBlue(), b.getBlue()), sum (a.getAlpha(), b.getAlpha()));
}

} // namespace lumox
