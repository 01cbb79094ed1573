// The drop-down menu under the real pointer: xdotool's clicks, rests and drags go through the X
// server and JUCE's own mouse path. Levels open, choose, close and flip; the screenshots show
// the control, the levels, the highlight, the ">" marks, the grey of a disabled entry and a
// separator's line.

#include "support/MenuTestSupport.h"

#include "widgets/gl/OxJuceOglFont.h"

#include <algorithm>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::menu;

namespace
{
// Fill and outline are just 6 levels apart, so the tolerance of 3 in expectColour still tells a
// fill of 80 from an outline of 86. A wider tolerance would let one pass for the other.
const juce::Colour popupFill (80, 80, 80);
const juce::Colour popupOutline (86, 86, 86);
const juce::Colour rowHighlight (50, 50, 50);
const juce::Colour border (128, 128, 128);
const juce::Colour background (0, 0, 0);

/** The brightest grey level (the smallest channel) within a rectangle of the screenshot. */
int brightestIn (const juce::Image& shot, juce::Rectangle<int> screenArea)
{
    // An empty area returns 0, which satisfies the EXPECT_LT and EXPECT_LE checks without looking
    // at a pixel but fails the EXPECT_GT ones.
    int brightest = 0;
    for (int y = screenArea.getY(); y < screenArea.getBottom(); ++y)
        for (int x = screenArea.getX(); x < screenArea.getRight(); ++x)
        {
            // Taking the smallest channel makes a saturated colour count as dark: (255, 0, 0)
            // gives 0, while a grey of (128, 128, 128) gives 128.
            const juce::Colour c = shot.getPixelAt (x, y);
            brightest =
                juce::jmax (brightest, (int)juce::jmin (c.getRed(), c.getGreen(), c.getBlue()));
        }
    return brightest;
}
} // namespace

// Each test opens a window, adds a menu, starts the drawing and then drives the real pointer, so
// results arrive later and are polled with runUntil. Pixel checks take coordinates local to the
// OxOglComponent, whereas pointer moves are local to the widget they are aimed at.
class OxJuceMenuControlMouse : public GlWindowTest
{
protected:
    /** The span-menu shape: three submenus, leaves from 3, one disabled. */
    OxJuceMenuControl& makeMenu (juce::Rectangle<int> bounds)
    {
        auto& menu = make<OxJuceMenuControl> ("All");
        menu.setBounds (bounds);
        // The part before "|" becomes a submenu, and the three submenus take ids 0 to 2, so the
        // leaves start at 3. The order of the calls fixes the rows the tests click: "Seconds",
        // "Minutes", "Hours" and "All" are rows 0 to 3 of the top level. The loop below gives
        // "Hours|1" to "Hours|8" the ids 7 to 14.
        menu.addItem ("Seconds|10", 3);
        menu.addItem ("Seconds|30", 4);
        menu.addItem ("Minutes|1", 5);
        menu.addItem ("Minutes|5", 6);
        for (int i = 0; i < 8; ++i)
            menu.addItem ("Hours|" + juce::String (i + 1), 7 + i);
        menu.addItem ("All", 15);
        menu.disableItem ("Minutes|5");
        menu.setCurrentId (15);
        menu.addListener (&recorder);
        addWidget (*editor, ogl(), menu);
        return menu;
    }

    void expectColour (const juce::Image& shot, juce::Point<int> local, juce::Colour expected,
                       const char* what)
    {
        // A mismatch is reported without ending the test, so one screenshot can show several wrong
        // places at once.
        const juce::Colour actual = pixel (shot, local);
        EXPECT_TRUE (closeTo (actual, expected, 3))
            << what << " at " << local.toString() << ": " << actual.toDisplayString (false)
            << " instead of " << expected.toDisplayString (false);
    }

    /** The brightest grey of a rectangle of the OxOglComponent. */
    int brightest (const juce::Image& shot, juce::Rectangle<int> local)
    {
        return brightestIn (shot, local + ogl().getScreenPosition());
    }

