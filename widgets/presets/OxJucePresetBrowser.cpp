/*
 * Shows the processor's parameter sets as pages of columns and turns a mouse position into a set
 * to load, a page turn, a save or a close. Size and settings changes only raise m_layoutNeeded;
 * the next frame or mouse event then runs layoutOptions(), which fills the fields that both
 * render() and hitTestOption() read. A click is hit-tested into m_hover, and selectCurrentOption()
 * acts on that code and answers whether the pop-up should close. Methods take the widget lock
 * again inside one another, which works because a JUCE CriticalSection is re-entrant.
 */
#include "widgets/presets/OxJucePresetBrowser.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/presets/OxJucePresetBrowserTriggerButton.h"

namespace lumox
{

namespace
{
const char* const closeText = "Close";
const char* const setAsDefaultText = "Set current as default";
const char* const nextText = "Next";
const char* const previousText = "Previous";
const char* const notSavedText = "The default could not be saved";
const juce::Colour readOnlyNameColour (200, 200, 255);
const juce::Colour noticeColour (255, 96, 96);

// Zero without a font, so a layout can run to its end before a font exists.
int widthOf (OxJuceOglFont* font, const juce::String& text)
{
    return font != nullptr ? font->getStringWidth (text) : 0;
}
} // namespace

OxJucePresetBrowser::OxJucePresetBrowser (OxJucePresetBrowserTriggerButton* trigger,
                                          OxJuceEditorBase* editor, const juce::String& name)
    : OxJuceControlWithHelpers (name), m_trigger (trigger)
{
    // Without an editor or a processor both counts stay 0, so no set is listed and none can be
    // chosen.
    if (editor == nullptr)
        return;
    editor->addOglChildHidden (*this);
    if (auto* processor = editor->getProcessor())
    {
        m_readOnlyCount = processor->getReadOnlySetCount();
        // One index space covers both kinds: with 10 read-only sets, index 9 is the last of them
        // and index 10 is user set 0.
        m_totalCount = m_readOnlyCount + processor->getNumPrograms();
    }
}

int OxJucePresetBrowser::pageCountFor (int visibleCount, int perPage)
{
    if (perPage <= 0 || visibleCount <= 0)
        return 1;
    // Rounds up, so a partly filled page counts: 25 sets at 10 per page give 34 / 10 = 3 pages, 20
    // sets give 29 / 10 = 2.
    return (visibleCount + perPage - 1) / perPage;
}

//==============================================================================
ParameterSet* OxJucePresetBrowser::getPresetRecord (int i) const
{
    auto* processor = getProcessor();
    if (processor == nullptr || !juce::isPositiveAndBelow (i, m_totalCount))
        return nullptr;
    if (i < m_readOnlyCount)
        return &processor->getReadOnlySet (i);
    const int user = i - m_readOnlyCount;
    // A user number at or past numUserSets gives user set 0, so a valid index never yields null
    // here.
    return &processor->getUserSet (user < OxJuceProcessorBase::numUserSets ? user : 0);
}

int OxJucePresetBrowser::getNumVisibleOptions()
{
    const juce::ScopedLock sl (getWidgetLock());
    if (m_visibleCount >= 0)
        return m_visibleCount;
    int count = 0;
    // The default mask of -1 becomes all bits set as unsigned, so it lists every set with at least
    // one category bit; a set whose category is 0 is not listed under any mask.
    for (int i = 0; i < m_totalCount; ++i)
        if (auto* set = getPresetRecord (i))
            count += (set->category & (juce::uint32)m_categoryMask) != 0 ? 1 : 0;
    // Without a processor the count is 0 for want of records; it is not kept, so a later call
    // counts again.
    if (getProcessor() != nullptr)
        m_visibleCount = count;
    return count;
}

int OxJucePresetBrowser::getPresetIndexOfVisible (int n)
{
    const juce::ScopedLock sl (getWidgetLock());
    if (n < 0)
        return -1;
    // The post-decrement runs only for sets that pass the mask, so n counts down over listed sets
    // alone. With categories 1, 2, 1, 2, mask 2 and n = 1, set 1 takes n to 0 and set 3 is
    // returned.
    for (int i = 0; i < m_totalCount; ++i)
        if (auto* set = getPresetRecord (i))
            if ((set->category & (juce::uint32)m_categoryMask) != 0 && n-- == 0)
                return i;
    // Too large an n ends here; getPresetRecord() turns the -1 into null, which lets
    // getVisiblePreset() chain the two calls unchecked.
    return -1;
}

ParameterSet* OxJucePresetBrowser::getVisiblePreset (int n)
{
    return getPresetRecord (getPresetIndexOfVisible (n));
}

bool OxJucePresetBrowser::isVisibleReadOnly (int n)
{
    const int i = getPresetIndexOfVisible (n);
    // The lower bound matters: the -1 of a missing option would otherwise pass as read-only.
    return i >= 0 && i < m_readOnlyCount;
}

juce::String OxJucePresetBrowser::getOptionName (int n)
{
    auto* set = getVisiblePreset (n);
    auto* processor = getProcessor();
    if (set == nullptr || processor == nullptr)
        return "ERROR";
    return processor->getParameterSetName (*set);
}

int OxJucePresetBrowser::getMaxOptionWidth()
{
    const juce::ScopedLock sl (getWidgetLock());
    auto* font = browserFont();
    // Every layout measures all listed names again but keeps the larger width, so a name that grew
    // widens the columns, while only setCategoryMask() lets them narrow.
    for (int n = 0; n < getNumVisibleOptions(); ++n)
        m_widestName = juce::jmax (m_widestName, widthOf (font, getOptionName (n)));
    return m_widestName;
}

//==============================================================================
OxJuceOglFont* OxJucePresetBrowser::browserFont() const
{
    auto* font = getFont();
    return font != nullptr ? font : getFontInUse();
}

void OxJucePresetBrowser::layoutOptions()
{
    const juce::ScopedLock sl (getWidgetLock());
    ensureFont();
    auto* font = browserFont();
    // Stored before the size is read below: resized() sets the flag without the lock, so a resize
    // arriving during this layout raises it again and is not lost.
    m_layoutNeeded.store (font == nullptr); // again once there is a font
    const int h = font != nullptr ? font->getHeight() : 0;
    // A quarter of the font height is added as line spacing. The numbers in the comments below
    // take h = 16, which gives rows of 20, a top of 36 and a bottom margin of 16.
    m_rowHeight = h + h / 4;
    m_left = h;
    m_top = m_rowHeight + h;
    m_bottom = h;
    m_numberWidth = widthOf (font, "000");
    const int width = getWidth();
    const int height = getHeight();
    // Without a row height there are no rows, and no page divides by zero.
    m_rowsPerColumn =
        m_rowHeight > 0 ? juce::jmax (0, (height - m_bottom - m_top) / m_rowHeight - 1) : 0;

    // One row was held back above for these bottom texts. At a height of 300, (300 - 16 - 36) / 20
    // = 12, less one is 11 rows ending at 256, clear of the texts at 268; a twelfth would end at
    // 276 and overlap them.
    const int closeWidth = widthOf (font, closeText);
    m_closeArea = {width - m_left - closeWidth, height - m_bottom - h, closeWidth, h};
    m_setAsDefaultArea = {m_left, height - m_bottom - h, widthOf (font, setAsDefaultText), h};
    const int nextWidth = widthOf (font, nextText);
    m_nextArea = {width - m_left - nextWidth, h, nextWidth, h};
    m_previousArea = {m_left, h, widthOf (font, previousText), h};
    // In a narrow browser the two bottom texts would touch, so this one moves up a row and the
    // columns give up a row for it: 10 rows now end at 236, above the text at 248.
    if (m_showSetAsDefault && m_setAsDefaultArea.getRight() >= m_closeArea.getX() - 3)
    {
        m_rowsPerColumn = juce::jmax (0, m_rowsPerColumn - 1);
        m_setAsDefaultArea.translate (0, -m_rowHeight);
    }

    // The columns drawn and hit-tested are the ones that fit from the left margin.
    m_nameWidth = getMaxOptionWidth() + 4;
    // At least one column is kept even when it is wider than the browser, so the list does not
    // vanish. A width of 500 with a left margin of 16 and a pitch of 240 gives 484 / 240 = 2.
    m_columnsPerPage = juce::jmax (1, (width - m_left) / juce::jmax (1, columnPitch()));
    m_pageCount = pageCountFor (getNumVisibleOptions(), perPage());
    // A larger size or another mask can leave fewer pages than before, so the current page is
    // pulled back to the last one. The page count is at least 1, which keeps the range valid.
    m_page = juce::jlimit (0, m_pageCount - 1, m_page);
}

void OxJucePresetBrowser::layoutIfNeeded()
{
    if (m_layoutNeeded.load())
        layoutOptions();
}

void OxJucePresetBrowser::hitTestOption (juce::Point<int> point)
{
    const juce::ScopedLock sl (getWidgetLock());
    // Cleared first, so a point that meets nothing below ends as noHover.
    m_hover.store (noHover);
    const int pitch = columnPitch();
    // The margin is compared before dividing because integer division rounds towards zero: a point
    // just left of the margin would otherwise land in column 0. The same holds for the row.
    const int column = point.x >= m_left && pitch > 0 ? (point.x - m_left) / pitch : -1;
    const int row = point.y >= m_top && m_rowHeight > 0 ? (point.y - m_top) / m_rowHeight : -1;
    if (column >= 0 && column < m_columnsPerPage && row >= 0 && row < m_rowsPerColumn)
    {
        // Sets run down each column first. On page 1 with 2 columns of 10 rows, column 1 and row 3
        // give 20 + 10 + 3 = 33.
        const int n = m_page * perPage() + column * m_rowsPerColumn + row;
        // The last page may have empty cells; a point on one falls through to the text buttons.
        if (n < getNumVisibleOptions())
        {
            m_hover.store (n);
            return;
        }
    }
    if (m_showClose && m_closeArea.contains (point))
        m_hover.store (hoverClose);
    else if (m_showSetAsDefault && m_setAsDefaultArea.contains (point))
        m_hover.store (hoverSetAsDefault);
    else if (m_nextArea.contains (point))
        m_hover.store (hoverNext);
    else if (m_previousArea.contains (point))
        m_hover.store (hoverPrevious);
}

juce::Rectangle<int> OxJucePresetBrowser::getOptionArea (int n) const
{
    const juce::ScopedLock sl (getWidgetLock());
    const int onPage = n - m_page * perPage();
    if (m_rowsPerColumn <= 0 || onPage < 0 || onPage >= perPage())
        return {};
    // The inverse of the sum in hitTestOption(): with 10 rows, position 13 on the page is column
    // 1, row 3. The check above keeps a column of no rows from dividing by zero.
    const int column = onPage / m_rowsPerColumn;
    const int row = onPage % m_rowsPerColumn;
    return {m_left + column * columnPitch(), m_top + row * m_rowHeight, columnPitch(), m_rowHeight};
}

//==============================================================================
bool OxJucePresetBrowser::loadVisibleSet (int n)
{
    auto* processor = getProcessor();
    const int i = getPresetIndexOfVisible (n);
    // Also stands in for a null check of the processor, since an index of 0 or more is found only
    // when there is one.
    if (i < 0)
        return false;
    if (i >= m_readOnlyCount)
    {
        juce::Logger::writeToLog ("OxJucePresetBrowser::selectCurrentOption set paramSet " +
                                  juce::String (i - m_readOnlyCount));
        processor->selectUserParameterSet (i - m_readOnlyCount);
    }
    else
    {
        juce::Logger::writeToLog (
            "OxJucePresetBrowser::selectCurrentOption set from readonly paramSet = " +
            juce::String (i));
        // Only read-only sets are limited to the range from setParameterRange(); a user set is
        // selected by number alone.
        processor->loadReadOnlyParameterSet (i, m_firstParameter, m_endParameter);
    }
    processor->updateHostDisplay();
    processor->guiNeedsUpdate = true;
    // A loaded set takes away the notice of an earlier failed save.
    setNotice ({});
    const juce::Component::BailOutChecker checker (this);
    setValue (choiceValueOf (i), true);
    // The browser may be gone after setValue(), so this returns without touching a member;
    // m_closeAfterChoice below is one.
    if (checker.shouldBailOut())
        return false;
    processor->onParameterSetApplied();
    return m_closeAfterChoice;
}

bool OxJucePresetBrowser::saveAsDefault (OxJuceProcessorBase& processor)
{
    if (processor.saveCurrentAsDefault())
    {
        setNotice ({});
        return true;
    }
    // The browser stays open with the notice, so that the user sees the values were not kept.
    juce::Logger::writeToLog ("OxJucePresetBrowser::selectCurrentOption: the current values "
                              "could not be saved as the default");
    setNotice (notSavedText);
    return false;
}

void OxJucePresetBrowser::setNotice (const juce::String& notice)
{
    const juce::ScopedLock sl (getWidgetLock());
    assignShown (m_notice, notice);
}

juce::String OxJucePresetBrowser::getNotice() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_notice;
}

