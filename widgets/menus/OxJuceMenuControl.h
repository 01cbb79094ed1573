#pragma once

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/gl/OxOglChildComponent.h"
#include "widgets/menus/OxJuceMouseClickHider.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace lumox
{

class OxJuceMenuPopup;

/**
    A drop-down menu drawn with OpenGL. Its entries form a tree given as "|"-separated paths
    ("Seconds|10" is the entry "10" in the submenu "Seconds"; a part between double quotes may
    hold "|" and keeps its quotes). A click on the closed control opens the top level below it,
    resting on a row with children for half a second (or clicking it) opens that submenu beside
    it, and a click on an enabled leaf chooses it and tells the listeners. A vertical drag on the
    closed control steps through the entries by id, one per 10 pixels, without opening anything.
    While levels are open, an invisible OxJuceMouseClickHider covers the window so that a click
    anywhere else closes them. The control shows its component name.

    Every entry has one owner, its parent entry, and owns the popup that shows its children;
    popups refer to their entry and never copy it, so entries can be added while levels are open
    and each popup is deleted exactly once, with the control.

    Threads: everything on the message thread except drawing. The entries are the control's: they
    change under its widget lock, which a frame holds while it draws the control, and which a
    popup's frame takes after the popup's own widget lock while it draws the rows. The popup lock
    guards the list of open levels; where both are taken, the window's tree lock comes first.
*/
class OxJuceMenuControl : public OxOglChildComponent, public OxJuceOglFontUser
{
public:
    /** One menu entry. Entries live on the heap, so popups may keep references to them while
        their parent's list grows. */
    struct Item
    {
        Item (int id, const juce::String& text);
        ~Item();

        int id;
        /** A separator: drawn as a line, never chosen. */
        bool notSelectable = false;
        bool enabled = true;
        /** The path segment shown in the entry's row. */
        juce::String text;
        std::vector<std::unique_ptr<Item>> children;
        /** Hover highlight 0..255, animated by the popup on the render thread. */
        int highlight = 0;
        /** Shows the children; made when first opened. */
        std::unique_ptr<OxJuceMenuPopup> popup;

        JUCE_DECLARE_NON_COPYABLE (Item)
    };

    /** Told of every choice, by click or by drag. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The entry with that id and id text was chosen. Message thread. */
        virtual void menuItemChosen (OxJuceMenuControl* control, const juce::String& text,
                                     int id) = 0;
    };

    /** Where placePopup puts a popup and the direction it opens in after flipping. */
    struct Placement
    {
        juce::Point<int> topLeft;
        int direction;
    };

    /** The control shows the name. Message thread. */
    explicit OxJuceMenuControl (const juce::String& name);

    /** Closes the levels and takes them out of the window before they are deleted. Message
        thread, within OxOglTree::destroy or after the render thread stopped. */
    ~OxJuceMenuControl() override;

    //==============================================================================
    // Entries.

    /** Walks the path from the top level, appending each missing segment: the last with the
        given id, the others as submenus numbered 0, 1, 2 ... in order of creation. Each new
        entry's path is recorded as its id text. An existing path changes nothing. Returns the
        id of the entry at the path (-1 for the empty path). Message thread. */
    int addItem (const juce::String& path, int id);

    /** The entry at the path (the empty path is the root above the top level); null when
        missing. Message thread. */
    const Item* findItem (const juce::String& path) const;

    /** The entry at the path stays visible in grey and can no longer be chosen. Message
        thread. */
    void disableItem (const juce::String& path);

    /** Appends a separator to the entries of the submenu at the path (the top level for the
        empty path): a row with a line along its top and no text, which clicks never choose,
        which takes no id text (so drags step over it) and which no path names. Nothing when the
        path names no entry. Message thread. */
    void addSeparator (const juce::String& submenuPath);

    /** The path's "|"-separated segments; "|" within double quotes does not separate, and the
        quotes stay. The empty path has none. Any thread. */
    static juce::StringArray splitPath (const juce::String& path);

    /** The id texts, sorted by ascending id, one per id: replaces the id's text or inserts it
        at its place. Message thread. */
    void setItemText (int id, const juce::String& text);
    /** The id's text; empty for an id without one. Message thread. */
    juce::String getItemText (int id) const;
    /** The position of the id among the id texts; -1 when absent. Message thread. */
    int indexOfItemText (int id) const;

    //==============================================================================
    // The choice.

    /** The current choice without notification; from then on dragging steps from it. Message
        thread. */
    void setCurrentId (int id);
    /** Message thread. */
    int getCurrentId() const { return m_currentId; }

    /** Makes the id the choice and tells every listener, the last added first, even when it
        was the choice already. Message thread. */
    void selectItem (int id);

    /** Adds the listener unless it is there already. Message thread. */
    void addListener (Listener* listener);

    //==============================================================================
    // Levels.

    /** Closes every level, then opens the top level below the control and, for each segment of
        the path that names an entry with children, that entry's level beside the one before.
        The empty path opens the top level only. Nothing outside an OxOglComponent. Message
        thread. */
    void showSubmenu (const juce::String& path);

    /** Closes the levels opened after the popup and opens the children of its row beside it.
        False when the popup is not open or the row has no children. Message thread. */
    bool openSubmenu (OxJuceMenuPopup& popup, int row);

    /** Hides every open level and the click hider. Message thread. */
    void closeAllPopups();

    /** Clicks no longer open the menu (and it closes): only dragging changes the choice.
        Message thread. */
    void closeMenu();

    /** The open levels from the top down. Message thread. */
    juce::Array<OxJuceMenuPopup*> getOpenPopups() const;

    /** The cover whose children the levels are. Message thread. */
    OxJuceMouseClickHider& getClickHider() { return m_clickHider; }

    /** Where a popup of that size goes beside the anchor, in an area of that size starting at
        (0, 0): a direction without room flips to its opposite (left 0, right 1, up 2, down 3);
        left and right open at the anchor's top plus the offset's y, up and down at its left plus
        the offset's x; a popup that would pass the area's bottom ends at it. Any thread. */
    static Placement placePopup (juce::Rectangle<int> anchor, juce::Point<int> offset,
                                 int direction, juce::Point<int> popupSize,
                                 juce::Point<int> areaSize);

    //==============================================================================
    // Look.

    /** The control draws its local bounds inset by x on the left and right and by y at the top
        and bottom. Message thread. */
    void setMargins (int marginX, int marginY);

    /** The 1-pixel outline of the drawn area; black draws none. Message thread. */
    void setBorderColour (juce::Colour colour);

    /** The shown text is the component name. Message thread. */
    void setName (const juce::String& name) override;

    /** The drawn area filled black, its outline in the border colour, and the name in white,
        centred one pixel lower. Render thread, under the widget lock. */
    void render (int milliseconds) override;

    //==============================================================================
    // Mouse.

    /** A drag starts from the current choice. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;
    /** Each 10 pixels up choose the next id text, down the one before, when its entry is an
        enabled leaf. Message thread. */
    void mouseDrag (const juce::MouseEvent& event) override;
    /** A click opens the top level, or closes the levels. Message thread. */
    void mouseUp (const juce::MouseEvent& event) override;

private:
    struct IdText
    {
        juce::String text;
        int id;
    };

    Item* findEntry (const juce::String& path);
    static int indexOfChild (const Item& entry, const juce::String& text);
    static Item* findChild (const Item& entry, const juce::String& text);
    OxJuceMenuPopup& popupOf (Item& entry);
    OxJuceMenuPopup& showPopup (Item& entry, juce::Rectangle<int> anchor, juce::Point<int> offset,
                                int direction);
    void closePopupsAfter (int index);
    std::vector<IdText>::const_iterator findIdText (int id) const;

    Item m_root{-1, {}};
    int m_nextSubmenuId = 0;
    juce::CriticalSection m_popupLock;
    juce::Array<OxJuceMenuPopup*> m_openPopups;
    OxJuceMouseClickHider m_clickHider{*this};
    juce::Array<Listener*> m_listeners;
    bool m_hasCurrent = false;
    bool m_clickOpens = true;
    int m_currentId = -1;
    int m_dragStartIndex = -1;
    int m_marginX = 0;
    int m_marginY = 0;
    juce::Colour m_borderColour{colourGrey};
    /** The name as frames read it: juce::Component keeps its own unguarded. */
    juce::String m_shownText;
    std::vector<IdText> m_idTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceMenuControl)
};

} // namespace lumox
