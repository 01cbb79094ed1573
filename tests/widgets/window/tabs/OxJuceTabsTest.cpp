// Tab bars and tabbed pages without real input: tab lengths from the longest tab, shrunk to
// the bar down to the minimum scale, centred or from the indent, along either side; the
// indicator; the current tab and its change messages; best lengths from the system font; pages
// shown with the editor only while their tab is current; extra components of tabs, where a tab
// takes presses and presses that ask instead of selecting; pages the tabbed component deletes;
// new looks; and the tabbed component's JUCE painting.

#include "support/TabsTestSupport.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceSystemFont.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/tabs/OxJuceTabbedComponent.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::tabs;

namespace
{
// JUCE may merge several change messages sent close together into one callback, so the count shows
// that a message came, not how many changes there were.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

// Most tests here build their bar or tabbed component directly and need no window; only the page
// test opens an editor and starts rendering.
struct Tabs : GlWindowTest
{
};

TEST_F (Tabs, EveryTabTakesTheLongestLengthScaledToTheBar)
{
    struct Case
    {
        const char* what;
        std::vector<int> lengths;
        // 0 puts the bar at the top, 1 at the bottom, 2 on the left and 3 on the right. From 2 on,
        // positions and lengths run down the y axis.
        int orientation;
        int barLength;
        bool leftAligned;
        int indent;
        // Both are measured along the bar: x0 is where the first tab starts, and for a vertical
        // bar it is a y position.
        int x0, tabLength;
        juce::Rectangle<int> indicator;
    };
    // The longest tab sets the length of all: three of 80 take 240 of 300, so centring leaves 30
    // in front. Five of 80 need 400, so 200 px give a scale of 0.5 and tabs of 40. In 20 px the
    // scale would be 0.05 but stops at 0.1, so tabs of 8 run past the end. The indicator rows use
    // unscaled lengths, 5 * 80 - 2 = 398, and start one pixel after the indent.
    const Case cases[] = {
        {"60/80/70 centred", {60, 80, 70}, 0, 300, false, 0, 30, 80, {1, 0, 238, 24}},
        {"60/80/70 from the indent", {60, 80, 70}, 0, 300, true, 12, 12, 80, {13, 0, 238, 24}},
        {"five 80s in 200 px: scale 0.5",
         {80, 80, 80, 80, 80},
         0,
         200,
         false,
         0,
         0,
         40,
         {1, 0, 398, 24}},
        {"five 80s in 20 px: scale 0.1",
         {80, 80, 80, 80, 80},
         0,
         20,
         false,
         0,
         0,
         8,
         {1, 0, 398, 24}},
        {"three 50s in 100 px: scale 2/3", {50, 50, 50}, 0, 100, true, 0, 0, 33, {1, 0, 148, 24}},
        {"vertical", {60, 80, 70}, 2, 300, false, 0, 30, 80, {1, 0, 238, 24}},
    };
    for (const Case& c : cases)
    {
        FixedLengthBar bar (c.lengths, c.orientation);
        bar.setTabsLeftAligned (c.leftAligned);
        bar.setTabIndent (c.indent);
        // The bar's length goes into its height when it is vertical; the depth stays 24 either
        // way.
        if (c.orientation >= 2)
            bar.setSize (24, c.barLength);
        else
            bar.setSize (c.barLength, 24);
        for (size_t i = 0; i < c.lengths.size(); ++i)
            bar.addTab ("tab " + juce::String ((int)i), {});
        for (int i = 0; i < bar.getNumTabs(); ++i)
        {
            const auto b = bar.getTabButton (i)->getBounds();
            const juce::Rectangle<int> expected =
                c.orientation >= 2
                    ? juce::Rectangle<int> (0, c.x0 + i * c.tabLength, 24, c.tabLength)
                    : juce::Rectangle<int> (c.x0 + i * c.tabLength, 0, c.tabLength, 24);
            EXPECT_EQ (b, expected) << c.what << ", tab " << i;
        }
        EXPECT_EQ (bar.getIndicator(), c.indicator) << c.what;
    }

    // A fixed length replaces the best lengths.
    FixedLengthBar fixed ({60, 80, 70});
    fixed.setSize (300, 24);
    for (const char* name : {"a", "b", "c"})
        fixed.addTab (name, {});
    // The tabs start at 0, so the third one lies at 2 * 50 = 100.
    fixed.setTabLength (50);
    EXPECT_EQ (fixed.getTabButton (2)->getBounds(), juce::Rectangle<int> (100, 0, 50, 24));
    // Three tabs of 50 in 30 px would need a scale of 0.2, but the new minimum holds it at 0.5,
    // which gives tabs of 25. The resize after it makes the bar lay out with that minimum.
    fixed.setMinimumScale (0.5);
    fixed.setSize (30, 24);
    EXPECT_EQ (fixed.getTabButton (1)->getBounds(), juce::Rectangle<int> (25, 0, 25, 24));
}

TEST_F (Tabs, TheCurrentTabAndItsChangeMessages)
{
    FixedLengthBar bar ({40, 40, 40});
    bar.setSize (200, 20);
    ChangeCounter counter;
    bar.addChangeListener (&counter);
    bar.addTab ("", {});
    EXPECT_EQ (bar.getNumTabs(), 0) << "an empty name adds nothing";
    bar.addTab ("Meters", {});
    bar.addTab ("Alerts", {});
    EXPECT_EQ (bar.getCurrentTabIndex(), 0) << "the first tab becomes current";
    EXPECT_EQ (bar.getCurrentTabName(), "Meters");
    EXPECT_EQ (bar.getTabButton (0)->getValue(), 1.0f);
    EXPECT_EQ (bar.getTabButton (1)->getValue(), 0.0f);

    // The second call asks for the tab that is already current and must not report a change; the
    // list checked below holds "1 Alerts" just once.
    bar.setCurrentTabIndex (1);
    bar.setCurrentTabIndex (1);
    EXPECT_EQ (bar.getTabButton (0)->getValue(), 0.0f);
    EXPECT_EQ (bar.getTabButton (1)->getValue(), 1.0f);
    bar.setCurrentTabIndex (5);
    EXPECT_EQ (bar.getCurrentTabIndex(), -1) << "past the end: none";
    EXPECT_EQ (bar.getCurrentTabName(), "");
    EXPECT_EQ (bar.getTabButton (0)->getValue() + bar.getTabButton (1)->getValue(), 0.0f);
    // One entry for each real change: the first tab becoming current by itself, the choice of tab
    // 1, and the index past the end, which is reported as -1 with an empty name.
    EXPECT_EQ (bar.changes, juce::StringArray ({"0 Meters", "1 Alerts", "-1 "}));
    // The listener is called from the message loop, so without running it the counter would still
    // be 0.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_GE (counter.count, 1) << "change messages arrive asynchronously";

    EXPECT_EQ (bar.getTabBackgroundColour (1), juce::Colours::red);
    // Only two tabs exist, so index 2 has no tab and white is the answer; the painting test meets
    // the same colour when no tab is current.
    EXPECT_EQ (bar.getTabBackgroundColour (2), juce::Colours::white);
    EXPECT_EQ (bar.indexOfTabButton (bar.getTabButton (1)), 1);
    EXPECT_EQ (bar.getTabButton (1)->getIndex(), 1);
    EXPECT_EQ (bar.getTabButton (2), nullptr);

    bar.clearTabs();
    EXPECT_EQ (bar.getNumTabs(), 0);
    // After clearing, the bar has to behave like a new one: the next tab added becomes current
    // although the index was -1 before.
    bar.addTab ("Export", {});
    EXPECT_EQ (bar.getCurrentTabIndex(), 0);
    // The counter is declared after the bar and so is destroyed before it; it has to be taken off
    // the list while both exist.
    bar.removeChangeListener (&counter);
}

TEST_F (Tabs, ButtonsTakeTheTabPictureAndMeasureTheirTextInTheSystemFont)
{
    OxJuceTabbedButtonBar bar ("bar", 0);
    bar.setSize (400, 30);
    bar.addTab ("Meters", "tab_bg_png");
    bar.addTab ("Global", "no such picture");
    auto* pictured = bar.getTabButton (0);
    // The picture holds three states stacked from top to bottom. State 2, for example, starts at
    // two thirds of the height, so its pixel (6, 6) is found in the picture at y = 6 + 2 * the
    // frame height.
    const juce::Image tabPicture = loadPngResource ("tab_bg");
    for (int state = 0; state < 3; ++state)
    {
        const juce::Image frame = pictured->getStateImage (state);
        ASSERT_TRUE (frame.isValid()) << state;
        EXPECT_EQ (frame.getBounds(),
                   juce::Rectangle<int> (0, 0, tabPicture.getWidth(), tabPicture.getHeight() / 3));
        EXPECT_EQ (frame.getPixelAt (6, 6),
                   tabPicture.getPixelAt (6, 6 + state * frame.getHeight()));
    }
    EXPECT_EQ (pictured->getBorderSize(), juce::Point<int> (4, 4));
    // The button's own picture is split into two states rather than three, hence half its height
    // here.
    EXPECT_EQ (bar.getTabButton (1)->getStateImage (0).getBounds(),
               loadPngResource ("ResizableButton")
                   .getBounds()
                   .withHeight (loadPngResource ("ResizableButton").getHeight() / 2))
        << "without the picture the button keeps its own";

    // The widths below depend on the typeface, so the font is pinned first; if another one were
    // picked up, this line would say so.
    EXPECT_EQ (systemTextFont (12.0f).getTypefaceName(), "DejaVu Sans");
    // For a bar 30 px deep the text is measured at 18 px, and 20 px are added to its width.
    EXPECT_EQ (pictured->getBestTabLength (30),
               systemTextFont (18.0f).getStringWidth ("Meters") + 20);
    // A fixed lower bound, since the comparison above would also hold if both sides measured the
    // text as nothing.
    EXPECT_GT (pictured->getBestTabLength (30), 60) << "DejaVu Sans at 18 px";
    EXPECT_EQ (pictured->getText(), "Meters");
    EXPECT_EQ (pictured->getName(), "OxJuceTabBarButton");
}

TEST_F (Tabs, PagesAreShownWithTheEditorOnlyWhileTheirTabIsCurrent)
{
    open (400, 300, {40, 40, 400, 300}, {0, 0});
    auto& tabs = make<OxJuceTabbedComponent> ("settingsTabs", 0);
    tabs.setBounds (10, 10, 300, 200);
    editor->addOglChild (tabs);
    // The pictures are set before the tabs are added; the second tab's state image is checked
    // further down to have a third of the picture's height.
    tabs.setTabImages ("", "tab_title_bar_png", "tab_bg_png");
    auto& first = make<CountingPage> ("first page", juce::Colours::green);
    auto& second = make<CountingPage> ("second page", juce::Colours::blue);
    tabs.addTab ("Meters", &first);
    tabs.addTab ("Alerts", &second);

    EXPECT_EQ (tabs.getTabbedButtonBar().getName(), "TabbedButtonBar");
    EXPECT_EQ (tabs.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (0, 0, 300, 30));
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 30, 300, 170));
    // The hidden page already has its bounds although it has no parent yet, so it is in place as
    // soon as its tab is chosen.
    EXPECT_EQ (second.getBounds(), first.getBounds());
    EXPECT_EQ (tabs.getCurrentPage(), &first);
    EXPECT_EQ (first.getParentComponent(), &tabs);
    EXPECT_EQ (first.getEditor(), editor.get());
    EXPECT_EQ (second.getParentComponent(), nullptr);
    EXPECT_EQ (second.getEditor(), nullptr) << "not shown yet";
    EXPECT_EQ (tabs.getTabbedButtonBar().getTabButton (1)->getStateImage (1).getHeight(),
               loadPngResource ("tab_bg").getHeight() / 3);

    start();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    // Frames are counted while the editor renders, so the counters are read with load() and only
    // after a few frames have been waited for.
    EXPECT_GT (first.frames.load(), 0);
    EXPECT_EQ (second.frames.load(), 0);

    tabs.getTabbedButtonBar().setCurrentTabIndex (1);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ (tabs.getCurrentPage(), &second);
    EXPECT_EQ (second.getEditor(), editor.get());
    EXPECT_TRUE (second.isVisible());
    EXPECT_FALSE (first.isVisible());
    EXPECT_EQ (first.getParentComponent(), nullptr);
    // Taken after the switch, so frames drawn before it don't count; from here on the number must
    // stay as it is.
    const int firstFrames = first.frames.load();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_GT (second.frames.load(), 0);
    EXPECT_EQ (first.frames.load(), firstFrames);

    // The bar on the other sides, the pages in the rest less the edge indent.
    struct Case
    {
        int orientation;
        juce::Rectangle<int> bar, page;
    };
    // The bar takes 24 px from its side, and the page loses 2 px on every edge of what is left. At
    // the bottom that leaves 300 x 176, so the page is 296 x 172 at (2, 2); on the left the page
    // starts at x = 24 + 2 = 26 and is 276 - 4 = 272 wide.
    for (const Case c :
         {Case{1, {0, 176, 300, 24}, {2, 2, 296, 172}}, Case{2, {0, 0, 24, 200}, {26, 2, 272, 196}},
          Case{3, {276, 0, 24, 200}, {2, 2, 272, 196}}})
    {
        auto& side = make<OxJuceTabbedComponent> ("side", c.orientation);
        side.setTabBarDepth (24);
        side.setEdgeIndent (2);
        side.setSize (300, 200);
        auto& page = make<ColourBox> ("page", juce::Colours::red);
        side.addTab ("Export", &page);
        EXPECT_EQ (side.getTabbedButtonBar().getBounds(), c.bar) << c.orientation;
        EXPECT_EQ (page.getBounds(), c.page) << c.orientation;
        side.clearTabs();
        EXPECT_EQ (side.getCurrentPage(), nullptr);
        EXPECT_EQ (page.getParentComponent(), nullptr);
    }
}