bool OxJucePresetBrowser::selectCurrentOption()
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return true;
    const int hover = getHover();
    // Visible indices are 0 or more and the special codes negative, so one integer carries both
    // and the two cannot clash.
    if (hover >= 0 && hover < getNumVisibleOptions())
        return loadVisibleSet (hover);
    switch (hover)
    {
    case hoverClose:
        return true;
    case hoverSetAsDefault:
        return saveAsDefault (*processor);
    case hoverNext:
    case hoverPrevious:
        // No bounds check is needed at the first or last page, as setPage() clamps.
        setPage (getPage() + (hover == hoverNext ? 1 : -1));
        return false;
    default:
        return false;
    }
}

//==============================================================================
void OxJucePresetBrowser::resized()
{
    // Only marks the layout as stale; the next frame or mouse event does the work, so several
    // resizes in a row cost one layout.
    m_layoutNeeded.store (true);
}

void OxJucePresetBrowser::mouseMove (const juce::MouseEvent& event)
{
    const juce::ScopedLock sl (getWidgetLock());
    layoutIfNeeded();
    hitTestOption (event.getPosition());
}

void OxJucePresetBrowser::mouseExit (const juce::MouseEvent& event)
{
    OxJuceControlWithHelpers::mouseExit (event);
    // Without this the last option would stay highlighted after the mouse has left.
    m_hover.store (noHover);
}

