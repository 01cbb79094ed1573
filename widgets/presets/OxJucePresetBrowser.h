#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

#include <atomic>

namespace lumox
{

struct ParameterSet;
class OxJuceEditorBase;
class OxJuceProcessorBase;
class OxJuceOglFont;
class OxJucePresetBrowserTriggerButton;

/**
    A paged list of the processor's parameter sets in columns: the factory (read-only) sets
    first, then the user sets, each listed when its category bits meet the category mask. A
    click on a name loads that set into the processor; the "Close", "Previous", "Next" and
    "Set current as default" texts at the edges close the browser, turn the page and store the
    current values as the default set.

    Index space: set i (0 <= i < total count) is read-only set i below the read-only count,
    else user set i - read-only count; a visible index counts only the sets passing the mask.
    The set counts are taken at construction and the visible count and the widest name at first
    use, so a browser keeps the counts it started with; the names are read every frame, under
    the processor's set-name lock.

    Layout: drawing and hit-testing use the same columns, rows and page (laid out again after
    every resize and on first use): a page holds columns per page x rows per column sets, column
    by column, and pages are as many as the visible sets fill. Layout fields are kept under the
    widget lock; the render thread lays out and draws, the message thread lays out, hit-tests and
    turns pages.
*/
class OxJucePresetBrowser : public OxJuceControlWithHelpers
{
public:
    /** Pages that many visible sets fill at that many per page: at least one, and none empty;
        one page when a page holds nothing. Any thread. */
    static int pageCountFor (int visibleCount, int perPage);

    /** Special hover codes of the text buttons. */
    enum Special
    {
        noHover = -1,
        hoverClose = -1000,
        hoverSetAsDefault = -999,
        hoverPrevious = -998,
        hoverNext = -997
    };

    /** With an editor: added to its OxOglComponent hidden, and the processor's read-only and user
        set counts are taken. Message thread. */
    OxJucePresetBrowser (OxJucePresetBrowserTriggerButton* trigger, OxJuceEditorBase* editor,
                         const juce::String& name);

    //==============================================================================
    // Sets. Any thread.

    /** Sets passing the mask, counted once and kept. */
    int getNumVisibleOptions();

    /** The set of index i, null outside 0..total - 1 or without a processor. */
    ParameterSet* getPresetRecord (int i) const;
    ParameterSet* getVisiblePreset (int n);
    int getPresetIndexOfVisible (int n);
    bool isVisibleReadOnly (int n);

    /** The n-th visible set's name, "ERROR" when there is none. */
    virtual juce::String getOptionName (int n);

    /** The widest visible name in the browser's font; it never shrinks. */
    int getMaxOptionWidth();

    //==============================================================================
    // Layout and choice.

    /** Lays out from the font's height and the component's size (see the class notes). Render
        or message thread, under the widget lock. */
    virtual void layoutOptions();

    /** Hover := the visible index drawn at the point, else the code of the text button there,
        else -1. Message thread, under the widget lock. */
    virtual void hitTestOption (juce::Point<int> point);

    /** Acts on the hover: loads a set, closes, stores the default or turns the page. True when
        the pop-up should close. A default the settings store refuses is said in the process
        log and by a notice in the browser, which stays open. Message thread. */
    virtual bool selectCurrentOption();

    /** The line shown beside "Set current as default" (empty: none). Message thread (getter:
        any thread). */
    void setNotice (const juce::String& notice);
    juce::String getNotice() const;

    //==============================================================================
    // JUCE and drawing.

    void resized() override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Hit-tests and acts on the hover; with a processor it notifies; closes the pop-up when
        the choice asks (without a processor, always). Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

    /** The current page and the text buttons. Render thread. */
    void render (int milliseconds) override;

    //==============================================================================
    // Settings. Message thread (getters: any thread).

    void setCloseAfterChoice (bool close) { m_closeAfterChoice = close; }
    void setShowSetAsDefault (bool show);
    void setShowClose (bool show);
    void setParameterRange (int first, int end);
    /** A new mask counts the visible sets and measures the names again. */
    void setCategoryMask (int mask);
    void setPage (int page);
    void setHighlightColour (juce::Colour colour);

    int getHover() const { return m_hover.load(); }
    int getPage() const;
    int getPageCount() const;
    int getRowsPerColumn() const;
    int getColumnsPerPage() const;
    int getRowHeight() const;
    int getReadOnlyCount() const { return m_readOnlyCount; }
    int getTotalCount() const { return m_totalCount; }

    /** Where set n of the current page is drawn (number and name), empty when it is not on
        the page. Any thread. */
    juce::Rectangle<int> getOptionArea (int n) const;

    /** The text buttons' hit areas. Any thread. */
    juce::Rectangle<int> getCloseArea() const;
    juce::Rectangle<int> getSetAsDefaultArea() const;
    juce::Rectangle<int> getNextArea() const;
    juce::Rectangle<int> getPreviousArea() const;

private:
    OxJuceOglFont* browserFont() const;
    int columnPitch() const { return m_numberWidth + m_spacing + m_nameWidth; }
    int perPage() const { return m_columnsPerPage * m_rowsPerColumn; }
    void layoutIfNeeded();
    void renderOption (int n, juce::Rectangle<int> area);
    void renderTextButton (const juce::String& text, juce::Rectangle<int> area, int code);
    bool loadVisibleSet (int n);
    bool saveAsDefault (OxJuceProcessorBase& processor);
    void renderNotice();

    OxJucePresetBrowserTriggerButton* m_trigger;
    std::atomic<bool> m_layoutNeeded{true};
    bool m_showClose = true;
    std::atomic<int> m_hover{noHover};
    int m_top = 10;
    int m_left = 10;
    int m_numberWidth = 20;
    int m_spacing = 5;
    int m_nameWidth = 215;
    int m_rowHeight = 15;
    int m_bottom = 20;
    int m_rowsPerColumn = 0;
    int m_columnsPerPage = 1;
    int m_pageCount = 1;
    int m_page = 0;
    int m_widestName = 0;
    juce::Rectangle<int> m_nextArea, m_previousArea, m_closeArea, m_setAsDefaultArea;
    int m_totalCount = 0;
    int m_readOnlyCount = 0;
    int m_visibleCount = -1;
    juce::Colour m_highlightColour{(juce::uint8)196, 188, 28, (juce::uint8)200};
    bool m_closeAfterChoice = false;
    bool m_showSetAsDefault = false;
    int m_firstParameter = 0;
    int m_endParameter = 3000;
    int m_categoryMask = -1;
    juce::String m_notice;
};

} // namespace lumox
