// Frames run without pause while drop-down menus open and close their levels, hover timers open
// submenus, entries are added (growing the lists that open levels draw), disabled and renamed,
// choices are made by clicks on the levels, and whole menus go with their levels open. Meant to
// run under the address sanitizer as well.

#include "support/EditorWidgetTestSupport.h"
#include "support/MenuTestSupport.h"

#include "widgets/gl/OxOglComponent.h"

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::menu;
using lumox::testing::editorwidgets::changeWhileFramesRun;

class OxJuceMenuControlStress : public GlWindowTest
{
protected:
    juce::String randomPath()
    {
        static const char* const parts[] = {"Seconds", "Minutes", "\"a|b\"", "10", "20", "x"};
        juce::StringArray segments;
        const int depth = 1 + random.nextInt (3);
        for (int i = 0; i < depth; ++i)
            segments.add (parts[random.nextInt (juce::numElementsInArray (parts))]);
        return segments.joinIntoString ("|");
    }

    OxJuceMenuControl* pick()
    {
        if (menus.empty())
            return nullptr;
        return menus[(size_t)random.nextInt ((int)menus.size())].get();
    }

    OxJuceMenuPopup* pickOpenLevel (OxJuceMenuControl& menu)
    {
        const auto levels = menu.getOpenPopups();
        return levels.isEmpty() ? nullptr : levels[random.nextInt (levels.size())];
    }

    void addMenu()
    {
        auto menu = std::make_unique<OxJuceMenuControl> ("menu");
        menu->setBounds (random.nextInt (250), random.nextInt (200), 40 + random.nextInt (80), 20);
        for (int i = 0; i < 4; ++i)
            menu->addItem (randomPath(), 100 + random.nextInt (50));
        menu->addListener (&recorder);
        addWidget (*editor, ogl(), *menu);
        menus.push_back (std::move (menu));
    }

    /** A click on a level's row through the level's own mouse handlers. */
    void clickRow (OxJuceMenuPopup& level)
    {
        const juce::Point<int> at{level.getWidth() / 2, level.getRowTop (random.nextInt (4)) + 3};
        level.mouseMove (mouseEventOn (level, at, at, false));
        level.mouseUp (mouseEventOn (level, at, at, false));
    }

    /** One change of a menu, its entries or its levels. */
    void change()
    {
        OxJuceMenuControl* menu = pick();
        if (menu == nullptr)
        {
            addMenu();
            return;
        }
        OxJuceMenuPopup* level = pickOpenLevel (*menu);
        switch (random.nextInt (13))
        {
        case 0:
        case 1:
            menu->addItem (randomPath(), 100 + random.nextInt (50));
            break;
        case 2:
            menu->disableItem (randomPath());
            break;
        case 3:
            menu->setItemText (random.nextInt (160), randomPath());
            break;
        case 4:
        case 5:
            menu->showSubmenu (random.nextBool() ? juce::String() : randomPath());
            break;
        case 6:
            if (level != nullptr)
                menu->openSubmenu (*level, random.nextInt (4));
            break;
        case 7:
            if (level != nullptr)
                level->setHoverRow (random.nextInt (4) - 1);
            break;
        case 8:
            if (level != nullptr)
                clickRow (*level);
            else
                menu->closeAllPopups();
            break;
        case 9:
            menu->setName (randomPath());
            menu->setFont (ogl().getTextFont (
                OxOglComponent::textFontSizes[random.nextInt (OxOglComponent::numTextFonts)]));
            menu->setJustification (random.nextInt (3));
            break;
        case 10:
            menu->setMargins (random.nextInt (5), random.nextInt (5));
            menu->setBorderColour (random.nextBool() ? juce::Colours::black : juce::Colours::red);
            break;
        case 11:
        {
            const size_t at = (size_t)random.nextInt ((int)menus.size());
            OxOglTree::destroy (menus[at]);
            menus.erase (menus.begin() + (long)at);
            break;
        }
        default:
            addMenu();
            break;
        }
    }

    void closeWindow()
    {
        window.reset();
        editor.reset();
    }

    juce::Random random{4321};
    ChoiceRecorder recorder;
    std::vector<std::unique_ptr<OxJuceMenuControl>> menus;
};

TEST_F (OxJuceMenuControlStress, FramesNeverSeeEntriesOrLevelsMidChange)
{
    int errors = 0;
    juce::int64 frames = 0;
    int opened = 0;
    for (int round = 0; round < 6; ++round)
    {
        open (400, 300, {40 + 30 * round, 40, 440, 340}, {20, 20});
        start();
        // The message loop runs between changes, which lets the hover timers and the frames in.
        frames += changeWhileFramesRun (ogl(), 800, 11,
                                        [this, &opened]
                                        {
                                            change();
                                            if (auto* menu = pick())
                                                opened = juce::jmax (opened,
                                                                     menu->getOpenPopups().size());
                                        });
        errors += ogl().getGlErrorCount();
        ogl().stopRenderThread();
        // Every other time the window goes first, while its menus' levels are still open.
        if (round % 2 == 0)
            closeWindow();
        menus.clear();
        closeWindow();
    }
    EXPECT_EQ (errors, 0);
    EXPECT_GT (frames, 60);
    EXPECT_GE (opened, 3) << "levels opened below the first submenu";
    EXPECT_FALSE (recorder.choices.empty());
}
