/*
 * Turns paths such as File|Open into a tree of entries and shows its levels as popups inside a
 * click hider that covers the window. addItem grows the tree and, beside it, a list of id and path
 * pairs sorted by id. showSubmenu opens the chain of popups along a path, openSubmenu replaces the
 * levels below one popup, and selectItem reports a choice to the listeners. A vertical drag steps
 * through the id list without opening a popup. The list of open popups is ordered by depth and
 * changes under the tree lock and then the popup lock.
 */
#include "widgets/menus/OxJuceMenuControl.h"

#include "widgets/OxJuceEditorBase.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/OxOglTree.h"
#include "widgets/menus/OxJuceMenuPopup.h"

#include <algorithm>

using namespace juce::gl;

namespace lumox
{

OxJuceMenuControl::Item::Item (int itemId, const juce::String& itemText)
    : id (itemId), text (itemText)
{
}

// Defined here because deleting the owned popup needs the complete OxJuceMenuPopup type.
OxJuceMenuControl::Item::~Item() = default;

//==============================================================================
OxJuceMenuControl::OxJuceMenuControl (const juce::String& name)
    : OxOglChildComponent (name), m_shownText (name)
{
    OxJuceEditorBase::setCoversWindow (m_clickHider);
}

OxJuceMenuControl::~OxJuceMenuControl()
{
    // Empties the list of open popups before the entries that own those popups are destroyed.
    closeAllPopups();
    // The popups are the hider's children: out of the window first, so no frame draws them as
    // they go.
    OxOglTree::removeChild (m_clickHider);
    m_root.children.clear();
    m_root.popup.reset();
}

//==============================================================================
juce::StringArray OxJuceMenuControl::splitPath (const juce::String& path)
{
    // A bar inside quotes does not split, and the quotes stay in the segment: a|"b|c" gives a and
    // "b|c", so joining the segments restores the path. An empty path gives no segments, while a
    // trailing bar adds an empty one.
    juce::StringArray segments;
    if (path.isEmpty())
        return segments;
    juce::String segment;
    bool quoted = false;
    for (const juce::juce_wchar c : path)
    {
        if (c == '"')
            quoted = !quoted;
        if (c == '|' && !quoted)
        {
            segments.add (segment);
            segment.clear();
            continue;
        }
        segment += c;
    }
    segments.add (segment);
    return segments;
}

int OxJuceMenuControl::indexOfChild (const Item& entry, const juce::String& text)
{
    // Separators are skipped because their text is empty and would match an empty segment. They
    // still count in the index, which therefore equals the popup's row. The first match wins.
    for (size_t i = 0; i < entry.children.size(); ++i)
        if (!entry.children[i]->notSelectable && entry.children[i]->text == text)
            return (int)i;
    return -1;
}

OxJuceMenuControl::Item* OxJuceMenuControl::findChild (const Item& entry, const juce::String& text)
{
    const int at = indexOfChild (entry, text);
    return at >= 0 ? entry.children[(size_t)at].get() : nullptr;
}

OxJuceMenuControl::Item* OxJuceMenuControl::findEntry (const juce::String& path)
{
    // An empty path never enters the loop and answers the root, which is how addSeparator reaches
    // the top level.
    Item* entry = &m_root;
    for (const auto& segment : splitPath (path))
    {
        entry = findChild (*entry, segment);
        if (entry == nullptr)
            return nullptr;
    }
    return entry;
}

const OxJuceMenuControl::Item* OxJuceMenuControl::findItem (const juce::String& path) const
{
    // The cast lets both lookups share one walk; findEntry itself changes nothing.
    return const_cast<OxJuceMenuControl*> (this)->findEntry (path);
}

int OxJuceMenuControl::addItem (const juce::String& path, int id)
{
    // Adding File|Open with id 7 to an empty menu creates File under the next submenu id and Open
    // under 7, and answers 7. A path that already exists keeps its entry and answers the old id,
    // whatever id was passed.
    const juce::StringArray segments = splitPath (path);
    Item* entry = &m_root;
    for (int i = 0; i < segments.size(); ++i)
    {
        Item* child = findChild (*entry, segments[i]);
        if (child == nullptr)
        {
            const int childId = i == segments.size() - 1 ? id : m_nextSubmenuId++;
            auto fresh = std::make_unique<Item> (childId, segments[i]);
            child = fresh.get();
            {
                // The entry is built outside the lock and only linked in under it, which keeps the
                // hold short.
                const juce::ScopedLock sl (getWidgetLock());
                entry->children.push_back (std::move (fresh));
            }
            // The whole path up to this level is stored, not just the segment, because mouseDrag
            // uses this text to find the entry again.
            setItemText (childId, segments.joinIntoString ("|", 0, i + 1));
        }
        entry = child;
    }
    return entry->id;
}

void OxJuceMenuControl::disableItem (const juce::String& path)
{
    const juce::StringArray segments = splitPath (path);
    // An empty path names the root, which is left enabled; the return also keeps the segment count
    // minus one from going negative.
    if (segments.isEmpty())
        return;
    Item* parent = findEntry (segments.joinIntoString ("|", 0, segments.size() - 1));
    if (parent == nullptr)
        return;
    if (Item* entry = findChild (*parent, segments[segments.size() - 1]))
    {
        const juce::ScopedLock sl (getWidgetLock());
        entry->enabled = false;
    }
}

void OxJuceMenuControl::addSeparator (const juce::String& submenuPath)
{
    Item* parent = findEntry (submenuPath);
    if (parent == nullptr)
        return;
    // A separator takes up a row among the children but has no pair in the id list, so a drag
    // cannot land on it.
    auto separator = std::make_unique<Item> (-1, juce::String());
    separator->notSelectable = true;
    const juce::ScopedLock sl (getWidgetLock());
    parent->children.push_back (std::move (separator));
}

//==============================================================================
std::vector<OxJuceMenuControl::IdText>::const_iterator OxJuceMenuControl::findIdText (int id) const
{
    // Answers the first pair whose id is not below the one sought, which is either the match or
    // the place to insert it. Callers must compare the id, and the list must stay in ascending
    // order.
    return std::lower_bound (m_idTexts.begin(), m_idTexts.end(), id,
                             [] (const IdText& pair, int value) { return pair.id < value; });
}

void OxJuceMenuControl::setItemText (int id, const juce::String& text)
{
    const auto at = findIdText (id);
    if (at != m_idTexts.end() && at->id == id)
    {
        // findIdText answers a const iterator, so the write goes through an index.
        m_idTexts[(size_t)(at - m_idTexts.begin())].text = text;
        return;
    }
    m_idTexts.insert (at, {text, id});
}

juce::String OxJuceMenuControl::getItemText (int id) const
{
    const auto at = findIdText (id);
    return at != m_idTexts.end() && at->id == id ? at->text : juce::String();
}

int OxJuceMenuControl::indexOfItemText (int id) const
{
    const auto at = findIdText (id);
    return at != m_idTexts.end() && at->id == id ? (int)(at - m_idTexts.begin()) : -1;
}

//==============================================================================
void OxJuceMenuControl::setCurrentId (int id)
{
    // Sets the flag that mouseDrag requires and tells no listener, unlike selectItem. An id
    // missing from the list gives a start index of -1, which also stops a drag.
    m_hasCurrent = true;
    m_currentId = id;
    m_dragStartIndex = indexOfItemText (id);
}

void OxJuceMenuControl::selectItem (int id)
{
    // The id is stored before the calls, so a listener that asks for the current one sees the new
    // choice.
    m_currentId = id;
    const juce::String text = getItemText (id);
    // Runs backwards so that a listener may remove itself during its own call.
    for (int i = m_listeners.size(); --i >= 0;)
        m_listeners.getUnchecked (i)->menuItemChosen (this, text, id);
}

void OxJuceMenuControl::addListener (Listener* listener)
{
    m_listeners.addIfNotAlreadyThere (listener);
}

//==============================================================================
OxJuceMenuControl::Placement OxJuceMenuControl::placePopup (juce::Rectangle<int> anchor,
                                                            juce::Point<int> offset, int direction,
                                                            juce::Point<int> popupSize,
                                                            juce::Point<int> areaSize)
{
    using Dir = OxJuceMenuPopup::Direction;
    // At most one flip happens, and the opposite side is not tested in turn. With an anchor ending
    // at 500, a popup 200 wide and an area of 640, 700 is too far right, so the popup goes to the
    // left.
    if (direction == Dir::left && anchor.getX() < popupSize.x)
        direction = Dir::right;
    else if (direction == Dir::right && anchor.getRight() + popupSize.x > areaSize.x)
        direction = Dir::left;
    else if (direction == Dir::up && anchor.getY() < popupSize.y)
        direction = Dir::down;
    else if (direction == Dir::down && anchor.getBottom() + popupSize.y > areaSize.y)
        direction = Dir::up;

    juce::Point<int> topLeft;
    switch (direction)
    {
    case Dir::left:
        topLeft = {anchor.getX() - popupSize.x, anchor.getY() + offset.y};
        break;
    case Dir::right:
        topLeft = {anchor.getRight(), anchor.getY() + offset.y};
        break;
    case Dir::up:
        topLeft = {anchor.getX() + offset.x, anchor.getY() - popupSize.y};
        break;
    default:
        topLeft = {anchor.getX() + offset.x, anchor.getBottom()};
        break;
    }
    // A popup that would pass the bottom edge moves up: at 300 with a height of 150 in an area of
    // 400, it ends at 250.
    if (topLeft.y + popupSize.y > areaSize.y)
        topLeft.y = areaSize.y - popupSize.y;
    // The direction after any flip is returned, so that deeper levels can continue the same way.
    return {topLeft, direction};
}

OxJuceMenuPopup& OxJuceMenuControl::popupOf (Item& entry)
{
    if (entry.popup == nullptr)
    {
        auto popup = std::make_unique<OxJuceMenuPopup> (*this, entry);
        // The popup is made once per entry and reused. It joins the hider hidden, so no frame
        // draws it before it has been placed.
        OxOglTree::addChildHidden (m_clickHider, *popup);
        entry.popup = std::move (popup);
    }
    return *entry.popup;
}

OxJuceMenuPopup& OxJuceMenuControl::showPopup (Item& entry, juce::Rectangle<int> anchor,
                                               juce::Point<int> offset, int direction)
{
    OxJuceMenuPopup& popup = popupOf (entry);
    // The layout comes first because the placement reads the popup's size.
    popup.updateLayout();
    const Placement placement =
        placePopup (anchor, offset, direction, {popup.getWidth(), popup.getHeight()},
                    {m_clickHider.getWidth(), m_clickHider.getHeight()});
    popup.setDirection (placement.direction);
    popup.setTopLeftPosition (placement.topLeft);
    OxOglTree::toFront (popup);
    popup.setVisible (true);
    // Appending keeps the list in order of depth, which closePopupsAfter relies on.
    m_openPopups.add (&popup);
    return popup;
}

void OxJuceMenuControl::showSubmenu (const juce::String& path)
{
    OxOglComponent* window = OxOglTree::findOxOglComponent (*this);
    if (window == nullptr)
        return;
    // One tree change for the frames: no level is ever drawn half placed. The tree lock always
    // comes before the popup lock (a destruction of the control takes them in that order).
    const OxOglTree::ScopedLock tree (*window);
    const juce::ScopedLock popups (m_popupLock);
    // Starting from an empty list makes a popup's index equal to its level. The popup lock is
    // taken again inside, which a juce::CriticalSection allows on the same thread.
    closeAllPopups();
    m_clickHider.setEditor (getEditor());
    // The hider needs its bounds before the first popup, since showPopup uses its size as the area
    // that popups must fit.
    OxOglTree::setBounds (m_clickHider, window->getLocalBounds());
    OxOglTree::addChild (*window, m_clickHider);
    OxOglTree::toFront (m_clickHider);

    const juce::StringArray segments = splitPath (path);
    Item* entry = &m_root;
    juce::Rectangle<int> anchor = window->getLocalArea (this, getLocalBounds());
    juce::Point<int> offset;
    int direction = OxJuceMenuPopup::down;
    // The root opens below the control, its submenu to the right, and deeper levels follow the
    // direction the previous popup ended up with. A path of two submenus therefore opens three
    // popups.
    for (int level = 0;; ++level)
    {
        OxJuceMenuPopup& popup = showPopup (*entry, anchor, offset, direction);
        direction = level == 0 ? (int)OxJuceMenuPopup::right : popup.getDirection();
        if (level >= segments.size())
            return;
        const int row = indexOfChild (*entry, segments[level]);
        // An unknown segment or an entry without children ends the walk; the popups opened so far
        // stay.
        if (row < 0 || entry->children[(size_t)row]->children.empty())
            return;
        anchor = popup.getBounds();
        offset = {0, popup.getRowTop (row)};
        entry = entry->children[(size_t)row].get();
    }
}

bool OxJuceMenuControl::openSubmenu (OxJuceMenuPopup& popup, int row)
{
    const OxOglTree::ScopedLock tree (m_clickHider);
    const juce::ScopedLock popups (m_popupLock);
    const int at = m_openPopups.indexOf (&popup);
    auto& children = popup.getEntry().children;
    // Tested before anything closes, so a row without a submenu, or a popup that is no longer
    // open, leaves the deeper levels as they are.
    if (at < 0 || row < 0 || row >= (int)children.size() || children[(size_t)row]->children.empty())
        return false;
    closePopupsAfter (at);
    int direction = popup.getDirection();
    // A popup placed above or below its anchor sends its submenu to the right; one already going
    // left or right keeps its direction.
    if (direction == OxJuceMenuPopup::up || direction == OxJuceMenuPopup::down)
        direction = OxJuceMenuPopup::right;
    showPopup (*children[(size_t)row], popup.getBounds(), {0, popup.getRowTop (row)}, direction);
    return true;
}

void OxJuceMenuControl::closePopupsAfter (int index)
{
    // Closes from the deepest level up and takes each popup off the list before calling close. The
    // popup at the index stays open, so -1 closes them all.
    while (m_openPopups.size() > index + 1)
        m_openPopups.removeAndReturn (m_openPopups.size() - 1)->close();
}

void OxJuceMenuControl::closeAllPopups()
{
    const OxOglTree::ScopedLock tree (m_clickHider);
    const juce::ScopedLock popups (m_popupLock);
    closePopupsAfter (-1);
    m_clickHider.setVisible (false);
}

void OxJuceMenuControl::closeMenu()
{
    m_clickOpens = false;
    closeAllPopups();
}

juce::Array<OxJuceMenuPopup*> OxJuceMenuControl::getOpenPopups() const
{
    const juce::ScopedLock popups (m_popupLock);
    // The caller gets a copy made under the lock and can walk it after the lock is released; the
    // entries still own the popups.
    return m_openPopups;
}

//==============================================================================
void OxJuceMenuControl::setMargins (int marginX, int marginY)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_marginX = marginX;
    m_marginY = marginY;
}

