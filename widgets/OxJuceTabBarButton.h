#pragma once

#include "widgets/OxJuceScalableButton.h"

namespace lumox
{

class OxJuceTabbedButtonBar;

/**
    One tab of an OxJuceTabbedButtonBar: a nine-slice button showing the tab's name in black
    12-px text, on (value 1) while its tab is current. A press makes its tab the current one.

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

    /** The text of every state. Message thread. */
    virtual void setTabText (const juce::String& text);

    /** The width of the text in the system text font at depth x 0.6 px, plus 20. Message
        thread. */
    virtual int getBestTabLength (int depth);

    /** Its place in the bar; -1 when it is not there. Message thread. */
    int getIndex() const;

    /** The base, then the 12-px font and black text in all states. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** Makes this tab the current one. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    OxJuceTabbedButtonBar& m_bar;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceTabBarButton)
};

} // namespace lumox