TEST_F (Tabs, AnExtraComponentLengthensEveryTabAndMovingItLaysTheBarOutAgain)
{
    for (const int orientation : {0, 2})
    {
        const bool vertical = orientation >= 2;
        // Turns a position and length along the bar into a rectangle for either direction, so that
        // one set of numbers serves both orientations.
        const auto along = [vertical] (int position, int length)
        {
            return vertical ? juce::Rectangle<int> (0, position, 24, length)
                            : juce::Rectangle<int> (position, 0, length, 24);
        };
        const auto sized = [vertical] (int length, int across) {
            return vertical ? juce::Point<int> (across, length) : juce::Point<int> (length, across);
        };
        FixedLengthBar bar ({60, 80, 70}, orientation);
        bar.setSize (sized (400, 24).x, sized (400, 24).y);
        for (const char* name : {"a", "b", "c"})
            bar.addTab (name, {});
        auto box = std::make_unique<PressCountingBox> ("close", juce::Colours::yellow);
        box->setSize (sized (16, 10).x, sized (16, 10).y);
        // The tab takes over the box, so this plain pointer is valid only until the extra
        // component is replaced below.
        auto* extra = box.get();
        auto* tab = bar.getTabButton (1);
        tab->setExtraComponent (std::move (box));

        // 80 + 16 for every tab; the box at the far end of its tab, centred across it.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (bar.getTabButton (i)->getBounds(), along (96 * i, 96)) << orientation;
        EXPECT_EQ (extra->getParentComponent(), tab);
        // The box starts where the tab's own 80 px end and is centred across the bar: (24 - 10) /
        // 2 = 7.
        EXPECT_EQ (extra->getPosition(),
                   vertical ? juce::Point<int> (7, 80) : juce::Point<int> (80, 7));
        // The tab area is in the tab's own coordinates and leaves out the strip of the extra
        // component, which is why it starts at 0 though the tab itself starts at 96.
        EXPECT_EQ (tab->getTabArea(), along (0, 80));
        EXPECT_EQ (bar.getTabButton (0)->getTabArea(), along (0, 96)) << "no extra, no strip";
        EXPECT_EQ (bar.getIndicator().getWidth(), 3 * 96 - 2);

        // Its owner resizes it, then moves it: each time the bar lays out again.
        extra->setSize (sized (30, 10).x, sized (30, 10).y);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (bar.getTabButton (i)->getBounds(), along (110 * i, 110)) << orientation;
        EXPECT_EQ (tab->getTabArea(), along (0, 80));
        // The box can't be moved away for good: the move makes the bar lay out again, and that
        // puts it back at the end of the tab.
        extra->setTopLeftPosition (0, 0);
        EXPECT_EQ (extra->getPosition(),
                   vertical ? juce::Point<int> (7, 80) : juce::Point<int> (80, 7));

        // A SafePointer turns null when its component is deleted, so it must be made while the box
        // still exists.
        const juce::Component::SafePointer<juce::Component> watched (extra);
        tab->setExtraComponent (nullptr);
        EXPECT_EQ (watched.getComponent(), nullptr) << "the tab owned it";
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ (bar.getTabButton (i)->getBounds(), along (80 * i, 80)) << orientation;
    }
}