void OxJuceMenuControl::setBorderColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_borderColour = colour;
}

void OxJuceMenuControl::setName (const juce::String& name)
{
    OxOglChildComponent::setName (name);
    const juce::ScopedLock sl (getWidgetLock());
    // render draws this copy and not the component's name, so both have to change together.
    m_shownText = name;
}

void OxJuceMenuControl::render (int)
{
    auto* owner = getOwner();
    if (owner == nullptr)
        return;
    // Margins wider than the control give an empty area instead of a negative size: a width of 30
    // with margins of 20 becomes 0.
    const juce::Rectangle<int> area (m_marginX, m_marginY,
                                     juce::jmax (0, getWidth() - 2 * m_marginX),
                                     juce::jmax (0, getHeight() - 2 * m_marginY));
    owner->getRequestedState().colour = juce::Colours::black;
    // glRecti draws at once with the current GL state, so the requested colour has to be applied
    // first.
    owner->applyGlState();
    glRecti (area.getX(), area.getY(), area.getRight(), area.getBottom());
    if (m_borderColour != juce::Colours::black && !area.isEmpty())
    {
        owner->getRequestedState().colour = m_borderColour;
        drawRectOutline (area);
    }
    drawColouredText (area.translated (0, 1), m_shownText, juce::Colours::white, centred, {});
}

