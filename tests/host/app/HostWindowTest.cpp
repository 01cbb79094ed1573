// The host's window around a stand-in editor whose size the test chooses: it follows the
// editor, ignores a 0 x 0 editor, keeps its minimum size, settles in one step when the editor
// is larger than the display, and restores a saved full-screen state. Around the meter's own
// copy: the meter's native window lies under the menu bar on every start, fills the screen
// under it in full screen, takes the window's size from before full screen after it, and the
// window follows when the meter resizes itself; the window lies wholly on the display. The meter
// draws nothing while the host's window is minimised or covered, and draws again once it shows.

#include "host/app/ScreenshotRegions.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <iostream>

using namespace lumox::testing;

namespace
{
const juce::String hostWindow = "ORVEX Lumox2 Host";
constexpr int menuBarHeight = 20;
const juce::Rectangle<int> display{0, 0, 1280, 1024};

struct HostWindowTest : ::testing::Test
{
    HostTestRig rig;

    void SetUp() override { ASSERT_TRUE (rig.startJack()); }

    void setEditorSize (int width, int height)
    {
        rig.home()
            .getChildFile ("editor-size")
            .replaceWithText (juce::String (width) + " " + juce::String (height));
    }

    juce::String startWithSizedEditor()
    {
        rig.startHost (
            rig.makeHostFolder (juce::File (LUMOX_SIZED_EDITOR_PLUGIN), "ORVEX Lumox2_5.1"));
        return HostTestRig::waitForWindow (hostWindow);
    }

    juce::String commandsSent() const
    {
        return rig.home().getChildFile ("commands.log").loadFileAsString();
    }

    /** Waits until the window's client area has that size. */
    static bool waitForClientSize (const juce::String& window, int width, int height)
    {
        return waitUntil (
            [&]
            {
                const auto c = HostTestRig::geometry (window).client;
                return c.getWidth() == width && c.getHeight() == height;
            });
    }

    /** The window's outer bounds, sampled over a second: all the same when it has settled. */
    static std::vector<juce::Rectangle<int>> sampleOuterBounds (const juce::String& window)
    {
        std::vector<juce::Rectangle<int>> samples;
        for (int i = 0; i < 10; ++i)
        {
            samples.push_back (HostTestRig::geometry (window).outer());
            juce::Thread::sleep (100);
        }
        return samples;
    }

    static bool allEqual (const std::vector<juce::Rectangle<int>>& samples)
    {
        for (const auto& s : samples)
            if (s != samples.front())
                return false;
        return true;
    }
};
} // namespace

