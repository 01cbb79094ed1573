// Tabs in a window on the meter processor, driven by real clicks through the X server: a
// tabbed component whose pages each hold a drag control bound to a parameter, and a bare bar
// of three tabs centred in 300 px. Clicks switch the pages (a switch is no parameter change);
// a drag on the shown page is one undo step; a tab whose clicks do not select asks instead, and
// a tab's extra component takes its own clicks. Checked on screenshots: the pictures of current
// and other tabs, the black tab texts, the shown page, the extra component and the orange
// indicator.

#include "support/DragControlTestSupport.h"
#include "support/MenuTestSupport.h"
#include "support/PointerDragSupport.h"
#include "support/TabsTestSupport.h"

#include "widgets/tabs/OxJuceTabbedComponent.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;
using namespace lumox::testing::tabs;

namespace
{
constexpr int ratioId = 80;     // "Middle Re-sizer Ratio", 0.225 by default
constexpr int unrelatedId = 81; // "Show Graph Int"
const juce::Colour orange (231, 117, 2);
const juce::Colour pageColours[] = {juce::Colour (0, 120, 0), juce::Colour (0, 0, 140)};
} // namespace

class TabsWindow : public GlWindowTest
{
protected:
    TabsWindow()
    {
        open (420, 300, {50, 50, 420, 300}, {0, 0});
        tabs = &make<OxJuceTabbedComponent> ("settingsTabs", 0);
        tabs->setBounds (10, 10, 400, 200);
        editor->addOglChild (*tabs);
        tabs->setTabImages ("", "tab_title_bar_png", "tab_bg_png");
        tabs->getTabbedButtonBar().setTabIndent (10);
        tabs->getTabbedButtonBar().setTabLength (90);
        const char* names[] = {"Meters", "Alerts"};
        const int ids[] = {ratioId, unrelatedId};
        for (int i = 0; i < 2; ++i)
        {
            pages[i] = &make<ColourBox> (names[i] + juce::String (" page"), pageColours[i]);
            drags[i] = &make<OxJuceDragControl> (names[i] + juce::String (" drag"));
            drags[i]->setBounds (20, 20, 100, 24);
            drags[i]->setTextMode (true);
            drags[i]->setFillColour (juce::Colour (60, 60, 60));
            OxOglTree::addChild (*pages[i], *drags[i]);
            drags[i]->bindToParameter (ids[i], editor.get());
            tabs->addTab (names[i], pages[i]);
        }

        bare = &make<FixedLengthBar> (std::vector<int>{60, 80, 70});
        bare->setBounds (10, 240, 300, 24);
        bare->setTabsLeftAligned (false);
        editor->addOglChild (*bare);
        for (const char* name : {"M", "S", "I"})
            bare->addTab (name, "tab_bg_png");
    }

    juce::Point<int> tabCentre (OxJuceTabbedButtonBar& bar, int index)
    {
        return bar.getTabButton (index)->getScreenBounds().getCentre();
    }

    bool clickTab (OxJuceTabbedButtonBar& bar, int index)
    {
        return menu::clickAt (*bar.getTabButton (index),
                              bar.getTabButton (index)->getLocalBounds().getCentre());
    }

    /** An unrelated change in the transaction that is open when the next step begins. */
    void changeSomethingElse()
    {
        processor->beginNewParameterTransaction();
        processor->setParameterWithUndo (unrelatedId, 0.0f, true, false, false);
    }

    /** The screen colour at a point of a widget. */
    juce::Colour at (const juce::Image& shot, juce::Component& c, juce::Point<int> local)
    {
        const auto p = c.getScreenPosition() + local;
        return shot.getPixelAt (p.x, p.y);
    }

    OxJuceTabbedComponent* tabs = nullptr;
    ColourBox* pages[2] = {};
    OxJuceDragControl* drags[2] = {};
    FixedLengthBar* bare = nullptr;
};

