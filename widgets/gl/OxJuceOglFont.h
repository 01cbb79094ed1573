#pragma once

#include "resources/BitmapFontMetrics.h"
#include "widgets/gl/OxOglComponentTexture.h"
#include "widgets/gl/OxOglComponentUser.h"

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/**
    A bitmap font: a glyph texture and its glyph table (BitmapFontMetrics). Text is drawn as one
    textured quad per character, each advancing by its glyph rectangle's width, in the
    requested colour (the texture modulates it). Texts are UTF-8; a code point outside the font's
    range takes no room and draws an empty quad.

    A font is loaded on the message thread and then only used on the render thread, so it has no
    lock of its own; the widgets keep their texts under their own locks (OxJuceOglFontUser).
*/
class OxJuceOglFont : public OxOglComponentUser
{
public:
    OxJuceOglFont();

    /** Links the font to the component's editor (when a component is given), takes the metrics
        and, with metrics, loads the glyph texture from the resource of exactly that name.
        Message thread. */
    void loadFont (const char* resourceName, const BitmapFontMetrics* metrics,
                   OxOglComponent* oglComponent);

    /** Sum of the advances of the text's code points; 0 without metrics. Any thread. */
    int getStringWidth (const juce::String& text) const;

    /** The glyph height; 0 without metrics. Any thread. */
    int getHeight() const { return m_metrics != nullptr ? m_metrics->glyphHeight : 0; }

    /** The glyph table and texture. Any thread once loaded. */
    const BitmapFontMetrics* getMetrics() const { return m_metrics; }
    OxOglComponentTexture& getGlyphTexture() { return m_glyphs; }

    /** Where drawText starts the text: the glyph row centred vertically in the area (integer
        division); for justification 1 (right) and 2 (centred) moved right by the area's width
        less the width of the reference text (the text itself when the reference is empty),
        halved for 2. Measuring a fixed reference keeps changing numbers anchored. Any thread. */
    juce::Point<int> getTextOrigin (juce::Rectangle<int> area, const juce::String& text,
                                    int justification, const juce::String& widthReference) const;

    /** Draws the text in the requested colour from getTextOrigin, leaving the requested state
        as it was. Nothing without metrics, owner or uploaded glyph texture. Render thread. */
    void drawText (juce::Rectangle<int> area, const juce::String& text, int justification,
                   const juce::String& widthReference);

    /** Requested colour := colour, then drawText without a width reference. Render thread. */
    void drawTextInColour (juce::Rectangle<int> area, const juce::String& text, juce::Colour colour,
                           int justification);

    /** The code points of UTF-8 text, as both measuring and drawing read them: a lead byte below
        0x80 is the code point; otherwise the 1-bits after its top bit count the continuation
        bytes (at most 3), the lead keeps its remaining low bits, and each following 10xxxxxx
        byte adds six bits; a byte that does not continue ends the code point early. Calls
        visit (codePoint) for each. */
    template <typename Visitor> static void forEachCodePoint (const char* utf8, Visitor&& visit);

private:
    const BitmapFontMetrics* m_metrics = nullptr;
    OxOglComponentTexture m_glyphs{"<font>"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceOglFont)
};

template <typename Visitor> void OxJuceOglFont::forEachCodePoint (const char* utf8, Visitor&& visit)
{
    const auto* p = reinterpret_cast<const unsigned char*> (utf8);
    while (*p != 0)
    {
        const unsigned int lead = *p++;
        if (lead < 0x80)
        {
            visit ((int)lead);
            continue;
        }
        int continuation = 0;
        unsigned int mask = 0x40;
        while ((lead & mask) != 0 && continuation < 3)
        {
            ++continuation;
            mask >>= 1;
        }
        unsigned int codePoint = lead & (mask - 1);
        for (; continuation > 0 && (*p & 0xc0) == 0x80; --continuation)
            codePoint = (codePoint << 6) | (*p++ & 0x3f);
        visit ((int)codePoint);
    }
}

} // namespace lumox
