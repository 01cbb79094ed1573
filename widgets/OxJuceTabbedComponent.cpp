/*
 * Shows one page at a time beside a bar of tabs. The nested bar forwards its tab changes and
 * button creation to this component, where changeCallback swaps the pages and then calls
 * currentTabChanged. Pages and tabs are matched by index alone, so both lists must grow and empty
 * together.
 */
#include "widgets/OxJuceTabbedComponent.h"

#include "widgets/OxOglImages.h"
#include "widgets/OxOglTree.h"

namespace lumox
{

OxJuceTabbedComponent::ButtonBar::ButtonBar (OxJuceTabbedComponent& owner, int orientation)
    : OxJuceTabbedButtonBar ("TabbedButtonBar", orientation), m_owner (owner)
{
}

void OxJuceTabbedComponent::ButtonBar::currentTabChanged (int index, const juce::String& name)
{
    m_owner.changeCallback (index, name);
}

std::unique_ptr<OxJuceTabBarButton>
OxJuceTabbedComponent::ButtonBar::createTabButton (const juce::String& name, int index)
{
    return m_owner.createTabButton (name, index);
}

OxJuceTabbedComponent::OxJuceTabbedComponent (const juce::String& name, int orientation)
    : OxJuceButton (name), m_bar (std::make_unique<ButtonBar> (*this, orientation))
{
    OxOglTree::addChild (*this, *m_bar);
}

OxJuceTabbedComponent::~OxJuceTabbedComponent()
{
    // The pages are the caller's: the shown one only leaves.
    if (auto* page = m_currentPage.getComponent())
        removeChildComponent (page);
}

void OxJuceTabbedComponent::currentTabChanged (int, const juce::String&) {}

std::unique_ptr<OxJuceTabBarButton>
OxJuceTabbedComponent::createTabButton (const juce::String& name, int index)
{
    // The qualified name skips virtual dispatch. A plain call would reach ButtonBar's override,
    // which calls back here, and recurse without end.
    return m_bar->OxJuceTabbedButtonBar::createTabButton (name, index);
}

void OxJuceTabbedComponent::addTab (const juce::String& name, juce::Component* page)
{
    // The page is stored before its tab exists, so a tab change reported while the bar adds the
    // tab already finds it.
    m_pages.add (page);
    m_bar->addTab (name, m_tabImageName);
    resized();
}

void OxJuceTabbedComponent::setTabImages (const juce::String& imageName, const juce::String&,
                                          const juce::String& tabImageName)
{
    // An image that fails to load leaves the present picture in place.
    const juce::Image image = loadImageResource (imageName);
    if (image.isValid())
        setImage (image, 0);
    // Read only by addTab, so it affects tabs added from now on.
    m_tabImageName = tabImageName;
}

void OxJuceTabbedComponent::setTabBarDepth (int depth)
{
    if (depth == m_tabDepth)
        return;
    m_tabDepth = depth;
    resized();
}

void OxJuceTabbedComponent::setEdgeIndent (int indent)
{
    m_edgeIndent = indent;
    resized();
}

void OxJuceTabbedComponent::clearTabs()
{
    m_bar->clearTabs();
    m_pages.clear();
}

juce::Component* OxJuceTabbedComponent::getPageComponent (int index) const
{
    // An index out of range, such as -1, gives null; changeCallback then takes the old page away
    // and shows none.
    return index >= 0 && index < m_pages.size() ? m_pages.getReference (index).getComponent()
                                                : nullptr;
}

void OxJuceTabbedComponent::changeCallback (int index, const juce::String& name)
{
    auto* page = getPageComponent (index);
    if (page != m_currentPage.getComponent())
    {
        if (auto* old = m_currentPage.getComponent())
        {
            {
                const OxOglTree::ScopedLock tree (*old);
                old->setVisible (false);
            }
            OxOglTree::removeChild (*old);
        }
        m_currentPage = page;
        if (page != nullptr)
        {
            // Joining hidden keeps the page from being visible before it has its editor.
            OxOglTree::addChildHidden (*this, *page);
            // A page draws only once it has the editor: it gets it when it is shown.
            if (auto* user = dynamic_cast<OxOglComponentUser*> (page))
                user->setEditor (getEditor());
            {
                const OxOglTree::ScopedLock tree (*page);
                page->setVisible (true);
            }
            OxOglTree::toFront (*page);
        }
        repaint();
    }
    // Outside the test above: choosing a tab with the same page still lays out and notifies.
    resized();
    currentTabChanged (index, name);
}

void OxJuceTabbedComponent::setEditor (OxJuceEditorBase* editor)
{
    OxJuceButton::setEditor (editor);
    m_bar->setEditor (editor);
}

void OxJuceTabbedComponent::resized()
{
    // The bar's strip is cut off first and the pages share the rest. With a 400 x 300 area, depth
    // 30, indent 4 and the bar on top, the bar gets 400 x 30 and each page 392 x 262 at (4, 34).
    auto area = getLocalBounds();
    juce::Rectangle<int> barArea;
    switch (getOrientation())
    {
    case 1:
        barArea = area.removeFromBottom (m_tabDepth);
        break;
    case 2:
        barArea = area.removeFromLeft (m_tabDepth);
        break;
    case 3:
        barArea = area.removeFromRight (m_tabDepth);
        break;
    default:
        barArea = area.removeFromTop (m_tabDepth);
        break;
    }
    const OxOglTree::ScopedLock tree (*this);
    m_bar->setBounds (barArea);
    // Hidden pages are sized too, not just the current one.
    for (auto& page : m_pages)
        if (auto* c = page.getComponent())
            c->setBounds (area.reduced (m_edgeIndent));
}

} // namespace lumox
