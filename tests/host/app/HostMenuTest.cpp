// The host's menus and keys driven through the X server as a user drives them, around the
// meter's own 5.1 copy: each menu opens at the first click, also after a press inside the meter,
// the items reach their commands (About shows the meter's screen, Open on System Startup writes
// and removes the autostart entry, Quit ends the program), the command keys work while the
// pointer rests on the meter, Escape closes the audio settings also after Ctrl was let go over
// another program, and keys typed into the meter's own text entry stay there.

#include "host/app/ScreenshotRegions.h"
#include "processor/base/RegistrySettings.h"

using namespace lumox::testing;

namespace
{
struct HostMenuTest : ::testing::Test
{
    HostTestRig rig;
    juce::String window;

    void SetUp() override
    {
        ASSERT_TRUE (rig.startJack());
        // Two saved inputs: the 5.1 copy's range, so the audio settings call for no restart.
        rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)}});
        rig.startHost (HostTestRig::builtPluginFolder());
        window = HostTestRig::waitForWindow ("ORVEX Lumox2 Host");
        ASSERT_TRUE (window.isNotEmpty());
        // Set up once the meter is in its place and drawn, and the bar drawn beside it.
        ASSERT_TRUE (waitUntil (
            [&]
            {
                if (HostTestRig::childWindowBounds (window) != meterBounds)
                    return false;
                const auto client = HostTestRig::geometry (window).client;
                const auto shot = HostTestRig::screenshot ("host-menu-wait");
                return HostTestRig::pixel (shot, client.getX() + 300, client.getY() + 10) ==
                           "srgb(80,80,80)" &&
                       regionShows (shot, meterArea (loudnessButton, client),
                                    juce::Colour (186, 93, 0));
            }))
            << HostTestRig::childWindowBounds (window).toString();
    }

    /** A small area around a point of the meter, on the screen. */
    static juce::Rectangle<int> meterArea (juce::Point<int> inMeter, juce::Rectangle<int> client)
    {
        return juce::Rectangle<int> (10, 10).withCentre (client.getPosition() +
                                                         meterBounds.getPosition() + inMeter);
    }

    /** A press inside the meter's history graph: the meter's window then has the focus. */
    void pressInTheMeter() const { HostTestRig::press (window, 300, 250); }

    /** Whether one click on the menu name shows its pop-up; the pop-up is photographed and
        closed again by a click on the empty part of the bar. */
    bool opensAtTheFirstClick (int nameX, const juce::String& screenshotName)
    {
        HostTestRig::click (window, nameX, 10);
        const auto menu = HostTestRig::waitForWindow ("menu", 5000);
        if (menu.isEmpty())
            return false;
        // Drawn some time after its window appears: its items' grey.
        const auto area = HostTestRig::geometry (menu).client;
        HostTestRig::screenshotShowing (
            screenshotName, area.getPosition() + juce::Point<int> (8, 8), "srgb(80,80,80)", 10000);
        HostTestRig::click (window, 400, 10);
        return waitUntil ([] { return HostTestRig::findWindows ("menu").isEmpty(); }, 10000);
    }

    /** Opens a menu of the bar by a click on its name and clicks the item whose row starts
        that many pixels below the pop-up's top. The pointer first rests on the row until the
        pop-up highlights it: that shows the pop-up is up and following the pointer, so the
        click lands on that item (a pop-up can also close before its item is chosen; then it
        is opened again). */
    void chooseFromMenu (int nameX, int rowTop, const juce::String& screenshotName = {})
    {
        bool chosen = false;
        for (int attempt = 0; attempt < 3 && !chosen; ++attempt)
            chosen = tryToChooseFromMenu (nameX, rowTop, screenshotName);
        EXPECT_TRUE (chosen) << "no item chosen at row " << rowTop;
    }

    /** Opens the menu, highlights the row by the pointer and clicks it; answers false when
        the pop-up did not open, went before the click or stayed after it. */
    bool tryToChooseFromMenu (int nameX, int rowTop, const juce::String& screenshotName)
    {
        const auto menu = openMenu (nameX);
        if (menu.isEmpty() || !pointAtRow (menu, rowTop))
            return false;
        if (screenshotName.isNotEmpty())
            HostTestRig::screenshot (screenshotName);
        // A click can be lost while the machine is loaded: click again while the pop-up stays.
        return waitUntil (
            []
            {
                runCommand ({"xdotool", "click", "1"});
                return waitUntil ([] { return HostTestRig::findWindows ("menu").isEmpty(); }, 5000);
            });
    }

    /** Moves the pointer onto the row until the pop-up highlights it (each move a pixel off
        the last, so that every one is a motion the pop-up sees). */
    static bool pointAtRow (const juce::String& menu, int rowTop)
    {
        int nudge = 0;
        return waitUntil (
            [&]
            {
                if (HostTestRig::findWindows ("menu").isEmpty())
                    return false;
                nudge = 1 - nudge;
                runCommand ({"xdotool", "mousemove", "--window", menu, "20",
                             juce::String (rowTop + itemHeight / 2 + nudge)});
                // The highlight may leave a pixel or two of the row's edge.
                return waitUntil (
                    [&]
                    {
                        const int row = highlightedRow (menu);
                        return row >= 0 && std::abs (row - rowTop) <= 2;
                    },
                    5000);
            });
    }

    /** The top of the pop-up's highlighted item, in pixels from the pop-up's top edge; -1 while
        none is highlighted. */
    static int highlightedRow (const juce::String& menu)
    {
        const auto area = HostTestRig::geometry (menu).client;
        const auto shot = HostTestRig::screenshot ("host-menu-highlight");
        // One column of pixels near the left edge, as "x,y: (...) #hex srgb(r,g,b)" lines.
        juce::StringArray column;
        column.addLines (
            runCommand ({"convert", shot.getFullPathName(), "-crop",
                         "1x" + juce::String (area.getHeight()) + "+" +
                             juce::String (area.getX() + 3) + "+" + juce::String (area.getY()),
                         "txt:-"}));
        for (const auto& line : column)
            if (line.contains (highlightColour))
                return line.fromFirstOccurrenceOf (",", false, false)
                    .upToFirstOccurrenceOf (":", false, false)
                    .getIntValue();
        return -1;
    }

    /** The top of the row of the pop-up's entry after that many items and separators: the
        pop-up's border, items as high as 1.3 times their 14-point text, separators 10. */
    static int rowAfter (int items, int separators = 0)
    {
        return border + items * itemHeight + separators * separatorHeight;
    }

    /** Clicks the menu bar's name until its pop-up window is shown (a click landing while the
        window is still being set up is lost); answers the pop-up's window. */
    juce::String openMenu (int nameX)
    {
        // The pop-up of an earlier choice may still be on its way out.
        if (!waitUntil ([] { return HostTestRig::findWindows ("menu").isEmpty(); }))
            return {};
        for (int attempt = 0; attempt < 4; ++attempt)
        {
            if (HostTestRig::findWindows ("menu").isEmpty())
                HostTestRig::click (window, nameX, 10);
            const auto menu = HostTestRig::waitForWindow ("menu", 15000);
            if (menu.isNotEmpty())
                return menu;
        }
        return {};
    }

    juce::File autostartEntry() const
    {
        return rig.home().getChildFile (".config/autostart/ORVEX Lumox2 Host.desktop");
    }

    static constexpr int fileX = 20, settingsX = 75, aboutX = 140;
    static inline const juce::Rectangle<int> meterBounds{0, 20, 800, 453};
    // A point inside the panel of the meter's About screen, dark before it shows, and one on the
    // meter's orange "Loudness" button.
    static constexpr juce::Point<int> aboutPanelPoint{300, 400}, loudnessButton{580, 425};
    // The options panel's first tab, white once open, and its preset name in the window.
    static constexpr juce::Point<int> optionsTab{569, 57}, presetName{649, 48};
    static constexpr int border = 2, itemHeight = 18, separatorHeight = 10;
    static constexpr const char* highlightColour = ": (30,30,30)";
};
} // namespace

