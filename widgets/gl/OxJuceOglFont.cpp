/*
 * Measures text from a glyph table and draws it as textured quads in immediate mode. Drawing first
 * finds the origin, then binds the glyph texture, applies the requested state and emits one quad
 * per code point. Measuring and drawing share the same UTF-8 reader, so they agree on which
 * characters a text holds. The requested state is saved before the bind and restored on both ways
 * out.
 */
#include "widgets/gl/OxJuceOglFont.h"

#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

OxJuceOglFont::OxJuceOglFont() = default;

void OxJuceOglFont::loadFont (const char* resourceName, const BitmapFontMetrics* metrics,
                              OxOglComponent* oglComponent)
{
    // The editor link is made even when no metrics are given.
    if (oglComponent != nullptr)
        setEditor (oglComponent->getEditor());
    m_metrics = metrics;
    if (m_metrics != nullptr)
        m_glyphs.loadFromResource (resourceName);
}

int OxJuceOglFont::getStringWidth (const juce::String& text) const
{
    if (m_metrics == nullptr)
        return 0;
    int width = 0;
    forEachCodePoint (text.toRawUTF8(), [&] (int c) { width += m_metrics->getAdvance (c); });
    return width;
}

juce::Point<int> OxJuceOglFont::getTextOrigin (juce::Rectangle<int> area, const juce::String& text,
                                               int justification,
                                               const juce::String& widthReference) const
{
    int x = area.getX();
    // A glyph row 14 high in an area at y 10, height 20, starts at 10 + 6 / 2 = 13.
    const int y = area.getY() + (area.getHeight() - getHeight()) / 2;
    if (justification != 0)
    {
        const int width = getStringWidth (widthReference.isEmpty() ? text : widthReference);
        // In an area 100 wide, a width of 40 moves the start by 60 for right and by 30 for
        // centred. A text wider than the area gives a negative offset and starts left of it.
        int offset = area.getWidth() - width;
        if (justification == 2)
            offset /= 2;
        x += offset;
    }
    return {x, y};
}

void OxJuceOglFont::drawText (juce::Rectangle<int> area, const juce::String& text,
                              int justification, const juce::String& widthReference)
{
    auto* owner = getOwner();
    if (m_metrics == nullptr || owner == nullptr)
        return;
    owner->saveRequestedState();
    const juce::Point<int> origin = getTextOrigin (area, text, justification, widthReference);
    m_glyphs.bind (owner);
    // Name 0 means there is no texture to draw with; the saved state still has to be put back
    // before leaving.
    if (m_glyphs.getTextureName() == 0)
    {
        owner->restoreRequestedState();
        return;
    }
    const float scaleX = m_glyphs.getScaleX();
    const float scaleY = m_glyphs.getScaleY();
    const int height = m_metrics->glyphHeight;
    int x = origin.x;
    const int y = origin.y;
    // State changes are not allowed between glBegin and glEnd, so everything pending is applied
    // first.
    owner->applyGlState();
    glBegin (GL_QUADS);
    forEachCodePoint (text.toRawUTF8(),
                      [&] (int c)
                      {
                          // The table holds pixel edges, which the scales turn into texture
                          // coordinates. Corners run top left, bottom left, bottom right, top
                          // right. A glyph from 10 to 18 is 8 wide, so the next quad starts 8
                          // further right.
                          const BitmapGlyphRect r = m_metrics->getGlyphRect (c);
                          const int w = r.right - r.left;
                          const float u0 = (float)r.left * scaleX;
                          const float u1 = (float)r.right * scaleX;
                          const float v0 = (float)r.top * scaleY;
                          const float v1 = (float)r.bottom * scaleY;
                          glTexCoord2f (u0, v0);
                          glVertex2i (x, y);
                          glTexCoord2f (u0, v1);
                          glVertex2i (x, y + height);
                          glTexCoord2f (u1, v1);
                          glVertex2i (x + w, y + height);
                          glTexCoord2f (u1, v0);
                          glVertex2i (x + w, y);
                          x += w;
                      });
    glEnd();
    owner->restoreRequestedState();
}

void OxJuceOglFont::drawTextInColour (juce::Rectangle<int> area, const juce::String& text,
                                      juce::Colour colour, int justification)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // Set before drawText saves the state, so its restore brings back this colour and the request
    // stays at it afterwards.
    owner->getRequestedState().colour = colour;
    drawText (area, text, justification, {});
}

} // namespace lumox
