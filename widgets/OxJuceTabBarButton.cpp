/*
 * A tab that holds no selection state of its own: a press asks the bar to make this tab's index
 * current.
 */
#include "widgets/OxJuceTabBarButton.h"

#include "widgets/OxJuceSystemFont.h"
#include "widgets/OxJuceTabbedButtonBar.h"
#include "widgets/OxOglComponent.h"

namespace lumox
{

OxJuceTabBarButton::OxJuceTabBarButton (const juce::String& text, OxJuceTabbedButtonBar& bar)
    : OxJuceScalableButton ("OxJuceTabBarButton"), m_bar (bar)
{
    setTabText (text);
    setNoHoverHighlight (true);
}

void OxJuceTabBarButton::setTabText (const juce::String& text)
{
    // The button keeps its picture: the text is drawn over it.
    setText (text, allStates);
}

int OxJuceTabBarButton::getBestTabLength (int depth)
{
    // The font size follows the bar's depth: at depth 30 the text is measured at 18 px, then 20 is
    // added.
    return systemTextFont ((float)depth * textHeightPerDepth).getStringWidth (getText()) +
           textPadding;
}

int OxJuceTabBarButton::getIndex() const
{
    // Looked up at each call rather than stored, so it stays right when other tabs come or go.
    return m_bar.indexOfTabButton (this);
}

void OxJuceTabBarButton::setEditor (OxJuceEditorBase* editor)
{
    OxJuceScalableButton::setEditor (editor);
    // The font comes from the owner, so the base must take the editor first; without an owner the
    // font is left alone.
    if (auto* owner = getOwner())
        setFont (owner->getTextFont (12));
    setTextColour (juce::Colours::black, allStates);
}

void OxJuceTabBarButton::mouseDown (const juce::MouseEvent&)
{
    m_bar.setCurrentTabIndex (getIndex());
}

} // namespace lumox