TEST_F (HostWindowTest, FollowsTheEditorIgnoresAnEmptyOneAndKeepsItsMinimumSize)
{
    setEditorSize (640, 480);
    const auto window = startWithSizedEditor();
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_TRUE (waitForClientSize (window, 640, 480 + menuBarHeight));
    const auto client = HostTestRig::geometry (window).client;
    const auto shot =
        HostTestRig::screenshotShowing ("host-window-640x480", client.getCentre(), "srgb(0,160,0)");
    // The editor fills the window under the menu bar; the menu bar has the host's grey.
    EXPECT_EQ (HostTestRig::pixel (shot, client.getCentreX(), client.getCentreY()),
               "srgb(0,160,0)");
    EXPECT_EQ (HostTestRig::pixel (shot, client.getRight() - 10, client.getY() + 10),
               "srgb(80,80,80)");

    setEditorSize (700, 520);
    EXPECT_TRUE (waitForClientSize (window, 700, 520 + menuBarHeight));

    setEditorSize (0, 0);
    juce::Thread::sleep (500);
    EXPECT_EQ (HostTestRig::geometry (window).client.getWidth(), 700);
    EXPECT_EQ (HostTestRig::geometry (window).client.getHeight(), 540);

    // A small editor: the window stays at least 308 x 453 with its frame.
    setEditorSize (100, 100);
    EXPECT_TRUE (
        waitUntil ([&] { return HostTestRig::geometry (window).client.getWidth() < 700; }));
    const auto outer = HostTestRig::geometry (window).outer();
    EXPECT_EQ (outer.getWidth(), 308);
    EXPECT_EQ (outer.getHeight(), 453);
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostWindowTest, AnEditorLargerThanTheDisplaySettlesInOneStep)
{
    setEditorSize (2000, 1500);
    const auto window = startWithSizedEditor();
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_TRUE (
        waitUntil ([&] { return HostTestRig::geometry (window).client.getWidth() > 640; }));
    juce::Thread::sleep (300);
    const auto samples = sampleOuterBounds (window);
    EXPECT_TRUE (allEqual (samples));
    EXPECT_TRUE (display.contains (samples.front())) << samples.front().toString();
    HostTestRig::screenshot ("host-window-larger-than-display");
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostWindowTest, ASavedFullScreenStateIsRestoredAndEscapeLeavesIt)
{
    setEditorSize (900, 680);
    rig.writeProperties ({{"mainWindowPos", "fs 10 10 900 700"}});
    const auto window = startWithSizedEditor();
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_TRUE (waitUntil (
        [&] { return HostTestRig::windowState (window).contains ("_NET_WM_STATE_FULLSCREEN"); }));
    EXPECT_TRUE (waitUntil ([&] { return HostTestRig::geometry (window).client == display; }));
    // Full screen holds: the editor's smaller size does not pull the window out of it.
    const auto samples = sampleOuterBounds (window);
    EXPECT_TRUE (allEqual (samples));
    EXPECT_EQ (HostTestRig::geometry (window).client, display);
    EXPECT_TRUE (waitUntil ([&] { return commandsSent().contains ("fullscreen 1"); }));
    const auto shot = HostTestRig::screenshot ("host-window-full-screen");
    // The restore and quit buttons at the menu bar's right end.
    EXPECT_NE (HostTestRig::pixel (shot, 1280 - 5 - 8, 4 + 8), "srgb(80,80,80)");
    EXPECT_NE (HostTestRig::pixel (shot, 1280 - 25 - 8, 4 + 8), "srgb(80,80,80)");

    HostTestRig::pressKeys (window, "Escape");
    EXPECT_TRUE (waitUntil (
        [&] { return !HostTestRig::windowState (window).contains ("_NET_WM_STATE_FULLSCREEN"); }));
    EXPECT_TRUE (waitForClientSize (window, 900, 680 + menuBarHeight))
        << HostTestRig::geometry (window).client.toString() << HostTestRig::windowState (window);
    EXPECT_TRUE (waitUntil ([&] { return commandsSent().contains ("fullscreen 0"); }));
    HostTestRig::screenshot ("host-window-full-screen-left");
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostWindowTest, APlugInThatRefusesTheHostEndsItBeforeTheDeviceOpens)
{
    setEditorSize (640, 480);
    rig.home().getChildFile ("answer-215").replaceWithText ("-1");
    auto& host = rig.startHost (
        rig.makeHostFolder (juce::File (LUMOX_SIZED_EDITOR_PLUGIN), "ORVEX Lumox2_5.1"));
    EXPECT_EQ (host.waitForExit (30000), 0);
    EXPECT_EQ (commandsSent().trim(), juce::String ("215"));
    EXPECT_FALSE (rig.home()
                      .getChildFile (".ORVEX Lumox2 Host/ORVEX Lumox2 Host.settings")
                      .loadFileAsString()
                      .contains ("audioDeviceState"));
}

TEST_F (HostWindowTest, AlwaysOnTopFollowsThePlugIn)
{
    setEditorSize (640, 480);
    const auto window = startWithSizedEditor();
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_FALSE (HostTestRig::windowState (window).contains ("_NET_WM_STATE_ABOVE"));
    rig.home().getChildFile ("always-on-top").replaceWithText ("1");
    EXPECT_TRUE (waitUntil (
        [&] { return HostTestRig::windowState (window).contains ("_NET_WM_STATE_ABOVE"); }));
    rig.home().getChildFile ("always-on-top").deleteFile();
    EXPECT_TRUE (waitUntil (
        [&] { return !HostTestRig::windowState (window).contains ("_NET_WM_STATE_ABOVE"); }));
    // The editor survived: the window was not rebuilt (the window manager may unmap and map it
    // again while it restacks it).
    EXPECT_TRUE (waitUntil (
        [&] { return HostTestRig::findWindows (hostWindow) == juce::StringArray (window); }))
        << "the host's shown windows stayed \""
        << HostTestRig::findWindows (hostWindow).joinIntoString (" ") << "\", not " << window;
    EXPECT_EQ (rig.quitHost (window), 0);
}

namespace
{
/** The meter's own copies, as a user runs them. */
struct HostMeterWindowTest : HostWindowTest
{
    static constexpr int meterWidth = 800, meterHeight = 453;

    juce::String startBuiltHost()
    {
        rig.startHost (HostTestRig::builtPluginFolder());
        return HostTestRig::waitForWindow (hostWindow);
    }

