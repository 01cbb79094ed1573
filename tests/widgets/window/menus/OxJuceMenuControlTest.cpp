// The drop-down menu's rules: the entry tree and id texts built from "|" paths, drag steps on
// the closed control, where levels open, their sizes and rows, the submenu delay, entries that
// keep one owner per popup while levels are open, grow and go, and separators that are never
// chosen.

#include "support/MenuTestSupport.h"

#include "widgets/gl/OxJuceOglFont.h"

#include <algorithm>
#include <type_traits>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::menu;

// Copies of entries would each delete the same popup.
static_assert (!std::is_copy_constructible_v<OxJuceMenuControl::Item>);
static_assert (!std::is_copy_assignable_v<OxJuceMenuControl::Item>);

namespace
{
// Lists the direct children only, in the order the entry holds them, so a test can compare one
// level of the tree with a plain list.
juce::StringArray childTexts (const OxJuceMenuControl::Item& entry)
{
    juce::StringArray texts;
    for (const auto& child : entry.children)
        texts.add (child->text);
    return texts;
}
} // namespace

// The shared window and menu. Tests that need other entries, or that look only at ids and paths,
// make their own control instead.
class OxJuceMenuControlRules : public GlWindowTest
{
protected:
    /** A menu in a shown window with the span-menu shape: three submenus, leaves from 3. */
    OxJuceMenuControl& openWindowWithMenu()
    {
        open (400, 300, {60, 50, 440, 340}, {20, 20});
        auto& menu = make<OxJuceMenuControl> ("All");
        // The control ends at y = 40, which is where the top level is expected when it opens
        // below.
        menu.setBounds (20, 20, 120, 20);
        menu.addItem ("Seconds|10", 3);
        menu.addItem ("Seconds|30", 4);
        menu.addItem ("Minutes|1", 5);
        menu.addItem ("Minutes|5", 6);
        menu.addItem ("Hours|1", 7);
        menu.addItem ("All", 8);
        addWidget (*editor, ogl(), menu);
        return menu;
    }
};

