#pragma once

#include "widgets/OxJuceTabbedButtonBar.h"

#include <memory>

namespace lumox
{

/**
    Tabbed pages: a bar of tabs along one side (its orientation: 0 top, 1 bottom, 2 left,
    3 right) and, in the rest, the page of the current tab. Pages stay the caller's; each is a
    child only while it is shown, and one that is an OxOglComponentUser gets the editor when it
    is shown.

    Message thread; drawing (as an OxJuceButton, with the bar and the page over it) on the
    render thread.
*/
class OxJuceTabbedComponent : public OxJuceButton
{
public:
    static constexpr int defaultTabDepth = 30;

    /** The bar of a tabbed component: tab changes and new buttons go to the component. */
    class ButtonBar : public OxJuceTabbedButtonBar
    {
    public:
        ButtonBar (OxJuceTabbedComponent& owner, int orientation);
        void currentTabChanged (int index, const juce::String& name) override;
        std::unique_ptr<OxJuceTabBarButton> createTabButton (const juce::String& name,
                                                             int index) override;

    private:
        OxJuceTabbedComponent& m_owner;
    };

    /** The bar, named "TabbedButtonBar", on the side of the orientation. Message thread. */
    OxJuceTabbedComponent (const juce::String& name, int orientation);
    ~OxJuceTabbedComponent() override;

    /** Hooks. Message thread. */
    virtual void currentTabChanged (int index, const juce::String& name);
    virtual std::unique_ptr<OxJuceTabBarButton> createTabButton (const juce::String& name,
                                                                 int index);

    /** A tab with the stored tab picture, showing the page (kept by the caller, which removes
        its tabs before it deletes a page). Message thread. */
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

    /** Removes every tab and the shown page. Message thread. */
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

private:
    std::unique_ptr<ButtonBar> m_bar;
    juce::Array<juce::Component::SafePointer<juce::Component>> m_pages;
    juce::Component::SafePointer<juce::Component> m_currentPage;
    int m_tabDepth = defaultTabDepth;
    int m_edgeIndent = 0;
    juce::String m_tabImageName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceTabbedComponent)
};

} // namespace lumox