void OxJucePresetBrowser::mouseDown (const juce::MouseEvent& event)
{
    {
        // Held for the layout and the hit test only; the block ends before the choice, so the
        // calls into the processor and the notification do not run under it.
        const juce::ScopedLock sl (getWidgetLock());
        layoutIfNeeded();
        if (isDisabled())
            return;
        // Tested again at the press, since the page may have turned or the layout changed since
        // the last move.
        hitTestOption (event.getPosition());
    }
    const juce::Component::BailOutChecker checker (this);
    const bool close = selectCurrentOption();
    if (checker.shouldBailOut())
        return;
    if (getProcessor() != nullptr)
        sendValueChanged();
    // The checker is asked a second time because sendValueChanged() may also lead to the browser's
    // deletion, and m_trigger is a member.
    if (close && !checker.shouldBailOut() && m_trigger != nullptr && m_trigger->isPopupOpen())
        m_trigger->closePopup();
}

//==============================================================================
void OxJucePresetBrowser::render (int)
{
    layoutIfNeeded();
    if (getProcessor() == nullptr)
        return;
    const int visible = getNumVisibleOptions();
    for (int n = m_page * perPage(); n < visible; ++n)
    {
        const auto area = getOptionArea (n);
        // An empty area means that n has passed the end of the page or that the page has no rows;
        // either way no later set would be drawn.
        if (area.isEmpty())
            break;
        renderOption (n, area);
    }
    if (m_pageCount > 1)
    {
        if (m_page < m_pageCount - 1)
            renderTextButton (nextText, m_nextArea, hoverNext);
        if (m_page > 0)
            renderTextButton (previousText, m_previousArea, hoverPrevious);
    }
    if (m_showSetAsDefault)
        renderTextButton (setAsDefaultText, m_setAsDefaultArea, hoverSetAsDefault);
    if (m_showClose)
        renderTextButton (closeText, m_closeArea, hoverClose);
    renderNotice();
}