TEST_F (OxJuceMenuControlRules, PathsBuildOneTreeWithSortedIdTexts)
{
    // A "|" between double quotes does not split, and the quotes stay in the segment. A quote that
    // is never closed runs to the end of the path. Two bars in a row give an empty segment in the
    // middle, while an empty path gives no segments at all.
    const struct
    {
        const char* path;
        juce::StringArray segments;
    } splits[] = {
        {"", {}},
        {"Top", {"Top"}},
        {"Seconds|10", {"Seconds", "10"}},
        {"\"a|b\"|c", {"\"a|b\"", "c"}},
        {"x\"|\"y", {"x\"|\"y"}},
        {"a||b", {"a", "", "b"}},
        {"\"open|to the end", {"\"open|to the end"}},
    };
    for (const auto& split : splits)
        EXPECT_EQ (OxJuceMenuControl::splitPath (split.path), split.segments) << split.path;

    OxJuceMenuControl menu ("menu");
    // addItem returns the id the path really has. "Seconds|10" is added twice, first with 30 and
    // then with 99, and the second call returns 30 and changes nothing. An empty path names no
    // entry and returns -1.
    const struct
    {
        const char* path;
        int id;
        int returned;
    } additions[] = {
        {"Seconds|10", 30, 30}, {"Seconds|20", 20, 20}, {"Minutes|1", 40, 40},
        {"Seconds|10", 99, 30}, {"\"a|b\"|c", 50, 50},  {"x\"|\"y", 60, 60},
        {"Top", 10, 10},        {"", 70, -1},
    };
    for (const auto& addition : additions)
        EXPECT_EQ (menu.addItem (addition.path, addition.id), addition.returned) << addition.path;

    // The empty path finds the root, which holds the top level and has -1 instead of an id of its
    // own.
    const auto* root = menu.findItem ("");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (root->id, -1);
    // Children stay in the order they were added and are not sorted by id: "Top" has id 10 but
    // comes last, and below "Seconds" the entry with id 30 stands before the one with id 20.
    EXPECT_EQ (childTexts (*root),
               (juce::StringArray{"Seconds", "Minutes", "\"a|b\"", "x\"|\"y", "Top"}));
    ASSERT_NE (menu.findItem ("Seconds"), nullptr);
    EXPECT_EQ (childTexts (*menu.findItem ("Seconds")), (juce::StringArray{"10", "20"}));
    EXPECT_EQ (menu.findItem ("\"a|b\"|c")->id, 50);
    // Looking up a missing leaf or a missing submenu gives a null pointer.
    EXPECT_EQ (menu.findItem ("Seconds|30"), nullptr);
    EXPECT_EQ (menu.findItem ("Hours"), nullptr);

    // Submenus are numbered in order of creation; each id once, in ascending order.
    const struct
    {
        int id;
        const char* text;
        int index;
    } idTexts[] = {
        {0, "Seconds", 0},     {1, "Minutes", 1},     {2, "\"a|b\"", 2},    {10, "Top", 3},
        {20, "Seconds|20", 4}, {30, "Seconds|10", 5}, {40, "Minutes|1", 6}, {50, "\"a|b\"|c", 7},
        {60, "x\"|\"y", 8},    {99, "", -1},          {70, "", -1},         {-1, "", -1},
    };
    // The index is the position among the sorted ids 0, 1, 2, 10, 20, 30, 40, 50, 60, so id 30 is
    // at 5. Ids 99 and 70 were refused by addItem and must have left no text, and the root's -1
    // has none either. Such ids give an empty text and index -1.
    for (const auto& idText : idTexts)
    {
        EXPECT_EQ (menu.getItemText (idText.id), idText.text) << idText.id;
        EXPECT_EQ (menu.indexOfItemText (idText.id), idText.index) << idText.id;
    }

    // Id 25 is new and goes between 20 (index 4) and 30, so it gets index 5 and the later ids move
    // up by one. Id 30 exists, so only its text changes; a second pair for it would put 60 at 10
    // instead of 9.
    menu.setItemText (25, "inserted");
    menu.setItemText (30, "replaced");
    EXPECT_EQ (menu.indexOfItemText (25), 5);
    EXPECT_EQ (menu.indexOfItemText (30), 6);
    EXPECT_EQ (menu.indexOfItemText (60), 9);
    EXPECT_EQ (menu.getItemText (30), "replaced");
}