    /** The centre of a popup's row, in the popup. */
    juce::Point<int> rowCentre (OxJuceMenuPopup& popup, int row)
    {
        return {popup.getWidth() / 2, popup.getRowTop (row) + rowHeight() / 2};
    }

    // This is the text height g, not the distance between rows. Row n starts 4 + n * (g + 2)
    // pixels below the popup's top: with g = 16, row 2 starts at 40.
    int rowHeight() { return ogl().getTextFont (14)->getHeight(); }

    /** A window with the menu below its top-left corner, drawing. */
    OxJuceMenuControl& openWindowWithMenu()
    {
        open (400, 300, {60, 50, 440, 340}, {20, 20});
        auto& menu = makeMenu ({20, 20, 120, 20});
        start();
        return menu;
    }

    /** A real click on the closed control; the top level it opens. */
    OxJuceMenuPopup* clickOpen (OxJuceMenuControl& menu, juce::Point<int> at)
    {
        // ASSERT macros need a function returning void, so a failure here is recorded and the
        // caller must stop on a null result.
        EXPECT_TRUE (clickAt (menu, at));
        const auto levels = openLevels (menu, 1);
        return levels.size() == 1 ? levels[0] : nullptr;
    }

    juce::Array<OxJuceMenuPopup*> openLevels (OxJuceMenuControl& menu, int count)
    {
        // On a timeout this still returns whatever is open, so callers check the size before they
        // index the array. The top level comes first and its submenu second.
        EXPECT_TRUE (runUntil ([&] { return menu.getOpenPopups().size() == count; }, 5000))
            << menu.getOpenPopups().size() << " levels open instead of " << count;
        return menu.getOpenPopups();
    }

    ChoiceRecorder recorder;
};

