#pragma once

#include "widgets/controls/OxJuceButton.h"
#include "widgets/tabs/OxJuceTabBarButton.h"

#include <memory>
#include <vector>

namespace lumox
{

/**
    A row (orientation 0 or 1) or column (2 or 3) of OxJuceTabBarButtons with an orange
    indicator line along its lower edge. Every tab gets the length of the longest (from the
    buttons' best lengths and their extra components, or one fixed length), shrunk to fit the
    bar but never below the minimum scale, laid out from the indent or centred. Changing the
    current tab sends a change message and calls currentTabChanged; a press on a tab whose
    clicks do not select asks popupMenuClickOnTab instead.

    The bar owns its tabs; its destructor takes them out of the tree, and itself out of its
    parent, under the tree lock, so a bar may be deleted while frames run.

    Message thread; render on the render thread, under the widget lock.
*/
class OxJuceTabbedButtonBar : public OxJuceButton, public juce::ChangeBroadcaster
{
public:
    static constexpr double defaultMinimumScale = 0.1;
    static constexpr int imageBorder = 4;
    static constexpr int imageFrames = 3;

    /** One tab: its button and name. */
    struct TabInfo
    {
        std::unique_ptr<OxJuceTabBarButton> button;
        juce::String name;
    };

    /** Lies under the current tab and draws nothing; takes no clicks. */
    class OxJuceBehindFrontTabComp : public OxOglChildComponent
    {
    public:
        OxJuceBehindFrontTabComp();
        void render (int) override {}
    };

    /** Message thread. */
    OxJuceTabbedButtonBar (const juce::String& name, int orientation);
    /** Message thread, not within a widget lock. */
    ~OxJuceTabbedButtonBar() override;

    /** Hooks; a press on a tab whose clicks do not select calls popupMenuClickOnTab. Message
        thread. */
    virtual void currentTabChanged (int index, const juce::String& name);
    virtual void popupMenuClickOnTab (int index, const juce::String& name);
    virtual std::unique_ptr<OxJuceTabBarButton> createTabButton (const juce::String& name,
                                                                 int index);

    /** Appends a tab (nothing for an empty name) whose button takes the embedded picture of
        exactly that name, when there is one, as its three nine-slice frames with 4-px borders,
        and shows its picture in red while it is the current tab. The first tab becomes
        current. Message thread. */
    void addTab (const juce::String& name, const juce::String& imageResourceName);

    /** Makes the tab current (an index past the end: none), sets every button's value (1 for
        the current one) with notification, lays out, sends a change message and calls
        currentTabChanged. Nothing when the tab is current already. Message thread. */
    void setCurrentTabIndex (int index);

    /** Removes every tab; none is current. Message thread. */
    void clearTabs();

    /** Queries. Message thread. */
    int getNumTabs() const { return (int)m_tabs.size(); }
    int getCurrentTabIndex() const { return m_currentTab; }
    juce::String getCurrentTabName() const;
    /** The tab's name; empty for an index that is no tab. */
    juce::String getTabName (int index) const;
    OxJuceTabBarButton* getTabButton (int index) const;
    int indexOfTabButton (const OxJuceTabBarButton* button) const;
    /** Red, the current tab's colour; white for an index that is no tab. */
    juce::Colour getTabBackgroundColour (int index) const;
    int getOrientation() const { return m_orientation; }
    bool isVertical() const { return m_orientation >= 2; }
    juce::Rectangle<int> getIndicator() const;

    /** Settings; each lays out again. Message thread. */
    void setTabLength (int length);
    void setTabsLeftAligned (bool leftAligned);
    void setTabIndent (int indent);
    void setMinimumScale (double scale);

    /** The base, and every tab's button. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** Lays the tabs out. Message thread. */
    void resized() override;

    /** A new look may measure the tab texts differently: lays the tabs out. Message thread. */
    void lookAndFeelChanged() override;

    /** The indicator line: 3 px in orange from 2 px above the indicator's bottom. Render
        thread. */
    void render (int milliseconds) override;

private:
    int tabLength (const TabInfo& tab, int depth) const;

    int m_orientation;
    std::vector<std::unique_ptr<TabInfo>> m_tabs;
    double m_minimumScale = defaultMinimumScale;
    int m_currentTab = -1;
    bool m_bestLengthSizing = true;
    int m_fixedTabLength = -1;
    int m_alignment = 1;
    int m_indent = 0;
    juce::Rectangle<int> m_indicator{1, 1, 1, 1};
    std::unique_ptr<OxJuceBehindFrontTabComp> m_behindFront;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceTabbedButtonBar)
};

} // namespace lumox
