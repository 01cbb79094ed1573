/*
 * Opens a pop-up over the editor when pressed and closes it when one of its controls reports a
 * change. mouseDown places and adds the backdrop, then the frame and the optional Close button,
 * and calls popupOpened last. The trigger listens to these controls, so their changes arrive in
 * controlValueChanged, which decides whether closePopup runs. Closing only hides them; the
 * destructor takes them out of the tree.
 */
#include "widgets/controls/OxJucePopUpTriggerButton.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

namespace
{
const juce::Colour popupButtonFill ((juce::uint8)150, 150, 150, (juce::uint8)100);
} // namespace

OxJucePopUpTriggerButton::OxJucePopUpTriggerButton (const juce::String& name)
    : OxJuceButton (name), m_backdrop (name + ".m_btnPopUpBackground"),
      m_frame (name + ".m_btnPopUp")
{
    setMomentary (true);
    OxJuceEditorBase::setCoversWindow (m_backdrop);
}

OxJucePopUpTriggerButton::~OxJucePopUpTriggerButton()
{
    OxOglTree::removeChild (m_closeButton);
    OxOglTree::removeChild (m_frame);
    OxOglTree::removeChild (m_backdrop);
}

juce::Colour OxJucePopUpTriggerButton::getBackdropColour() const
{
    return m_clearBackdrop ? juce::Colour (0x00000000) : colourBackdrop;
}

void OxJucePopUpTriggerButton::updatePopupBounds()
{
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    m_backdrop.setBounds (editor->getLocalBounds());
    // A frame that already has a width keeps its bounds, so a size set before opening wins, and so
    // does the one from the first opening. The backdrop is fitted to the editor on every opening.
    if (m_frame.getWidth() == 0)
        m_frame.setBounds (editor->getLocalBounds().reduced (frameInset));
}

void OxJucePopUpTriggerButton::mouseDown (const juce::MouseEvent&)
{
    auto* editor = getEditor();
    if (editor == nullptr || isDisabled())
        return;
    updatePopupBounds();
    m_backdrop.addListener (this);
    m_backdrop.setButtonColour (getBackdropColour(), allStates);
    editor->addOglChild (m_backdrop);

    m_frame.setButtonColour (colourPanel, allStates);
    m_frame.addListener (this);
    editor->addOglChild (m_frame);

    if (m_showCloseButton)
        showCloseButton();
    popupOpened();
}

void OxJucePopUpTriggerButton::showCloseButton()
{
    auto* editor = getEditor();
    const int triggerBottom = editor->getLocalPoint (this, juce::Point<int> (0, getHeight())).y;
    // With the frame's right edge at 500 and the trigger's bottom at 100, the button sits at (426,
    // 72) and ends 22 px inside the frame's edge.
    m_closeButton.setBounds (m_frame.getRight() - 74, triggerBottom - 28, 52, 16);
    m_closeButton.setTextAndFillMode ("Close", allStates);
    m_closeButton.setMomentary (true);
    // Has to run before the lines below, which replace its colour, font and justification; the
    // listener, the white text and the place in the editor remain.
    styleCloseButton (m_closeButton);
    m_closeButton.setFont (editor->getOglComponent().getTextFont (11));
    m_closeButton.setButtonColour (colourAccentDim, allStates);
    m_closeButton.setJustification (centred);
}

void OxJucePopUpTriggerButton::styleCloseButton (OxJuceButton& button)
{
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    button.addListener (this);
    button.setButtonColour (juce::Colour (0x00000000), allStates);
    button.setTextColour (juce::Colours::white, allStates);
    button.setFont (editor->getOglComponent().getTextFont (10));
    button.setJustification (left);
    editor->addOglChild (button);
}

void OxJucePopUpTriggerButton::stylePopupButton (OxJuceButton& button)
{
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    button.setFillColour (popupButtonFill);
    button.setTextColour (juce::Colours::white, allStates);
    button.setFont (editor->getOglComponent().getTextFont (11));
    editor->addOglChild (button);
    button.addListener (this);
    button.addListener (editor);
}

void OxJucePopUpTriggerButton::closePopup()
{
    m_backdrop.setVisible (false);
    m_frame.setVisible (false);
    m_closeButton.setVisible (false);
    // popupClosed may delete this trigger, so the gesture is ended only if it still exists.
    const juce::Component::BailOutChecker checker (this);
    popupClosed();
    if (!checker.shouldBailOut() && isGestureActive())
        endGesture();
}

void OxJucePopUpTriggerButton::controlValueChanged (OxJuceControl* control)
{
    // A closed pop-up stays closed: the Close button's release notifies once more.
    if (!isPopupOpen())
        return;
    // The Close button works whatever the flags, and the frame never closes the pop-up. The
    // backdrop closes it with either flag, because m_closeOnOtherControls excludes only the frame.
    const bool close = (m_closeOnBackdrop && control == &m_backdrop) || control == &m_closeButton ||
                       (m_closeOnOtherControls && control != &m_frame);
    if (close)
        closePopup();
}

} // namespace lumox