    /** Waits until the meter's native window lies under the menu bar and fills the rest of the
        window's client area; answers the last bounds seen. */
    static juce::Rectangle<int> waitForMeterUnderTheBar (const juce::String& window)
    {
        juce::Rectangle<int> meter;
        waitUntil (
            [&]
            {
                meter = HostTestRig::childWindowBounds (window);
                const auto client = HostTestRig::geometry (window).client;
                return meter.getPosition() == juce::Point<int> (0, menuBarHeight) &&
                       meter.getWidth() == client.getWidth() &&
                       meter.getBottom() == client.getHeight();
            });
        return meter;
    }

    /** Whether the screenshot shows the bar's grey right of its menu names. */
    static bool showsTheMenuBar (const juce::File& shot, const juce::String& window)
    {
        const auto client = HostTestRig::geometry (window).client;
        return HostTestRig::pixel (shot, client.getX() + 300, client.getY() + 10) ==
               "srgb(80,80,80)";
    }

    /** Takes screenshots until one shows the bar and, under it, the meter drawn in its place
        (its orange "Loudness" button, 220 pixels left of the meter's right edge and 28 above
        its bottom); answers whether one did. The last one keeps that name. */
    static bool showsTheBarAndTheMeter (const juce::String& name, const juce::String& window,
                                        juce::Rectangle<int> meter = {0, menuBarHeight, meterWidth,
                                                                      meterHeight})
    {
        return waitUntil (
            [&]
            {
                const auto shot = HostTestRig::screenshot (name);
                const auto client = HostTestRig::geometry (window).client;
                const auto button = juce::Rectangle<int> (10, 10).withCentre (
                    client.getPosition() + meter.getBottomRight() - juce::Point<int> (220, 28));
                return showsTheMenuBar (shot, window) &&
                       regionShows (shot, button, juce::Colour (186, 93, 0));
            });
    }
};
} // namespace

