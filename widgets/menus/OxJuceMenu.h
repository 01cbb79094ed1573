#pragma once

#include "engine/OxJuceChannelUser.h"
#include "widgets/controls/OxJuceButton.h"
#include "widgets/controls/OxJuceControl.h"
#include "widgets/menus/OxJuceMenuScreen.h"
#include "widgets/menus/OxJuceModalBackground.h"

#include <functional>
#include <memory>
#include <vector>

namespace lumox
{

class OxJuceEditorBase;

/**
    The menu overlay drawn inside the window: the modal background and a vertical list of items
    (text lines, headings, buttons, toggles) on the centred panel, built by the current screen.
    An item button that carries a screen switches to it when clicked. The editor shows and
    hides the menu by its menu parameter.

    The menu owns a fixed set of 50 item buttons, made once; a screen uses them in order, and
    builders refuse to add past the last (they answer null). Items are named "Menu item <i>"
    and carry the component property "menu_item" = i. Message thread only.
*/
class OxJuceMenu : public OxJuceControl::Listener, public OxJuceChannelUser
{
public:
    static constexpr int numItemSlots = 50;
    static constexpr int defaultItemWidth = 300;

    /** The 50 item buttons, hidden and outside the window. Message thread. */
    OxJuceMenu();
    ~OxJuceMenu() override;

    void setEditor (OxJuceEditorBase* editor) { m_editor = editor; }
    OxJuceEditorBase* getEditor() const { return m_editor; }

    /** When it changes: lays out the background and shows or hides it; showing opens the main
        menu, hiding clears the screen. */
    void setMenuVisible (bool show);
    bool isMenuVisible() const { return m_visible; }

    /** An open menu is hidden and shown again (back to the main menu) after a resize. */
    void refreshLayout();

    /** The main menu becomes the current screen. */
    void openMenu();

    /** Clears the screen and shows this one, then any screen it queued, until none is left.
        Called while a screen is being built, it only queues. */
    void setScreen (std::unique_ptr<OxJuceMenuScreen> screen);

    /** Queues a screen to follow the one being built. */
    void setNextScreen (std::unique_ptr<OxJuceMenuScreen> screen);

    /** What a screen does outside the window (opening a web page or a document, changing a
        parameter): run once the screens are built and the tree lock is released, after the
        refresh that built them (OxJuceEditorBase::runAfterRefresh); those after one that
        closed the window are dropped. */
    void runAfterScreen (std::function<void()> action);

    /** Deletes the current screen and every item's target screen; each placed item ends its
        gesture, leaves the window, is unbound and set to 0 without notification. */
    void clearScreen();

    OxJuceMenuScreen* getCurrentScreen() const { return m_currentScreen.get(); }

    //==============================================================================
    // Item builders: each places its item below the last (cursor y) and advances the cursor;
    // x centres on the editor. Null when no editor is set or the item slots are used up.

    /** An item of the current item width (at most the editor's width). */
    OxJuceButton* addItem (int height);

    /** A line of text in the 11-pixel font, (200, 200, 200) on nothing. */
    OxJuceButton* addTextLine (const juce::String& text, int height);

    /** A 13-pixel text line in the 14-pixel font. */
    OxJuceButton* addHeading (const juce::String& text);

    /** A momentary button as wide as its text + 10, orange (alpha 100 off, 255 on). */
    OxJuceButton* addButton (const juce::String& text);

    /** A button that switches to the screen (owned by the menu). */
    OxJuceButton* addScreenButton (const juce::String& text,
                                   std::unique_ptr<OxJuceMenuScreen> screen);

    /** A button that opens the web address. */
    OxJuceButton* addLinkButton (const juce::String& text, const juce::String& url);

    /** A right-justified label and, on the same row, an "Off"/"On" toggle bound to the
        parameter; answers the toggle. */
    OxJuceButton* addToggle (const juce::String& label, int parameterId);

    void addGap (int pixels) { m_cursorY += pixels; }

    /** The logo and "ORVEX Audio <product>", side by side or, when that is wider than the
        window, stacked. */
    void addHeader();

    /** The width of the next items (each screen starts at 300). */
    void setItemWidth (int width) { m_itemWidth = width; }

    /** The items the current screen uses, and item 0..49. */
    int getItemCount() const { return m_itemCount; }
    OxJuceButton& getItem (int index) { return *m_items[index].button; }
    juce::Rectangle<int> getPanelBounds() const { return m_background.getPanelBounds(); }

    /** The maker's forwarding address for the hotlink id, with the query keys "id",
        "version", "hotlink" and "format" in that order. */
    juce::String buildHotlinkUrl (const juce::String& hotlinkId) const;

    /** Opens buildHotlinkUrl in the default browser. */
    void openHotlink (const juce::String& hotlinkId);

    //==============================================================================
    // OxJuceControl::Listener

    /** A clicked item with a target screen switches to it. */
    void controlValueChanged (OxJuceControl* control) override;
    void controlGestureBegin (OxJuceControl*) override {}
    void controlGestureEnd (OxJuceControl*) override {}

private:
    struct MenuItemSlot
    {
        std::unique_ptr<OxJuceButton> button;
        std::unique_ptr<OxJuceMenuScreen> target;
        bool placed = false;
    };

    /** Squeezes a screen taller than the panel into it. */
    void layoutItems();
    int getCentreX() const;
    OxJuceOglFont* getFont (int pixelSize) const;

    OxJuceEditorBase* m_editor = nullptr;
    bool m_visible = false;
    OxJuceModalBackground m_background;
    MenuItemSlot m_items[numItemSlots];
    std::unique_ptr<OxJuceMenuScreen> m_currentScreen;
    std::unique_ptr<OxJuceMenuScreen> m_nextScreen;
    bool m_buildingScreen = false;
    std::vector<std::function<void()>> m_afterScreen;
    int m_itemCount = 0;
    int m_cursorY = 0;
    int m_itemWidth = defaultItemWidth;

    JUCE_DECLARE_NON_COPYABLE (OxJuceMenu)
};

} // namespace lumox