TEST_F (Tabs, ATabTakesPressesOnItsTabAreaAndOnItsExtraComponentOnly)
{
    FixedLengthBar bar ({60, 80, 70});
    bar.setSize (400, 24);
    // JUCE components start invisible, and getComponentAt() finds nothing in an invisible one.
    bar.setVisible (true);
    for (const char* name : {"a", "b", "c"})
        bar.addTab (name, {});
    auto box = std::make_unique<PressCountingBox> ("close", juce::Colours::yellow);
    box->setSize (16, 10);
    auto* extra = box.get();
    bar.getTabButton (1)->setExtraComponent (std::move (box));

    // Tab 1 spans x 96 to 191, its box x 176 to 191 and y 7 to 16.
    struct Case
    {
        juce::Point<int> at;
        juce::Component* expected;
    };
    // The tab's own area ends before x = 96 + 80 = 176, so 175 is its last pixel. Beyond that only
    // the box itself takes the press; the strip above and below it, at y = 2 and y = 20, falls
    // through to the bar.
    const Case cases[] = {
        {{100, 12}, bar.getTabButton (1)},
        {{175, 2}, bar.getTabButton (1)},
        {{184, 12}, extra},
        {{184, 2}, &bar},
        {{184, 20}, &bar},
        {{50, 2}, bar.getTabButton (0)},
        {{200, 12}, bar.getTabButton (2)},
    };
    for (const Case& c : cases)
        EXPECT_EQ (bar.getComponentAt (c.at), c.expected) << c.at.toString();
}