TEST_F (HostMeterWindowTest, TheMeterSitsUnderTheMenuBarAndTheWindowOnTheDisplayOnEveryStart)
{
    const struct
    {
        const char* what;
        const char* savedPosition; // null: none saved, the window grows from the centred one
    } cases[] = {
        {"first start", nullptr},
        {"saved past the right and bottom edges", "900 700 800 473"},
        {"saved above and left of the display", "-300 -200 800 473"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rig.propertiesFile().deleteFile();
        std::vector<std::pair<juce::String, juce::String>> saved{
            {"audioDeviceState", HostTestRig::deviceState (2)}};
        if (c.savedPosition != nullptr)
            saved.push_back ({"mainWindowPos", c.savedPosition});
        rig.writeProperties (saved);
        const auto window = startBuiltHost();
        ASSERT_TRUE (window.isNotEmpty());
        EXPECT_TRUE (waitForClientSize (window, meterWidth, meterHeight + menuBarHeight));
        EXPECT_EQ (waitForMeterUnderTheBar (window),
                   juce::Rectangle<int> (0, menuBarHeight, meterWidth, meterHeight));
        // The title bar too: the frame's extents come from the window manager.
        EXPECT_TRUE (waitUntil (
            [&]
            {
                const auto g = HostTestRig::geometry (window);
                return g.frame.getTop() > 0 && display.contains (g.outer());
            }))
            << HostTestRig::geometry (window).outer().toString();
        EXPECT_TRUE (showsTheBarAndTheMeter (
            "host-start-" + juce::String (c.what).replaceCharacter (' ', '-'), window));
        EXPECT_EQ (rig.quitHost (window), 0);
    }
}

TEST_F (HostMeterWindowTest, TheMeterFillsTheScreenUnderTheBarInFullScreenAndGetsTheWindowBack)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)},
                          {"mainWindowPos", "fs 10 10 900 700"}});
    const auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_TRUE (waitUntil ([&] { return HostTestRig::geometry (window).client == display; }))
        << HostTestRig::geometry (window).client.toString();
    // In full screen the bar shows with its restore and quit buttons, the meter under it.
    const auto underTheBar = display.withTrimmedTop (menuBarHeight);
    EXPECT_EQ (waitForMeterUnderTheBar (window), underTheBar);
    EXPECT_TRUE (showsTheBarAndTheMeter ("host-meter-full-screen", window, underTheBar));

    // Back to the window it was before full screen, the meter under the bar again.
    HostTestRig::pressKeys (window, "Escape");
    EXPECT_TRUE (waitForClientSize (window, 900, 700))
        << HostTestRig::geometry (window).client.toString();
    EXPECT_EQ (waitForMeterUnderTheBar (window), juce::Rectangle<int> (0, menuBarHeight, 900, 680));
    EXPECT_FALSE (HostTestRig::windowState (window).contains ("_NET_WM_STATE_FULLSCREEN"));
    // Drawn at that size, so laid out for it: its corner resizer lies in the corner.
    EXPECT_TRUE (showsTheBarAndTheMeter ("host-meter-left-full-screen", window,
                                         {0, menuBarHeight, 900, 680}));

    // The meter's corner resizer, dragged by hand: the meter grows and the window follows.
    const auto corner = juce::Point<int> (900 - 5, 700 - 5);
    HostTestRig::drag (window, corner, corner + juce::Point<int> (80, 100));
    EXPECT_TRUE (
        waitUntil ([&] { return HostTestRig::geometry (window).client.getHeight() > 700 + 60; }))
        << HostTestRig::geometry (window).client.toString();
    const auto grown = waitForMeterUnderTheBar (window);
    EXPECT_GT (grown.getHeight(), 680 + 40) << grown.toString();
    const auto shot = HostTestRig::screenshot ("host-meter-resized");
    EXPECT_TRUE (showsTheMenuBar (shot, window));
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostMeterWindowTest, TheTitleBarsMaximiseGoesFullScreenWhichTheNextStartRestores)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)}});
    auto window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (waitForClientSize (window, meterWidth, meterHeight + menuBarHeight));
    ASSERT_TRUE (waitUntil ([&] { return HostTestRig::geometry (window).frame.getTop() > 0; }));
    ASSERT_TRUE (HostTestRig::activate (window)) << HostTestRig::activeWindowReport();
    const auto windowed = HostTestRig::geometry (window);
    // On a loaded machine the window manager may see the two clicks further apart than a
    // double-click: as a user would, the test then double-clicks again.
    const auto isFullScreen = [&] { return HostTestRig::geometry (window).client == display; };
    EXPECT_TRUE (waitUntil (
        [&]
        {
            HostTestRig::doubleClickOnScreen (windowed.client.getPosition() +
                                              juce::Point<int> (200, -windowed.frame.getTop() / 2));
            return waitUntil (isFullScreen, 5000);
        }))
        << HostTestRig::geometry (window).client.toString();
    EXPECT_TRUE (HostTestRig::windowState (window).contains ("_NET_WM_STATE_FULLSCREEN"));
    const auto underTheBar = display.withTrimmedTop (menuBarHeight);
    EXPECT_EQ (waitForMeterUnderTheBar (window), underTheBar);

    // Quit in full screen: the next start is full screen again, and Escape gives back the
    // window from before the maximise.
    EXPECT_EQ (rig.quitHost (window), 0);
    window = startBuiltHost();
    ASSERT_TRUE (window.isNotEmpty());
    EXPECT_TRUE (waitUntil ([&] { return HostTestRig::geometry (window).client == display; }))
        << HostTestRig::geometry (window).client.toString();
    EXPECT_EQ (waitForMeterUnderTheBar (window), underTheBar);
    HostTestRig::pressKeys (window, "Escape");
    EXPECT_TRUE (waitForClientSize (window, meterWidth, meterHeight + menuBarHeight))
        << HostTestRig::geometry (window).client.toString();
    EXPECT_EQ (waitForMeterUnderTheBar (window),
               juce::Rectangle<int> (0, menuBarHeight, meterWidth, meterHeight));
    const auto state = HostTestRig::windowState (window);
    EXPECT_FALSE (state.contains ("_NET_WM_STATE_FULLSCREEN") || state.contains ("MAXIMIZED"))
        << state;
    EXPECT_EQ (rig.quitHost (window), 0);
}

namespace
{
/** The host program drawing with the frame recorder preloaded: each frame of the process, as
    the driver sees it, goes to a file as it ends. */
struct HostMeterFramesTest : HostMeterWindowTest
{
    juce::File framesFile() const { return rig.root().getChildFile ("frames.txt"); }

