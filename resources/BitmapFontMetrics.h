#pragma once

// Glyph tables of the bitmap fonts. Each font is one glyph texture (an embedded RGBA PNG with
// white glyph pixels whose alpha carries the shape) and one table of glyph rectangles, both made
// by the resource generator. Every rectangle is exactly the font's glyph height tall, with the
// baseline at the same row in all of them; a character advances by exactly its rectangle's width.
// Code points without a glyph have zero-width rectangles, and the first code point of each range
// (10 in the text fonts, where it is the line feed with zero width, and '-' in the digit fonts)
// carries the glyph height.

#include <cstddef>

namespace lumox
{

/** A glyph's place in its texture, in texture pixels. */
struct BitmapGlyphRect
{
    int left;
    int top;
    int right;
    int bottom;
};

/** The glyph table of one bitmap font. Constant data: readable from any thread. */
struct BitmapFontMetrics
{
    static constexpr int advanceCount = 2049;

    /** A table over the code points firstCodePoint .. firstCodePoint + count - 1; the glyph height
        and the advances follow from the rectangles. */
    template <std::size_t count>
    constexpr BitmapFontMetrics (const BitmapGlyphRect (&rects)[count], int first)
        : glyphRects (rects), firstCodePoint (first), lastCodePoint (first + (int)count - 1),
          glyphHeight (rects[0].bottom - rects[0].top), advance()
    {
        for (int c = firstCodePoint; c <= lastCodePoint && c < advanceCount; ++c)
            advance[c] = rects[c - firstCodePoint].right - rects[c - firstCodePoint].left;
    }

    /** The rectangle of a code point; all zeros outside the font's range. */
    constexpr BitmapGlyphRect getGlyphRect (int codePoint) const
    {
        if (codePoint < firstCodePoint || codePoint > lastCodePoint)
            return {0, 0, 0, 0};
        return glyphRects[codePoint - firstCodePoint];
    }

    /** The advance of a code point: its rectangle's width; 0 outside the font's range. */
    constexpr int getAdvance (int codePoint) const
    {
        return codePoint >= 0 && codePoint < advanceCount ? advance[codePoint] : 0;
    }

    const BitmapGlyphRect* glyphRects;
    int firstCodePoint;
    int lastCodePoint;
    int glyphHeight;
    int advance[advanceCount];
};

/** The nine text fonts (10 to 28 pixels) and the two large-digit fonts; their textures are the
    embedded resources "FONT_FontText10_png" .. "FONT_FontText28_png", "FONT_LumoxBigNums_png" and
    "FONT_LumoxBigNums40_png". */
extern const BitmapFontMetrics bitmapFontText10;
extern const BitmapFontMetrics bitmapFontText11;
extern const BitmapFontMetrics bitmapFontText12;
extern const BitmapFontMetrics bitmapFontText14;
extern const BitmapFontMetrics bitmapFontText18;
extern const BitmapFontMetrics bitmapFontText20;
extern const BitmapFontMetrics bitmapFontText22;
extern const BitmapFontMetrics bitmapFontText24;
extern const BitmapFontMetrics bitmapFontText28;
extern const BitmapFontMetrics bitmapFontBigNums;
extern const BitmapFontMetrics bitmapFontBigNums40;

} // namespace lumox
