/*
 * Turns a button into a text label with a transparent background that can carry a second label and
 * a small image after its text. The second label belongs to the caller and must outlive its use
 * here, while the image button is created on first use and owned. Positions are measured when a
 * place method runs, so call it again after the text or font changes.
 */
#include "widgets/meters/OxJuceLabel.h"

#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

OxJuceLabel::OxJuceLabel (const juce::String& name) : OxJuceButton (name)
{
    setButtonColour (juce::Colour (0x00000000), allStates);
    setTextColour (getFontColour(), allStates);
    setJustification (centred);
}

OxJuceLabel::~OxJuceLabel()
{
    OxOglTree::destroy (m_subImage);
}

int OxJuceLabel::textWidth() const
{
    auto* font = getFont();
    // Falls back to the owner's font at 14; with neither font the width counts as 0.
    if (font == nullptr && getOwner() != nullptr)
        font = getOwner()->getTextFont (14);
    return font != nullptr ? font->getStringWidth (getText()) : 0;
}

void OxJuceLabel::setSubLabel (OxJuceLabel* subLabel, OxJuceOglFont* font, OxJuceEditorBase* editor)
{
    m_subLabel = subLabel;
    if (subLabel == nullptr)
        return;
    subLabel->setFont (font);
    subLabel->setEditor (editor);
    // Clicks pass through to this label.
    subLabel->setInterceptsMouseClicks (false, false);
    OxOglTree::addChild (*this, *subLabel);
    placeSubLabel (font);
}

void OxJuceLabel::placeSubLabel (OxJuceOglFont* font)
{
    if (m_subLabel == nullptr || font == nullptr)
        return;
    const OxOglTree::ScopedLock tree (*this);
    // With text 80 wide and a font height of 16, the second label starts at x 80, y 14.
    m_subLabel->setBounds (textWidth(), font->getHeight() - 2,
                           font->getStringWidth (m_subLabel->getText()), font->getHeight());
}

void OxJuceLabel::setSubImage (const juce::Image& image, OxJuceOglFont* font)
{
    // Later calls reuse the button and only change its image and position.
    if (m_subImage == nullptr)
    {
        m_subImage = std::make_unique<OxJuceButton> (getName() + " sub image");
        m_subImage->setEditor (getEditor());
        m_subImage->setInterceptsMouseClicks (false, false);
        OxOglTree::addChild (*this, *m_subImage);
    }
    m_subImage->setImage (image, 0);
    placeSubImage (font);
}

void OxJuceLabel::placeSubImage (OxJuceOglFont* font)
{
    if (m_subImage == nullptr || font == nullptr)
        return;
    const OxOglTree::ScopedLock tree (*this);
    m_subImage->setBounds (textWidth() + 1, font->getHeight() - 3, subImageWidth, subImageHeight);
}

void OxJuceLabel::setEditor (OxJuceEditorBase* editor)
{
    OxJuceButton::setEditor (editor);
    // Only the image button follows a change of editor here; the second label gets its editor in
    // setSubLabel.
    if (m_subImage != nullptr)
        m_subImage->setEditor (editor);
}

} // namespace lumox
