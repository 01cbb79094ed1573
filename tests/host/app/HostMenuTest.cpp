// The host's menus and keys driven through the X server as a user drives them: the menu bar's
// items reach their commands (About asks the plug-in for its menu, Open on System Startup writes
// and removes the autostart entry, Quit ends the program) and the command keys work while the
// pointer rests on the embedded editor.

#include "host/app/HostTestRig.h"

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
        rig.home().getChildFile ("editor-size").replaceWithText ("640 480");
        // Two saved inputs: the 5.1 copy's range, so the audio settings call for no restart.
        rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)}});
        rig.startHost (
            rig.makeHostFolder (juce::File (LUMOX_SIZED_EDITOR_PLUGIN), "ORVEX Lumox2_5.1"));
        window = HostTestRig::waitForWindow ("ORVEX Lumox2 Host");
        ASSERT_TRUE (window.isNotEmpty());
        ASSERT_TRUE (
            waitUntil ([&] { return HostTestRig::geometry (window).client.getWidth() == 640; }));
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

    juce::String commandsSent() const
    {
        return rig.home().getChildFile ("commands.log").loadFileAsString();
    }

    juce::File autostartEntry() const
    {
        return rig.home().getChildFile (".config/autostart/ORVEX Lumox2 Host.desktop");
    }

    static constexpr int fileX = 20, settingsX = 75, aboutX = 140;
    static constexpr int border = 2, itemHeight = 18, separatorHeight = 10;
    static constexpr const char* highlightColour = ": (30,30,30)";
};
} // namespace

TEST_F (HostMenuTest, AboutAsksThePlugInForItsMenu)
{
    chooseFromMenu (aboutX, rowAfter (0), "host-menu-about");
    EXPECT_TRUE (waitUntil ([&] { return commandsSent().contains ("203"); })) << commandsSent();
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMenuTest, OpenOnSystemStartupWritesAndRemovesTheAutostartEntry)
{
    chooseFromMenu (settingsX, rowAfter (2), "host-menu-settings");
    ASSERT_TRUE (waitUntil ([&] { return autostartEntry().existsAsFile(); }));
    const auto program = rig.root().getChildFile ("program/ORVEX Lumox2 Host").getFullPathName();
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

TEST_F (HostMenuTest, QuitFromTheFileMenuEndsTheProgram)
{
    chooseFromMenu (fileX, rowAfter (3, 1), "host-menu-file");
    EXPECT_EQ (rig.host()->waitForExit (60000), 0);
}
