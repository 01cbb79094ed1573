#pragma once

#include "widgets/gl/OxOglComponentUser.h"

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

class OxJuceOglFont;

/**
    The mix-in through which text widgets keep a font, a colour, a justification (0 left,
    1 right, 2 centred) and a text. All of them are guarded by the widget lock (shared with the
    widget through the virtual base), which the frame holds while it draws, so a frame never sees
    a half-replaced text.
*/
class OxJuceOglFontUser : public virtual OxOglComponentUser
{
public:
    enum Justification
    {
        left = 0,
        right = 1,
        centred = 2
    };

    OxJuceOglFontUser() = default;

    /** Message thread, any thread for the getters. */
    void setText (const juce::String& text);
    void clearText();
    juce::String getText() const;

    /** The font of this widget; null means the owning component's 14-pixel font. */
    void setFont (OxJuceOglFont* font);
    OxJuceOglFont* getFont() const;

    void setFontColour (juce::Colour colour);
    juce::Colour getFontColour() const;

    void setJustification (int justification);
    int getJustification() const;

    /** Without a chosen font, the owner's 14-pixel font becomes it; then it is the font in use.
        Render thread (and any thread that measures). */
    void ensureFont();

    /** The font drawing uses; null before ensureFont found one. */
    OxJuceOglFont* getFontInUse() const;

    /** Draws text in the given colour (the user's colour when null) with the user's
        justification and the user's own text as width reference. Render thread. */
    void drawString (const juce::String& text, juce::Rectangle<int> area,
                     const juce::Colour* colour);

    /** Unless the text is empty: requested colour := colour, then the font in use draws it.
        Render thread. */
    void drawColouredText (juce::Rectangle<int> area, const juce::String& text, juce::Colour colour,
                           int justification, const juce::String& widthReference);

    /** As drawColouredText, in the current requested colour. Render thread. */
    void drawTextIn (juce::Rectangle<int> area, const juce::String& text, int justification,
                     const juce::String& widthReference);

private:
    void drawWithFont (juce::Rectangle<int> area, const juce::String& text, int justification,
                       const juce::String& widthReference, const juce::Colour* colour);

    juce::Colour m_colour{0xffffffff};
    OxJuceOglFont* m_fontInUse = nullptr;
    OxJuceOglFont* m_font = nullptr;
    int m_justification = centred;
    juce::String m_text;
};

} // namespace lumox
