/*
 * Stores a control's state images and settings and draws its shared parts: a fading hover
 * highlight, a border and text. The image setters store under the widget lock and then call
 * refreshAppearance, which OxJuceDragControl uses to choose the main texture's contents through
 * selectImage. Mouse events only set a hover flag; on the render thread, renderHighlight turns
 * that flag into an opacity by advancing the fade, then draws with the result.
 */
#include "widgets/controls/OxJuceControlWithHelpers.h"

#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglImages.h"

namespace lumox
{

namespace
{
bool isState (int state)
{
    return state >= 0 && state < OxJuceControlWithHelpers::numStates;
}
} // namespace

OxJuceControlWithHelpers::OxJuceControlWithHelpers (const juce::String& name)
    : OxJuceControl (name), m_mainTexture (name + " image"),
      m_highlightTexture1 (name + " highlight 1"), m_highlightTexture2 (name + " highlight 2")
{
}

void OxJuceControlWithHelpers::setImage (const juce::Image& image, int state)
{
    if (!isState (state))
        return;
    {
        const juce::ScopedLock sl (getWidgetLock());
        m_stateImages[state] = image;
    }
    refreshAppearance();
}

void OxJuceControlWithHelpers::setFilmstripImage (const juce::Image& image)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        // Both halves change under one lock, so a frame cannot pair a new off image with an old on
        // image. Writing the array directly instead of calling setImage twice also means a single
        // refresh.
        m_stateImages[0] = getFilmstripFrame (image, 0, 2);
        m_stateImages[1] = getFilmstripFrame (image, 1, 2);
    }
    refreshAppearance();
}

juce::Image OxJuceControlWithHelpers::getStateImage (int state) const
{
    if (!isState (state))
        return {};
    const juce::ScopedLock sl (getWidgetLock());
    return m_stateImages[state];
}

void OxJuceControlWithHelpers::setFillColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_fillColour = colour;
}

juce::Colour OxJuceControlWithHelpers::getFillColour() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_fillColour;
}

void OxJuceControlWithHelpers::selectImage (int state)
{
    if (!isState (state))
        return;
    const juce::ScopedLock sl (getWidgetLock());
    // This is a reference into m_stateImages, so the lock must stay held until the texture has
    // taken the image. When neither the state nor state 0 has one, the texture keeps what it had.
    const juce::Image& image =
        m_stateImages[state].isValid() ? m_stateImages[state] : m_stateImages[0];
    if (image.isValid())
        m_mainTexture.setImage (image);
}

void OxJuceControlWithHelpers::selectHighlightImages (int state)
{
    if (!isState (state))
        return;
    const juce::ScopedLock sl (getWidgetLock());
    // The state's own image only decides the branch: with images in 1, 2 and 3, state 1 loads 2
    // and 3 into the highlight textures and leaves the main texture alone.
    if (m_stateImages[state].isValid())
    {
        m_highlightTexture1.setImage (m_stateImages[2]);
        m_highlightTexture2.setImage (m_stateImages[3]);
    }
    else if (m_stateImages[0].isValid())
    {
        m_mainTexture.setImage (m_stateImages[0]);
    }
}

float OxJuceControlWithHelpers::stepHighlightLevel()
{
    auto* owner = getOwner();
    const bool hovered = m_hovered.load (std::memory_order_relaxed);
    const float goal = hovered ? 1.0f : 0.0f;
    const float step = hovered ? getFadeInStep() : -getFadeOutStep();
    float level = getHighlightLevel();
    // Clamping makes the level land exactly on the goal, which the inequality tests rely on. From
    // 0.25 with a fade-out step of 0.1, three steps give 0.15, 0.05 and 0. A step of 0 freezes the
    // level and asks for no frame.
    for (int steps = owner != nullptr ? owner->getAnimationSteps() : 1;
         steps > 0 && level != goal && step != 0.0f; --steps)
        level = juce::jlimit (0.0f, 1.0f, level + step);
    m_highlightLevel.store (level, std::memory_order_relaxed);
    if (level != goal && step != 0.0f && owner != nullptr)
        owner->requestFrame();
    return level;
}

void OxJuceControlWithHelpers::renderHighlight (bool first)
{
    // Comes before the early returns so that the fade advances even when nothing is drawn. Each
    // call advances it, so a second call in one frame would double the speed.
    const float level = stepHighlightLevel();
    auto* owner = getOwner();
    if (level <= 0.0f || owner == nullptr)
        return;
    OxOglComponentTexture& texture = first ? m_highlightTexture1 : m_highlightTexture2;
    if (!texture.getImage().isValid())
        return;
    bindTexture (texture);
    owner->getRequestedState().colour = juce::Colours::white.withAlpha (level);
    texture.draw (m_highlightArea.toFloat());
}

void OxJuceControlWithHelpers::renderBorder()
{
    auto* owner = getOwner();
    if (!m_drawBorder || owner == nullptr)
        return;
    auto& requested = owner->getRequestedState();
    requested.textureEnabled = false;
    requested.colour = m_borderColour.withAlpha (getAlpha());
    drawRectOutline (getLocalBounds());
}

void OxJuceControlWithHelpers::bindTexture (OxOglComponentTexture& texture)
{
    texture.bind (getOwner());
}

void OxJuceControlWithHelpers::drawText (const juce::String& text, const juce::Colour* colour)
{
    auto area = getLocalBounds();
    // A 100 x 20 area becomes 80 x 18, starting 10 px further right; one 15 px wide gets width 0
    // instead of -5.
    if (m_textMargin)
        area = {area.getX() + 10, area.getY(), juce::jmax (0, area.getWidth() - 20),
                juce::jmax (0, area.getHeight() - 2)};
    drawString (text, area + m_textOffset, colour);
}

void OxJuceControlWithHelpers::mouseEnter (const juce::MouseEvent& event)
{
    OxJuceControl::mouseEnter (event);
    if (!m_noHoverHighlight && !isDisabled())
        m_hovered.store (true, std::memory_order_relaxed);
}

void OxJuceControlWithHelpers::mouseExit (const juce::MouseEvent&)
{
    // Clears the flag without conditions, so a control disabled while hovered still fades out.
    m_hovered.store (false, std::memory_order_relaxed);
}

void OxJuceControlWithHelpers::setDrawBorder (bool draw)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_drawBorder = draw;
}

bool OxJuceControlWithHelpers::isBorderDrawn() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_drawBorder;
}

void OxJuceControlWithHelpers::setBorderColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_borderColour = colour;
}

void OxJuceControlWithHelpers::setHighlightArea (juce::Rectangle<int> area)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_highlightArea = area;
}

void OxJuceControlWithHelpers::setTextMargin (bool margin)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_textMargin = margin;
}

void OxJuceControlWithHelpers::setTextOffset (juce::Point<int> offset)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_textOffset = offset;
}

void OxJuceControlWithHelpers::setFadeSteps (float fadeInStep, float fadeOutStep)
{
    // No lock is needed: a fade step uses just one of the two values, chosen by the hover flag.
    m_fadeInStep.store (fadeInStep, std::memory_order_relaxed);
    m_fadeOutStep.store (fadeOutStep, std::memory_order_relaxed);
}

} // namespace lumox
