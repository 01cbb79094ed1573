/*
 * Picks one of four embedded two-frame images for a button, sizes the button to a single frame,
 * and keeps an optional label beside it, placing the label again whenever the button's size
 * changes.
 */
#include "widgets/controls/OxJuceRadioButton.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

namespace
{
// The order must match imageChoice: red and regular gives 2 + 0 = 2, "RadioLightRed_S".
const char* const imageNames[] = {"RadioLightGreen_S", "RadioLightGreen_L", "RadioLightRed_S",
                                  "RadioLightRed_L"};
} // namespace

OxJuceRadioButton::OxJuceRadioButton (const juce::String& name)
    : OxJuceButton ("Radio button " + name)
{
    setImageVariant (false, false);
}

void OxJuceRadioButton::setImageVariant (bool variant, bool large)
{
    const int choice = imageChoice (variant, large);
    if (choice == m_imageChoice)
        return;
    const juce::Image image = loadPngResource (imageNames[choice]);
    if (!image.isValid())
        return;
    // Recorded only once the image has loaded, so after a failed load the old look stays and the
    // same call tries again.
    m_imageChoice = choice;
    setFilmstripImage (image);
    setSize (image.getWidth(), image.getHeight() / 2);
}

void OxJuceRadioButton::setLabel (OxJuceButton* label, const juce::String& text)
{
    m_label = label;
    if (label == nullptr)
        return;
    label->setTextAndFillMode (text, allStates);
    label->setTextColour (colourLabelBlue, allStates);
    if (getEditor() != nullptr)
        label->setEditor (getEditor());
    OxOglTree::addChild (*this, *label);
    placeLabel();
}

void OxJuceRadioButton::placeLabel()
{
    if (m_label == nullptr)
        return;
    auto* font = m_label->getFont();
    if (font == nullptr && getOwner() != nullptr)
        font = getOwner()->getTextFont (14);
    const int textWidth = font != nullptr ? font->getStringWidth (m_label->getText()) : 0;
    const OxOglTree::ScopedLock tree (*this);
    // A button 20 px wide puts its label at x = 30; without a font the label gets no width.
    m_label->setBounds (getWidth() * 3 / 2, 0, textWidth, getHeight());
}

void OxJuceRadioButton::resized()
{
    placeLabel();
}

} // namespace lumox
