/*
 * Draws one tab of a bar and turns presses on it into calls on that bar. Layout goes both ways:
 * the bar reads the extra component's extent, hands it back as the end strip and sets the tab's
 * bounds, while a change to the extra component's bounds makes the tab ask the bar for a new
 * layout. The tab holds a plain reference to the bar, so the bar must outlive it.
 */
#include "widgets/tabs/OxJuceTabBarButton.h"

#include "widgets/gl/OxJuceSystemFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"
#include "widgets/tabs/OxJuceTabbedButtonBar.h"

namespace lumox
{

OxJuceTabBarButton::OxJuceTabBarButton (const juce::String& text, OxJuceTabbedButtonBar& bar)
    : OxJuceScalableButton ("OxJuceTabBarButton"), m_bar (bar)
{
    // A virtual call in a constructor reaches this class's setTabText, not an override in a
    // derived class.
    setTabText (text);
    setNoHoverHighlight (true);
}

OxJuceTabBarButton::~OxJuceTabBarButton()
{
    OxOglTree::destroy (m_extraComponent);
}

void OxJuceTabBarButton::setTabText (const juce::String& text)
{
    // The button keeps its picture: the text is drawn over it.
    setText (text, allStates);
}

int OxJuceTabBarButton::getBestTabLength (int depth)
{
    // A depth of 30 measures in an 18 px font, so a text 40 px wide there asks for a tab of 60.
    return systemTextFont ((float)depth * textHeightPerDepth).getStringWidth (getText()) +
           textPadding;
}

int OxJuceTabBarButton::getIndex() const
{
    return m_bar.indexOfTabButton (this);
}

void OxJuceTabBarButton::setExtraComponent (std::unique_ptr<juce::Component> component)
{
    OxOglTree::destroy (m_extraComponent);
    m_extraComponent = std::move (component);
    if (m_extraComponent != nullptr)
    {
        if (auto* user = dynamic_cast<OxOglComponentUser*> (m_extraComponent.get()))
            user->setEditor (getEditor());
        OxOglTree::addChild (*this, *m_extraComponent);
    }
    // Needed for null too: the bar then sets the end strip back to 0.
    m_bar.resized();
}

int OxJuceTabBarButton::getExtraComponentLength() const
{
    if (m_extraComponent == nullptr)
        return 0;
    return m_bar.isVertical() ? m_extraComponent->getHeight() : m_extraComponent->getWidth();
}

void OxJuceTabBarButton::setExtraComponentSize (int size)
{
    if (size == m_extraComponentSize)
        return;
    // A strip of 16 in a row moves the text 8 px to the left.
    m_extraComponentSize = size;
    // The text stays centred on the tab area.
    setTextOffset (m_bar.isVertical() ? juce::Point<int> (0, -size / 2)
                                      : juce::Point<int> (-size / 2, 0));
}

juce::Rectangle<int> OxJuceTabBarButton::getTabArea() const
{
    auto area = getLocalBounds();
    if (m_bar.isVertical())
        area.removeFromBottom (m_extraComponentSize);
    else
        area.removeFromRight (m_extraComponentSize);
    return area;
}

void OxJuceTabBarButton::setEditor (OxJuceEditorBase* editor)
{
    OxJuceScalableButton::setEditor (editor);
    if (auto* owner = getOwner())
        setFont (owner->getTextFont (12));
    setTextColour (juce::Colours::black, allStates);
    // The cast of a null pointer gives null, so a tab without an extra component needs no check of
    // its own.
    if (auto* user = dynamic_cast<OxOglComponentUser*> (m_extraComponent.get()))
        user->setEditor (editor);
}

void OxJuceTabBarButton::mouseDown (const juce::MouseEvent&)
{
    if (m_clickSelectsTab)
        m_bar.setCurrentTabIndex (getIndex());
    else
        m_bar.popupMenuClickOnTab (getIndex(), m_bar.getTabName (getIndex()));
}

bool OxJuceTabBarButton::hitTest (int x, int y)
{
    if (getTabArea().contains (x, y))
        return true;
    // Without this the extra component would take no presses of its own.
    return m_extraComponent != nullptr && m_extraComponent->isVisible() &&
           m_extraComponent->getBounds().contains (x, y);
}

void OxJuceTabBarButton::resized()
{
    OxJuceScalableButton::resized();
    placeExtraComponent();
}

void OxJuceTabBarButton::placeExtraComponent()
{
    if (m_extraComponent == nullptr)
        return;
    auto& extra = *m_extraComponent;
    // Moving the extra component calls childBoundsChanged, which would lay the bar out in the
    // middle of this placing if the flag were not set.
    const juce::ScopedValueSetter<bool> placing (m_placingExtraComponent, true);
    // In a row, a 16 x 16 component in a 100 x 30 tab goes to (84, 7). The jmax keeps a component
    // longer than the tab at its start instead of before it.
    if (m_bar.isVertical())
        extra.setTopLeftPosition ((getWidth() - extra.getWidth()) / 2,
                                  juce::jmax (0, getHeight() - extra.getHeight()));
    else
        extra.setTopLeftPosition (juce::jmax (0, getWidth() - extra.getWidth()),
                                  (getHeight() - extra.getHeight()) / 2);
}

void OxJuceTabBarButton::childBoundsChanged (juce::Component* child)
{
    if (child != m_extraComponent.get() || child == nullptr || m_placingExtraComponent)
        return;
    m_bar.resized();
    // The bar's layout runs this tab's resized only if the tab's size changed. If another tab is
    // the longest, it may not, so the component is placed here as well.
    placeExtraComponent();
}

} // namespace lumox
