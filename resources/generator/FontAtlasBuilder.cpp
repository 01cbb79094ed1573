/*
 * Renders glyphs through FreeType and packs them into one texture per font. build picks the code
 * points, settles the pixel size and baseline, tries the packing without drawing, and then has
 * place draw the glyphs. The pixel size lives in the shared m_face, so it must be set before
 * renderGlyph is called and stay the same from the trial to the drawing. Both step through
 * advanceCursor, which makes them arrive at the same cells.
 */
#include "FontAtlasBuilder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace lumox::resources
{

namespace
{
/** Unicode blocks a text font takes, in this order, while whole blocks still fit. */
struct CodeBlock
{
    int first;
    int last;
};
constexpr CodeBlock optionalTextBlocks[] = {
    {0x100, 0x17f}, // Latin Extended-A
    {0x180, 0x24f}, // Latin Extended-B
    {0x370, 0x3ff}, // Greek and Coptic
    {0x400, 0x4ff}, // Cyrillic
};

constexpr int cellGap = 1;
} // namespace

FontAtlasBuilder::FontAtlasBuilder (const juce::File& fontFile)
{
    if (!fontFile.loadFileAsData (m_fontData) || FT_Init_FreeType (&m_library) != 0)
        return;
    // FreeType reads from this buffer for as long as the face exists, so m_fontData must stay
    // unchanged until FT_Done_Face.
    if (FT_New_Memory_Face (m_library, (const FT_Byte*)m_fontData.getData(),
                            (FT_Long)m_fontData.getSize(), 0, &m_face) != 0)
        m_face = nullptr;
}

FontAtlasBuilder::~FontAtlasBuilder()
{
    // The face goes first: FT_Done_FreeType also destroys the faces of its library, and m_face
    // would then dangle.
    if (m_face != nullptr)
        FT_Done_Face (m_face);
    if (m_library != nullptr)
        FT_Done_FreeType (m_library);
}

bool FontAtlasBuilder::setPixelsPerEm (int pixelsPerEm)
{
    return FT_Set_Pixel_Sizes (m_face, 0, (FT_UInt)pixelsPerEm) == 0;
}

bool FontAtlasBuilder::setPixelHeight (int ascentPlusDescent)
{
    // The descender is normally negative in font units, so the subtraction adds the two parts.
    // With ascender 1900, descender -500, 2048 units per em and 23 pixels wanted, 23 * 2048 / 2400
    // = 19.6 gives 20 pixels per em.
    const double span = (double)(m_face->ascender - m_face->descender);
    return setPixelsPerEm (
        (int)std::lround (ascentPlusDescent * (double)m_face->units_per_EM / span));
}

int FontAtlasBuilder::textBaseline (const std::vector<int>& codePoints, int glyphHeight)
{
    // The deepest descender fits; all the room left goes above the baseline, where accents
    // of capitals need it.
    int descent = 0;
    for (int c : codePoints)
    {
        // rows - bitmapTop is the number of bitmap rows below the baseline: 12 rows with a top of
        // 9 leave 3, so with a glyph height of 24 the baseline is at 21.
        const Glyph g = renderGlyph (c);
        descent = std::max (descent, g.rows - g.bitmapTop);
    }
    return glyphHeight - descent;
}

FontAtlasBuilder::Glyph FontAtlasBuilder::renderGlyph (int codePoint)
{
    Glyph glyph;
    glyph.codePoint = codePoint;
    const FT_UInt index = FT_Get_Char_Index (m_face, (FT_ULong)codePoint);
    // Index 0 means the font has no such glyph. The glyph returned then has advance 0, which the
    // packing loops skip, so its cell keeps zero width.
    if (index == 0 || FT_Load_Glyph (m_face, index, FT_LOAD_DEFAULT) != 0 ||
        FT_Render_Glyph (m_face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return glyph;

    const FT_GlyphSlot slot = m_face->glyph;
    // The advance comes in 1/64 pixels; adding 32 before the shift rounds it to the nearest whole
    // pixel, so 611 becomes 10.
    glyph.advance = (int)((slot->advance.x + 32) >> 6);
    glyph.bitmapLeft = slot->bitmap_left;
    glyph.bitmapTop = slot->bitmap_top;
    glyph.width = (int)slot->bitmap.width;
    glyph.rows = (int)slot->bitmap.rows;
    // The next glyph loaded overwrites the slot, hence the copy. Rows in the slot are pitch bytes
    // apart, in the copy exactly width.
    glyph.coverage.resize ((size_t)(glyph.width * glyph.rows));
    for (int r = 0; r < glyph.rows; ++r)
        for (int c = 0; c < glyph.width; ++c)
            glyph.coverage[(size_t)(r * glyph.width + c)] =
                slot->bitmap.buffer[r * slot->bitmap.pitch + c];
    return glyph;
}

bool FontAtlasBuilder::advanceCursor (const FontPlan& plan, int width, Cursor& cursor)
{
    if (width > plan.textureWidth)
        return false;
    if (cursor.x + width > plan.textureWidth)
    {
        cursor.x = 0;
        cursor.y += plan.glyphHeight + cellGap;
    }
    return cursor.y + plan.glyphHeight <= plan.textureHeight;
}

bool FontAtlasBuilder::fitsInTexture (const FontPlan& plan, const std::vector<int>& codePoints,
                                      Cursor& cursor)
{
    for (int c : codePoints)
    {
        const int advance = renderGlyph (c).advance;
        if (advance <= 0)
            continue;
        if (!advanceCursor (plan, advance, cursor))
            return false;
        cursor.x += advance + cellGap;
    }
    return true;
}

std::vector<int> FontAtlasBuilder::codePointsFor (const FontPlan& plan) const
{
    std::vector<int> codePoints;
    const auto add = [&] (int first, int last)
    {
        for (int c = std::max (first, plan.firstCodePoint);
             c <= std::min (last, plan.lastCodePoint); ++c)
            codePoints.push_back (c);
    };
    if (plan.digitsOnly)
    {
        add ('-', '.');
        add ('0', '9');
        return codePoints;
    }
    add (32, 126);
    add (160, 255);
    return codePoints;
}

int FontAtlasBuilder::digitPixelsPerEm (const FontPlan& plan, int& baseline)
{
    const std::vector<int> digits = codePointsFor (plan);
    // Sizes are tried from large to small, so the first that fits is the largest. With a glyph
    // height of 40, digits 30 rows tall without descent pass the limit of 36 and get baseline (40
    // - 30) / 2 + 30 = 35, five rows free above and below.
    for (int pixelsPerEm = 2 * plan.glyphHeight; pixelsPerEm >= 4; --pixelsPerEm)
    {
        if (!setPixelsPerEm (pixelsPerEm))
            return 0;
        int ascent = 0;
        int descent = 0;
        for (int c = '0'; c <= '9'; ++c)
        {
            const Glyph g = renderGlyph (c);
            ascent = std::max (ascent, g.bitmapTop);
            descent = std::max (descent, g.rows - g.bitmapTop);
        }
        Cursor cursor;
        if (ascent + descent <= plan.glyphHeight - 4 && fitsInTexture (plan, digits, cursor))
        {
            baseline = (plan.glyphHeight - ascent - descent) / 2 + ascent;
            return pixelsPerEm;
        }
    }
    return 0;
}

bool FontAtlasBuilder::place (const FontPlan& plan, const std::vector<int>& codePoints,
                              int baseline, FontAtlas& atlas, juce::String& error)
{
    // Premultiplied white (a, a, a, a) is stored as is: the PNG then holds exactly 255 for the
    // colour of every glyph pixel.
    const juce::Image::BitmapData pixels (atlas.texture, juce::Image::BitmapData::writeOnly);
    Cursor cursor;
    for (int c : codePoints)
    {
        const Glyph g = renderGlyph (c);
        if (g.advance <= 0)
            continue;
        if (!advanceCursor (plan, g.advance, cursor))
        {
            error = "no room for code point " + juce::String (c);
            return false;
        }
        GlyphCell& cell = atlas.cells[(size_t)(c - plan.firstCodePoint)];
        cell = {cursor.x, cursor.y, cursor.x + g.advance, cursor.y + plan.glyphHeight};
        for (int r = 0; r < g.rows; ++r)
        {
            // bitmapTop counts rows up from the baseline: with baseline 21 and a top of 9, the
            // glyph's first row lands 12 rows below the cell's top.
            const int y = cell.top + baseline - g.bitmapTop + r;
            for (int k = 0; k < g.width; ++k)
            {
                const int x = cell.left + g.bitmapLeft + k;
                const auto alpha = g.coverage[(size_t)(r * g.width + k)];
                // Ink beyond the cell is cut off: a cell is exactly the advance wide.
                if (alpha != 0 && x >= cell.left && x < cell.right && y >= cell.top &&
                    y < cell.bottom)
                    reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))
                        ->setARGB (alpha, alpha, alpha, alpha);
            }
        }
        cursor.x += g.advance + cellGap;
    }
    return true;
}

bool FontAtlasBuilder::build (const FontPlan& plan, FontAtlas& atlas, juce::String& error)
{
    atlas.plan = plan;
    atlas.texture = juce::Image (juce::Image::ARGB, plan.textureWidth, plan.textureHeight, true,
                                 juce::SoftwareImageType());
    // Cells of code points without a glyph keep zero width but full height, so the first cell
    // tells the glyph height even when nothing is drawn for it.
    atlas.cells.assign ((size_t)(plan.lastCodePoint - plan.firstCodePoint + 1),
                        GlyphCell{0, 0, 0, plan.glyphHeight});

    std::vector<int> codePoints = codePointsFor (plan);
    int baseline = 0;
    if (plan.digitsOnly)
    {
        const int pixelsPerEm = digitPixelsPerEm (plan, baseline);
        if (pixelsPerEm == 0 || !setPixelsPerEm (pixelsPerEm))
        {
            error = "the digits do not fit";
            return false;
        }
        return place (plan, codePoints, baseline, atlas, error);
    }

    const int ascentPlusDescent = plan.glyphHeight - 1;
    if (!setPixelHeight (ascentPlusDescent))
    {
        error = "cannot size the font";
        return false;
    }
    baseline = textBaseline (codePoints, plan.glyphHeight);
    Cursor cursor;
    if (!fitsInTexture (plan, codePoints, cursor))
    {
        error = "ASCII and Latin-1 do not fit";
        return false;
    }
    for (const CodeBlock& block : optionalTextBlocks)
    {
        std::vector<int> blockPoints;
        for (int c = block.first; c <= std::min (block.last, plan.lastCodePoint); ++c)
            blockPoints.push_back (c);
        // The trial runs on a copy because a block that fails leaves the cursor moved. The first
        // block that does not fit ends the search, so a later, smaller one is not taken.
        Cursor trial = cursor;
        if (!fitsInTexture (plan, blockPoints, trial))
            break;
        cursor = trial;
        codePoints.insert (codePoints.end(), blockPoints.begin(), blockPoints.end());
    }
    // The baseline was measured before the optional blocks joined, so a deeper descender among
    // them is cut off at the cell's bottom.
    return place (plan, codePoints, baseline, atlas, error);
}

} // namespace lumox::resources