TEST_F (HostMenuTest, EachMenuOpensAtTheFirstClickAlsoAfterAPressInTheMeter)
{
    // JUCE drops the drawing image of a window idle for 3 s; making it again closed the menu.
    juce::Thread::sleep (4000);
    EXPECT_TRUE (opensAtTheFirstClick (fileX, "host-menu-file-first-click"));
    const struct
    {
        int nameX;
        const char* screenshotName;
    } menus[] = {
        {fileX, "host-menu-file"}, {settingsX, "host-menu-settings"}, {aboutX, "host-menu-about"}};
    for (const auto& m : menus)
    {
        SCOPED_TRACE (m.screenshotName);
        // A press held inside the meter, another toolkit's window, while JUCE reads the buttons.
        pressInTheMeter();
        juce::Thread::sleep (300);
        EXPECT_TRUE (opensAtTheFirstClick (m.nameX, m.screenshotName));
    }
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMenuTest, AboutShowsTheMetersScreenAlsoWhileTheMeterHasTheFocus)
{
    const auto client = HostTestRig::geometry (window).client;
    EXPECT_FALSE (regionShows (HostTestRig::screenshot ("host-before-about"),
                               meterArea (aboutPanelPoint, client), juce::Colour (61, 61, 61)));
    pressInTheMeter();
    chooseFromMenu (aboutX, rowAfter (0));
    juce::File shot;
    EXPECT_TRUE (waitUntil (
        [&]
        {
            shot = HostTestRig::screenshot ("host-about-screen");
            return regionShows (shot, meterArea (aboutPanelPoint, client),
                                juce::Colour (61, 61, 61));
        }))
        << "the meter's About screen never showed";
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMenuTest, OpenOnSystemStartupWritesAndRemovesTheAutostartEntry)
{
    chooseFromMenu (settingsX, rowAfter (2), "host-menu-settings");
    ASSERT_TRUE (waitUntil ([&] { return autostartEntry().existsAsFile(); }));
    const auto program = HostTestRig::hostProgram().getFullPathName();
    EXPECT_TRUE (autostartEntry().loadFileAsString().contains ("Exec=\"" + program + "\""))
        << autostartEntry().loadFileAsString();

    chooseFromMenu (settingsX, rowAfter (2));
    EXPECT_TRUE (waitUntil ([&] { return !autostartEntry().exists(); }));
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMenuTest, CtrlAOpensTheAudioSettingsAndEscapeClosesThem)
{
    // The pointer rests on the editor, a native window of the plug-in's own.
    runCommand ({"xdotool", "mousemove", "--window", window, "300", "250"});
    juce::String written;
    juce::Time writtenAt;
    for (int opening = 0; opening < 2; ++opening)
    {
        HostTestRig::pressKeys (window, "ctrl+a");
        const auto dialog = HostTestRig::waitForWindow ("Audio Settings");
        ASSERT_TRUE (dialog.isNotEmpty());
        // The dialog takes its size (500 x 610 and its title bar) and is drawn some time after
        // its window appears.
        EXPECT_TRUE (
            waitUntil ([&] { return HostTestRig::geometry (dialog).client.getHeight() > 610; }));
        const auto area = HostTestRig::geometry (dialog).client;
        const auto shot = HostTestRig::screenshotShowing (
            "host-audio-settings", {area.getX() + 4, area.getBottom() - 4}, "srgb(20,20,20)");
        EXPECT_EQ (HostTestRig::pixel (shot, area.getX() + 4, area.getBottom() - 4),
                   "srgb(20,20,20)")
            << area.toString();
        // The dialog takes keys once the window manager has given it the focus.
        EXPECT_TRUE (waitUntil (
            [&]
            {
                HostTestRig::pressKeys (dialog, "Escape");
                return waitUntil (
                    [] { return HostTestRig::findWindows ("Audio Settings").isEmpty(); }, 2000);
            }));
        // The first closing may store the device state in the host's own form (the test wrote
        // it by hand); closing again without changes writes nothing.
        if (opening == 1)
        {
            EXPECT_EQ (rig.propertiesFile().loadFileAsString(), written);
            EXPECT_EQ (rig.propertiesFile().getLastModificationTime(), writtenAt);
        }
        written = rig.propertiesFile().loadFileAsString();
        writtenAt = rig.propertiesFile().getLastModificationTime();
    }
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMenuTest, EscapeClosesTheAudioSettingsAfterCtrlWasLetGoOverAnotherProgram)
{
    // The pointer rests on another program's window, so that keys go where the focus is; Ctrl
    // goes down in the dialog and comes up in that program, which the host never hears.
    juce::ChildProcess other;
    ASSERT_TRUE (other.start (
        juce::StringArray{"xlogo", "-title", "lumox-other", "-geometry", "200x200+0+0"}));
    const auto otherWindow = HostTestRig::waitForWindow ("lumox-other");
    ASSERT_TRUE (otherWindow.isNotEmpty());
    runCommand ({"xdotool", "mousemove", "100", "100"});
    HostTestRig::pressKeys (window, "ctrl+a");
    const auto dialog = HostTestRig::waitForWindow ("Audio Settings");
    ASSERT_TRUE (dialog.isNotEmpty());
    ASSERT_TRUE (HostTestRig::activate (dialog)) << HostTestRig::activeWindowReport();
    runCommand ({"xdotool", "keydown", "ctrl"});
    ASSERT_TRUE (HostTestRig::activate (otherWindow)) << HostTestRig::activeWindowReport();
    runCommand ({"xdotool", "keyup", "ctrl"});
    // Escape, with the pointer still where it was.
    EXPECT_TRUE (waitUntil (
        [&]
        {
            HostTestRig::pressKeys (dialog, "Escape");
            return waitUntil ([] { return HostTestRig::findWindows ("Audio Settings").isEmpty(); },
                              2000);
        },
        10000));
    other.kill();
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMenuTest, QuitFromTheFileMenuEndsTheProgram)
{
    chooseFromMenu (fileX, rowAfter (3, 1), "host-menu-file");
    EXPECT_EQ (rig.host()->waitForExit (30000), 0);
}