    juce::String startRecordedHost()
    {
        setenv ("LUMOX_FRAME_TIMES_FILE", framesFile().getFullPathName().toRawUTF8(), 1);
        setenv ("LD_PRELOAD", LUMOX_FRAME_TIMES_PRELOAD, 1);
        // The sanitizers' runtime wants to be the first library; the recorder comes first here.
        const char* asan = std::getenv ("ASAN_OPTIONS");
        const juce::String asanBefore = asan != nullptr ? asan : "";
        setenv ("ASAN_OPTIONS", (asanBefore + ":verify_asan_link_order=0").toRawUTF8(), 1);
        const auto window = startBuiltHost();
        unsetenv ("LD_PRELOAD");
        unsetenv ("LUMOX_FRAME_TIMES_FILE");
        if (asan != nullptr)
            setenv ("ASAN_OPTIONS", asanBefore.toRawUTF8(), 1);
        else
            unsetenv ("ASAN_OPTIONS");
        return window;
    }

    /** The ends of the recorded frames, in milliseconds of the monotonic clock. */
    std::vector<double> frameEnds() const
    {
        std::vector<double> ends;
        juce::StringArray lines;
        lines.addLines (framesFile().loadFileAsString());
        for (const auto& line : lines)
            if (line.containsChar (' '))
                ends.push_back (line.fromFirstOccurrenceOf (" ", false, false).getDoubleValue());
        return ends;
    }

    int framesEndingAfter (double from) const
    {
        const auto ends = frameEnds();
        return (int)std::count_if (ends.begin(), ends.end(),
                                   [from] (double e) { return e > from; });
    }

    static double now()
    {
        timespec t{};
        clock_gettime (CLOCK_MONOTONIC, &t);
        return (double)t.tv_sec * 1000.0 + (double)t.tv_nsec / 1.0e6;
    }

    /** Waits until half a second has passed without a frame. */
    bool waitUntilFramesStop() const
    {
        return waitUntil (
            [&]
            {
                const auto ends = frameEnds();
                return !ends.empty() && now() - ends.back() > 500.0;
            });
    }

    static juce::String mapState (const juce::String& window)
    {
        return runCommand ({"xwininfo", "-id", window})
            .fromFirstOccurrenceOf ("Map State:", false, false)
            .upToFirstOccurrenceOf ("\n", false, false)
            .trim();
    }
};
} // namespace

TEST_F (HostMeterFramesTest, NothingIsDrawnWhileTheHostIsMinimisedOrCoveredAndDrawingComesBack)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)}});
    const auto window = startRecordedHost();
    ASSERT_TRUE (window.isNotEmpty());
    ASSERT_TRUE (showsTheBarAndTheMeter ("host-meter-frames-shown", window));
    // The graph moves with the running time: the meter draws while it is seen.
    const double shown = now();
    EXPECT_TRUE (waitUntil ([&] { return framesEndingAfter (shown) >= 3; }))
        << "no frames while shown";

    juce::ChildProcess cover;
    const struct
    {
        const char* what;
        std::function<bool()> hide;
        std::function<bool()> show;
    } cases[] = {
        {"minimised by the window manager",
         [&]
         {
             runCommand ({"xdotool", "windowminimize", window});
             return waitUntil ([&] { return mapState (window) == "IsUnMapped"; });
         },
         [&]
         {
             runCommand ({"xdotool", "windowactivate", window});
             return waitUntil ([&] { return mapState (window) == "IsViewable"; });
         }},
        {"covered by another window",
         [&]
         {
             cover.start (
                 juce::StringArray{"xlogo", "-title", "lumox-cover", "-geometry", "1400x1200+0+0"});
             return HostTestRig::waitForWindow ("lumox-cover").isNotEmpty();
         },
         [&]
         {
             cover.kill();
             return waitUntil ([] { return HostTestRig::findWindows ("lumox-cover").isEmpty(); });
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        ASSERT_TRUE (c.hide());
        ASSERT_TRUE (waitUntilFramesStop()) << "frames kept coming";
        const double hidden = now();
        juce::Thread::sleep (3000);
        EXPECT_EQ (framesEndingAfter (hidden), 0) << "frames drawn while nothing of it was seen";

        const double showing = now();
        ASSERT_TRUE (c.show());
        EXPECT_TRUE (waitUntil ([&] { return framesEndingAfter (showing) > 0; }, 10000))
            << "no frame after showing again";
        const auto ends = frameEnds();
        const auto first =
            std::find_if (ends.begin(), ends.end(), [showing] (double e) { return e > showing; });
        if (first != ends.end())
            std::cout << c.what << ": first frame " << (*first - showing)
                      << " ms after the window was asked to show\n";
    }
    EXPECT_EQ (rig.quitHost (window), 0);
}
