#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;

namespace lumox::resources
{

/** What one bitmap font must be. */
struct FontPlan
{
    const char* resourceName; ///< the embedded texture's name
    const char* symbol;       ///< the C++ name of its glyph table
    int textureWidth;
    int textureHeight;
    int firstCodePoint;
    int lastCodePoint;
    int glyphHeight;
    bool digitsOnly; ///< '-', '.' and '0'..'9' only, as large as the cell allows
};

/** A glyph's cell in the texture: left, top, right, bottom. */
struct GlyphCell
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

/** One rendered font: the texture and a cell per code point of the plan's range. */
struct FontAtlas
{
    FontPlan plan{};
    juce::Image texture;
    std::vector<GlyphCell> cells;
};

/**
    Renders bitmap-font atlases from one TrueType font with FreeType: every glyph in a cell of the
    glyph height with one baseline, white pixels with the coverage in alpha, packed row by row in
    code-point order with a pixel between cells and rows. Text fonts hold ASCII 32-126 and Latin-1
    160-255, then as many whole further blocks (Latin Extended-A and -B, Greek, Cyrillic) as the
    texture has room for. A text font of glyph height h is sized so that its ascent and descent
    span h - 1 pixels; its baseline leaves room for the deepest descender of ASCII and Latin-1
    and gives the rest to the ascent. The same font file and FreeType version give the same
    pixels.
*/
class FontAtlasBuilder
{
public:
    /** Opens the font file; check isValid. */
    explicit FontAtlasBuilder (const juce::File& fontFile);
    ~FontAtlasBuilder();

    FontAtlasBuilder (const FontAtlasBuilder&) = delete;
    FontAtlasBuilder& operator= (const FontAtlasBuilder&) = delete;

    bool isValid() const { return m_face != nullptr; }

    /** Renders the plan's font; false with the reason when it cannot hold the required glyphs. */
    bool build (const FontPlan& plan, FontAtlas& atlas, juce::String& error);

private:
    struct Glyph
    {
        int codePoint = 0;
        int advance = 0;
        int bitmapLeft = 0;
        int bitmapTop = 0;
        int width = 0;
        int rows = 0;
        std::vector<unsigned char> coverage;
    };

    /** Packing position of the next cell. */
    struct Cursor
    {
        int x = 0;
        int y = 0;
    };

    bool setPixelHeight (int ascentPlusDescent);
    bool setPixelsPerEm (int pixelsPerEm);
    Glyph renderGlyph (int codePoint);
    std::vector<int> codePointsFor (const FontPlan& plan) const;
    bool place (const FontPlan& plan, const std::vector<int>& codePoints, int baseline,
                FontAtlas& atlas, juce::String& error);
    bool fitsInTexture (const FontPlan& plan, const std::vector<int>& codePoints, Cursor& cursor);
    int digitPixelsPerEm (const FontPlan& plan, int& baseline);
    int textBaseline (const std::vector<int>& codePoints, int glyphHeight);
    static bool advanceCursor (const FontPlan& plan, int width, Cursor& cursor);

    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
    juce::MemoryBlock m_fontData;
};

} // namespace lumox::resources
