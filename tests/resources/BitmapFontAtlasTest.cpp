// The font atlases against their glyph tables: texture sizes, glyph heights, one baseline,
// white glyph pixels, no ink outside the glyph cells, and the code points each font must hold.

#include "resources/BitmapFontMetrics.h"
#include "resources/EmbeddedResources.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>
#include <png.h>

#include <vector>

using namespace lumox;

namespace
{
// What one atlas must match: its resource name and metrics table, then the expected texture size,
// code point range and cell height. The digits flag changes which characters need ink, which may
// have a cell at all, and which ones the baseline is measured on.
struct FontCase
{
    const char* resource;
    const BitmapFontMetrics* metrics;
    int textureWidth;
    int textureHeight;
    int firstCodePoint;
    int lastCodePoint;
    int glyphHeight;
    bool digits;
};

const FontCase fontCases[] = {
    {"FONT_FontText10_png", &bitmapFontText10, 512, 180, 10, 2048, 11, false},
    {"FONT_FontText11_png", &bitmapFontText11, 480, 728, 10, 2048, 12, false},
    {"FONT_FontText12_png", &bitmapFontText12, 480, 844, 10, 2048, 13, false},
    {"FONT_FontText14_png", &bitmapFontText14, 480, 1092, 10, 2048, 15, false},
    {"FONT_FontText18_png", &bitmapFontText18, 480, 892, 10, 2048, 19, false},
    {"FONT_FontText20_png", &bitmapFontText20, 1024, 264, 10, 2048, 21, false},
    {"FONT_FontText22_png", &bitmapFontText22, 1024, 312, 10, 2048, 23, false},
    {"FONT_FontText24_png", &bitmapFontText24, 1024, 368, 10, 2048, 25, false},
    {"FONT_FontText28_png", &bitmapFontText28, 1024, 484, 10, 2048, 29, false},
    {"FONT_LumoxBigNums_png", &bitmapFontBigNums, 128, 56, 45, 78, 27, true},
    {"FONT_LumoxBigNums40_png", &bitmapFontBigNums40, 512, 128, 45, 2048, 41, true},
};

bool isDigitGlyph (int c)
{
    // '/' lies between '.' and '0' in the character set but does not count, so a single range from
    // '-' to '9' would be wrong.
    return c == '-' || c == '.' || (c >= '0' && c <= '9');
}

/** Code points a font must draw with ink. */
bool needsInk (const FontCase& f, int c)
{
    if (f.digits)
        return isDigitGlyph (c);
    // Space, no-break space and soft hyphen take room but may show nothing.
    return (c >= 33 && c <= 126) || (c >= 161 && c <= 255 && c != 173);
}

// The right and bottom edges are exclusive. The faintest alpha counts as ink, and an empty cell
// gives false.
bool hasInk (const juce::Image& texture, const BitmapGlyphRect& r)
{
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (texture.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}

/** The lowest row inside the cell whose ink is at least half opaque; -1 without. */
int lowestInkRow (const juce::Image& texture, const BitmapGlyphRect& r)
{
    // Scans from the bottom up, so the first hit is the lowest row. The result is relative to the
    // cell's top, which makes glyphs from different atlas rows comparable: a hit at y = 30 in a
    // cell starting at 20 gives 10.
    for (int y = r.bottom - 1; y >= r.top; --y)
        for (int x = r.left; x < r.right; ++x)
            if (texture.getPixelAt (x, y).getAlpha() >= 128)
                return y - r.top;
    return -1;
}

// Values taken from the raw file, since the decoded image does not tell the file's own bit depth
// and colour type.
struct PngHeader
{
    int width;
    int height;
    int bitDepth;
    int colourType;
};

/** The PNG's own 8-bit RGBA pixels, row by row (JUCE's decoder would premultiply them). */
std::vector<unsigned char> readRgba (const unsigned char* png, int size)
{
    // The simplified libpng interface needs a zeroed structure with its version set before the
    // first call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Failure gives an empty vector, which the caller catches by comparing the size with four
    // bytes per pixel.
    if (!png_image_begin_read_from_memory (&image, png, (size_t)size))
        return {};
    // Must come between the two read calls: it selects the output layout, and PNG_IMAGE_SIZE works
    // from it.
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels (PNG_IMAGE_SIZE (image));
    if (!png_image_finish_read (&image, nullptr, pixels.data(), 0, nullptr))
        return {};
    return pixels;
}

PngHeader readHeader (const unsigned char* png)
{
    // PNG integers start with the most significant byte: 00 00 02 00 gives 512.
    const auto be32 = [&] (int at)
    { return (int)((png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]); };
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so the width
    // starts at 16 and the height at 20, followed by bit depth and colour type.
    return {be32 (16), be32 (20), png[24], png[25]};
}
} // namespace

class BitmapFontAtlas : public ::testing::TestWithParam<FontCase>
{
};

// Works in two passes. The first walks the code points, checks their cells and marks the covered
// pixels in inCell; the second goes through the file's own pixels and requires that visible ones
// are white and lie on a marked pixel.
TEST_P (BitmapFontAtlas, MatchesItsGlyphTable)
{
    const FontCase& f = GetParam();
    const BitmapFontMetrics& m = *f.metrics;
    EXPECT_EQ (m.firstCodePoint, f.firstCodePoint);
    EXPECT_EQ (m.lastCodePoint, f.lastCodePoint);
    EXPECT_EQ (m.glyphHeight, f.glyphHeight);

    int size = 0;
    const unsigned char* png = findEmbeddedResource (f.resource, size);
    // Has to stop the test here, because readHeader reads through the pointer.
    ASSERT_NE (png, nullptr);
    const PngHeader header = readHeader (png);
    EXPECT_EQ (header.width, f.textureWidth);
    EXPECT_EQ (header.height, f.textureHeight);
    EXPECT_EQ (header.bitDepth, 8);
    EXPECT_EQ (header.colourType, 6) << "RGBA";
    const juce::Image texture = juce::ImageFileFormat::loadFrom (png, (size_t)size);
    ASSERT_TRUE (texture.isValid());

    std::vector<bool> inCell ((size_t)(f.textureWidth * f.textureHeight), false);
    for (int c = f.firstCodePoint; c <= f.lastCodePoint; ++c)
    {
        const BitmapGlyphRect r = m.getGlyphRect (c);
        // Comes before the zero-width case, so code points without a glyph must report the full
        // cell height too.
        ASSERT_EQ (r.bottom - r.top, f.glyphHeight) << c;
        ASSERT_LE (r.left, r.right) << c;
        EXPECT_EQ (m.getAdvance (c), r.right - r.left) << c;
        if (r.right == r.left)
        {
            EXPECT_FALSE (needsInk (f, c)) << "no glyph for " << c;
            continue;
        }
        // These bounds are asserted rather than expected because the rectangle is used below to
        // index inCell.
        ASSERT_GE (r.left, 0) << c;
        ASSERT_GE (r.top, 0) << c;
        ASSERT_LE (r.right, f.textureWidth) << c;
        ASSERT_LE (r.bottom, f.textureHeight) << c;
        EXPECT_TRUE (!f.digits || isDigitGlyph (c)) << c;
        EXPECT_TRUE (!needsInk (f, c) || hasInk (texture, r)) << c;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
            {
                const size_t at = (size_t)(y * f.textureWidth + x);
                ASSERT_FALSE (inCell[at]) << "cells overlap at code point " << c;
                inCell[at] = true;
            }
    }
    if (!f.digits)
    {
        EXPECT_GT (m.getAdvance (32), 0);
        EXPECT_GT (m.getAdvance (160), 0);
        // Code point 10 is the line feed, which takes no width.
        EXPECT_EQ (m.getAdvance (10), 0);
    }
    EXPECT_EQ (m.getAdvance (f.firstCodePoint - 1), 0);

    const std::vector<unsigned char> rgba = readRgba (png, size);
    ASSERT_EQ (rgba.size(), (size_t)(4 * f.textureWidth * f.textureHeight));
    for (size_t at = 0; at < inCell.size(); ++at)
    {
        // Both arrays run row by row, so pixel 10 has its four bytes from 40 on.
        const unsigned char* p = &rgba[4 * at];
        if (p[3] == 0)
            continue;
        ASSERT_TRUE (inCell[at]) << "ink outside cells";
        ASSERT_TRUE (p[0] == 255 && p[1] == 255 && p[2] == 255) << "glyph pixels are white";
    }
}

TEST_P (BitmapFontAtlas, SitsEveryGlyphOnOneBaseline)
{
    const FontCase& f = GetParam();
    int size = 0;
    const unsigned char* png = findEmbeddedResource (f.resource, size);
    ASSERT_NE (png, nullptr);
    const juce::Image texture = juce::ImageFileFormat::loadFrom (png, (size_t)size);
    // Characters with a flat foot; round ones often dip slightly below the baseline.
    const char* const flatBottomed = f.digits ? "1247" : "HIEFLTZhklmnrxz1247";
    const int baseline = lowestInkRow (texture, f.metrics->getGlyphRect (flatBottomed[0]));
    // Also rejects -1, the result for a cell without ink, so the glyphs cannot agree on being
    // empty.
    ASSERT_GT (baseline, 0);
    for (const char* c = flatBottomed; *c != 0; ++c)
        EXPECT_EQ (lowestInkRow (texture, f.metrics->getGlyphRect (*c)), baseline) << *c;
    // Descenders reach below it, within the cell.
    if (!f.digits)
    {
        EXPECT_GT (lowestInkRow (texture, f.metrics->getGlyphRect ('g')), baseline);
    }
}

INSTANTIATE_TEST_SUITE_P (AllFonts, BitmapFontAtlas, ::testing::ValuesIn (fontCases),
                          [] (const ::testing::TestParamInfo<FontCase>& info)
                          {
                              // Names the test after its font: FONT_FontText10_png becomes
                              // FONT_FontText10.
                              return juce::String (info.param.resource)
                                  .upToLastOccurrenceOf ("_png", false, false)
                                  .toStdString();
                          });