TEST_F (Tabs, APressOnATabThatDoesNotSelectAsksTheTabbedComponentInstead)
{
    struct AskingTabs : OxJuceTabbedComponent
    {
        using OxJuceTabbedComponent::OxJuceTabbedComponent;
        // Records each request as index and name, so a test can tell which tab asked and how
        // often.
        void popupMenuClickOnTab (int index, const juce::String& name) override
        {
            asked.add (juce::String (index) + " " + name);
        }
        juce::StringArray asked;
    };
    // The pages are declared before the tabbed component and so outlive it; neither is marked for
    // deletion, so it must not delete them.
    ColourBox meters ("meters", juce::Colours::green);
    ColourBox alerts ("alerts", juce::Colours::blue);
    AskingTabs tabs ("tabs", 0);
    tabs.setSize (300, 200);
    tabs.addTab ("Meters", &meters);
    tabs.addTab ("Alerts", &alerts);
    auto* alertsTab = tabs.getTabbedButtonBar().getTabButton (1);
    EXPECT_TRUE (alertsTab->getClickSelectsTab());

    // With selecting off, a press reaches popupMenuClickOnTab() and leaves tab and page as they
    // are. With it on again the press selects, and the list still has one entry, so a press does
    // one or the other.
    alertsTab->setClickSelectsTab (false);
    alertsTab->mouseDown (mouseEventFor (*alertsTab));
    EXPECT_EQ (tabs.asked, juce::StringArray ({"1 Alerts"}));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 0);
    EXPECT_EQ (tabs.getCurrentPage(), &meters);

    alertsTab->setClickSelectsTab (true);
    alertsTab->mouseDown (mouseEventFor (*alertsTab));
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ (tabs.asked.size(), 1);
    tabs.clearTabs();
}

