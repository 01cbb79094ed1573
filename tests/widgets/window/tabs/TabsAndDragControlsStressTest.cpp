// Frames run without pause while the message thread works tabs and drag controls: tabs
// switched, renamed, cleared and added again, the bar re-sized, re-aligned and re-indented,
// pages shown and hidden; drag controls dragged, typed into (their entry windows opened, ended
// and left open), re-stripped and switched between film strip and text mode while the
// parameters whose texts they draw change, as an audio thread plays into the processor; and
// tabbed components and bars deleted plainly, with the pages they own and their tabs' extra
// components, while frames draw them. Meant to run under the address sanitizer as well.

#include "support/DragControlTestSupport.h"
#include "support/GlAudioThread.h"
#include "support/TabsTestSupport.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/tabs/OxJuceTabbedComponent.h"

#include <array>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;
using namespace lumox::testing::dragcontrol;

// Works random changes against a running render thread in two ways. build() makes a tabbed
// component of four pages, each holding a drag control bound to its own parameter, and a bare bar;
// change() then makes one change per call through changeTabs(), changeBare() or changeDrag(), and
// the first test repeats this for three windows. The second test uses neither: its lambda deletes
// and rebuilds whole widgets held in local pointers. Both draw from the fixture's seeded random
// and check that frames still come and no GL errors were counted.
class TabsAndDragControlsStress : public GlWindowTest
{
protected:
    static constexpr int numPages = 4;
    static constexpr int firstId = 80;

    juce::String randomName()
    {
        static const char* names[] = {
            "Meters", "Alerts", "Export", "Global", "", "M", "A much longer tab name than fits"};
        return names[random.nextInt (7)];
    }

    void build()
    {
        tabs = &make<OxJuceTabbedComponent> ("settingsTabs", 0);
        tabs->setBounds (0, 0, 360, 200);
        editor->addOglChild (*tabs);
        tabs->setTabImages ("", "tab_title_bar_png", "tab_bg_png");
        for (int i = 0; i < numPages; ++i)
        {
            pages[(size_t)i] = &make<ColourBox> ("page", juce::Colour (20 * i, 40, 60));
            auto& drag = make<OxJuceDragControl> ("drag");
            drag.setBounds (10, 10, 120, 24);
            drag.setTextMode (i % 2 == 0);
            drag.setFrameCount (4);
            drag.setImage (filmStrip (4, 30, 10), 0);
            drag.setTypedEntry (true);
            drag.setConvertStringToParam (numberFromText);
            OxOglTree::addChild (*pages[(size_t)i], drag);
            // The ids run from 80 to 83, the ones the first test reads back at the end of each
            // round.
            drag.bindToParameter (firstId + i, editor.get());
            drags[(size_t)i] = &drag;
            tabs->addTab (randomName().isEmpty() ? "Tab" : randomName(), pages[(size_t)i]);
        }
        bare = &make<OxJuceTabbedButtonBar> ("bare", 0);
        bare->setBounds (0, 220, 300, 24);
        editor->addOglChild (*bare);
    }

    void changeTabs()
    {
        auto& bar = tabs->getTabbedButtonBar();
        switch (random.nextInt (6))
        {
        case 0:
        case 1:
            // The end of a juce range is left out, so this gives -1 to 4: the tabs 0 to 3, one
            // index below them and one past them.
            bar.setCurrentTabIndex (random.nextInt ({-1, numPages + 1}));
            break;
        case 2:
            if (auto* button = bar.getTabButton (random.nextInt (numPages)))
            {
                button->setTabText (randomName());
                bar.resized();
            }
            break;
        case 3:
            if (random.nextInt (4) == 0)
            {
                tabs->clearTabs();
                // The same page objects go back in the same order, so pages[i] still belongs to
                // tab i; the number keeps an empty random name from giving an empty tab text.
                for (int i = 0; i < numPages; ++i)
                    tabs->addTab (randomName() + " " + juce::String (i), pages[(size_t)i]);
            }
            break;
        case 4:
            tabs->setTabBarDepth (random.nextInt ({10, 40}));
            if (random.nextBool())
                bar.setTabLength (random.nextInt ({0, 150}));
            bar.setTabsLeftAligned (random.nextBool());
            bar.setTabIndent (random.nextInt (20));
            break;
        default:
            tabs->setSize (random.nextInt ({40, 360}), random.nextInt ({40, 200}));
            break;
        }
    }

    void changeBare()
    {
        // The bar holds at most seven tabs: at seven it is emptied before the next is added. As
        // one is added after any clearing, the index range below is never empty; with one tab it
        // gives -1 or 0.
        if (bare->getNumTabs() > 6 || random.nextInt (5) == 0)
            bare->clearTabs();
        bare->addTab (randomName(), random.nextBool() ? "tab_bg_png" : "");
        bare->setCurrentTabIndex (random.nextInt ({-1, bare->getNumTabs()}));
        bare->setSize (random.nextInt ({10, 300}), 24);
    }

