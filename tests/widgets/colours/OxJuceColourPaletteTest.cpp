// The colour palette and the grid the picker shows of it: the established entries, the order of
// hues and shades, what any parameter value reads (also past the palette's end), the grid's
// layout for a picker size, which cell a point hits and which cell marks a value.

#include "widgets/colours/OxJuceColourGridFilter.h"
#include "widgets/colours/OxJuceColourPicker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lumox;

namespace
{
juce::uint32 rgbOf (juce::Colour colour)
{
    return colour.getARGB() & 0xffffffu;
}

int channelSum (juce::Colour colour)
{
    return colour.getRed() + colour.getGreen() + colour.getBlue();
}

float hueDegrees (juce::Colour colour)
{
    return colour.getHue() * 360.0f;
}

float hueDistance (float a, float b)
{
    const float d = std::fmod (std::abs (a - b), 360.0f);
    return juce::jmin (d, 360.0f - d);
}
} // namespace

TEST (OxJuceColourPalette, KeepsTheEstablishedEntries)
{
    struct Case
    {
        int column, shade;
        juce::uint32 rgb;
    };
    const Case cases[] = {
        {0, 0, 0xC2C7FF},   {0, 7, 0x0000FF},   {0, 16, 0x000042}, {12, 0, 0xBEFFC0},
        {12, 7, 0x00FF00},  {12, 16, 0x003200}, {24, 0, 0xFFB8BB}, {24, 7, 0xFF0000},
        {24, 16, 0x350300}, {35, 0, 0xFDFDFD},  {35, 7, 0x565656}, {35, 16, 0x030303},
    };
    for (const Case& c : cases)
    {
        const juce::Colour colour = OxJuceColourPicker::getPaletteColour (c.column, c.shade);
        EXPECT_EQ (rgbOf (colour), c.rgb) << c.column << "/" << c.shade;
        EXPECT_EQ (colour.getAlpha(), 255);
        // A parameter value names column index mod 36 and shade index div 36.
        const float value = (float)(c.shade * 36 + c.column) / 1000.0f;
        EXPECT_EQ (OxJuceColourParamUser::colourForParameterValue (value), colour)
            << c.column << "/" << c.shade;
    }
}

TEST (OxJuceColourPalette, HueColumnsStepFromBlueAndShadesRunFromLightToDark)
{
    for (int column = 0; column < 35; ++column)
    {
        const juce::Colour full = OxJuceColourPicker::getPaletteColour (column, 7);
        const float hue = (float)((240 - 10 * column + 360) % 360);
        EXPECT_LT (hueDistance (hueDegrees (full), hue), 1.0f) << "column " << column;
        EXPECT_EQ (juce::jmax (full.getRed(), full.getGreen(), full.getBlue()), 255) << column;
        EXPECT_EQ (juce::jmin (full.getRed(), full.getGreen(), full.getBlue()), 0) << column;
        for (int shade = 0; shade < 17; ++shade)
        {
            const juce::Colour c = OxJuceColourPicker::getPaletteColour (column, shade);
            // Nearer to its own column's hue than to a neighbour's.
            EXPECT_LT (hueDistance (hueDegrees (c), hue), 5.0f) << column << "/" << shade;
            const int brightest = juce::jmax (c.getRed(), c.getGreen(), c.getBlue());
            const int darkest = juce::jmin (c.getRed(), c.getGreen(), c.getBlue());
            // Tints keep the full channel and lift the others; tones lower them all.
            if (shade < 7)
            {
                EXPECT_TRUE (brightest == 255 && darkest > 0) << column << "/" << shade;
            }
            else if (shade > 7)
            {
                EXPECT_LT (brightest, 255) << column << "/" << shade;
            }
        }
    }
    for (int column = 0; column < 36; ++column)
        for (int shade = 0; shade + 1 < 17; ++shade)
            EXPECT_GT (channelSum (OxJuceColourPicker::getPaletteColour (column, shade)),
                       channelSum (OxJuceColourPicker::getPaletteColour (column, shade + 1)))
                << column << "/" << shade;
    for (int shade = 0; shade < 17; ++shade)
    {
        const juce::Colour grey = OxJuceColourPicker::getPaletteColour (35, shade);
        EXPECT_TRUE (grey.getRed() == grey.getGreen() && grey.getGreen() == grey.getBlue())
            << shade;
    }
}

