// Tab bars and tabbed pages without real input: tab lengths from the longest tab, shrunk to
// the bar down to the minimum scale, centred or from the indent, along either side; the
// indicator; the current tab and its change messages; best lengths from the system font; and
// pages shown with the editor only while their tab is current.

#include "TabsTestSupport.h"

#include "widgets/OxJuceSystemFont.h"
#include "widgets/OxJuceTabbedComponent.h"
#include "widgets/OxOglImages.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::tabs;

namespace
{
// Counts callbacks in a plain int, which is enough because JUCE delivers asynchronous change
// messages on the message thread, where the count is also read. Several changes can be merged into
// one callback, so the count says that something changed, not how often.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
} // namespace

// Adds nothing to GlWindowTest but the name of the suite. Of the tests here, just the page test
// calls open and start; the others check bars without drawing them.
struct Tabs : GlWindowTest
{
};

TEST_F (Tabs, EveryTabTakesTheLongestLengthScaledToTheBar)
{
    struct Case
    {
        const char* what;
        std::vector<int> lengths;
        int orientation;
        int barLength;
        bool leftAligned;
        int indent;
        // Both run along the bar, so for a vertical bar x0 is the first tab's y and tabLength its
        // height.
        int x0, tabLength;
        juce::Rectangle<int> indicator;
    };
    // Each tab gets the longest length times a scale. 60/80/70 needs 3 * 80 = 240, so in 300 px
    // the first tab starts at (300 - 240) / 2 = 30. Five 80s in 20 px would need scale 0.05; the
    // minimum of 0.1 holds, giving 8 px tabs that overrun the bar from position 0. The 2/3 scale
    // truncates 33.3 to 33. The indicator uses the unscaled total less 2, such as 400 - 2 = 398,
    // and starts 1 past the indent even when the tabs are centred.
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
        // Orientations 2 and 3 are the vertical bars, so the length goes into the height and 24 is
        // the thickness.
        if (c.orientation >= 2)
            bar.setSize (24, c.barLength);
        else
            bar.setSize (c.barLength, 24);
        // The bar already has its final size, and the bounds are read with no further resize, so
        // adding a tab must itself redo the layout.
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
    fixed.setTabLength (50);
    // The third tab starts at 2 * 50 = 100, so without a call to setTabsLeftAligned the row begins
    // at 0; centred it would begin at 75.
    EXPECT_EQ (fixed.getTabButton (2)->getBounds(), juce::Rectangle<int> (100, 0, 50, 24));
    fixed.setMinimumScale (0.5);
    // Three tabs of 50 in 30 px ask for a scale of 0.2. The minimum of 0.5 wins, which makes each
    // tab 25 px and puts the second at 25.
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

    bar.setCurrentTabIndex (1);
    // Selecting the current tab again must be silent: the list of changes below holds "1 Alerts"
    // once.
    bar.setCurrentTabIndex (1);
    EXPECT_EQ (bar.getTabButton (0)->getValue(), 0.0f);
    EXPECT_EQ (bar.getTabButton (1)->getValue(), 1.0f);
    bar.setCurrentTabIndex (5);
    EXPECT_EQ (bar.getCurrentTabIndex(), -1) << "past the end: none";
    EXPECT_EQ (bar.getCurrentTabName(), "");
    EXPECT_EQ (bar.getTabButton (0)->getValue() + bar.getTabButton (1)->getValue(), 0.0f);
    // The first entry comes from adding "Meters", which selects itself. The rejected empty name
    // and the second tab add no entry, while the index past the end is recorded as -1 with an
    // empty name.
    EXPECT_EQ (bar.changes, juce::StringArray ({"0 Meters", "1 Alerts", "-1 "}));
    // The test occupies the message thread, so the pending change message can arrive only while
    // this loop runs.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_GE (counter.count, 1) << "change messages arrive asynchronously";

    EXPECT_EQ (bar.getTabBackgroundColour (1), juce::Colours::red);
    EXPECT_EQ (bar.getTabBackgroundColour (2), juce::Colours::white);
    EXPECT_EQ (bar.indexOfTabButton (bar.getTabButton (1)), 1);
    EXPECT_EQ (bar.getTabButton (1)->getIndex(), 1);
    EXPECT_EQ (bar.getTabButton (2), nullptr);

    // Nothing was current before clearing, yet the next tab added becomes current, as on a new
    // bar.
    bar.clearTabs();
    EXPECT_EQ (bar.getNumTabs(), 0);
    bar.addTab ("Export", {});
    EXPECT_EQ (bar.getCurrentTabIndex(), 0);
    // The counter is declared after the bar and so destroyed before it; without this the bar would
    // keep a pointer to a dead listener.
    bar.removeChangeListener (&counter);
}

