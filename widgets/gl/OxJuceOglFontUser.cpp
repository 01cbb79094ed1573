/*
 * Holds a widget's text, font, colour and justification, and draws strings with them. Setters and
 * getters take the widget lock, so a frame drawing under that lock sees settled values. The draw
 * calls all end in drawWithFont, which settles the font, optionally requests a colour and passes
 * the work to the font. The lock is re-entrant, so these methods may also be called while it is
 * held.
 */
#include "widgets/gl/OxJuceOglFontUser.h"

#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"

namespace lumox
{

void OxJuceOglFontUser::setText (const juce::String& text)
{
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_text, text);
}

void OxJuceOglFontUser::clearText()
{
    setText ({});
}

juce::String OxJuceOglFontUser::getText() const
{
    // The string is copied out under the lock, so the caller's copy is unaffected by a later
    // setText.
    const juce::ScopedLock sl (getWidgetLock());
    return m_text;
}

void OxJuceOglFontUser::setFont (OxJuceOglFont* font)
{
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_font, font);
}

OxJuceOglFont* OxJuceOglFontUser::getFont() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_font;
}

void OxJuceOglFontUser::setFontColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_colour, colour);
}

juce::Colour OxJuceOglFontUser::getFontColour() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_colour;
}

void OxJuceOglFontUser::setJustification (int justification)
{
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_justification, justification);
}

int OxJuceOglFontUser::getJustification() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_justification;
}

void OxJuceOglFontUser::ensureFont()
{
    const juce::ScopedLock sl (getWidgetLock());
    // The owner's size 14 font is fetched only when no font is set and none is in use. It is
    // stored in m_font, so getFont() returns it from then on.
    if (m_font == nullptr && m_fontInUse == nullptr)
        if (auto* owner = getOwner())
            m_font = owner->getTextFont (14);
    // A font given to setFont takes effect here, at the next draw, rather than at the call.
    m_fontInUse = m_font;
}

OxJuceOglFont* OxJuceOglFontUser::getFontInUse() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_fontInUse;
}

void OxJuceOglFontUser::drawString (const juce::String& text, juce::Rectangle<int> area,
                                    const juce::Colour* colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    // The stored text serves as the width reference, whatever string is drawn. If it measures 40
    // in an area 100 wide, right-justified strings all start at 60. When it is empty, each string
    // is measured by itself.
    drawColouredText (area, text, colour != nullptr ? *colour : m_colour, m_justification, m_text);
}

void OxJuceOglFontUser::drawColouredText (juce::Rectangle<int> area, const juce::String& text,
                                          juce::Colour colour, int justification,
                                          const juce::String& widthReference)
{
    drawWithFont (area, text, justification, widthReference, &colour);
}

void OxJuceOglFontUser::drawTextIn (juce::Rectangle<int> area, const juce::String& text,
                                    int justification, const juce::String& widthReference)
{
    // A null colour leaves the requested colour as the caller set it.
    drawWithFont (area, text, justification, widthReference, nullptr);
}

void OxJuceOglFontUser::drawWithFont (juce::Rectangle<int> area, const juce::String& text,
                                      int justification, const juce::String& widthReference,
                                      const juce::Colour* colour)
{
    // Must come first, as m_fontInUse is only assigned there and is still null before the first
    // draw.
    ensureFont();
    const juce::ScopedLock sl (getWidgetLock());
    auto* owner = getOwner();
    // Leaving here, before the colour is set, means an empty text does not alter the requested
    // state.
    if (text.isEmpty() || m_fontInUse == nullptr || owner == nullptr)
        return;
    // The font saves the state after this line, so the colour remains requested once the text is
    // drawn.
    if (colour != nullptr)
        owner->getRequestedState().colour = *colour;
    m_fontInUse->drawText (area, text, justification, widthReference);
}

} // namespace lumox
