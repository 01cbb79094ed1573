/*
 * Turns pointer movement over a list of rows into a hovered row, and from that either a timed or
 * clicked submenu or a choice, both handed to the control. The message thread writes the hovered
 * and opened rows as atomics, and each frame reads them to fade row highlights. Hit testing,
 * sizing and drawing share one row geometry, so a change to the inset or the row pitch has to
 * reach all three. The layout needs the control's font before it can measure anything.
 */
#include "widgets/menus/OxJuceMenuPopup.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
constexpr int hoverPollMs = 100;
constexpr int inset = 4;
const juce::Colour& fillColour = colourFill;
const juce::Colour& outlineColour = colourOutline;
const juce::Colour highlightColour (50, 50, 50);
const juce::Colour& disabledColour = colourGrey;
const juce::Colour separatorColour (108, 108, 108);
const juce::String submenuMark (">");
} // namespace

OxJuceMenuPopup::OxJuceMenuPopup (OxJuceMenuControl& control, OxJuceMenuControl::Item& entry)
    : OxOglChildComponent ("MenuPopup:" + entry.text), m_entry (entry), m_control (control),
      m_hoverTime (juce::Time::getCurrentTime())
{
    setEditor (control.getEditor());
}

OxJuceMenuPopup::~OxJuceMenuPopup()
{
    stopTimer();
}

//==============================================================================
void OxJuceMenuPopup::updateLayout()
{
    // Order matters here: measure() reads the font through getFont(), so the size comes last,
    // after the control's font has been ensured and taken over.
    setEditor (m_control.getEditor());
    m_control.ensureFont();
    setFont (m_control.getFontInUse());
    setJustification (m_control.getJustification());
    setSize (measure().x, measure().y);
}

juce::Point<int> OxJuceMenuPopup::measure() const
{
    const OxJuceOglFont* font = getFont();
    int widest = 0;
    for (const auto& child : m_entry.children)
    {
        if (font == nullptr)
            break;
        int width = font->getStringWidth (child->text);
        if (!child->children.empty())
            width += 4 + font->getStringWidth (submenuMark);
        widest = juce::jmax (widest, width);
    }
    // The 6 is the inset above and below less the 2-pixel gap the last row does not need. With
    // glyph height 14 and three rows: 3 x 16 + 6 = 54, while the last row's glyphs end at 4 + 2 x
    // 16 + 14 = 50, leaving 4 below.
    return {2 * inset + widest, (int)m_entry.children.size() * getRowPitch() + 6};
}

int OxJuceMenuPopup::getRowPitch() const
{
    // Without a font the pitch is still 2, which keeps the division in rowAt() off zero.
    const OxJuceOglFont* font = getFont();
    return (font != nullptr ? font->getHeight() : 0) + 2;
}

int OxJuceMenuPopup::getRowTop (int row) const
{
    return inset + row * getRowPitch();
}

int OxJuceMenuPopup::rowAt (juce::Point<int> point) const
{
    // The test on y is needed because integer division rounds towards zero: y = 3 would otherwise
    // give -1 / 16 = 0 and hit the first row.
    if (point.x < inset || point.y < inset || point.x > getWidth() - inset)
        return -1;
    // The gap under a row belongs to that row: with pitch 16, y = 19 gives row 0 and y = 20 gives
    // row 1.
    const int row = (point.y - inset) / getRowPitch();
    return row < (int)m_entry.children.size() ? row : -1;
}

//==============================================================================
void OxJuceMenuPopup::setHoverRow (int row)
{
    // Movement within one row ends here, so small motions neither restart the wait nor reopen a
    // submenu that has already opened.
    if (m_hoverRow.exchange (row) == row)
        return;
    m_hoverTime = juce::Time::getCurrentTime();
    // Only a shown row with a submenu has anything to wait for.
    const auto* entry = hoveredEntry();
    if (entry != nullptr && entry->enabled && !entry->children.empty() && isShowing())
        startTimer (hoverPollMs);
    else
        stopTimer();
}

const OxJuceMenuControl::Item* OxJuceMenuPopup::hoveredEntry() const
{
    const int row = m_hoverRow.load();
    if (row < 0 || row >= (int)m_entry.children.size())
        return nullptr;
    return m_entry.children[(size_t)row].get();
}

bool OxJuceMenuPopup::isSubmenuDue (juce::Time now) const
{
    const auto* entry = hoveredEntry();
    // A disabled entry's submenu stays shut, as a click would leave it.
    return entry != nullptr && entry->enabled && !entry->children.empty() &&
           now - m_hoverTime >= juce::RelativeTime::milliseconds (submenuDelayMs);
}

void OxJuceMenuPopup::close()
{
    stopTimer();
    setVisible (false);
    // Stored directly, as there is no wait to start. The entries' highlight values are not reset.
    m_hoverRow.store (-1);
    m_openedRow.store (-1);
}