// A drag moves through the sorted id texts, not through the rows of the tree. The steps are
// counted from the pair that was current at mouse down, ten pixels to a step, and upwards means
// towards higher ids.
TEST_F (OxJuceMenuControlRules, DragStepsOnePairPer10PixelsUpSkippingSubmenusAndDisabledEntries)
{
    // Id texts: 0 "Sub", 1 "a", 2 "b", 3 "c", 4 "d" (disabled), 5 "e", 6 "Sub|x", 7 "f".
    OxJuceMenuControl menu ("b");
    menu.setBounds (0, 0, 100, 20);
    int id = 1;
    for (const char* text : {"a", "b", "c", "d", "e"})
        menu.addItem (text, id++);
    // The submenu made here gets number 0 although the five leaves came first, so it sorts before
    // them. With that, index and id are equal in this menu, and the expected ids below can be read
    // as steps.
    menu.addItem ("Sub|x", 6);
    menu.addItem ("f", 7);
    menu.disableItem ("d");
    ASSERT_EQ (menu.indexOfItemText (0), 0);
    ASSERT_EQ (menu.getItemText (5), "e");
    ChoiceRecorder recorder;
    menu.addListener (&recorder);
    // The second registration of the same listener must not count; otherwise the lists of choices
    // below would hold their ids twice.
    menu.addListener (&recorder);

    const juce::Point<int> down{50, 10};
    // The distances are measured from the mouse-down point, not from the previous drag event. They
    // are vertical offsets, so a negative one is a drag upwards.
    const auto drag = [&] (std::initializer_list<int> distances)
    {
        menu.mouseDown (mouseEventOn (menu, down, down, false));
        for (const int dy : distances)
            menu.mouseDrag (mouseEventOn (menu, down + juce::Point<int> (0, dy), down, true));
        menu.mouseUp (mouseEventOn (menu, down, down, true));
    };

    const struct
    {
        std::initializer_list<int> distances;
        int current;
        std::vector<int> chosen;
    } cases[] = {
        {{-9}, 2, {}},     {{-10}, 3, {3}}, {{-20}, 2, {}}, // the disabled "d"
        {{-35}, 5, {5}},   {{15}, 1, {1}},  {{30}, 2, {}},  // clamped to the first pair, a submenu
        {{-1000}, 7, {7}}, {{5}, 2, {}},    {{-10, -20, -30, -40, -10}, 3, {3, 5, 6, 3}},
    };
    for (const auto& c : cases)
    {
        // Set anew for each case, because the case before may have left another id current. The
        // record is cleared after it, so only choices made by the drag are compared.
        menu.setCurrentId (2);
        recorder.choices.clear();
        drag (c.distances);
        EXPECT_EQ (menu.getCurrentId(), c.current);
        std::vector<int> chosen;
        for (const auto& choice : recorder.choices)
            chosen.push_back (choice.second);
        EXPECT_EQ (chosen, c.chosen);
        // Releasing the mouse after a drag leaves the menu closed, also after -9 and 5, where the
        // drag was too short to choose anything.
        EXPECT_TRUE (menu.getOpenPopups().isEmpty());
    }

    // Choosing tells the listeners (once each) even when the id is the current one.
    menu.setCurrentId (2);
    recorder.choices.clear();
    menu.selectItem (2);
    ASSERT_EQ (recorder.choices.size(), 1u);
    EXPECT_EQ (recorder.choices[0], std::make_pair (juce::String ("b"), 2));
    EXPECT_EQ (menu.getName(), "b");

    // Without a current id nothing is dragged.
    OxJuceMenuControl fresh ("fresh");
    fresh.addItem ("a", 1);
    fresh.addItem ("b", 2);
    fresh.addListener (&recorder);
    recorder.choices.clear();
    // Thirty pixels up would be three steps in a menu with a current id. Here there is no start to
    // count from, so no entry is chosen, not even the first.
    fresh.mouseDown (mouseEventOn (fresh, down, down, false));
    fresh.mouseDrag (mouseEventOn (fresh, down + juce::Point<int> (0, -30), down, true));
    EXPECT_TRUE (recorder.choices.empty());
}

// placePopup is called directly with an anchor, an area and a size, so the rules can be checked
// without a window. The direction it returns is the side really used, which differs from the
// wanted one when the level had to flip.
TEST_F (OxJuceMenuControlRules, LevelsFlipWithoutRoomAndEndAtTheBottomEdge)
{
    using P = OxJuceMenuPopup;
    const juce::Point<int> area{400, 300};
    const juce::Point<int> size{100, 80};
    const struct
    {
        juce::Rectangle<int> anchor;
        juce::Point<int> offset;
        int direction;
        juce::Point<int> topLeft;
        int result;
        const char* what;
    } cases[] = {
        {{20, 20, 120, 20}, {}, P::down, {20, 40}, P::down, "below"},
        {{20, 20, 120, 20}, {7, 0}, P::down, {27, 40}, P::down, "below, moved by the offset"},
        {{20, 250, 120, 20}, {}, P::down, {20, 170}, P::up, "no room below"},
        {{20, 150, 120, 20}, {}, P::up, {20, 70}, P::up, "above"},
        {{20, 50, 120, 20}, {}, P::up, {20, 70}, P::down, "no room above"},
        {{20, 40, 100, 80}, {0, 22}, P::right, {120, 62}, P::right, "right, at the row"},
        {{250, 40, 100, 80}, {0, 22}, P::right, {150, 62}, P::left, "no room on the right"},
        {{250, 40, 100, 80}, {0, 22}, P::left, {150, 62}, P::left, "left"},
        {{50, 40, 100, 80}, {0, 22}, P::left, {150, 62}, P::right, "no room on the left"},
        {{20, 200, 100, 80}, {0, 60}, P::right, {120, 220}, P::right, "ends at the bottom"},
        {{20, 200, 100, 100}, {0, 0}, P::down, {20, 120}, P::up, "taller anchor, above"},
    };
    for (const auto& c : cases)
    {
        const auto placement =
            OxJuceMenuControl::placePopup (c.anchor, c.offset, c.direction, size, area);
        EXPECT_EQ (placement.topLeft, c.topLeft) << c.what;
        EXPECT_EQ (placement.direction, c.result) << c.what;
    }
}