// Follows one choice from start to end: a click opens the top level, a rest opens the submenu, and
// a click on a leaf reports it, closes both levels and hides the click hider. The screenshots
// before and after share the same coordinates.
TEST_F (OxJuceMenuControlMouse, ClicksAndARestOpenASubmenuAndAClickChoosesALeaf)
{
    auto& menu = openWindowWithMenu();
    OxJuceMenuPopup* const opened = clickOpen (menu, {60, 10});
    ASSERT_NE (opened, nullptr);
    OxJuceMenuPopup& top = *opened;
    EXPECT_EQ (top.getBounds().getTopLeft(), juce::Point<int> (20, 40)) << "below the control";
    EXPECT_TRUE (menu.getClickHider().isVisible());

    // Resting on "Seconds" opens it after half a second, not before.
    ASSERT_TRUE (movePointer (top, rowCentre (top, 0)));
    // The delay counts from the moment the popup notices the pointer, so the test waits for the
    // hover row before it reads the hover time.
    ASSERT_TRUE (runUntil ([&] { return top.getHoverRow() == 0; }, 5000));
    const juce::Time rested = top.getHoverTime();
    // A condition that stays false makes this a plain wait that keeps the message loop, and so the
    // hover timer, running. 300 ms stays well short of the 500 ms delay.
    runUntil ([] { return false; }, 300);
    EXPECT_EQ (menu.getOpenPopups().size(), 1) << "open before the delay";
    const auto levels = openLevels (menu, 2);
    ASSERT_EQ (levels.size(), 2);
    // Only the lower bound is strict. A loaded machine may open the submenu late, up to the 5 s
    // that openLevels allows.
    EXPECT_GE (juce::Time::getCurrentTime() - rested, juce::RelativeTime::milliseconds (500));
    OxJuceMenuPopup& seconds = *levels[1];
    EXPECT_EQ (seconds.getName(), "MenuPopup:Seconds");
    // The 4 pixels are the inset above the first row, so the submenu's top edge meets the top of
    // the row that opened it: 40 + 4 = 44.
    EXPECT_EQ (seconds.getPosition(), juce::Point<int> (top.getRight(), top.getY() + 4));

    // The highlight fades in within about 128 ms.
    runUntil ([] { return false; }, 400);
    const juce::Image shot = takeScreenshot ("menu-submenu-open");
    ASSERT_TRUE (shot.isValid());
    const int g = rowHeight();
    // The bounds are copied because the popups close before the last pixel checks use them.
    const auto t = top.getBounds();
    const auto s = seconds.getBounds();
    expectColour (shot, {21, 21}, background, "control inside its border");
    expectColour (shot, {20, 20}, border, "control border, top left");
    // The control covers 20 to 139 across and 20 to 39 down, since the right and bottom edges of a
    // rectangle are exclusive.
    expectColour (shot, {139, 39}, border, "control border, bottom right");
    // The area leaves out the top and bottom border lines. The side borders inside it are 128 and
    // cannot reach 200 in place of the text.
    EXPECT_GT (brightest (shot, {20, 21, 120, 18}), 200) << "white control text";
    expectColour (shot, t.getBottomLeft() + juce::Point<int> (0, -1), popupOutline,
                  "top level outline");
    // The last row's text ends 4 pixels above the popup's bottom edge, so a point 3 pixels above
    // that edge is in the gap, clear of both text and outline.
    expectColour (shot, t.getBottomLeft() + juce::Point<int> (2, -3), popupFill,
                  "top level below its rows");
    // Two pixels in from the left is inside the outline but before the text inset of 4, so glyphs
    // cannot disturb the colour.
    expectColour (shot, t.getTopLeft() + juce::Point<int> (2, 4 + g / 2), rowHighlight,
                  "hovered and opened row");
    expectColour (shot, t.getTopLeft() + juce::Point<int> (2, 4 + (g + 2) + g / 2), popupFill,
                  "a row not pointed at");
    EXPECT_GT (brightest (shot, {t.getX() + 4, t.getY() + 4 + (g + 2), t.getWidth() - 8, g}), 200)
        << "white text of \"Minutes\"";
    const int markWidth = ogl().getTextFont (14)->getStringWidth (">");
    EXPECT_GT (
        brightest (shot, {t.getRight() - 4 - markWidth, t.getY() + 4 + 2 * (g + 2), markWidth, g}),
        200)
        << "\">\" at the right of \"Hours\"";
    // The limit of 90 lets the fill of 80 through but not white text, which would show here if the
    // row were left-aligned.
    EXPECT_LT (brightest (shot, {t.getX() + 4, t.getY() + 4 + 3 * (g + 2), 12, g}), 90)
        << "\"All\" is centred: nothing at the row's left";
    expectColour (shot, s.getTopRight() + juce::Point<int> (-1, 0), popupOutline,
                  "submenu outline");
    expectColour (shot, s.getBottomLeft() + juce::Point<int> (2, -3), popupFill, "submenu fill");
    expectColour (shot, {300, 250}, background, "the hider draws nothing");

    // Into the submenu, and a click on "30" chooses it.
    ASSERT_TRUE (clickAt (seconds, rowCentre (seconds, 1)));
    ASSERT_TRUE (runUntil ([&] { return !recorder.choices.empty(); }, 5000));
    ASSERT_EQ (recorder.choices.size(), 1u);
    EXPECT_EQ (recorder.choices[0], std::make_pair (juce::String ("Seconds|30"), 4));
    EXPECT_EQ (menu.getCurrentId(), 4);
    EXPECT_EQ (menu.getName(), "Seconds|30");
    EXPECT_TRUE (menu.getOpenPopups().isEmpty());
    EXPECT_FALSE (menu.getClickHider().isVisible());
    // Without new frames the screenshot could still show the popups as last drawn.
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const juce::Image closed = takeScreenshot ("menu-closed-after-choice");
    expectColour (closed, t.getBottomLeft() + juce::Point<int> (2, -3), background,
                  "the top level is gone");
    expectColour (closed, s.getCentre(), background, "the submenu is gone");
}

