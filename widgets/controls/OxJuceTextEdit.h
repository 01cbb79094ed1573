#pragma once

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/controls/ModalTextEditorUser.h"
#include "widgets/controls/OxJuceControlWithHelpers.h"

namespace lumox
{

/**
    A text field drawn with OpenGL: its text over a fill, with the border. A click opens a
    ModalTextEditor over it (read-only while the field is disabled); a changed typed text becomes
    the field's text and the listeners hear of it as a value change, reading the text (the value
    itself does not change).

    Message thread; render on the render thread, under the widget lock.
*/
class OxJuceTextEdit : public OxJuceControlWithHelpers, public ModalTextEditorUser
{
public:
    /** Message thread. */
    explicit OxJuceTextEdit (const juce::String& name);

    /** Stores the text, when it differs, under the widget lock (so never while a frame draws
        it). Message thread. */
    virtual void setText (const juce::String& text);
    juce::String getText() const;

    /** A typed text other than the one the entry opened with becomes the field's and the
        listeners hear of it; then the field's focusGained runs (the entry gave the focus back).
        Escape and an unchanged text change nothing. Message thread. */
    void modalTextEditorFinished (const juce::String& text) override;

    /** Opens typed entry over the field, also while disabled (then read-only). Message
        thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** The fill, the text in the font user's colour, the border. Render thread. */
    void render (int milliseconds) override;

    /** Colours. Message thread. */
    void setBackgroundColour (juce::Colour colour);
    void setEntryBackgroundColour (juce::Colour colour) { m_entryBackgroundColour = colour; }
    void setEntryTextColour (juce::Colour colour) { m_entryTextColour = colour; }

private:
    juce::Colour m_backgroundColour{50, 50, 50};
    juce::Colour m_entryBackgroundColour{colourFill};
    juce::Colour m_entryTextColour{juce::Colours::white};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceTextEdit)
};

} // namespace lumox
