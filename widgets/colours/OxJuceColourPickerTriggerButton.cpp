/*
 * Draws a colour swatch and runs the pop-up that edits its parameter. popupOpened creates or
 * reuses the picker, places it over the frame, binds it and adds it to the editor; a notification
 * then reaches controlValueChanged, which asks for the pop-up to close, and popupClosed hides the
 * pieces again. Placement flows from the stored anchor to the frame, and from the frame to
 * everything on it. The open flag, the opacity switch and the colour parameter id are atomic
 * because render reads them on another thread.
 */
#include "widgets/colours/OxJuceColourPickerTriggerButton.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
const juce::Colour darkGrey (0x55, 0x55, 0x55);
const juce::Colour opacityFill (80, 80, 80);
} // namespace

OxJuceColourPickerTriggerButton::OxJuceColourPickerTriggerButton (const juce::String& name)
    : OxJucePopUpTriggerButton (name)
{
    m_opacityLabel.setTextAndFillMode ("Opacity", allStates);
    m_opacityLabel.setButtonColour (juce::Colours::transparentBlack, allStates);
    m_opacityLabel.setTextColour (juce::Colours::white, allStates);
    m_opacityLabel.setJustification (left);
    // Clicks on the label's text fall through to what lies beneath it.
    m_opacityLabel.setInterceptsMouseClicks (false, false);
    m_opacityControl.setTextMode (true);
    m_opacityControl.setFillColour (opacityFill);
}

OxJuceColourPickerTriggerButton::~OxJuceColourPickerTriggerButton()
{
    // The members are destroyed after this body, so they must leave the tree here, before a frame
    // can walk to a deleted widget. The picker is null if the pop-up was never opened.
    OxOglTree::removeChild (m_opacityControl);
    OxOglTree::removeChild (m_opacityLabel);
    if (m_picker != nullptr)
        OxOglTree::removeChild (*m_picker);
}

void OxJuceColourPickerTriggerButton::createPicker()
{
    if (m_picker == nullptr)
        m_picker = std::make_unique<OxJuceColourPicker> ("OxJuceColourPicker");
    // Repeated at each opening, because the picker is reused and the editor may have been set or
    // changed since it was made.
    m_picker->setEditor (getEditor());
}

//==============================================================================
juce::Rectangle<int> OxJuceColourPickerTriggerButton::getPopupBounds (int editorWidth) const
{
    // In an editor 1000 wide, the default 220 px frame with offset 30 starts at 30 for the left
    // anchor, at 1000 - 30 - 220 = 750 for the right and at 500 - 110 = 390 for the centre, which
    // ignores the offset.
    int x = m_popupXOffset;
    if (m_anchor == anchorRight)
        x = editorWidth - m_popupXOffset - m_popupWidth;
    else if (m_anchor == anchorCentre)
        x = editorWidth / 2 - m_popupWidth / 2;
    return {x, m_popupY, m_popupWidth, m_popupHeight};
}

void OxJuceColourPickerTriggerButton::setPopupPlacement (int anchor, int xOffset, int y, int width,
                                                         int height)
{
    m_anchor = anchor;
    m_popupXOffset = xOffset;
    m_popupY = y;
    m_popupWidth = width;
    m_popupHeight = height;
    updatePopupPlacement();
}

void OxJuceColourPickerTriggerButton::updatePopupPlacement()
{
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    // The frame comes first: the picker copies its bounds, and the Close button and the opacity
    // pieces are placed from those.
    OxOglTree::setBounds (getFrame(), getPopupBounds (editor->getWidth()));
    if (m_picker == nullptr)
        return;
    OxOglTree::setBounds (*m_picker, getFrame().getBounds());
    placeCloseButton();
    if (m_open && m_opacityEnabled)
        placeOpacityControl();
}

void OxJuceColourPickerTriggerButton::placeCloseButton()
{
    const auto picker = m_picker->getBounds();
    // A picker at (750, 30) of 220 x 320 puts the button at (915, 330), 5 px in from the right
    // edge and flush with the bottom.
    OxOglTree::setBounds (getCloseButton(),
                          {picker.getRight() - 55, picker.getBottom() - 20, 50, 20});
}