void OxJucePresetBrowser::renderNotice()
{
    if (m_notice.isEmpty())
        return;
    // Right of "Set current as default", on its row.
    const int x = m_setAsDefaultArea.getRight() + m_left;
    // The "Set current as default" area is laid out even when that text is hidden, so the notice
    // has its place in both cases. In a narrow browser the width stops at 0 instead of going
    // negative.
    const juce::Rectangle<int> area (x, m_setAsDefaultArea.getY(),
                                     juce::jmax (0, getWidth() - m_left - x),
                                     m_setAsDefaultArea.getHeight());
    drawColouredText (area, m_notice, noticeColour, left, {});
}

void OxJucePresetBrowser::renderOption (int n, juce::Rectangle<int> area)
{
    const bool hovered = getHover() == n;
    if (hovered)
        fillRect (area, m_highlightColour);
    const int i = getPresetIndexOfVisible (n);
    // Names start after the number column for read-only sets too, so both kinds line up.
    const juce::Rectangle<int> nameArea (area.getX() + m_numberWidth + m_spacing, area.getY(),
                                         m_nameWidth, area.getHeight());
    const juce::String name = getOptionName (n);
    // Read-only sets are drawn without a number. With 64 of them, index 66 is a user set and gets
    // 66 - 64 + 1, shown as "03".
    if (i < m_readOnlyCount)
    {
        drawColouredText (nameArea, name, hovered ? juce::Colours::black : readOnlyNameColour, left,
                          {});
        return;
    }
    // A user set shows its own number, also when the mask leaves out sets before it.
    drawColouredText (area.withWidth (m_numberWidth),
                      juce::String::formatted ("%02i", i - m_readOnlyCount + 1), getFontColour(),
                      right, {});
    drawColouredText (nameArea, name, hovered ? juce::Colours::black : juce::Colours::white, left,
                      {});
}

