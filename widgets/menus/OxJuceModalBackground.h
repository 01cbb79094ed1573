#pragma once

#include "widgets/controls/OxJuceButton.h"

namespace lumox
{

class OxJuceEditorBase;

/**
    What the menu overlay lies on: a backdrop that dims the whole window (black at alpha 128)
    and swallows clicks, and a centred panel 420 px wide, (64, 64, 64) at alpha 240, as tall as
    the window up to 550 px. Message thread only.
*/
class OxJuceModalBackground
{
public:
    static constexpr int panelWidth = 420;
    static constexpr int maxPanelHeight = 550;

    OxJuceModalBackground();
    virtual ~OxJuceModalBackground() = default;

    /** The backdrop over the editor's local bounds; the panel centred on it. Message thread. */
    void updateBounds (OxJuceEditorBase& editor);

    /** Shown: both on top of the editor's widgets; hidden: both hidden. Nothing changes in the
        window without an editor or when the state is the same; the state is kept. Message
        thread. */
    void setShown (OxJuceEditorBase* editor, bool shown);

    /** The panel's rectangle in the editor. Message thread. */
    juce::Rectangle<int> getPanelBounds() const { return m_btnPanel.getBounds(); }

private:
    bool m_shown = false;
    OxJuceButton m_btnBackdrop{"Modal Background 1"};
    OxJuceButton m_btnPanel{"Model Background 2"};

    JUCE_DECLARE_NON_COPYABLE (OxJuceModalBackground)
};

} // namespace lumox
