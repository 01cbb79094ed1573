/*
 * Draws a button's image as nine textured quads, so that the button can grow while its corners
 * keep their size. The border sizes and the image's size give the texture fractions; at drawing
 * time the same border sizes, set against the button's size, give the edges of the quads. The
 * normal image and the highlight share one drawing routine and differ in the state whose slice
 * colours they take and in the alpha. A new image must be stored before the fractions are worked
 * out, because they are read from it.
 */
#include "widgets/controls/OxJuceScalableButton.h"

#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglImages.h"

using namespace juce::gl;

namespace lumox
{

OxJuceScalableButton::OxJuceScalableButton (const juce::String& name) : OxJuceButton (name)
{
    // Border 0 keeps the 4 px that the border fields start with.
    initialise (loadPngResource (defaultImageName), 0, 2);
}

OxJuceScalableButton::OxJuceScalableButton (const juce::String& name,
                                            const juce::String& imageResourceName, int border)
    : OxJuceButton (name)
{
    initialise (loadPngResource (imageResourceName), border, 1);
}

void OxJuceScalableButton::initialise (const juce::Image& image, int border, int frameCount)
{
    for (auto& state : m_sliceColours)
        for (auto& colour : state)
            colour = juce::Colours::white;
    setNoHoverHighlight (true);
    setNineSliceImage (image, border, border, frameCount);
}

void OxJuceScalableButton::setNineSliceImage (const juce::Image& image, int borderWidth,
                                              int borderHeight, int frameCount)
{
    if (!image.isValid())
        return;
    {
        const juce::ScopedLock sl (getWidgetLock());
        if (borderWidth != 0)
            m_borderWidth = borderWidth;
        if (borderHeight != 0)
            m_borderHeight = borderHeight;
    }
    // Two frames fill states 0 and 1 and leave the images of states 2 and 3 as they were; frames
    // beyond numStates are ignored.
    for (int i = 0; i < frameCount && i < numStates; ++i)
        setImage (getFilmstripFrame (image, i, frameCount), i);
    updateTextureBorders();
    refreshAppearance();
}

void OxJuceScalableButton::updateTextureBorders()
{
    const auto bounds = getImageBounds();
    // Without an image there is nothing to divide by (JUCE resizes buttons before they get one).
    if (bounds.isEmpty())
        return;
    const float w = (float)bounds.getWidth();
    const float h = (float)bounds.getHeight();
    const juce::ScopedLock sl (getWidgetLock());
    // An image 20 px wide with a 4 px border gives left = 4 / 20 = 0.2 and rightStart = 16 / 20 =
    // 0.8.
    m_textureBorders.left = (float)m_borderWidth / w;
    m_textureBorders.rightStart = (w - (float)m_borderWidth) / w;
    m_textureBorders.top = (float)m_borderHeight / h;
    m_textureBorders.bottomStart = (h - (float)m_borderHeight) / h;
}

void OxJuceScalableButton::setImageColour (juce::Colour colour, int state)
{
    const juce::ScopedLock sl (getWidgetLock());
    setTinted();
    forStates (state,
               [&] (int s)
               {
                   for (auto& slice : m_sliceColours[s])
                       slice = colour;
               });
}

void OxJuceScalableButton::setAllowTextOverflow (bool allow)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_allowTextOverflow = allow;
}

juce::Point<int> OxJuceScalableButton::getBorderSize() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return {m_borderWidth, m_borderHeight};
}

OxJuceScalableButton::TextureBorders OxJuceScalableButton::getTextureBorders() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_textureBorders;
}

void OxJuceScalableButton::resized()
{
    updateTextureBorders();
}

//==============================================================================
void OxJuceScalableButton::renderImage()
{
    renderSlices (getState(), -1.0f);
}

void OxJuceScalableButton::renderHighlight (bool)
{
    // Called before the test below, so it runs on each call, even when nothing is drawn.
    const float level = stepHighlightLevel();
    // The slices draw on the main texture that render bound.
    if (level > 0.0f && getMainTexture().getImage().isValid())
        renderSlices (getState() + 2, level);
}

void OxJuceScalableButton::renderSlices (int state, float alpha)
{
    auto* owner = getOwner();
    const int w = getWidth();
    const int h = getHeight();
    const int bw = m_borderWidth;
    const int bh = m_borderHeight;
    // With 4 px borders a width of 8 still draws, with an empty middle column; at 7 the corners
    // would overlap, so nothing is drawn.
    if (owner == nullptr || w - 2 * bw < 0 || h - 2 * bh < 0)
        return;
    const TextureBorders& t = m_textureBorders;
    const float xs[4] = {0.0f, (float)bw, (float)(w - bw), (float)w};
    const float ys[4] = {0.0f, (float)bh, (float)(h - bh), (float)h};
    // The last entry is (w - border) / w + border / w = 1, the far edge of the image; with the
    // starting values it is 1 + 0.
    const float us[4] = {0.0f, t.left, t.rightStart, t.rightStart + t.left};
    const float vs[4] = {0.0f, t.top, t.bottomStart, t.bottomStart + t.top};
    // A disabled button dims its slices like any other drawing.
    const float dimming = getAlpha();
    const auto colourOf = [&] (int slice)
    {
        const juce::Colour c = m_sliceColours[state][slice];
        // For the highlight the level replaces the slice colour's own alpha: level 0.5 with
        // dimming 0.5 draws the slice at alpha 0.25.
        return (alpha < 0.0f ? c : c.withAlpha (alpha)).withMultipliedAlpha (dimming);
    };

    auto& requested = owner->getRequestedState();
    // Everything but the colour reaches OpenGL before the batch: inside it only colours may
    // change.
    requested.colour = colourOf (0);
    owner->applyGlState();
    glBegin (GL_QUADS);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
        {
            // Row 1, column 2 is slice 5, the right edge. Each quad starts at its bottom left
            // corner and goes by the top to the bottom right.
            requested.colour = colourOf (row * 3 + column);
            owner->applyGlState();
            glTexCoord2f (us[column], vs[row + 1]);
            glVertex2f (xs[column], ys[row + 1]);
            glTexCoord2f (us[column], vs[row]);
            glVertex2f (xs[column], ys[row]);
            glTexCoord2f (us[column + 1], vs[row]);
            glVertex2f (xs[column + 1], ys[row]);
            glTexCoord2f (us[column + 1], vs[row + 1]);
            glVertex2f (xs[column + 1], ys[row + 1]);
        }
    glEnd();
}

void OxJuceScalableButton::drawText (const juce::String& text, const juce::Colour* colour)
{
    ensureFont();
    auto* font = getFontInUse();
    if (font == nullptr)
        return;
    // Text that is too wide or too high is left out whole rather than cut off; text exactly as
    // wide as the button still fits.
    const bool fits = font->getStringWidth (text) <= getWidth() && font->getHeight() <= getHeight();
    if (fits || m_allowTextOverflow)
        OxJuceButton::drawText (text, colour);
}

} // namespace lumox