// Covers a leaf that refuses its click, then the two ways of closing without a choice: a click
// outside and a second click on the control.
TEST_F (OxJuceMenuControlMouse, DisabledLeavesStayGreyAndUnchosenAndClicksOutsideClose)
{
    auto& menu = openWindowWithMenu();
    OxJuceMenuPopup* const top = clickOpen (menu, {60, 10});
    ASSERT_NE (top, nullptr);
    // A click on a row with children opens it at once.
    ASSERT_TRUE (clickAt (*top, rowCentre (*top, 1)));
    const auto levels = openLevels (menu, 2);
    ASSERT_EQ (levels.size(), 2);
    OxJuceMenuPopup& minutes = *levels[1];
    EXPECT_EQ (minutes.getName(), "MenuPopup:Minutes");

    ASSERT_TRUE (clickAt (minutes, rowCentre (minutes, 1)));
    // An unwanted choice could arrive late, so the test gives it time before checking that nothing
    // happened.
    runUntil ([] { return false; }, 400);
    EXPECT_TRUE (recorder.choices.empty()) << "a disabled leaf was chosen";
    EXPECT_EQ (menu.getOpenPopups().size(), 2);
    const juce::Image shot = takeScreenshot ("menu-disabled-leaf");
    const int g = rowHeight();
    const auto m = minutes.getBounds();
    const juce::Rectangle<int> disabledRow (m.getX() + 4, m.getY() + 4 + (g + 2), m.getWidth() - 8,
                                            g);
    // Both bounds matter: missing text would leave the fill of 80, and text drawn as enabled would
    // exceed 200.
    EXPECT_NEAR (brightest (shot, disabledRow), 128, 6) << "grey text, no highlight";
    expectColour (shot, disabledRow.getTopLeft() + juce::Point<int> (-2, g / 2), popupFill,
                  "no highlight on a disabled row");
    EXPECT_GT (brightest (shot, {m.getX() + 4, m.getY() + 4, m.getWidth() - 8, g}), 200)
        << "white text of the enabled row";

    // A click anywhere else lands on the hider and closes every level.
    ASSERT_TRUE (clickAt (ogl(), {350, 250}));
    ASSERT_TRUE (runUntil ([&] { return menu.getOpenPopups().isEmpty(); }, 5000));
    EXPECT_FALSE (menu.getClickHider().isVisible());
    EXPECT_TRUE (recorder.choices.empty());

    // A click on the open control closes it as well.
    ASSERT_NE (clickOpen (menu, {60, 10}), nullptr);
    ASSERT_TRUE (clickAt (menu, {60, 10}));
    ASSERT_TRUE (runUntil ([&] { return menu.getOpenPopups().isEmpty(); }, 5000));
    EXPECT_TRUE (recorder.choices.empty());
}