void OxJuceMenuPopup::timerCallback()
{
    // A popup no longer shown (hidden, or its window unseen) waits for nothing.
    if (!isShowing())
    {
        stopTimer();
        return;
    }
    if (!isSubmenuDue (juce::Time::getCurrentTime()))
        return;
    // Stopped before the attempt, so each hover tries once, even when the control opens nothing.
    stopTimer();
    const int row = m_hoverRow.load();
    // The opened row stays lit after the pointer moves into the submenu, when mouseExit() has
    // cleared the hovered row.
    if (m_control.openSubmenu (*this, row))
        m_openedRow.store (row);
}

//==============================================================================
void OxJuceMenuPopup::mouseEnter (const juce::MouseEvent& event)
{
    setHoverRow (rowAt (event.getPosition()));
}

void OxJuceMenuPopup::mouseMove (const juce::MouseEvent& event)
{
    setHoverRow (rowAt (event.getPosition()));
}

void OxJuceMenuPopup::mouseExit (const juce::MouseEvent&)
{
    setHoverRow (-1);
}

void OxJuceMenuPopup::mouseUp (const juce::MouseEvent& event)
{
    const auto* entry = hoveredEntry();
    // The row comes from the last hover update, not from this event's position; a press that
    // became a drag does not count as a click.
    if (!event.mouseWasClicked() || entry == nullptr || !entry->enabled || entry->notSelectable)
        return;
    if (entry->children.empty())
    {
        // Listeners hear of the choice while the levels are still open; closing then clears this
        // popup's hovered row.
        m_control.selectItem (entry->id);
        m_control.closeAllPopups();
        return;
    }
    const int row = m_hoverRow.load();
    if (m_control.openSubmenu (*this, row))
        m_openedRow.store (row);
}

//==============================================================================
void OxJuceMenuPopup::render (int milliseconds)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    owner->getRequestedState().colour = fillColour;
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
    owner->getRequestedState().colour = outlineColour;
    drawRectOutline (getLocalBounds());

    // The rows are the control's entries, which change under its lock.
    const juce::ScopedLock entries (m_control.getWidgetLock());
    ensureFont();
    const OxJuceOglFont* font = getFontInUse();
    const int glyphHeight = font != nullptr ? font->getHeight() : 0;
    // Both rows are read once, so one frame draws every row from the same values.
    const int hovered = m_hoverRow.load();
    const int opened = m_openedRow.load();
    // Frames come at any interval, and the clock may step back.
    const int elapsed = juce::jlimit (0, 255, milliseconds);
    juce::Rectangle<int> row (inset, inset, getWidth() - 2 * inset, glyphHeight);
    for (size_t i = 0; i < m_entry.children.size(); ++i, row.translate (0, glyphHeight + 2))
        renderRow (*m_entry.children[i], row, (int)i == hovered || (int)i == opened, elapsed);
}

void OxJuceMenuPopup::renderRow (OxJuceMenuControl::Item& entry, juce::Rectangle<int> row,
                                 bool pointedAt, int milliseconds)
{
    const bool lit = pointedAt && entry.enabled;
    // Fading in is twice as fast as fading out: a 16 ms frame takes 0 to 32, or 255 down to 239.
    entry.highlight = lit ? juce::jmin (entry.highlight + 2 * milliseconds, 255)
                          : juce::jmax (entry.highlight - milliseconds, 0);
    // Further frames are requested only until the fade reaches its end, so a settled menu causes
    // no redraws of its own.
    if (entry.highlight != (lit ? 255 : 0))
        requestFrame();
    if (entry.notSelectable)
    {
        auto* owner = getOwner();
        owner->getRequestedState().colour = separatorColour;
        owner->applyGlState();
        glRecti (row.getX(), row.getY(), row.getRight(), row.getY() + 1);
        return;
    }
    juce::Colour colour = entry.enabled ? juce::Colours::white : disabledColour;
    if (entry.highlight > 0)
    {
        auto* owner = getOwner();
        owner->getRequestedState().colour =
            highlightColour.withAlpha ((juce::uint8)entry.highlight);
        owner->applyGlState();
        // The growth covers the side insets and half the gap on each side. With glyph height 14,
        // the first two rows at 4..18 and 20..34 become 3..19 and 19..35, which meet without
        // overlapping.
        const juce::Rectangle<int> lit = row.expanded (4, 1);
        glRecti (lit.getX(), lit.getY(), lit.getRight(), lit.getBottom());
        // This changes only disabled rows: one disabled while lit fades from white back to grey.
        colour = colour.interpolatedWith (juce::Colours::white, (float)entry.highlight / 255.0f);
    }
    const bool hasChildren = !entry.children.empty();
    const int justification = getJustification();
    // Text and mark are drawn as one string here, since two right-aligned draws would land on top
    // of each other.
    if (justification == right)
    {
        drawColouredText (row, hasChildren ? entry.text + submenuMark : entry.text, colour, right,
                          {});
        return;
    }
    drawColouredText (row, entry.text, colour, justification, {});
    if (hasChildren)
        drawColouredText (row, submenuMark, colour, right, {});
}

} // namespace lumox
