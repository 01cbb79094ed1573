/*
 * Shows a stored text and lets the user replace it through a modal editor placed over the field. A
 * press sets the editor up from the field's font, colours and screen position; when the entry
 * ends, the result comes back through modalTextEditorFinished. The text itself lives in the font
 * user base, behind the widget lock.
 */
#include "widgets/controls/OxJuceTextEdit.h"

#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxJuceSystemFont.h"
#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

OxJuceTextEdit::OxJuceTextEdit (const juce::String& name) : OxJuceControlWithHelpers (name) {}

void OxJuceTextEdit::setText (const juce::String& text)
{
    const juce::ScopedLock sl (getWidgetLock());
    if (text != OxJuceOglFontUser::getText())
        OxJuceOglFontUser::setText (text);
}

juce::String OxJuceTextEdit::getText() const
{
    return OxJuceOglFontUser::getText();
}

void OxJuceTextEdit::setBackgroundColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_backgroundColour = colour;
}

void OxJuceTextEdit::modalTextEditorFinished (const juce::String& text)
{
    // A listener may delete the field during sendValueChanged, so focusGained runs only if it
    // still exists.
    const juce::Component::BailOutChecker checker (this);
    // Escape hands back the opening text: an entry that ends with the text it opened with
    // changed nothing, and the listeners hear of nothing.
    if (text != getModalTextEditor().getOpeningText())
    {
        // Stored before the notification, since listeners read the text from the field.
        setText (text);
        sendValueChanged();
    }
    if (!checker.shouldBailOut())
        focusGained (focusChangedDirectly);
}

void OxJuceTextEdit::mouseDown (const juce::MouseEvent&)
{
    OxJuceOglFont* font = getFont();
    // Without a font of its own the field takes the owner's size 14 font, so the entry's height
    // matches a bitmap font; with neither, 0 is passed.
    if (font == nullptr)
        if (auto* owner = getOwner())
            font = owner->getTextFont (14);
    auto& entry = getModalTextEditor();
    entry.setBounds (getScreenBounds());
    entry.setIndents (1, 1);
    entry.setColour (juce::TextEditor::textColourId, m_entryTextColour);
    entry.setColour (juce::TextEditor::backgroundColourId, m_entryBackgroundColour);
    entry.applyFontToAllText (systemTextFont (font != nullptr ? (float)font->getHeight() : 0.0f));
    showModalTextEditor (isDisabled(), getText());
}

void OxJuceTextEdit::render (int)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    auto& requested = owner->getRequestedState();
    // The fill is a flat colour, so texturing is switched off. These requests reach OpenGL only
    // through applyGlState, which must therefore come before glRecti.
    requested.textureEnabled = false;
    requested.colour = m_backgroundColour;
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
    drawText (getText(), nullptr);
    renderBorder();
}

} // namespace lumox