TEST_F (Tabs, PagesMarkedWithThePrefixGoWithTheirTabsAndOthersStay)
{
    const juce::Identifier mark (tabComponentIdPrefix);
    // Clearing the tabs and destroying the whole component are separate ways for tabs to go, and
    // both have to follow the same ownership rule.
    for (const bool byDestruction : {false, true})
    {
        ColourBox kept ("kept", juce::Colours::blue);
        // Made with a plain new because the mark hands them to the tabbed component. One is the
        // current page and thus a child when it is deleted, the other is never shown and has no
        // parent.
        auto* shownOwned = new ColourBox ("shown, marked", juce::Colours::red);
        auto* owned = new ColourBox ("marked, on two tabs", juce::Colours::red);
        auto unmarked = std::make_unique<ColourBox> ("marked false", juce::Colours::green);
        shownOwned->getProperties().set (mark, true);
        owned->getProperties().set (mark, true);
        // The value of the property counts, not its mere presence: marked false, the page stays
        // with the caller.
        unmarked->getProperties().set (mark, false);
        const juce::Component::SafePointer<juce::Component> watchShown (shownOwned);
        const juce::Component::SafePointer<juce::Component> watchOwned (owned);

        auto tabs = std::make_unique<OxJuceTabbedComponent> ("tabs", 0);
        tabs->setSize (300, 200);
        tabs->addTab ("Meters", shownOwned);
        tabs->addTab ("Alerts", owned);
        tabs->addTab ("Export", &kept);
        tabs->addTab ("Global", unmarked.get());
        // The same page sits on two tabs, so removing them must delete it once and not touch it
        // again for the second tab.
        tabs->addTab ("Again", owned);
        ASSERT_EQ (shownOwned->getParentComponent(), tabs.get());

        if (byDestruction)
            tabs.reset();
        else
            tabs->clearTabs();
        EXPECT_EQ (watchShown.getComponent(), nullptr) << byDestruction;
        EXPECT_EQ (watchOwned.getComponent(), nullptr) << byDestruction;
        EXPECT_EQ (kept.getParentComponent(), nullptr);
        EXPECT_EQ (unmarked->getParentComponent(), nullptr);
        EXPECT_TRUE (tabs == nullptr || tabs->getNumTabs() == 0);
    }
}