    void changeDrag (OxJuceDragControl& drag)
    {
        switch (random.nextInt (5))
        {
        case 0:
            dragBy (drag, {{random.nextInt ({-40, 40}), random.nextInt ({-40, 40})}});
            break;
        case 1:
            // One call in twenty here opens a window; the rest split evenly between ending the
            // entry and passing in text directly, either three decimals such as 0.250 or inf,
            // which must not push the parameter out of 0 to 1.
            if (random.nextInt (20) == 0)
            {
                // A real entry window, ended later or left open until the control goes.
                const juce::Point<int> at (5, 5);
                drag.mouseDoubleClick (mouseAt (drag, at, at));
            }
            else if (random.nextBool())
                drag.getModalTextEditor().finishEditing();
            else
                drag.modalTextEditorFinished (
                    random.nextBool() ? juce::String (random.nextFloat(), 3) : "inf");
            break;
        case 2:
            drag.setTextMode (random.nextBool());
            drag.setContinuous (random.nextBool());
            drag.setWrap (random.nextBool());
            break;
        case 3:
        {
            // One to five frames. Strip and count are set by separate calls, so a frame drawn
            // between them may meet a new two-frame strip with an earlier count of 4.
            const int frames = random.nextInt ({1, 6});
            drag.setImage (filmStrip (frames, 30, 10), 0);
            drag.setImage (random.nextBool() ? filmStrip (frames, 30, 10, true) : juce::Image(), 1);
            drag.setFrameCount (frames);
            drag.setTintColour (juce::Colour ((juce::uint32)random.nextInt()));
            break;
        }
        default:
            // Changes the parameter from the processor's side; the control takes the value over
            // when the editor next refreshes its controls.
            processor->setParameterWithUndo (drag.getParameterId(), random.nextFloat(), true, false,
                                             false);
            drag.setDisabled (random.nextInt (4) == 0);
            break;
        }
    }

    void change()
    {
        // Two of the four values reach the default, so half of the changes go to drag controls and
        // a quarter each to the tabs and the bare bar.
        switch (random.nextInt (4))
        {
        case 0:
            changeTabs();
            break;
        case 1:
            changeBare();
            break;
        default:
            changeDrag (*drags[(size_t)random.nextInt (numPages)]);
            break;
        }
    }

    juce::Random random{1562};
    // build() sets these pointers anew each round; after widgets.clear() they must not be used
    // until then.
    OxJuceTabbedComponent* tabs = nullptr;
    OxJuceTabbedButtonBar* bare = nullptr;
    std::array<ColourBox*, numPages> pages{};
    std::array<OxJuceDragControl*, numPages> drags{};
};

TEST_F (TabsAndDragControlsStress, FramesNeverSeeATabOrDragControlMidChangeWhileAudioRuns)
{
    AudioThread audio (*processor);
    int errors = 0;
    for (int round = 0; round < 3; ++round)
    {
        open (400, 300, {40 + 30 * round, 40, 400, 300}, {0, 0});
        build();
        start();
        EXPECT_GT (changeWhileFramesRun (ogl(), 800, 11, [this] { change(); }), 10)
            << "round " << round;
        EXPECT_TRUE (waitForFrames (ogl(), 5)) << "round " << round;
        for (int i = 0; i < numPages; ++i)
        {
            const float value = processor->getParameterValue (firstId + i);
            // NaN fails both comparisons, so it is caught too.
            EXPECT_TRUE (value >= 0.0f && value <= 1.0f) << value;
        }
        errors += ogl().getGlErrorCount();
        // The editor's destructor would stop the thread too, but the widgets go before it.
        ogl().stopRenderThread();
        // Bound drag controls leave the editor's registry as they go: widgets before the
        // editor.
        widgets.clear();
        window.reset();
        editor.reset();
    }
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_EQ (errors, 0);
}

TEST_F (TabsAndDragControlsStress, TabsDeletedWhileFramesDrawThemTakeTheirPagesAndTabsAlong)
{
    open (400, 300, {40, 40, 400, 300}, {0, 0});
    start();
    ColourBox kept ("kept page", juce::Colour (0, 0, 140));
    std::unique_ptr<OxJuceTabbedComponent> tabbed;
    std::unique_ptr<OxJuceTabbedButtonBar> bar;
    int built = 0;
    const auto rebuild = [&]
    {
        // Plain deletes: each destructor takes the tree lock itself.
        tabbed.reset();
        bar.reset();
        tabbed = std::make_unique<OxJuceTabbedComponent> ("tabs", random.nextInt (4));
        tabbed->setBounds (0, 0, 360, 200);
        editor->addOglChild (*tabbed);
        tabbed->setTabImages ("", "tab_title_bar_png", "tab_bg_png");
        for (int i = 0; i < 3; ++i)
        {
            auto* page = new ColourBox ("owned page", juce::Colour (60 * i, 80, 60));
            // This mark hands the page to the tabbed component, which deletes it; kept goes in
            // unmarked and must survive every rebuild.
            page->getProperties().set (tabComponentIdPrefix, true);
            tabbed->addTab ("Tab " + juce::String (i), page);
        }
        tabbed->addTab ("Kept", &kept);
        auto& tabs = tabbed->getTabbedButtonBar();
        // Three owned pages and Kept make tabs 0 to 3, so every value drawn here and for the
        // unchecked getTabButton below names a real tab.
        tabs.setCurrentTabIndex (random.nextInt (4));
        auto light = std::make_unique<ColourBox> ("light", juce::Colours::yellow);
        light->setSize (10, 10);
        tabs.getTabButton (random.nextInt (4))->setExtraComponent (std::move (light));

        bar = std::make_unique<OxJuceTabbedButtonBar> ("bare", 0);
        bar->setBounds (0, 220, 300, 24);
        editor->addOglChild (*bar);
        for (const char* name : {"M", "S", "I"})
            bar->addTab (name, "tab_bg_png");
        ++built;
    };
    // The first build loads the tab pictures and fonts, which takes seconds under the
    // sanitizers; the timed builds come after it.
    rebuild();
    EXPECT_GT (changeWhileFramesRun (ogl(), 1500, 30, rebuild, 21), 10);
    tabbed.reset();
    bar.reset();
    // The untimed first build counts as well, so this asks for at least 20 timed ones.
    EXPECT_GT (built, 20);
    // Deleting the component must have let go of the page it did not own.
    EXPECT_EQ (kept.getParentComponent(), nullptr);
    EXPECT_TRUE (waitForFrames (ogl(), 5));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