TEST_F (OxJuceMenuControlRules, PopupSizesAndRowsFollowTheControlsFont)
{
    auto& menu = openWindowWithMenu();
    // Added after the shared entries, so the top level has five rows, and its longest text is a
    // leaf, which needs no room for the submenu mark.
    menu.addItem ("A much longer leaf text", 9);
    menu.showSubmenu ("Seconds");
    // The open levels come outermost first: the top level, then the submenu opened from it.
    const auto popups = menu.getOpenPopups();
    ASSERT_EQ (popups.size(), 2);
    OxJuceMenuPopup& top = *popups[0];
    OxJuceMenuPopup& seconds = *popups[1];
    EXPECT_EQ (top.getName(), "MenuPopup:");
    EXPECT_EQ (seconds.getName(), "MenuPopup:Seconds");
    EXPECT_EQ (top.getParentComponent(), &menu.getClickHider());
    // The click hider covers the whole drawing component from its origin, so positions of popups
    // inside it can be compared directly with the control's own position.
    EXPECT_EQ (menu.getClickHider().getBounds(), ogl().getLocalBounds());
    EXPECT_EQ (menu.getClickHider().getParentComponent(), &ogl());

    // The expected sizes are computed from the font's own metrics, so the check holds for whatever
    // font is passed in and can run again after the font changes.
    const auto check = [&] (OxJuceOglFont* font)
    {
        const int g = font->getHeight();
        // Only rows that lead to a submenu need room for the ">" and the gap of 4 before it.
        const int mark = 4 + font->getStringWidth (">");
        const struct
        {
            OxJuceMenuPopup* popup;
            int width;
            int rows;
        } sizes[] = {
            {&top,
             8 + std::max ({font->getStringWidth ("Seconds") + mark,
                            font->getStringWidth ("Minutes") + mark,
                            font->getStringWidth ("Hours") + mark, font->getStringWidth ("All"),
                            font->getStringWidth ("A much longer leaf text")}),
             5},
            {&seconds, 8 + juce::jmax (font->getStringWidth ("10"), font->getStringWidth ("30")),
             2},
        };
        for (const auto& s : sizes)
        {
            EXPECT_EQ (s.popup->getWidth(), s.width) << s.popup->getName();
            // Rows are g + 2 high. They start at 4 and leave 2 below the last one, which gives the
            // 6: with a height of 14, five rows would take 5 * 16 + 6 = 86.
            EXPECT_EQ (s.popup->getHeight(), s.rows * (g + 2) + 6) << s.popup->getName();
        }
        // Below the control, and the submenu beside the top level at its row.
        EXPECT_EQ (top.getPosition(), juce::Point<int> (20, 40));
        // "Seconds" is row 0, whose top is 4 pixels down in the popup, so the submenu starts 4
        // below the top level's own edge.
        EXPECT_EQ (seconds.getPosition(), juce::Point<int> (top.getRight(), top.getY() + 4));
        EXPECT_EQ (top.getDirection(), OxJuceMenuPopup::down);
        EXPECT_EQ (seconds.getDirection(), OxJuceMenuPopup::right);

        const int w = top.getWidth();
        const struct
        {
            juce::Point<int> at;
            int row;
        } rows[] = {
            {{3, 10}, -1},
            {{10, 3}, -1},
            {{w - 3, 10}, -1},
            {{4, 4}, 0},
            {{w - 4, 4 + g + 1}, 0},
            {{10, 4 + g + 2}, 1},
            {{10, 4 + 4 * (g + 2)}, 4},
            {{10, 4 + 5 * (g + 2)}, -1},
        };
        for (const auto& r : rows)
            EXPECT_EQ (top.rowAt (r.at), r.row) << r.at.toString();
        EXPECT_EQ (top.getRowTop (3), 4 + 3 * (g + 2));
    };
    check (ogl().getTextFont (14));

    // Shown again, a level takes the control's font of the time.
    menu.setFont (ogl().getTextFont (22));
    // The references taken before the font change are checked again, so showing a level a second
    // time must use the same popup object and only lay it out anew.
    menu.showSubmenu ("Seconds");
    check (ogl().getTextFont (22));
}