// The menu sits where neither a popup below nor a submenu to the right has room, which forces both
// levels to flip. The submenu must also shift up to stay inside the window.
TEST_F (OxJuceMenuControlMouse, NearTheBottomRightLevelsOpenUpwardToTheLeftAndEndAtTheBottom)
{
    open (400, 300, {60, 50, 440, 340}, {20, 20});
    // As wide as its top level, which then ends 4 pixels before the right edge.
    const OxJuceOglFont& font = *ogl().getTextFont (14);
    const int mark = 4 + font.getStringWidth (">");
    // The 8 is the 4-pixel inset on both sides. Rows with children also need the gap and the ">"
    // mark, while "All" is a leaf and has none.
    const int width =
        8 +
        std::max ({font.getStringWidth ("Seconds") + mark, font.getStringWidth ("Minutes") + mark,
                   font.getStringWidth ("Hours") + mark, font.getStringWidth ("All")});
    // The right edge falls at 396 of 400, too close for a submenu there. The control below ends at
    // 276 + 20 = 296, which leaves 4 pixels under it.
    const int x = 396 - width;
    auto& menu = makeMenu ({x, 276, width, 20});
    menu.setMargins (0, 1);
    menu.setBorderColour (juce::Colour (82, 82, 82));
    start();

    OxJuceMenuPopup* const opened = clickOpen (menu, {width / 2, 10});
    ASSERT_NE (opened, nullptr);
    OxJuceMenuPopup& top = *opened;
    EXPECT_EQ (top.getDirection(), OxJuceMenuPopup::up);
    EXPECT_EQ (top.getBounds(),
               juce::Rectangle<int> (x, 276 - top.getHeight(), width, top.getHeight()))
        << "above the control";

    ASSERT_TRUE (clickAt (top, rowCentre (top, 2)));
    const auto levels = openLevels (menu, 2);
    ASSERT_EQ (levels.size(), 2);
    OxJuceMenuPopup& hours = *levels[1];
    EXPECT_EQ (hours.getName(), "MenuPopup:Hours");
    EXPECT_EQ (hours.getDirection(), OxJuceMenuPopup::left);
    EXPECT_EQ (hours.getRight(), top.getX()) << "to the left of the top level";
    // With g = 16 the top level is 78 high and starts at 198. Eight rows take 150, so a submenu
    // starting at 202 would end at 352 and has to move up by 52.
    EXPECT_EQ (hours.getBottom(), 300) << "moved up to end at the window's bottom";

    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("menu-bottom-right");
    // The margins of 0 across and 1 down put the border in the control's first column but its
    // second line, so y = 276 stays background.
    expectColour (shot, {x, 277}, juce::Colour (82, 82, 82), "border inside the top margin");
    expectColour (shot, {x, 276}, background, "top margin");
    expectColour (shot, hours.getBounds().getBottomLeft() + juce::Point<int> (2, -3), popupFill,
                  "submenu at the bottom");
    expectColour (shot, hours.getBounds().getBottomRight() + juce::Point<int> (-1, -1),
                  popupOutline, "submenu outline at the bottom edge");

    ASSERT_TRUE (clickAt (hours, rowCentre (hours, 7)));
    ASSERT_TRUE (runUntil ([&] { return !recorder.choices.empty(); }, 5000));
    EXPECT_EQ (recorder.choices[0], std::make_pair (juce::String ("Hours|8"), 14));
}

// A drag must change the choice step by step while the button is held, report each enabled entry
// it reaches and leave the popups closed.
TEST_F (OxJuceMenuControlMouse, ARealDragOnTheClosedControlStepsThroughTheChoices)
{
    open (400, 300, {60, 50, 440, 340}, {20, 20});
    auto& menu = makeMenu ({20, 150, 120, 20});
    // The recorder is already listening here, yet the list expected below has no 4: setting the id
    // from code must not count as a choice.
    menu.setCurrentId (4);
    start();

    // Id texts: 0 "Seconds", 1 "Minutes", 2 "Hours", 3 "Seconds|10", 4 "Seconds|30",
    // 5 "Minutes|1", 6 "Minutes|5" (disabled), 7 "Hours|1" ...; up by 35 pixels goes three on.
    ASSERT_TRUE (movePointer (menu, {60, 10}));
    // The press and release are sent separately so that the button stays down through the moves
    // between them.
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    for (int dy = 5; dy <= 35; dy += 5)
    {
        // The pointer ends at 10 - 35 = -25, above the control. The drag goes on because JUCE
        // keeps sending drag events to the component that was pressed, and the menu's y of 150
        // leaves room for it.
        ASSERT_TRUE (movePointer (menu, {60, 10 - dy}));
        // The pause lets the moves be handled one after another instead of merging into a single
        // jump.
        runUntil ([] { return false; }, 30);
    }
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    ASSERT_TRUE (runUntil ([&] { return menu.getCurrentId() == 7; }, 5000))
        << "current id " << menu.getCurrentId();
    std::vector<int> chosen;
    for (const auto& choice : recorder.choices)
        chosen.push_back (choice.second);
    EXPECT_EQ (chosen, (std::vector<int>{5, 7})) << "the disabled entry is stepped over";
    EXPECT_EQ (menu.getName(), "Hours|1");
    // Opening could follow the release with a delay, so an immediate check would prove little.
    runUntil ([] { return false; }, 200);
    EXPECT_TRUE (menu.getOpenPopups().isEmpty()) << "a drag opens nothing";

    // Once closed for clicks, only dragging changes the choice.
    menu.closeMenu();
    ASSERT_TRUE (clickAt (menu, {60, 10}));
    runUntil ([] { return false; }, 300);
    EXPECT_TRUE (menu.getOpenPopups().isEmpty());
}