TEST_F (TabsWindow, RealClicksSwitchPagesAndADragOnAPageIsOneUndoStep)
{
    start();
    auto& bar = tabs->getTabbedButtonBar();
    EXPECT_EQ (bar.getTabButton (1)->getBounds(), juce::Rectangle<int> (100, 0, 90, 30));
    ASSERT_TRUE (clickTab (bar, 1));
    ASSERT_TRUE (runUntil ([&] { return tabs->getCurrentTabIndex() == 1; }, 5000));
    EXPECT_EQ (tabs->getCurrentPage(), pages[1]);
    EXPECT_FALSE (pages[0]->isVisible());
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("tabs-second-page");

    // The second page in the content area, the first nowhere.
    EXPECT_TRUE (closeTo (at (shot, *pages[1], {300, 150}), pageColours[1], 4));
    EXPECT_EQ (countPixels (*this, shot, {10, 40, 400, 170}, pageColours[0], 4), 0);
    // The current tab shows the bright frame of the picture, the other the dim one; both carry
    // their names in black.
    auto* current = bar.getTabButton (1);
    auto* other = bar.getTabButton (0);
    EXPECT_GT (at (shot, *current, {45, 4}).getBrightness(),
               at (shot, *other, {45, 4}).getBrightness() + 0.2f);
    for (auto* tab : {current, other})
        EXPECT_GT (countPixels (*this, shot,
                                tab->getBounds() + bar.getPosition() + tabs->getPosition(),
                                juce::Colours::black, 40),
                   8)
            << tab->getText();

    // A drag on the shown page, then a switch back: one undo step, and the switch none.
    changeSomethingElse();
    // The drag goes on from the value the control holds, which follows the parameter only at
    // the editor's next tick: a press before it would drag from the 1 held before.
    ASSERT_TRUE (runUntil ([&] { return drags[1]->getValue() == 0.0f; }, 5000))
        << "the drag control holding the change";
    const auto from = drags[1]->getScreenBounds().getCentre();
    ASSERT_TRUE (pressDragRelease (from, from + juce::Point<int> (0, -40)));
    ASSERT_TRUE (runUntil ([&] { return !drags[1]->isGestureActive(); }, 5000));
    EXPECT_NEAR (processor->getParameterValue (unrelatedId), 0.2f, 1.0e-5f);
    ASSERT_TRUE (clickTab (bar, 0));
    ASSERT_TRUE (runUntil ([&] { return tabs->getCurrentTabIndex() == 0; }, 5000));
    EXPECT_EQ (tabs->getCurrentPage(), pages[0]);
    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_EQ (processor->getParameterValue (unrelatedId), 0.0f) << "the drag, not the clicks";
    EXPECT_FLOAT_EQ (processor->getParameterValue (ratioId), 0.225f);
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (TabsWindow, ABareBarCentresItsTabsOverTheIndicator)
{
    start();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (bare->getTabButton (i)->getBounds(),
                   juce::Rectangle<int> (30 + 80 * i, 0, 80, 24));
    EXPECT_EQ (bare->getIndicator(), juce::Rectangle<int> (1, 0, 238, 24));
    ASSERT_TRUE (clickTab (*bare, 2));
    ASSERT_TRUE (runUntil ([&] { return bare->getCurrentTabIndex() == 2; }, 5000));
    EXPECT_EQ (bare->changes, juce::StringArray ({"0 M", "2 I"}));
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("tabs-bare-bar");

    // The indicator: rows 22 to 24 from x 1 to 238, under the tabs where they lie.
    for (int x : {1, 15, 29})
        for (int y : {22, 23, 24})
            EXPECT_TRUE (closeTo (at (shot, *bare, {x, y}), orange, 6)) << x << ", " << y;
    for (int x : {0, 15, 250, 290})
        EXPECT_FALSE (closeTo (at (shot, *bare, {x, 25}), orange, 40)) << x;
    EXPECT_TRUE (closeTo (at (shot, *bare, {238, 24}), orange, 6));
    EXPECT_FALSE (closeTo (at (shot, *bare, {239, 24}), orange, 40));
    EXPECT_FALSE (closeTo (at (shot, *bare, {100, 10}), orange, 40)) << "a tab over it";
    EXPECT_GT (at (shot, *bare, {30 + 160 + 40, 4}).getBrightness(),
               at (shot, *bare, {30 + 40, 4}).getBrightness() + 0.2f)
        << "the current tab in its bright frame";
}

TEST_F (TabsWindow, ATabThatAsksInsteadOfSelectingAndATabWithAnExtraComponent)
{
    auto* asking = bare->getTabButton (1);
    asking->setClickSelectsTab (false);
    auto box = std::make_unique<PressCountingBox> ("light", juce::Colours::yellow);
    box->setSize (14, 14);
    auto* light = box.get();
    auto* lit = bare->getTabButton (2);
    lit->setExtraComponent (std::move (box));
    start();

    // 70 + 14 makes every tab 84 px, centred in 300 px from x 24; the light sits at the end of
    // the last tab, centred across it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (bare->getTabButton (i)->getBounds(),
                   juce::Rectangle<int> (24 + 84 * i, 0, 84, 24));
    EXPECT_EQ (light->getBounds(), juce::Rectangle<int> (70, 5, 14, 14));
    EXPECT_EQ (light->getEditor(), editor.get());

    ASSERT_TRUE (clickTab (*bare, 1));
    ASSERT_TRUE (runUntil ([&] { return bare->popupClicks.size() == 1; }, 5000));
    EXPECT_EQ (bare->popupClicks, juce::StringArray ({"1 S"}));
    ASSERT_TRUE (menu::clickAt (*light, {7, 7}));
    ASSERT_TRUE (runUntil ([&] { return light->presses.load() == 1; }, 5000));
    EXPECT_EQ (bare->getCurrentTabIndex(), 0) << "neither press changed the tab";
    EXPECT_EQ (bare->changes, juce::StringArray ({"0 M"}));

    ASSERT_TRUE (menu::clickAt (*lit, {30, 12}));
    ASSERT_TRUE (runUntil ([&] { return bare->getCurrentTabIndex() == 2; }, 5000));
    EXPECT_EQ (light->presses.load(), 1);
    EXPECT_EQ (bare->popupClicks.size(), 1);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("tabs-extra-component");

    // The light over the current tab's bright frame, the tab's text left of it, and the
    // indicator's last row under all three tabs.
    EXPECT_TRUE (closeTo (at (shot, *light, {7, 7}), juce::Colours::yellow, 6));
    EXPECT_FALSE (closeTo (at (shot, *lit, {60, 3}), juce::Colours::yellow, 60));
    EXPECT_GT (at (shot, *lit, {60, 3}).getBrightness(), 0.8f) << "the bright frame";
    const auto textArea = lit->getTabArea() + lit->getPosition() + bare->getPosition();
    EXPECT_GT (countPixels (*this, shot, textArea, juce::Colours::black, 40), 8);
    for (int x : {1, 125, 250})
        EXPECT_TRUE (closeTo (at (shot, *bare, {x, 24}), orange, 6)) << x;
    EXPECT_FALSE (closeTo (at (shot, *bare, {251, 24}), orange, 40));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