TEST_F (HostMenuTest, KeysTypedIntoTheMetersTextEntryStayThere)
{
    // A current settings file, so that Save writes the program's name without asking.
    const auto file = rig.home().getChildFile ("named.ozr");
    file.create();
    ASSERT_TRUE (lumox::writeRegistryString ("ORVEX Audio\\ORVEX Lumox2.0", "SettingsFile_0",
                                             file.getFullPathName()));
    const auto nameSaved = [&]
    {
        HostTestRig::pressKeys (window, "ctrl+s");
        juce::String name;
        waitUntil (
            [&]
            {
                juce::MemoryBlock bytes;
                if (!file.loadFileAsData (bytes) || bytes.getSize() <= 72)
                    return false;
                name = juce::String::fromUTF8 (static_cast<const char*> (bytes.getData()) + 40);
                return true;
            });
        file.replaceWithText ({}); // the next save is seen afresh
        return name;
    };
    // The options panel's preset strip: its name is the meter's typed entry. The panel shows
    // once its current settings tab is drawn red.
    HostTestRig::click (window, 743, 447);
    const auto client = HostTestRig::geometry (window).client;
    ASSERT_TRUE (waitUntil (
        [&]
        {
            return regionShows (HostTestRig::screenshot ("host-options"),
                                meterArea (optionsTab, client), juce::Colours::red);
        }));
    const auto openEntry = [&]
    {
        HostTestRig::click (window, presetName.x, presetName.y);
        const auto entry = HostTestRig::waitForWindow ("ModalTextEditor", 10000);
        juce::Thread::sleep (700); // the entry ignores an end within its first 500 ms
        return entry;
    };
    const auto type = [] (const juce::String& keys, bool asText) {
        runCommand ({"xdotool", asText ? "type" : "key", "--delay", "40", keys});
    };
    const auto entryClosed = []
    { return waitUntil ([] { return HostTestRig::findWindows ("ModalTextEditor").isEmpty(); }); };

    // Ctrl+A, one of the host's command keys, selects the entry's text instead.
    ASSERT_TRUE (openEntry().isNotEmpty());
    type ("ctrl+a", false);
    type ("Show mix", true);
    HostTestRig::screenshot ("host-meter-entry");
    type ("Return", false);
    EXPECT_TRUE (entryClosed());
    EXPECT_TRUE (HostTestRig::findWindows ("Audio Settings").isEmpty());
    EXPECT_EQ (nameSaved(), "Show mix");

    // Escape, the host's key for leaving full screen, gives the entry back its opening text.
    ASSERT_TRUE (openEntry().isNotEmpty());
    type ("zzz", true);
    type ("Escape", false);
    EXPECT_TRUE (entryClosed());
    const auto name = nameSaved();
    EXPECT_TRUE (name.startsWith ("Show mix") && !name.contains ("zzz")) << name;
    EXPECT_EQ (rig.quitHost (window), 0);
}
