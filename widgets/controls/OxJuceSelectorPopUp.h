#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

#include <atomic>

namespace lumox
{

class OxJuceSelectorControl;

/**
    The row list a selector opens under itself: one row per option of its owner, the current
    option's row and the row under the mouse in their own colours, each row's text in the
    option's colour. A click sets the list's value to 1 with notification, which tells the owner
    which row (the hover row) was chosen.

    The rows are the owner's: a frame draws them holding the owner's widget lock as well as the
    list's, so the owner's options never change under a frame that draws them.
*/
class OxJuceSelectorPopUp : public OxJuceControlWithHelpers
{
public:
    /** Fill (64, 64, 64) with alpha 240; the selected and hover colours are that fill plus 20
        and plus 50 grey, opaque. Message thread. */
    explicit OxJuceSelectorPopUp (const juce::String& name);

    /** The selector whose options the rows show; null shows no rows. Message thread. */
    void setOwnerSelector (OxJuceSelectorControl* owner);
    OxJuceSelectorControl* getOwnerSelector() const { return m_owner.load(); }

    /** Pixels per row. Message thread (getter: any thread). */
    void setRowHeight (int height) { m_rowHeight.store (height); }
    int getRowHeight() const { return m_rowHeight.load(); }

    /** The row under the mouse and the row clicked last; -1 for none. Any thread. */
    int getHoverRow() const { return m_hoverRow.load(); }

    /** The row colours, fixed at construction. Any thread. */
    juce::Colour getSelectedRowColour() const { return m_selectedRowColour; }
    juce::Colour getHoverColour() const { return m_hoverColour; }

    /** The fill, then each row from the top. Render thread. */
    void render (int milliseconds) override;

    /** The hover row follows the mouse while the row height is above 0; leaving clears it.
        Message thread. */
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** The hover row as for a move, then the value 1 with notification. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void followMouse (const juce::MouseEvent& event);
    void renderRows();

    juce::Colour m_selectedRowColour;
    juce::Colour m_hoverColour;
    std::atomic<int> m_rowHeight{0};
    std::atomic<int> m_hoverRow{-1};
    std::atomic<OxJuceSelectorControl*> m_owner{nullptr};
};

} // namespace lumox
