/*
 * Shows the chosen option's text and, on a click, a list of rows over a backdrop. Opening begins a
 * gesture; the selector listens to both pieces, and their value changes arrive in
 * controlValueChanged, which stores a picked row as the new value and closes the list. Ending the
 * gesture is left to close, which a picked row, a backdrop click, disabling and destruction all go
 * through. The widget lock guards the options, prefix and caption shared with drawing; it is
 * re-entrant, so the getters can call one another while holding it.
 */
#include "widgets/controls/OxJuceSelectorControl.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

namespace
{
// Alpha 100 of 255 makes the backdrop about 39 percent black.
const juce::Colour backdropColour ((juce::uint8)0, 0, 0, (juce::uint8)100);
constexpr int bottomMargin = 10;
} // namespace

OxJuceSelectorControl::OxJuceSelectorControl (const juce::String& name)
    : OxJuceControlWithHelpers (name), m_backdrop (name + ".m_btnPopupBackground"),
      m_list (name + ".m_Popup")
{
    OxJuceEditorBase::setCoversWindow (m_backdrop);
}

// Called from a destructor, the virtual hidePopup runs this class's version, so a subclass's
// override takes no part here.
OxJuceSelectorControl::~OxJuceSelectorControl()
{
    // An open list's gesture ends with the selector: the host would keep its touch for ever.
    hidePopup();
    // The pieces live in the editor's tree while this object owns them: they leave it under the
    // tree lock, so no frame draws a list whose owner is going.
    OxOglTree::removeChild (m_list);
    OxOglTree::removeChild (m_backdrop);
}

void OxJuceSelectorControl::setOptions (const juce::StringArray& names, int firstIndex)
{
    {
        const juce::ScopedLock sl (getWidgetLock());
        m_firstIndex = firstIndex;
        // Unchanged names keep the colours given through setOptionColour; changed names reset
        // them. Either way there is one colour for each option.
        if (names != m_options)
        {
            m_options = names;
            m_optionColours.clearQuick();
            m_optionColours.insertMultiple (0, getFontColour(), names.size());
        }
    }
    refreshAppearance();
}

void OxJuceSelectorControl::setOptionColour (int n, juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    if (juce::isPositiveAndBelow (n, m_optionColours.size()))
        m_optionColours.setUnchecked (n, colour);
}

juce::Colour OxJuceSelectorControl::getOptionColour (int n) const
{
    const juce::ScopedLock sl (getWidgetLock());
    return juce::isPositiveAndBelow (n, m_optionColours.size()) ? m_optionColours.getUnchecked (n)
                                                                : getFontColour();
}

juce::String OxJuceSelectorControl::getCurrentText() const
{
    const juce::ScopedLock sl (getWidgetLock());
    if (m_fixedCaptionShown)
        return m_fixedCaption;
    // With first index 10, choice index 12 shows option 2; a choice outside the options gives an
    // empty text.
    return getOptionName (choiceIndexOf (getValue()) - m_firstIndex);
}

juce::String OxJuceSelectorControl::getOptionName (int n) const
{
    const juce::ScopedLock sl (getWidgetLock());
    return juce::isPositiveAndBelow (n, m_options.size()) ? m_options[n] : juce::String();
}

int OxJuceSelectorControl::getNumOptions() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_options.size();
}

int OxJuceSelectorControl::getCurrentRow() const
{
    const juce::ScopedLock sl (getWidgetLock());
    // Not clamped: a choice below the first index gives a negative row, and one past the last
    // option gives a row without an option.
    return m_fixedCaptionShown ? -1 : choiceIndexOf (getValue()) - m_firstIndex;
}

juce::String OxJuceSelectorControl::getRowText (int n) const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_rowsWithoutPrefix ? getOptionName (n) : m_prefix + getOptionName (n);
}

void OxJuceSelectorControl::setPrefix (const juce::String& prefix)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_prefix = prefix;
}

void OxJuceSelectorControl::setRowsWithoutPrefix (bool without)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_rowsWithoutPrefix = without;
}

void OxJuceSelectorControl::setFixedCaption (const juce::String& caption)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_fixedCaption = caption;
}

void OxJuceSelectorControl::setFixedCaptionShown (bool shown)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_fixedCaptionShown = shown;
}

bool OxJuceSelectorControl::isFixedCaptionShown() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_fixedCaptionShown;
}

int OxJuceSelectorControl::getFirstIndex() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_firstIndex;
}

//==============================================================================
void OxJuceSelectorControl::mouseDown (const juce::MouseEvent&)
{
    if (!isDisabled())
        showPopup();
}

OxJuceOglFont* OxJuceSelectorControl::currentFont() const
{
    OxJuceOglFont* font = getFont();
    if (font == nullptr && getOwner() != nullptr)
        font = getOwner()->getTextFont (14);
    return font;
}

