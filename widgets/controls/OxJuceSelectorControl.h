#pragma once

#include "widgets/controls/OxJuceButton.h"
#include "widgets/controls/OxJuceControlWithHelpers.h"
#include "widgets/controls/OxJuceSelectorPopUp.h"

namespace lumox
{

class OxJuceOglFont;

/**
    A drop-list bound to a choice parameter: it shows the prefix and the current option's text
    (or a fixed caption), and a click opens its row list under it over a dimming backdrop that
    covers the editor. A click on a row sets the value (row + first index) / 1000 with
    notification; a click on the backdrop closes the list without a change. Either way the
    listeners hear gesture begin (at the opening), the value change of a row, and gesture end.

    A list that would pass 10 px above the editor's bottom opens upward and ends at the
    selector's bottom edge.

    Options, prefix, caption and colours are kept under the widget lock, which the list's frames
    hold too while they draw the rows. Message thread, except render (render thread).
*/
class OxJuceSelectorControl : public OxJuceControlWithHelpers, public OxJuceControl::Listener
{
public:
    /** The backdrop "<name>.m_btnPopupBackground" and the list "<name>.m_Popup". Message
        thread. */
    explicit OxJuceSelectorControl (const juce::String& name);

    /** An open list closes (its gesture ends); the backdrop and the list leave the editor's
        tree. Message thread. */
    ~OxJuceSelectorControl() override;

    /** Stores the first index (the option index of row 0); new names replace the options and
        give every option the selector's text colour. Ends with refreshAppearance. Message
        thread. */
    void setOptions (const juce::StringArray& names, int firstIndex);

    /** The text colour of option n (0 <= n < option count; others are ignored or give the
        selector's text colour). Message thread (getter: any thread). */
    void setOptionColour (int n, juce::Colour colour);
    juce::Colour getOptionColour (int n) const;

    /** The fixed caption when it is shown; otherwise the option at choice index - first index,
        empty when there is none. Any thread. */
    juce::String getCurrentText() const;

    /** Option n, empty when out of range. Any thread. */
    juce::String getOptionName (int n) const;
    int getNumOptions() const;

    /** The row of the current option (choice index - first index), or -1 while the fixed
        caption is shown. Any thread. */
    int getCurrentRow() const;

    /** The text row n shows: prefix + option name, or the bare name with rows without prefix.
        Any thread. */
    juce::String getRowText (int n) const;

    /** Its texture (the state images) blends additively (GL_SRC_ALPHA, GL_ONE). Message
        thread. */
    void setAdditiveBlending() { getMainTexture().setAdditiveBlending(); }

    /** Settings. Message thread (getters: any thread). */
    void setPrefix (const juce::String& prefix);
    void setRowsWithoutPrefix (bool without);
    void setFixedCaption (const juce::String& caption);
    void setFixedCaptionShown (bool shown);
    bool isFixedCaptionShown() const;
    int getFirstIndex() const;
    bool isOpen() const { return m_open; }

    OxJuceButton& getBackdrop() { return m_backdrop; }
    OxJuceSelectorPopUp& getList() { return m_list; }

    /** Opens the list unless disabled. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** Disabling closes an open list. Message thread. */
    void disabledChanged() override;

    /** Begins the gesture and shows backdrop and list (nothing without an editor). Message
        thread. */
    virtual void showPopup();

    /** Only while open: hides the list and ends the gesture the opening began. Every closing
        clears the open flag, so a list closed by a click is not closed again. Message
        thread. */
    virtual void hidePopup();
    /** While open: the backdrop over the editor again and the list under (or over) the
        selector where it is now, for an editor or a selector that moved. Message thread. */
    void placePopup();

    /** Fill, prefix + current text, border. Render thread. */
    void render (int milliseconds) override;

    /** A row click sets the value and closes; a backdrop click closes. Message thread. */
    void controlValueChanged (OxJuceControl* control) override;
    void controlGestureBegin (OxJuceControl*) override {}
    void controlGestureEnd (OxJuceControl*) override {}

private:
    void close();
    juce::Rectangle<int> listBounds (int rowHeight) const;
    /** The selector's font, else the owner's 14 px font; null without either. */
    OxJuceOglFont* currentFont() const;
    int rowHeight() const;

    juce::StringArray m_options;
    juce::String m_prefix;
    juce::Array<juce::Colour> m_optionColours;
    OxJuceButton m_backdrop;
    OxJuceSelectorPopUp m_list;
    int m_firstIndex = 0;
    bool m_rowsWithoutPrefix = false;
    bool m_fixedCaptionShown = false;
    juce::String m_fixedCaption;
    bool m_open = false;
};

} // namespace lumox
