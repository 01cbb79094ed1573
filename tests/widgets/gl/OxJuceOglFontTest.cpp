// Measuring and placing text with the bitmap fonts: advances, UTF-8 decoding, justification.

#include "widgets/gl/OxJuceOglFont.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lumox;

namespace
{
std::vector<int> decode (const char* utf8)
{
    std::vector<int> codePoints;
    OxJuceOglFont::forEachCodePoint (utf8, [&] (int c) { codePoints.push_back (c); });
    return codePoints;
}

int advancesOf (const BitmapFontMetrics& m, std::initializer_list<int> codePoints)
{
    int width = 0;
    for (int c : codePoints)
        width += m.getAdvance (c);
    return width;
}

struct LoadedFont
{
    LoadedFont() { font.loadFont ("FONT_FontText14_png", &bitmapFontText14, nullptr); }
    OxJuceOglFont font;
};
} // namespace

TEST (OxJuceOglFont, DecodesUtf8AsTheGlyphTablesExpect)
{
    struct Case
    {
        const char* text;
        std::vector<int> codePoints;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9", {0xe9}},            // é, two bytes
        {"\xE0\xA0\x80", {0x800}},       // three bytes
        {"\xE2\x82\xAC", {0x20ac}},      // €
        {"\xF0\x9F\x98\x80", {0x1f600}}, // four bytes
        {"\xC3"
         "A",
         {3, 'A'}}, // a lead without its continuation ends early
        {"\xE2\x82"
         "A",
         {(2 << 6) | 2, 'A'}}, // one continuation of two
        {"\t", {9}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (decode (c.text), c.codePoints) << c.text;
}

TEST (OxJuceOglFont, AdvancesByTheGlyphRectangleWidthsOnly)
{
    LoadedFont f;
    const BitmapFontMetrics& m = bitmapFontText14;
    EXPECT_EQ (f.font.getHeight(), 15);
    EXPECT_EQ (f.font.getStringWidth ("Hg"), advancesOf (m, {'H', 'g'}));
    EXPECT_EQ (f.font.getStringWidth (juce::String::fromUTF8 ("d\xC3\xA9j\xC3\xA0")),
               advancesOf (m, {'d', 0xe9, 'j', 0xe0}));
    // Code points below 10 and above 2048 take no room.
    EXPECT_EQ (f.font.getStringWidth ("a\tb"), advancesOf (m, {'a', 'b'}));
    EXPECT_EQ (f.font.getStringWidth (juce::String::fromUTF8 ("\xE2\x82\xAC")), 0);
    EXPECT_EQ (f.font.getStringWidth ({}), 0);

    OxJuceOglFont unloaded;
    EXPECT_EQ (unloaded.getStringWidth ("Hg"), 0);
    EXPECT_EQ (unloaded.getHeight(), 0);
}

TEST (OxJuceOglFont, PlacesTextByJustificationAndWidthReference)
{
    LoadedFont f;
    const int w = f.font.getStringWidth ("Hg");
    const int w888 = f.font.getStringWidth ("888");
    ASSERT_GT (w888, w);
    const juce::Rectangle<int> area (10, 20, 100, 31);
    const int y = 20 + (31 - 15) / 2;
    struct Case
    {
        juce::Rectangle<int> area;
        int justification;
        const char* widthReference;
        juce::Point<int> origin;
    };
    const Case cases[] = {
        {area, 0, "", {10, y}},
        {area, 1, "", {10 + 100 - w, y}},
        {area, 2, "", {10 + (100 - w) / 2, y}},
        // The reference anchors the text where the reference would start.
        {area, 1, "888", {10 + 100 - w888, y}},
        {area, 2, "888", {10 + (100 - w888) / 2, y}},
        {area, 0, "888", {10, y}},
        // One pixel narrower than the area: the half offset is truncated to 0.
        {{10, 20, w + 1, 15}, 2, "", {10, 20}},
        // A text wider than the area starts left of it.
        {{10, 20, w - 3, 15}, 1, "", {7, 20}},
    };
    for (const Case& c : cases)
        EXPECT_EQ (f.font.getTextOrigin (c.area, "Hg", c.justification, c.widthReference), c.origin)
            << c.justification << " " << c.widthReference << " " << c.area.toString();
}
