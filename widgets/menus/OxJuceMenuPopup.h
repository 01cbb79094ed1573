#pragma once

#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/gl/OxOglChildComponent.h"
#include "widgets/menus/OxJuceMenuControl.h"

#include <juce_events/juce_events.h>

#include <atomic>

namespace lumox
{

/**
    One open level of an OxJuceMenuControl: a list of its entry's children, one row each, with a
    hover highlight that fades in and out, ">" on rows with children, disabled rows in grey, and
    separators as a grey line along the top of their row. Named "MenuPopup:" followed by the
    entry's text. It refers to its entry, which owns it, and shows the entry's children as they
    are when it is drawn.

    Rows start 4 pixels from the top, one per glyph height + 2 of the control's font. Resting on
    a row with children for half a second opens its submenu: a 100 ms timer looks, and runs only
    from the moment the pointer rests on such a row of a shown popup until the submenu opens or
    the pointer leaves.

    Threads: message thread, except render (render thread, under the widget lock, taking the
    control's widget lock around the entries it draws).
*/
class OxJuceMenuPopup : public OxOglChildComponent, public juce::Timer, public OxJuceOglFontUser
{
public:
    enum Direction
    {
        left = 0,
        right = 1,
        up = 2,
        down = 3
    };

    static constexpr int submenuDelayMs = 500;

    /** Takes the control's editor. Message thread. */
    OxJuceMenuPopup (OxJuceMenuControl& control, OxJuceMenuControl::Item& entry);
    /** Message thread, out of every live window (its entry deletes it with the control). */
    ~OxJuceMenuPopup() override;

    /** The entry whose children the rows are. Message thread. */
    OxJuceMenuControl::Item& getEntry() const { return m_entry; }

    /** Takes the control's editor, font and justification, and the size they give: width 8 + the
       widest row (its text, and for an entry with children 4 + the width of ">"), height rows x
       (glyph height + 2) + 6. Message thread. */
    void updateLayout();

    /** The size updateLayout gives. Message thread. */
    juce::Point<int> measure() const;

    /** The top of a row: 4 + row x (glyph height + 2). Message thread. */
    int getRowTop (int row) const;

    /** The row under a local point: -1 within 4 pixels of the left, top or right edge and below
        the last row. Message thread. */
    int rowAt (juce::Point<int> point) const;

    /** The direction the popup opened in. Message thread. */
    int getDirection() const { return m_direction; }
    /** Message thread. */
    void setDirection (int direction) { m_direction = direction; }

    /** The row under the mouse (-1 for none); a change restarts the hover time, and the timer
        runs while the row has a submenu. Message thread. */
    void setHoverRow (int row);
    /** Any thread. */
    int getHoverRow() const { return m_hoverRow.load(); }
    /** When the hovered row last changed. Message thread. */
    juce::Time getHoverTime() const { return m_hoverTime; }

    /** The row whose submenu was opened last; drawn highlighted. Message thread. */
    void setOpenedRow (int row) { m_openedRow.store (row); }
    /** Any thread. */
    int getOpenedRow() const { return m_openedRow.load(); }

    /** Whether the hovered row is an enabled entry with children, hovered for at least
        submenuDelayMs at that time. Message thread. */
    bool isSubmenuDue (juce::Time now) const;

    /** Hidden, with no hovered or opened row, its timer stopped. Message thread. */
    void close();

    /** Fill, outline and the rows; advances each row's highlight by the time since the last
        frame. Render thread, under the widget lock, then the control's. */
    void render (int milliseconds) override;

    /** Opens the hovered row's submenu once it is due, then stops; stops as well when the
        popup is no longer shown. Message thread. */
    void timerCallback() override;

    /** The row under the mouse becomes the hovered row. Message thread. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    /** No hovered row. Message thread. */
    void mouseExit (const juce::MouseEvent& event) override;
    /** A click on an enabled leaf chooses it and closes the menu; on an enabled entry with
        children, opens its submenu; on a separator, does nothing. Message thread. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    const OxJuceMenuControl::Item* hoveredEntry() const;
    int getRowPitch() const;
    void renderRow (OxJuceMenuControl::Item& entry, juce::Rectangle<int> row, bool pointedAt,
                    int milliseconds);

    OxJuceMenuControl::Item& m_entry;
    OxJuceMenuControl& m_control;
    std::atomic<int> m_openedRow{-1};
    std::atomic<int> m_hoverRow{-1};
    juce::Time m_hoverTime;
    int m_direction = down;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceMenuPopup)
};

} // namespace lumox