//==============================================================================
void OxJuceMenuControl::mouseDown (const juce::MouseEvent&)
{
    // The index at the press stays the reference for the whole drag. selectItem changes the
    // current id on the way, and counting from that would add the same distance again at each
    // move.
    m_dragStartIndex = indexOfItemText (m_currentId);
}

void OxJuceMenuControl::mouseDrag (const juce::MouseEvent& event)
{
    if (!m_hasCurrent || m_dragStartIndex < 0 || m_idTexts.empty())
        return;
    // Up is forward: one pair per 10 pixels, truncated towards the start.
    const int index = juce::jlimit (0, (int)m_idTexts.size() - 1,
                                    m_dragStartIndex - event.getDistanceFromDragStartY() / 10);
    // From index 4, a drag of 25 pixels up gives -25 / 10 = -2 and so index 6, or 5 when the list
    // has only six pairs.
    const IdText pair = m_idTexts[(size_t)index];
    // Moves within the same 10-pixel step end here and do not notify the listeners again.
    if (pair.id == m_currentId)
        return;
    const Item* entry = findItem (pair.text);
    // The id list also holds submenus and disabled items. A drag passes over them, and the last
    // choice stands until it reaches an enabled item without children.
    if (entry == nullptr || !entry->enabled || !entry->children.empty())
        return;
    selectItem (pair.id);
}

void OxJuceMenuControl::mouseUp (const juce::MouseEvent& event)
{
    // A release that ends a drag is not a click, so choosing by dragging neither opens nor closes
    // popups.
    if (!event.mouseWasClicked())
        return;
    if (getOpenPopups().isEmpty() && m_clickOpens)
        showSubmenu ({});
    else
        closeAllPopups();
}

} // namespace lumox