void OxJuceColourPickerTriggerButton::moved()
{
    OxJucePopUpTriggerButton::moved();
    if (m_open)
        updatePopupPlacement();
}

//==============================================================================
void OxJuceColourPickerTriggerButton::setOpacityParameter (int id)
{
    // A pop-up that is already open shows the control only once showOpacityControl runs, which
    // popupOpened does at the next opening.
    m_opacityEnabled = true;
    m_opacityParameterId = id;
}

void OxJuceColourPickerTriggerButton::placeOpacityControl()
{
    const auto frame = getFrame().getBounds();
    // For a frame at (750, 30) of 220 x 320 the label is at (760, 325) and the control spans 815
    // to 875, clear of the Close button at 915.
    OxOglTree::setBounds (m_opacityLabel, {frame.getX() + 10, frame.getBottom() - 25, 50, 20});
    OxOglTree::setBounds (m_opacityControl,
                          {m_opacityLabel.getRight() + 5, m_opacityLabel.getY(), 60, 20});
}

void OxJuceColourPickerTriggerButton::showOpacityControl()
{
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    // Placed and bound before joining the tree, so that the first frame to draw the pieces finds
    // their bounds and value ready.
    placeOpacityControl();
    m_opacityControl.bindToParameter (m_opacityParameterId, editor);
    editor->addOglChild (m_opacityLabel);
    editor->addOglChild (m_opacityControl);
}

//==============================================================================
void OxJuceColourPickerTriggerButton::popupOpened()
{
    // Set before the editor check, so that controlValueChanged can still close a pop-up opened
    // without an editor.
    m_open = true;
    createPicker();
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    updatePopupPlacement();
    m_picker->setLayoutNeeded();
    m_picker->addListener (this);
    m_picker->bindToParameter (m_colourParameterId, editor);
    editor->addOglChild (*m_picker);
    // The Close button sits on the picker, drawn after it; only when the pop-up has one.
    auto& close = getCloseButton();
    if (close.isVisible())
    {
        close.setButtonColour (darkGrey, allStates);
        editor->addOglChild (close);
    }
    // Added last, so the opacity pieces are drawn over the picker, which covers the whole frame.
    if (m_opacityEnabled)
        showOpacityControl();
}

void OxJuceColourPickerTriggerButton::popupClosed()
{
    // Only hidden, not deleted: createPicker uses the same object at the next opening.
    if (m_picker != nullptr)
        m_picker->setVisible (false);
    if (m_opacityEnabled)
    {
        m_opacityControl.setVisible (false);
        m_opacityLabel.setVisible (false);
    }
    m_open = false;
}

void OxJuceColourPickerTriggerButton::controlValueChanged (OxJuceControl* control)
{
    // The null test matters before the first opening, when a null control would equal the null
    // picker and be dereferenced.
    if (control != nullptr && control == m_picker.get())
        setButtonColour (colourForParameterValue (m_picker->getValue()), allStates);
    // A closed pop-up stays closed: the Close button's release notifies as well.
    if (m_open)
        closePopup();
}

//==============================================================================
void OxJuceColourPickerTriggerButton::render (int milliseconds)
{
    auto* owner = getOwner();
    auto* processor = getProcessor();
    if (owner == nullptr || processor == nullptr)
    {
        OxOglChildComponent::render (milliseconds);
        return;
    }
    // Read from the processor at each frame, so the swatch also follows changes made outside the
    // picker.
    juce::Colour colour =
        colourForParameterValue (processor->getParameterValue (m_colourParameterId));
    // The opacity control is bound when the pop-up opens, so its value counts only while the
    // pop-up is open.
    if (m_opacityEnabled && m_open.load())
        colour = colour.withAlpha (m_opacityControl.getValue());
    owner->getRequestedState().colour = colour;
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
    renderBorder();
}

} // namespace lumox