TEST_F (OxJuceMenuControlMouse, ASeparatorIsALineAtItsRowThatNoClickChooses)
{
    open (400, 300, {60, 50, 440, 340}, {20, 20});
    auto& menu = make<OxJuceMenuControl> ("Momentary");
    menu.setBounds (20, 20, 120, 20);
    menu.addItem ("Momentary", 3);
    menu.addItem ("Short-term", 4);
    menu.addSeparator ("");
    menu.addItem ("Integrated", 5);
    menu.setCurrentId (3);
    menu.addListener (&recorder);
    addWidget (*editor, ogl(), menu);
    start();

    OxJuceMenuPopup* const top = clickOpen (menu, {60, 10});
    ASSERT_NE (top, nullptr);
    const int g = rowHeight();
    // Three entries and the separator make four rows. With g = 16 the height is 4 * 18 + 6 = 78.
    EXPECT_EQ (top->getHeight(), 4 * (g + 2) + 6) << "the separator takes a row";
    // The pointer rests on the separator's row and clicks it: nothing is chosen, the level
    // stays open and the row lights up nowhere.
    ASSERT_TRUE (clickAt (*top, rowCentre (*top, 2)));
    // The popup still tracks the pointer on this row, so the missing highlight below cannot be
    // explained by a pointer that never arrived.
    EXPECT_TRUE (runUntil ([&] { return top->getHoverRow() == 2; }, 10000))
        << "the pointer's row under the separator within 10 s";
    runUntil ([] { return false; }, 400); // room for a choice the click must not make
    EXPECT_TRUE (recorder.choices.empty());
    EXPECT_EQ (menu.getOpenPopups().size(), 1);
    EXPECT_EQ (top->getHoverRow(), 2);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("menu-separator");

    const auto p = top->getBounds();
    const int lineY = p.getY() + top->getRowTop (2);
    // The line runs between the 4-pixel insets. As the right edge is exclusive, its last pixel is
    // at right - 5.
    for (const int x : {p.getX() + 4, p.getCentreX(), p.getRight() - 5})
        expectColour (shot, {x, lineY}, juce::Colour (108, 108, 108), "the separator line");
    expectColour (shot, {p.getX() + 3, lineY}, popupFill, "the line keeps the row's inset");
    // Starts one pixel under the line and stays inside the outline, as the line's 108 or the
    // outline's 86 would break the limit of 82. The fill of 80 passes.
    const juce::Rectangle<int> belowLine (p.getX() + 1, lineY + 1, p.getWidth() - 2, g - 1);
    EXPECT_LE (brightest (shot, belowLine), 82) << "no text and no highlight on its row";
    EXPECT_GT (brightest (shot, {p.getX() + 4, p.getY() + 4 + 3 * (g + 2), p.getWidth() - 8, g}),
               200)
        << "the text of the row under it";

    ASSERT_TRUE (clickAt (*top, rowCentre (*top, 3)));
    ASSERT_TRUE (runUntil ([&] { return menu.getOpenPopups().isEmpty(); }, 5000));
    // Exactly one choice also shows that the earlier click on the separator was not reported late.
    ASSERT_EQ (recorder.choices.size(), 1u);
    EXPECT_EQ (recorder.choices[0].second, 5);
}
