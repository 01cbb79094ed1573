/*
 * Joins a tab bar to a list of pages and swaps the shown page when the current tab changes. A tab
 * finds its page by index, so both lists depend on the same order. A change travels from the bar's
 * setCurrentTabIndex through ButtonBar::currentTabChanged to changeCallback, and from there to
 * this class's own currentTabChanged hook. Pages are held by SafePointer, so one deleted elsewhere
 * reads as null and is passed over.
 */
#include "widgets/tabs/OxJuceTabbedComponent.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/OxOglTree.h"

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

void OxJuceTabbedComponent::ButtonBar::popupMenuClickOnTab (int index, const juce::String& name)
{
    m_owner.popupMenuClickOnTab (index, name);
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
    // Frames may be walking the tree: every change happens under its lock, before JUCE's own
    // destructor would take this component out of its parent without it. The caller's pages
    // only leave.
    const OxOglTree::ScopedLock tree (*this);
    // The shown page leaves first, so a page that stays the caller's is no longer a child when
    // this component goes.
    if (auto* page = m_currentPage.getComponent())
        removeChildComponent (page);
    deleteOwnedPages();
    m_bar.reset();
    OxOglTree::removeChild (*this);
}

void OxJuceTabbedComponent::currentTabChanged (int, const juce::String&) {}

void OxJuceTabbedComponent::popupMenuClickOnTab (int, const juce::String&) {}

std::unique_ptr<OxJuceTabBarButton>
OxJuceTabbedComponent::createTabButton (const juce::String& name, int index)
{
    // The qualified name calls the base version directly. A plain call would reach ButtonBar's
    // override, which calls back here without end.
    return m_bar->OxJuceTabbedButtonBar::createTabButton (name, index);
}

void OxJuceTabbedComponent::addTab (const juce::String& name, juce::Component* page)
{
    // The page must be in the list before the bar gets its tab: the first tab becomes current
    // inside the bar's addTab, and changeCallback then looks up page 0.
    m_pages.add (page);
    m_bar->addTab (name, m_tabImageName);
    resized();
}

void OxJuceTabbedComponent::setTabImages (const juce::String& imageName, const juce::String&,
                                          const juce::String& tabImageName)
{
    const juce::Image image = loadImageResource (imageName);
    // When no picture is found, the component keeps the image it had.
    if (image.isValid())
        setImage (image, 0);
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

void OxJuceTabbedComponent::setOutline (int thickness)
{
    m_outlineThickness = thickness;
    // The outline is drawn over the content area and takes no room from the pages, so no layout is
    // needed.
    repaint();
}

void OxJuceTabbedComponent::clearTabs()
{
    // The order matters: the bar reports tab -1, which makes changeCallback take the shown page
    // out of the tree before its deletion. The list goes last because deleteOwnedPages reads it.
    m_bar->clearTabs();
    deleteOwnedPages();
    m_pages.clear();
}

void OxJuceTabbedComponent::deleteOwnedPages()
{
    const juce::Identifier mark (tabComponentIdPrefix);
    // Collected first, so that a page used by two tabs is deleted once: pages A, A, B give A, B. A
    // page without the property reads as false and is left alone.
    juce::Array<juce::Component::SafePointer<juce::Component>> owned;
    for (auto& page : m_pages)
        if (auto* c = page.getComponent(); c != nullptr && (bool)c->getProperties()[mark])
            if (!owned.contains (c))
                owned.add (c);
    for (auto& page : owned)
        if (auto* c = page.getComponent())
        {
            const OxOglTree::ScopedLock tree (*c);
            delete c;
        }
}

juce::Component* OxJuceTabbedComponent::getPageComponent (int index) const
{
    return index >= 0 && index < m_pages.size() ? m_pages.getReference (index).getComponent()
                                                : nullptr;
}

void OxJuceTabbedComponent::changeCallback (int index, const juce::String& name)
{
    auto* page = getPageComponent (index);
    // Two tabs may share a page, which then stays in place; the layout and the hook below still
    // run. A tab without a page just takes the old one away.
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
            // Added hidden and made visible only after the editor is set, so a frame in between
            // does not draw a page that lacks it.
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
    resized();
    currentTabChanged (index, name);
}

void OxJuceTabbedComponent::setEditor (OxJuceEditorBase* editor)
{
    OxJuceButton::setEditor (editor);
    m_bar->setEditor (editor);
}

juce::Rectangle<int> OxJuceTabbedComponent::takeBarStrip (juce::Rectangle<int>& area) const
{
    // Cuts the strip from the caller's rectangle: with orientation 2 and depth 30, a 400 x 300
    // area returns (0, 0, 30, 300) and keeps (30, 0, 370, 300). A depth larger than the area takes
    // what there is.
    switch (getOrientation())
    {
    case 1:
        return area.removeFromBottom (m_tabDepth);
    case 2:
        return area.removeFromLeft (m_tabDepth);
    case 3:
        return area.removeFromRight (m_tabDepth);
    default:
        return area.removeFromTop (m_tabDepth);
    }
}

juce::Rectangle<int> OxJuceTabbedComponent::getContentArea() const
{
    auto area = getLocalBounds();
    takeBarStrip (area);
    return area;
}

void OxJuceTabbedComponent::resized()
{
    auto content = getLocalBounds();
    const auto bar = takeBarStrip (content);
    const OxOglTree::ScopedLock tree (*this);
    m_bar->setBounds (bar);
    // Pages that are not shown are sized too. With the bar on top, a depth of 30 and an indent of
    // 5, a 400 x 300 component gives each page (5, 35, 390, 260).
    for (auto& page : m_pages)
        if (auto* c = page.getComponent())
            c->setBounds (content.reduced (m_edgeIndent));
}

void OxJuceTabbedComponent::lookAndFeelChanged()
{
    // JUCE passes a new look on to child components, and a page that is not shown is no child, so
    // it would miss the change without this.
    for (auto& page : m_pages)
        if (auto* c = page.getComponent())
            c->lookAndFeelChanged();
}

void OxJuceTabbedComponent::paint (juce::Graphics& g)
{
    g.fillAll (findColour (juce::TabbedComponent::backgroundColourId));
    const auto content = getContentArea();
    // With no current tab the index is -1 and the area is filled white.
    g.setColour (m_bar->getTabBackgroundColour (getCurrentTabIndex()));
    g.fillRect (content);
    if (m_outlineThickness <= 0)
        return;
    g.setColour (findColour (juce::TabbedComponent::outlineColourId));
    // Drawn after the fill, which would cover it, and inside the content area's edge.
    g.drawRect (content, m_outlineThickness);
}

} // namespace lumox
