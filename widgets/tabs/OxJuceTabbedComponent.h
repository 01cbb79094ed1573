#pragma once

#include "widgets/tabs/OxJuceTabbedButtonBar.h"

#include <memory>

namespace lumox
{

/**
    Tabbed pages: a bar of tabs along one side (its orientation: 0 top, 1 bottom, 2 left,
    3 right) and, in the rest, the page of the current tab. Pages stay the caller's, except a
    page whose property tabComponentIdPrefix is true: the tabbed component deletes it when the
    tabs are cleared or the tabbed component goes. Each page is a child only while it is shown,
    and one that is an OxOglComponentUser gets the editor when it is shown.

    The destructor changes the tree (the pages it deletes, the shown page, the bar, itself in
    its parent) under the tree lock, so a tabbed component may be deleted while frames run.

    Message thread; drawing (as an OxJuceButton, with the bar and the page over it) on the
    render thread.
*/
class OxJuceTabbedComponent : public OxJuceButton
{
public:
    static constexpr int defaultTabDepth = 30;
    static constexpr int defaultOutlineThickness = 1;

    /** The bar of a tabbed component: tab changes, presses that do not select and new buttons
        go to the component. */
    class ButtonBar : public OxJuceTabbedButtonBar
    {
    public:
        ButtonBar (OxJuceTabbedComponent& owner, int orientation);
        void currentTabChanged (int index, const juce::String& name) override;
        void popupMenuClickOnTab (int index, const juce::String& name) override;
        std::unique_ptr<OxJuceTabBarButton> createTabButton (const juce::String& name,
                                                             int index) override;

    private:
        OxJuceTabbedComponent& m_owner;
    };

    /** The bar, named "TabbedButtonBar", on the side of the orientation. Message thread. */
    OxJuceTabbedComponent (const juce::String& name, int orientation);
    /** Message thread, not within a widget lock. */
    ~OxJuceTabbedComponent() override;

    /** Hooks. Message thread. */
    virtual void currentTabChanged (int index, const juce::String& name);
    virtual void popupMenuClickOnTab (int index, const juce::String& name);
    virtual std::unique_ptr<OxJuceTabBarButton> createTabButton (const juce::String& name,
                                                                 int index);

    /** A tab with the stored tab picture, in red while it is current, showing the page
        (kept by the caller, which removes its tabs before it deletes a page, unless the page is
        marked for this component to delete). Message thread. */
    void addTab (const juce::String& name, juce::Component* page);

    /** The embedded picture of the first name becomes this component's state image 0; the
        tab picture name is kept for later tabs. The second picture is not used. Message
        thread. */
    void setTabImages (const juce::String& imageName, const juce::String& secondImageName,
                       const juce::String& tabImageName);

    /** Lays out when the depth changes. Message thread. */
    void setTabBarDepth (int depth);
    int getTabBarDepth() const { return m_tabDepth; }
    void setEdgeIndent (int indent);
    /** The thickness of the outline that paint draws round the content area. Message
        thread. */
    void setOutline (int thickness);
    int getOutline() const { return m_outlineThickness; }

    /** Removes every tab and the shown page, and deletes the pages marked for this component
        to delete. Message thread. */
    void clearTabs();

    /** Queries. Message thread. */
    int getNumTabs() const { return m_bar->getNumTabs(); }
    int getCurrentTabIndex() const { return m_bar->getCurrentTabIndex(); }
    juce::Component* getPageComponent (int index) const;
    juce::Component* getCurrentPage() const { return m_currentPage.getComponent(); }
    int getOrientation() const { return m_bar->getOrientation(); }
    ButtonBar& getTabbedButtonBar() { return *m_bar; }

    /** Shows the page of the new current tab (hiding and removing the old one), lays out and
        calls currentTabChanged. Message thread. */
    void changeCallback (int index, const juce::String& name);

    /** The base, and the bar. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** The bar takes a strip of the tab depth on its side, the pages the rest, less the edge
        indent. Message thread. */
    void resized() override;

    /** Every page hears of the new look, shown or not. Message thread. */
    void lookAndFeelChanged() override;

    /** For JUCE's painting (snapshots; the window draws with OpenGL): the background in the
        look's juce::TabbedComponent::backgroundColourId, the content area (all but the bar's
        strip) in the current tab's colour, and round it an outline of the outline thickness in
        juce::TabbedComponent::outlineColourId. Message thread. */
    void paint (juce::Graphics& g) override;

    /** The area the bar's strip leaves. Message thread. */
    juce::Rectangle<int> getContentArea() const;

private:
    /** Takes the bar's strip off the area and returns it. */
    juce::Rectangle<int> takeBarStrip (juce::Rectangle<int>& area) const;
    /** Deletes each page marked for this component to delete, once. */
    void deleteOwnedPages();

    std::unique_ptr<ButtonBar> m_bar;
    juce::Array<juce::Component::SafePointer<juce::Component>> m_pages;
    juce::Component::SafePointer<juce::Component> m_currentPage;
    int m_tabDepth = defaultTabDepth;
    int m_outlineThickness = defaultOutlineThickness;
    int m_edgeIndent = 0;
    juce::String m_tabImageName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceTabbedComponent)
};

} // namespace lumox