TEST_F (OxJuceMenuControlRules, ASubmenuOpensAfterTheMouseRestsHalfASecondOnItsRow)
{
    auto& menu = openWindowWithMenu();
    menu.disableItem ("Hours");
    // An empty path opens the top level alone.
    menu.showSubmenu ({});
    ASSERT_EQ (menu.getOpenPopups().size(), 1);
    OxJuceMenuPopup& top = *menu.getOpenPopups()[0];
    // Rows: 0 "Seconds", 1 "Minutes", 2 "Hours" (disabled), 3 "All" (a leaf).
    const struct
    {
        int row;
        int afterMs;
        bool due;
    } cases[] = {
        {0, 0, false},   {0, 499, false}, {0, 500, true},   {1, 900, true},
        {2, 900, false}, {3, 900, false}, {-1, 900, false},
    };
    for (const auto& c : cases)
    {
        // Leaving the rows first makes the next call count as a new hover; setting the same row
        // again would keep the old time.
        top.setHoverRow (-1);
        top.setHoverRow (c.row);
        // The moment is passed in, so the delay is checked to the millisecond without waiting for
        // it.
        EXPECT_EQ (
            top.isSubmenuDue (top.getHoverTime() + juce::RelativeTime::milliseconds (c.afterMs)),
            c.due)
            << "row " << c.row << " after " << c.afterMs << " ms";
    }

    // Staying on a row keeps its time; another row starts anew.
    top.setHoverRow (0);
    const juce::Time since = top.getHoverTime();
    // Lets the clock move on. Without the pause the two times could be equal even if the hover
    // time had been taken again.
    juce::Thread::sleep (20);
    top.setHoverRow (0);
    EXPECT_EQ (top.getHoverTime(), since);
    top.setHoverRow (1);
    EXPECT_GT (top.getHoverTime(), since);

    // The timer opens it, and the row stays highlighted as opened.
    top.setHoverRow (0);
    ASSERT_TRUE (runUntil ([&] { return menu.getOpenPopups().size() == 2; }, 5000));
    // Measured from the hover time of the row: the submenu may come late on a busy machine but
    // must not come early.
    EXPECT_GE (juce::Time::getCurrentTime() - top.getHoverTime(),
               juce::RelativeTime::milliseconds (OxJuceMenuPopup::submenuDelayMs));
    EXPECT_EQ (menu.getOpenPopups()[1]->getName(), "MenuPopup:Seconds");
    EXPECT_EQ (top.getOpenedRow(), 0);

    // Closed levels keep no hover, so nothing opens behind the user's back.
    menu.closeAllPopups();
    // The popup object outlives the closing, so it can still be asked, and its hover row and
    // opened row must both be back at -1.
    EXPECT_EQ (top.getHoverRow(), -1);
    EXPECT_EQ (top.getOpenedRow(), -1);
    EXPECT_FALSE (menu.openSubmenu (top, 0)) << "a closed level opens nothing";
    EXPECT_FALSE (menu.getClickHider().isVisible());
}

