#pragma once

#include "widgets/controls/OxJuceScalableButton.h"

#include <memory>

namespace lumox
{

class OxJuceTabbedButtonBar;

/**
    One tab of an OxJuceTabbedButtonBar: a nine-slice button showing the tab's name in black
    12-px text, on (value 1) while its tab is current. A press makes its tab the current one, or,
    with clicks not selecting, asks the bar's popupMenuClickOnTab.

    A tab may own an extra component (a close box, a light): it sits at the far end of the tab
    (right in a row, bottom in a column), centred across it, and the bar lengthens the tab by its
    extent there. The tab takes presses only on its tab area (itself less that end strip) and on
    the extra component, which gets its own; moving or resizing the extra component lays the bar
    out again.

    Message thread; drawing on the render thread.
*/
class OxJuceTabBarButton : public OxJuceScalableButton
{
public:
    static constexpr float textHeightPerDepth = 0.6f;
    static constexpr int textPadding = 20;

    /** The tab's text for all states, no hover highlight, named "OxJuceTabBarButton". Message
        thread. */
    OxJuceTabBarButton (const juce::String& text, OxJuceTabbedButtonBar& bar);

    /** The extra component leaves the tree under its lock. Message thread. */
    ~OxJuceTabBarButton() override;

    /** The text of every state. Message thread. */
    virtual void setTabText (const juce::String& text);

    /** The width of the text in the system text font at depth x 0.6 px, plus 20. Message
        thread. */
    virtual int getBestTabLength (int depth);

    /** Its place in the bar; -1 when it is not there. Message thread. */
    int getIndex() const;

    /** Whether a press selects the tab (true, the default) or asks the bar's
        popupMenuClickOnTab. Message thread. */
    void setClickSelectsTab (bool selects) { m_clickSelectsTab = selects; }
    bool getClickSelectsTab() const { return m_clickSelectsTab; }

    /** The tab owns the component (null removes the one it had) and shows it at its far end;
        an OxOglComponentUser gets the tab's editor. The bar lays out again. Message thread. */
    void setExtraComponent (std::unique_ptr<juce::Component> component);
    juce::Component* getExtraComponent() const { return m_extraComponent.get(); }

    /** The extra component's extent along the bar; 0 without one. Message thread. */
    int getExtraComponentLength() const;

    /** The end strip the bar keeps for the extra component, set at every layout. Message
        thread. */
    void setExtraComponentSize (int size);
    int getExtraComponentSize() const { return m_extraComponentSize; }

    /** The tab less the end strip of the extra component. Message thread. */
    juce::Rectangle<int> getTabArea() const;

    /** The base, then the 12-px font and black text in all states; the extra component gets
        the editor too. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** Selects the tab, or asks the bar's popupMenuClickOnTab. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** On the tab area or on the extra component. Message thread. */
    bool hitTest (int x, int y) override;

    /** The base, then the extra component at the far end. Message thread. */
    void resized() override;

    /** The bar lays out again when the extra component moved or changed its size. Message
        thread. */
    void childBoundsChanged (juce::Component* child) override;

private:
    void placeExtraComponent();

    OxJuceTabbedButtonBar& m_bar;
    std::unique_ptr<juce::Component> m_extraComponent;
    int m_extraComponentSize = 0;
    bool m_clickSelectsTab = true;
    /** Set while the tab itself places the extra component. */
    bool m_placingExtraComponent = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceTabBarButton)
};

} // namespace lumox