TEST_F (Tabs, ANewLookLaysTheBarOutAndReachesEveryPage)
{
    FixedLengthBar bar ({40, 40});
    bar.setSize (300, 24);
    bar.addTab ("a", {});
    bar.addTab ("b", {});
    // The length is changed behind the bar's back, so nothing lays out until the new look arrives.
    // Then both tabs take the longer 70, and the second one moves to x = 70.
    static_cast<FixedLengthTab*> (bar.getTabButton (1))->bestLength = 70;
    EXPECT_EQ (bar.getTabButton (1)->getWidth(), 40) << "not laid out yet";
    bar.sendLookAndFeelChange();
    EXPECT_EQ (bar.getTabButton (0)->getBounds(), juce::Rectangle<int> (0, 0, 70, 24));
    EXPECT_EQ (bar.getTabButton (1)->getBounds(), juce::Rectangle<int> (70, 0, 70, 24));

    LookCountingPage shown ("shown", juce::Colours::green);
    LookCountingPage hidden ("hidden", juce::Colours::blue);
    OxJuceTabbedComponent tabs ("tabs", 0);
    tabs.addTab ("a", &shown);
    tabs.addTab ("b", &hidden);
    tabs.sendLookAndFeelChange();
    // The shown page is a child and may hear of the change from JUCE as well as from the tabbed
    // component, so only a minimum is asked. The hidden page has just one source, so its count is
    // exact.
    EXPECT_GE (shown.looks, 1);
    EXPECT_EQ (hidden.looks, 1) << "no child of the tabbed component: told by it";
    tabs.clearTabs();
}