TEST_F (OxJuceMenuControlRules, EntriesAddedWhileLevelsAreOpenKeepOnePopupEachAndGoWithTheControl)
{
    open (400, 300, {60, 50, 440, 340}, {20, 20});
    // Counted before the control exists, so the comparison at the end shows whether the control
    // took everything it had added with it.
    const int childrenBefore = ogl().getNumChildComponents(); // the editor's own
    // Owned by the test itself, because the test destroys the control while its levels are open.
    auto menu = std::make_unique<OxJuceMenuControl> ("menu");
    menu->setBounds (20, 20, 120, 20);
    menu->addItem ("Seconds|10", 100);
    addWidget (*editor, ogl(), *menu);
    start();

    menu->showSubmenu ("Seconds");
    ASSERT_EQ (menu->getOpenPopups().size(), 2);
    // Each entry owns the popup of its level. The raw pointers are kept to compare with later:
    // adding entries must not replace an open popup.
    OxJuceMenuPopup* const top = menu->findItem ("")->popup.get();
    OxJuceMenuPopup* const seconds = menu->findItem ("Seconds")->popup.get();
    ASSERT_NE (top, nullptr);
    ASSERT_NE (seconds, nullptr);

    // The lists of open levels grow many times over while frames draw them.
    for (int i = 0; i < 200; ++i)
    {
        menu->addItem ("Seconds|" + juce::String (20 + i), 200 + i);
        menu->addItem ("Group " + juce::String (i % 7) + "|" + juce::String (i), 1000 + i);
        if (i % 3 == 0)
            menu->disableItem ("Seconds|" + juce::String (20 + i));
        // Waits at i = 0, 40, 80, 120 and 160, so that frames are drawn between changes at several
        // sizes of the lists.
        if (i % 40 == 0)
        {
            ASSERT_TRUE (waitForFrames (ogl(), 2));
        }
    }
    // Opening "Seconds" afterwards closes "Group 3" again. Its popup stays a child of the click
    // hider, which makes three children, although only two levels are open.
    menu->showSubmenu ("Group 3");
    menu->showSubmenu ("Seconds");
    EXPECT_EQ (menu->findItem ("")->popup.get(), top);
    EXPECT_EQ (menu->findItem ("Seconds")->popup.get(), seconds);
    EXPECT_EQ (menu->getOpenPopups(), (juce::Array<OxJuceMenuPopup*>{top, seconds}));
    // 201 rows are far taller than the window, and the level still keeps its full height.
    EXPECT_EQ (seconds->getHeight(), 201 * (ogl().getTextFont (14)->getHeight() + 2) + 6);
    EXPECT_EQ (menu->getClickHider().getNumChildComponents(), 3) << "one popup per opened level";
    ASSERT_TRUE (waitForFrames (ogl(), 3));

    // Gone with its levels open, while frames run.
    OxOglTree::destroy (menu);
    EXPECT_EQ (ogl().getNumChildComponents(), childrenBefore);
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (OxJuceMenuControlRules, SeparatorsTakeARowButNoIdTextAndAreNeverChosen)
{
    auto& menu = openWindowWithMenu();
    // The argument names the level that gets the separator: the empty path is the top level. The
    // last call below names a submenu that does not exist and must add nothing and create nothing.
    menu.addSeparator ("");
    menu.addItem ("Integrated", 9);
    menu.addSeparator ("Seconds");
    menu.addItem ("Seconds|60", 10);
    menu.addSeparator ("No such submenu");
    ChoiceRecorder recorder;
    menu.addListener (&recorder);

    // A row of its own in each level, without text or id text; no path names it.
    const auto* root = menu.findItem ("");
    ASSERT_NE (root, nullptr);
    EXPECT_EQ (childTexts (*root),
               juce::StringArray ({"Seconds", "Minutes", "Hours", "All", "", "Integrated"}));
    EXPECT_TRUE (root->children[4]->notSelectable);
    EXPECT_FALSE (root->children[5]->notSelectable);
    EXPECT_EQ (childTexts (*menu.findItem ("Seconds")), juce::StringArray ({"10", "30", "", "60"}));
    // A separator has -1 like the root, and this id must not find a text.
    EXPECT_EQ (menu.indexOfItemText (-1), -1);
    // The path splits into two empty segments, so it makes a submenu with an empty text and a leaf
    // below it. The separator has an empty text as well and must not be taken for that submenu.
    EXPECT_EQ (menu.addItem ("|", 11), 11) << "an empty segment is an entry, not the separator";

    // A drag from "All" steps to "Integrated": the separator is no step.
    menu.setCurrentId (8);
    const juce::Point<int> down{50, 10};
    menu.mouseDown (mouseEventOn (menu, down, down, false));
    menu.mouseDrag (mouseEventOn (menu, down + juce::Point<int> (0, -10), down, true));
    menu.mouseUp (mouseEventOn (menu, down, down, true));
    EXPECT_EQ (menu.getCurrentId(), 9);

    // A click on the separator's row chooses nothing and leaves the level open; resting on it
    // opens nothing.
    recorder.choices.clear();
    menu.showSubmenu ("");
    OxJuceMenuPopup& top = *menu.getOpenPopups()[0];
    // Two pixels into row 4, after the three submenus and "All".
    const juce::Point<int> onSeparator (10, top.getRowTop (4) + 2);
    // The move comes before the release because it sets the hover row. A separator can be hovered;
    // it only cannot be chosen.
    top.mouseMove (mouseEventOn (top, onSeparator, onSeparator, false));
    ASSERT_EQ (top.getHoverRow(), 4);
    top.mouseUp (mouseEventOn (top, onSeparator, onSeparator, false));
    EXPECT_TRUE (recorder.choices.empty());
    EXPECT_EQ (menu.getOpenPopups().size(), 1);
    // One second is twice the delay, so this is not merely too early.
    EXPECT_FALSE (
        top.isSubmenuDue (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (1)));
    const juce::Point<int> onIntegrated (10, top.getRowTop (5) + 2);
    // The same gesture one row lower does choose, so the silence above came from the separator and
    // not from the way the events are made.
    top.mouseMove (mouseEventOn (top, onIntegrated, onIntegrated, false));
    top.mouseUp (mouseEventOn (top, onIntegrated, onIntegrated, false));
    ASSERT_EQ (recorder.choices.size(), 1u);
    EXPECT_EQ (recorder.choices[0].second, 9);
}

TEST_F (OxJuceMenuControlRules, APopupTimerRunsOnlyWhileAShownRowWaitsForItsSubmenu)
{
    auto& menu = openWindowWithMenu();
    start();
    // Walks the children of the click hider instead of the open popups, so the timer of a closed
    // popup is counted too.
    const auto timersRunning = [&]
    {
        int running = 0;
        for (auto* popup : menu.getClickHider().getChildren())
            if (auto* p = dynamic_cast<OxJuceMenuPopup*> (popup))
                running += p->isTimerRunning() ? 1 : 0;
        return running;
    };
    menu.showSubmenu ({});
    OxJuceMenuPopup& top = *menu.getOpenPopups()[0];
    EXPECT_FALSE (top.isTimerRunning()) << "nothing to wait for";
    top.setHoverRow (3); // "All", a leaf
    EXPECT_FALSE (top.isTimerRunning());
    top.setHoverRow (0); // "Seconds"
    EXPECT_TRUE (top.isTimerRunning());
    ASSERT_TRUE (runUntil ([&] { return menu.getOpenPopups().size() == 2; }, 5000));
    EXPECT_EQ (timersRunning(), 0) << "the submenu opened: nothing waits";

    // Closed levels, and a window no longer seen, keep no timer.
    menu.closeAllPopups();
    EXPECT_EQ (timersRunning(), 0);
    // The same popup object is shown again, which is why the reference taken at the first opening
    // can be used from here on.
    menu.showSubmenu ({});
    top.setHoverRow (1); // "Minutes"
    ASSERT_TRUE (top.isTimerRunning());
    // Hidden while "Minutes" still waits for its delay. The popup has to end its timer without
    // opening the submenu, so one level must remain.
    window->setVisible (false);
    EXPECT_TRUE (runUntil ([&] { return timersRunning() == 0; }, 5000))
        << "the hidden window's popup stops its timer";
    EXPECT_EQ (menu.getOpenPopups().size(), 1) << "and opens nothing";
    window->setVisible (true);
}