TEST_F (Tabs, ButtonsTakeTheTabPictureAndMeasureTheirTextInTheSystemFont)
{
    OxJuceTabbedButtonBar bar ("bar", 0);
    bar.setSize (400, 30);
    bar.addTab ("Meters", "tab_bg_png");
    bar.addTab ("Global", "no such picture");
    auto* pictured = bar.getTabButton (0);
    const juce::Image tabPicture = loadPngResource ("tab_bg");
    // The picture holds three states stacked vertically, so pixel (6, 6) of state n lies n frame
    // heights further down. That point is inside the 4 px border, in the stretched middle.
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
    EXPECT_EQ (bar.getTabButton (1)->getStateImage (0).getBounds(),
               loadPngResource ("ResizableButton")
                   .getBounds()
                   .withHeight (loadPngResource ("ResizableButton").getHeight() / 2))
        << "without the picture the button keeps its own";

    EXPECT_EQ (systemTextFont (12.0f).getTypefaceName(), "DejaVu Sans");
    // At a depth of 30 the text is measured at 18 px and 20 is added to its width.
    EXPECT_EQ (pictured->getBestTabLength (30),
               systemTextFont (18.0f).getStringWidth ("Meters") + 20);
    // If the font measured nothing, both sides above would equal 20 and still match; this demands
    // more than 40 px of text.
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
    tabs.setTabImages ("", "tab_title_bar_png", "tab_bg_png");
    auto& first = make<CountingPage> ("first page", juce::Colours::green);
    auto& second = make<CountingPage> ("second page", juce::Colours::blue);
    tabs.addTab ("Meters", &first);
    tabs.addTab ("Alerts", &second);

    EXPECT_EQ (tabs.getTabbedButtonBar().getName(), "TabbedButtonBar");
    EXPECT_EQ (tabs.getTabbedButtonBar().getBounds(), juce::Rectangle<int> (0, 0, 300, 30));
    EXPECT_EQ (first.getBounds(), juce::Rectangle<int> (0, 30, 300, 170));
    // The hidden page is laid out too, although it has no parent yet.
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
    EXPECT_GT (first.frames.load(), 0);
    EXPECT_EQ (second.frames.load(), 0);

    tabs.getTabbedButtonBar().setCurrentTabIndex (1);
    EXPECT_EQ (tabs.getCurrentTabIndex(), 1);
    EXPECT_EQ (tabs.getCurrentPage(), &second);
    EXPECT_EQ (second.getEditor(), editor.get());
    EXPECT_TRUE (second.isVisible());
    EXPECT_FALSE (first.isVisible());
    EXPECT_EQ (first.getParentComponent(), nullptr);
    // Read after the switch, so frames drawn earlier don't count. Any later frame of the first
    // page during the wait would break the equality below.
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
    // With depth 24 and indent 2, the bottom bar starts at 200 - 24 = 176 and leaves 300 x 176,
    // which the indent trims on each side to 296 x 172. The left bar moves the page to x = 24 + 2
    // = 26, with a width of 300 - 24 - 4 = 272.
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
        // Clearing the tabs detaches the page but must not delete it, since it is still read here.
        EXPECT_EQ (page.getParentComponent(), nullptr);
    }
}