int OxJuceSelectorControl::rowHeight() const
{
    auto* font = currentFont();
    return (font != nullptr ? font->getHeight() : 0) + 2;
}

// Needs an editor, which both callers check first. In an editor 400 px high, a selector at y = 350
// and 20 px high with 5 rows of 16 px would fill 370 to 450. That passes 390, so the list moves up
// by its own 80 px to 290 and ends at 370, the selector's bottom edge, covering the selector.
juce::Rectangle<int> OxJuceSelectorControl::listBounds (int height) const
{
    auto* editor = getEditor();
    const auto p = editor->getLocalPoint (this, juce::Point<int>());
    juce::Rectangle<int> bounds (p.x, p.y + getHeight(), getWidth(), getNumOptions() * height);
    if (bounds.getBottom() > editor->getHeight() - bottomMargin)
        bounds.setY (bounds.getY() - bounds.getHeight());
    return bounds;
}

void OxJuceSelectorControl::showPopup()
{
    auto* editor = getEditor();
    if (editor == nullptr)
        return;
    const juce::Component::BailOutChecker checker (this);
    beginGesture();
    // A listener may delete this selector while it hears the gesture begin, so no member may be
    // touched before this check.
    if (checker.shouldBailOut())
        return;
    m_open = true;

    m_backdrop.setBounds (editor->getLocalBounds());
    m_backdrop.addListener (this);
    m_backdrop.setButtonColour (backdropColour, OxJuceButton::allStates);
    editor->addOglChild (m_backdrop);

    const int height = rowHeight();
    m_list.setRowHeight (height);
    m_list.setBounds (listBounds (height));
    m_list.setFontColour (getFontColour());
    m_list.setFont (currentFont());
    m_list.setFillColour (colourPanel);
    // A row click is recognised by the list's value 1, so each opening starts from 0. If this
    // reset reaches controlValueChanged, it neither picks a row nor closes the list.
    m_list.setValue (0.0f, true);
    m_list.setOwnerSelector (this);
    m_list.addListener (this);
    editor->addOglChild (m_list);
}

void OxJuceSelectorControl::placePopup()
{
    auto* editor = getEditor();
    if (!m_open || editor == nullptr)
        return;
    m_backdrop.setBounds (editor->getLocalBounds());
    const int height = rowHeight();
    m_list.setRowHeight (height);
    m_list.setBounds (listBounds (height));
}

void OxJuceSelectorControl::close()
{
    m_list.setVisible (false);
    m_backdrop.setVisible (false);
    // Cleared before the gesture ends, so a listener that calls hidePopup on hearing the end does
    // not close the list a second time. Keep endGesture last: nothing here uses the selector after
    // its listeners have run.
    m_open = false;
    if (isGestureActive())
        endGesture();
}

void OxJuceSelectorControl::hidePopup()
{
    // The opening's gesture is still running while the list is open: closing ends it. A
    // gesture of its own would give the listeners two begins and one end.
    if (m_open)
        close();
}

void OxJuceSelectorControl::disabledChanged()
{
    // A disabled selector takes no choice: its open list closes (the gesture has ended).
    if (isDisabled())
        hidePopup();
}

void OxJuceSelectorControl::controlValueChanged (OxJuceControl* control)
{
    bool closing = control == &m_backdrop;
    if (control == &m_list && m_list.getValue() == 1.0f && !isDisabled())
    {
        closing = true;
        // The caption goes before the value is set, so listeners that ask for the current text
        // during the change are not given the caption.
        setFixedCaptionShown (false);
        // Row 2 with first index 10 gives index 12, stored as 0.012; the limit of 1000 keeps the
        // value from passing 1.
        const int index = juce::jmin (getFirstIndex() + m_list.getHoverRow(), 1000);
        const juce::Component::BailOutChecker checker (this);
        setValue (choiceValueOf (index), true);
        // If a listener deleted the selector during the change, its destructor has already closed
        // the list and ended the gesture.
        if (checker.shouldBailOut())
            return;
    }
    if (closing)
        close();
}

//==============================================================================
void OxJuceSelectorControl::render (int)
{
    const juce::Colour fill = getFillColour();
    // The fill's own alpha is scaled, not replaced: 200 at a component alpha of 0.5 becomes 100.
    fillRect (getLocalBounds(), fill.withAlpha ((juce::uint8) (fill.getAlpha() * getAlpha())));
    juce::String text;
    {
        // One lock around both reads keeps prefix and text from the same moment; the drawing then
        // works on a copy, outside this lock scope.
        const juce::ScopedLock sl (getWidgetLock());
        text = m_prefix + getCurrentText();
    }
    const juce::Colour colour = getFontColour().withMultipliedAlpha (getAlpha());
    drawText (text, &colour);
    renderBorder();
}

} // namespace lumox
