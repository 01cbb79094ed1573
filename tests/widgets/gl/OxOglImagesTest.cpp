// Film-strip frames and the colour operations.

#include "widgets/gl/OxOglImages.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (OxOglImages, FilmstripFramesAreEqualSlicesFromTheTop)
{
    const juce::Image strip (juce::Image::ARGB, 10, 30, true);
    struct Case
    {
        int index;
        int count;
        juce::Rectangle<int> bounds;
    };
    // Frame heights come from whole division: 30 / 4 = 7, so frame 1 of 4 starts at row 7 and the
    // last two rows belong to no frame. A count of zero or less gives the whole strip, whatever
    // the index.
    const Case cases[] = {
        {0, 3, {0, 0, 10, 10}}, {1, 3, {0, 10, 10, 10}}, {2, 3, {0, 20, 10, 10}},
        {1, 4, {0, 7, 10, 7}},  {0, 0, {0, 0, 10, 30}},  {5, -1, {0, 0, 10, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (getFilmstripFrameBounds (strip, c.index, c.count), c.bounds)
            << c.index << "/" << c.count;
    EXPECT_TRUE (getFilmstripFrameBounds (juce::Image(), 0, 2).isEmpty());
    // A frame taken out as an image has its own origin, so its bounds start at 0, 0 and not at row
    // 10.
    EXPECT_EQ (getFilmstripFrame (strip, 1, 3).getBounds(), juce::Rectangle<int> (0, 0, 10, 10));
    EXPECT_FALSE (getFilmstripFrame (juce::Image(), 0, 2).isValid());
}

TEST (OxOglImages, AddColoursCapsEveryChannelAt255)
{
    // Alpha is added and capped like the colours: 200 + 100 and 250 + 10 both end at 255.
    EXPECT_EQ (addColours (juce::Colour ((juce::uint8)200, 100, 50, (juce::uint8)250),
                           juce::Colour ((juce::uint8)100, 100, 100, (juce::uint8)10)),
               juce::Colour ((juce::uint8)255, 200, 150, (juce::uint8)255));
    EXPECT_EQ (addColours (juce::Colour (0x00000000), juce::Colour (0x12345678)),
               juce::Colour (0x12345678));
    EXPECT_EQ (colourFromRGB (1, 2, 3), juce::Colour (0xff010203));
}