TEST (OxJuceColourPalette, EveryValueReadsAnEntryOfThePalette)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        float value;
        int index;
    };
    const Case cases[] = {
        {0.252f, 252}, {0.007f, 7},    {0.0394f, 39}, {0.0396f, 40}, {0.0f, 0},
        {0.611f, 611}, {0.6114f, 611}, {0.612f, 611}, {0.9f, 611},   {1.0f, 611},
        {1.0e9f, 611}, {inf, 611},     {-0.5f, 0},    {-inf, 0},     {nan, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ (OxJuceColourParamUser::paletteIndexOf (c.value), c.index) << c.value;
        EXPECT_EQ (OxJuceColourParamUser::colourForParameterValue (c.value),
                   OxJuceColourPicker::getPaletteColour (c.index % 36, c.index / 36))
            << c.value;
    }
    EXPECT_EQ (rgbOf (OxJuceColourParamUser::colourForParameterValue (0.252f)), 0x0000FFu);
    EXPECT_EQ (OxJuceColourParamUser::colourForParameterValue (0.007f),
               OxJuceColourPicker::getPaletteColour (7, 0));
    // Automation past the palette reads its last entry, the darkest grey.
    EXPECT_EQ (rgbOf (OxJuceColourParamUser::colourForParameterValue (0.8f)), 0x030303u);
}

TEST (OxJuceColourGridFilter, LayoutFitsTheCellsIntoThePickerSize)
{
    struct Case
    {
        int width, height;
        bool header;
        int extraX, cellWidth, cellHeight;
    };
    const Case cases[] = {
        // 216 px inside the margins divide into the 36 palette columns: no centring.
        {220, 320, false, 0, 19, 19},
        {220, 320, true, 0, 19, 18},
        // 246 px leave 30 over: centred by 14 px.
        {250, 320, false, 14, 19, 19},
        {40, 36, false, 0, 3, 2},
        {39, 36, false, 16, 0, 2},
        {0, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        OxJuceColourGridFilter grid;
        grid.layout (c.width, c.height, c.header);
        EXPECT_EQ (grid.getExtraXOffset(), c.extraX) << c.width << "x" << c.height;
        EXPECT_EQ (grid.getCellWidth(), c.cellWidth) << c.width << "x" << c.height;
        EXPECT_EQ (grid.getCellHeight(), c.cellHeight) << c.width << "x" << c.height;
        EXPECT_EQ (grid.getHeaderHeight(), c.header ? 15 : 0);
    }
    // The header stays once set.
    OxJuceColourGridFilter grid;
    grid.layout (220, 320, true);
    grid.layout (220, 320, false);
    EXPECT_EQ (grid.getHeaderHeight(), 15);
    EXPECT_EQ (grid.getCellHeight(), 18);
}

TEST (OxJuceColourGridFilter, APointHitsTheCellDrawnThere)
{
    OxJuceColourGridFilter grid;
    EXPECT_EQ (grid.getIndexAt ({10, 10}), -1) << "before any layout";
    grid.layout (250, 320, false); // 14 px centring, 19 px cells, 2 px margin
    const int left = 14 + 2;
    struct Case
    {
        juce::Point<int> point;
        int index;
    };
    const Case cases[] = {
        {{left, 2}, 0},
        {{left + 18, 2 + 18}, 0},
        {{left + 19, 2}, 3},
        {{left + 19 * 9, 2 + 19 * 7}, 27 + 36 * 7},
        {{left + 19 * 10 + 18, 2 + 19 * 15 + 18}, 35 + 36 * 15},
        {{left - 1, 2}, -1},
        {{left, 1}, -1},
        {{left + 19 * 11, 2}, -1},
        {{left, 2 + 19 * 16}, -1},
        {{-30, -30}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ (grid.getIndexAt (c.point), c.index) << c.point.toString();
    // The cell's area is what the point fell into.
    EXPECT_EQ (grid.getCellArea (1, 0), juce::Rectangle<int> (left + 19, 2, 19, 19));
}

TEST (OxJuceColourGridFilter, AValueMarksItsCellOrTheNextShownColumn)
{
    OxJuceColourGridFilter grid;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        float value;
        juce::Point<int> cell;
    };
    const Case cases[] = {
        {0.252f, {0, 7}},
        {0.003f, {1, 0}},
        // Column 1 is not shown: the next shown one, 3, in the same shade.
        {0.001f, {1, 0}},
        {(1 + 36 * 4) / 1000.0f, {1, 4}},
        {(28 + 36 * 2) / 1000.0f, {10, 2}},
        {(35 + 36 * 15) / 1000.0f, {10, 15}},
        // Shade 16 is not shown, nor is anything past the palette or outside 0..1.
        {0.576f, {-1, -1}},
        {0.9f, {-1, -1}},
        {1.5f, {-1, -1}},
        {-0.1f, {-1, -1}},
        {nan, {-1, -1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (grid.getMarkedCell (c.value), c.cell) << c.value;
}