TEST_F (Tabs, PaintFillsTheContentWithTheCurrentTabsColourInsideTheOutline)
{
    const juce::Colour background (0, 120, 0);
    const juce::Colour outline (0, 0, 200);
    struct Case
    {
        const char* what;
        int orientation;
        int thickness;
        bool withTab;
        std::vector<std::pair<juce::Point<int>, juce::Colour>> pixels;
    };
    const juce::Colour red = juce::Colours::red;
    const juce::Colour white = juce::Colours::white;
    // The bar is 30 px deep. At the top the outline starts at y = 30, so with 1 px the fill begins
    // at 31, with 3 px at 33 and with none at 30. At the bottom the content ends at y = 69, which
    // is outline, and 68 is the first filled row above it. Without a tab the fill is white, but
    // the outline is still drawn.
    const Case cases[] = {
        {"top",
         0,
         1,
         true,
         {{{100, 10}, background},
          {{100, 30}, outline},
          {{0, 60}, outline},
          {{199, 99}, outline},
          {{100, 31}, red},
          {{1, 60}, red}}},
        {"top, 3 px", 0, 3, true, {{{100, 32}, outline}, {{100, 33}, red}, {{2, 60}, outline}}},
        {"left", 2, 1, true, {{{10, 50}, background}, {{30, 50}, outline}, {{31, 50}, red}}},
        {"bottom", 1, 1, true, {{{100, 80}, background}, {{100, 69}, outline}, {{100, 68}, red}}},
        {"no outline", 0, 0, true, {{{100, 30}, red}, {{0, 60}, red}}},
        {"no current tab", 0, 1, false, {{{100, 60}, white}, {{100, 30}, outline}}},
    };
    for (const Case& c : cases)
    {
        ColourBox page ("page", juce::Colours::black);
        OxJuceTabbedComponent tabs ("tabs", c.orientation);
        tabs.setSize (200, 100);
        tabs.setOutline (c.thickness);
        tabs.setColour (juce::TabbedComponent::backgroundColourId, background);
        tabs.setColour (juce::TabbedComponent::outlineColourId, outline);
        if (c.withTab)
            tabs.addTab ("Meters", &page);
        juce::Image image (juce::Image::ARGB, 200, 100, true);
        {
            // The graphics context lives in its own block so that it is finished before any pixel
            // is read.
            juce::Graphics g (image);
            // paint() is called directly, which leaves the children out: the black page would
            // otherwise cover the colour under test.
            tabs.paint (g);
        }
        for (const auto& [at, colour] : c.pixels)
            EXPECT_EQ (image.getPixelAt (at.x, at.y), colour) << c.what << " at " << at.toString();
        tabs.clearTabs();
    }
}