void OxJucePresetBrowser::renderTextButton (const juce::String& text, juce::Rectangle<int> area,
                                            int code)
{
    if (getHover() == code)
        fillRect (area, m_highlightColour);
    drawString (text, area, nullptr);
}

//==============================================================================
void OxJucePresetBrowser::setShowSetAsDefault (bool show)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_showSetAsDefault = show;
    // The text can cost the columns a row, so the rows and pages must be worked out again.
    m_layoutNeeded.store (true);
}

// Needs no new layout: the close area is computed, and kept clear of the other text, whether or
// not it is shown.
void OxJucePresetBrowser::setShowClose (bool show)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_showClose = show;
}

void OxJucePresetBrowser::setParameterRange (int first, int end)
{
    m_firstParameter = first;
    m_endParameter = end;
}

void OxJucePresetBrowser::setCategoryMask (int mask)
{
    const juce::ScopedLock sl (getWidgetLock());
    if (mask == m_categoryMask)
        return;
    m_categoryMask = mask;
    // -1 marks the count as unknown. The page is left as it is, and the next layout clamps it to
    // the new page count.
    m_visibleCount = -1;
    m_widestName = 0;
    m_layoutNeeded.store (true);
}

void OxJucePresetBrowser::setPage (int page)
{
    const juce::ScopedLock sl (getWidgetLock());
    // The limit is the page count of the last layout; before the first one that is 1, so only page
    // 0 can be set.
    m_page = juce::jlimit (0, m_pageCount - 1, page);
}

void OxJucePresetBrowser::setHighlightColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_highlightColour = colour;
}

int OxJucePresetBrowser::getPage() const
{
    // The lock keeps this read apart from a layout on another thread. Values from separate getter
    // calls may still belong to different layouts.
    const juce::ScopedLock sl (getWidgetLock());
    return m_page;
}

int OxJucePresetBrowser::getPageCount() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_pageCount;
}

int OxJucePresetBrowser::getRowsPerColumn() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_rowsPerColumn;
}

int OxJucePresetBrowser::getColumnsPerPage() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_columnsPerPage;
}

int OxJucePresetBrowser::getRowHeight() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_rowHeight;
}

juce::Rectangle<int> OxJucePresetBrowser::getCloseArea() const
{
    // A rectangle is four integers, so without the lock a copy could mix old and new ones.
    const juce::ScopedLock sl (getWidgetLock());
    return m_closeArea;
}

juce::Rectangle<int> OxJucePresetBrowser::getSetAsDefaultArea() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_setAsDefaultArea;
}

// Laid out also when there is no further page and the text is not drawn; empty until the first
// layout.
juce::Rectangle<int> OxJucePresetBrowser::getNextArea() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_nextArea;
}

juce::Rectangle<int> OxJucePresetBrowser::getPreviousArea() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_previousArea;
}

} // namespace lumox
