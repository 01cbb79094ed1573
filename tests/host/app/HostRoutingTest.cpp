// The "Channel Routing" window of the host program driven by real clicks: its grid of the
// enabled inputs and the plug-in's channels, a click that swaps two channels' inputs, the 5.1
// and 7.1 presets, "Apply" keeping the routing for the next start, where it is in force from
// the first block without the window, and "Cancel" putting back the routing the window opened
// with. The meter's readings show what it measures.

#include "host/app/MeterLog.h"
#include "host/app/ScreenshotRegions.h"

using namespace lumox::testing;

namespace
{
const juce::String hostWindow = "ORVEX Lumox2 Host";
const juce::String routingWindow = "Channel Routing";

/** Where the grid's cells lie in the routing window: its own title bar of 26 and a border of 1
    around the content; the grid sits 60 in, as wide as the viewport less 6, in cells of equal
    width after a label column of at least 70, rows of 20. */
struct GridGeometry
{
    int columns;

    int gridWidth() const { return 398 - 120 - 6; }
    int cellWidth() const { return (gridWidth() - 70) / columns; }
    int labelWidth() const { return gridWidth() - cellWidth() * columns; }
    juce::Rectangle<int> cell (int row, int column) const
    {
        return {1 + 60 + labelWidth() + column * cellWidth(), 27 + 60 + row * 20, cellWidth(), 20};
    }
};

struct HostRoutingTest : ::testing::Test
{
    HostTestRig rig;
    juce::String window, routing;
    juce::Point<int> routingOrigin;

    void SetUp() override { ASSERT_TRUE (rig.startJack()); }

    /** Starts the built host, which opens that many JACK inputs, and waits for its window. */
    void startHost (int inputs)
    {
        rig.startHost (HostTestRig::builtPluginFolder());
        window = HostTestRig::waitForWindow (hostWindow);
        ASSERT_TRUE (window.isNotEmpty());
        ASSERT_TRUE (rig.waitForJackPort ("JUCEJack:in_" + juce::String (inputs)));
    }

    /** Opens the routing window with its key and waits until it is drawn. */
    void openRouting()
    {
        HostTestRig::pressKeys (window, "ctrl+i");
        routing = HostTestRig::waitForWindow (routingWindow);
        ASSERT_TRUE (routing.isNotEmpty());
        const auto area = HostTestRig::geometry (routing).client;
        EXPECT_EQ (area.getWidth(), 400);
        EXPECT_EQ (area.getHeight(), 337);
        routingOrigin = area.getPosition();
        // Drawn once the "Apply" button's fill shows.
        HostTestRig::screenshotShowing (
            "host-routing-wait", routingOrigin + juce::Point<int> (1 + 398 - 180 + 10, 337 - 30),
            "srgb(70,70,70)");
    }

    /** Clicks a button of the routing window's bottom row and waits until the window is gone. */
    void closeRoutingWith (int buttonLeftFromRight)
    {
        HostTestRig::click (routing, 1 + 398 - buttonLeftFromRight + 40, 27 + 309 - 34 + 12);
        EXPECT_TRUE (waitUntil ([] { return HostTestRig::findWindows (routingWindow).isEmpty(); }));
    }

    /** The routed cells ("o" in orange) that a screenshot of the window shows. */
    juce::String routedCells (const juce::File& shot, int rows, int columns) const
    {
        const GridGeometry grid{columns};
        juce::StringArray cells;
        for (int row = 0; row < rows; ++row)
            for (int column = 0; column < columns; ++column)
            {
                const auto area = grid.cell (row, column)
                                      .translated (routingOrigin.x, routingOrigin.y)
                                      .reduced (1);
                if (regionShows (shot, area, juce::Colour (255, 153, 51)))
                    cells.add (juce::String (row) + ":" + juce::String (column));
            }
        return cells.joinIntoString (" ");
    }

    /** Waits until the window shows exactly these routed cells; answers the last reading. */
    juce::String waitForCells (const juce::String& name, const juce::String& expected, int rows,
                               int columns)
    {
        juce::String cells;
        waitUntil (
            [&]
            {
                cells = routedCells (HostTestRig::screenshot (name), rows, columns);
                return cells == expected;
            });
        return cells;
    }

    /** Opens the preset box by a click and clicks its entry of that index, again until the
        grid shows those cells (a click landing while the pop-up is still being set up is
        lost). The pop-up's entries are as high as the box's text, 22, inside a border of 2. */
    void choosePreset (int index, const juce::String& cells, int rows = 8, int columns = 8)
    {
        EXPECT_TRUE (waitUntil (
            [&]
            {
                if (HostTestRig::findWindows ("menu").isEmpty())
                    HostTestRig::click (routing, 1 + 60 + 50, 27 + 309 - 34 + 12);
                const auto menu = HostTestRig::waitForWindow ("menu", 15000);
                if (menu.isEmpty())
                    return false;
                runCommand ({"xdotool", "mousemove", "--window", menu, "30",
                             juce::String (2 + 22 * index + 11), "click", "1"});
                return waitUntil (
                    [&] {
                        return routedCells (HostTestRig::screenshot ("host-routing-preset"), rows,
                                            columns) == cells;
                    },
                    10000);
            }))
            << "preset " << index << " never chosen";
    }

    /** The stored properties after the host has quit. */
    std::unique_ptr<juce::XmlElement> quitAndReadProperties()
    {
        EXPECT_EQ (rig.quitHost (window), 0);
        return juce::parseXML (rig.propertiesFile());
    }

    static juce::String valueOf (const juce::XmlElement& properties, const juce::String& key)
    {
        const auto* value = properties.getChildByAttribute ("name", key);
        return value != nullptr ? value->getStringAttribute ("val", "(no value)") : "(missing)";
    }

    /** A tone played into the host, and the first log row written while it played. */
    struct Feed
    {
        size_t firstRow = 0;
        juce::String report;
    };

    /** Plays a -23 dBFS sine into those of the host's inputs (1-based), again until the JACK
        server got through enough of its cycles and the meter heard it: a busy machine runs the
        cycles late, and connects the host's inputs late at its start. */
    Feed feed (const juce::StringArray& inputs) const
    {
        Feed fed;
        EXPECT_TRUE (waitUntil (
            [&]
            {
                fed.firstRow = loggedLoudness().size();
                juce::ChildProcess client;
                juce::StringArray command{LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23",
                                          juce::String (feedSeconds)};
                command.addArray (inputs);
                if (!client.start (command))
                    return false;
                fed.report = client.readAllProcessOutput();
                client.waitForProcessToFinish (30000);
                return fed.report.fromFirstOccurrenceOf ("blocks=", false, false).getIntValue() >=
                           feedBlocks &&
                       waitUntil (
                           [&] { return largestFrom (loggedLoudness(), fed.firstRow) > silence; },
                           2000);
            }))
            << "the tone never reached the meter: " << fed.report;
        EXPECT_TRUE (fed.report.contains ("nonsilent=0")) << fed.report;
        return fed;
    }

    /** The loudest momentary loudness of each log row written so far: a window of the tone
        that a busy machine left whole reads its full loudness, where the integrated loudness
        would take in the blocks it left unplayed. */
    std::vector<float> loggedLoudness() const
    {
        return loggedColumn (meterLogFolder (rig.home()), "M Loudness Max");
    }

    /** The loudest momentary loudness logged while the tone played, once rows after it show
        silence again. */
    float loudnessOf (const Feed& fed) const
    {
        const auto end = loggedLoudness().size();
        EXPECT_TRUE (waitUntil (
            [&]
            {
                const auto rows = loggedLoudness();
                return rows.size() > end && rows.back() < silence;
            }))
            << "the meter never went quiet after the tone";
        return largestFrom (loggedLoudness(), fed.firstRow);
    }

    /** Whether a reading is that loudness: to 0.1 LU, or up to 1.5 LU lower where a busy
        machine left some of the tone unplayed (a feed routed otherwise reads further off). */
    static bool reads (float reading, float loudness)
    {
        return reading < loudness + 0.1f && reading > loudness - 1.5f;
    }

    static constexpr int applyFromRight = 180, cancelFromRight = 90;
    /** A -23 dBFS 1 kHz sine on one channel of weight 1, and on one of weight 1.41 (the
        surrounds). On a front channel and a surround together it would read -22.2. */
    static constexpr float oneChannel = -26.0f, oneSurround = -24.5f;
    /** How long a feed plays, and how many of its 512-sample cycles the server must have run:
        twice the 400 ms window of the momentary loudness. */
    static constexpr double feedSeconds = 1.5;
    static constexpr int feedBlocks = 80;
    /** Log rows (0.2 s each) of a new run before it is fed. */
    static constexpr size_t settleRows = 10;
    /** Below this a row's momentary loudness is silence (the absolute gate). */
    static constexpr float silence = -70.0f;
};
} // namespace

TEST_F (HostRoutingTest, TwoInputsGiveATwoBySixGridWhereAClickSwapsAndApplyKeepsIt)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (2)}});
    startHost (2);
    openRouting();
    // The identity: input 1 on L, input 2 on R, nothing on the other four channels.
    EXPECT_EQ (waitForCells ("host-routing-2x6", "0:0 1:1", 2, 6), "0:0 1:1");

    // Input 1 onto C, which had no input: L loses it.
    const auto c = GridGeometry{6}.cell (0, 2).getCentre();
    HostTestRig::click (routing, c.x, c.y);
    EXPECT_EQ (waitForCells ("host-routing-clicked", "0:2 1:1", 2, 6), "0:2 1:1");
    // Input 2 onto C: the two channels swap, R takes input 1.
    const auto c2 = GridGeometry{6}.cell (1, 2).getCentre();
    HostTestRig::click (routing, c2.x, c2.y);
    EXPECT_EQ (waitForCells ("host-routing-swapped", "0:1 1:2", 2, 6), "0:1 1:2");
    closeRoutingWith (applyFromRight);

    const auto stored = quitAndReadProperties();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (valueOf (*stored, "L"), "(missing)");
    EXPECT_EQ (valueOf (*stored, "R"), "0");
    EXPECT_EQ (valueOf (*stored, "C"), "1");
    EXPECT_EQ (valueOf (*stored, "Routing51"), "3"); // "Custom 5.1"
    EXPECT_NE (valueOf (*stored, "InputMatrixWindowPos"), "(missing)");

    // The next run routes through the saved channels once the window opens.
    startHost (2);
    openRouting();
    EXPECT_EQ (waitForCells ("host-routing-restored", "0:1 1:2", 2, 6), "0:1 1:2");
    closeRoutingWith (cancelFromRight);
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostRoutingTest, TheSdds1PresetPutsEachInputOnItsChannel)
{
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (8)}});
    startHost (8);
    ASSERT_TRUE (HostTestRig::mappedModules (rig.host()->pid()).contains ("ORVEX Lumox2_7.1.so"));
    openRouting();
    // Nothing saved: the window opens on the first 7.1 preset, "DTS1", and applies it.
    const juce::String dts1 = "0:0 1:2 2:1 3:4 4:5 5:6 6:7 7:3";
    EXPECT_EQ (waitForCells ("host-routing-8x8", dts1, 8, 8), dts1);

    // The 7.1 box's fifth entry: input k on channel (0, 6, 2, 7, 1, 4, 5, 3)[k].
    const juce::String sdds1 = "0:0 1:6 2:2 3:7 4:1 5:4 6:5 7:3";
    choosePreset (4, sdds1);
    EXPECT_EQ (waitForCells ("host-routing-sdds1", sdds1, 8, 8), sdds1);
    closeRoutingWith (applyFromRight);

    const auto stored = quitAndReadProperties();
    ASSERT_NE (stored, nullptr);
    EXPECT_EQ (valueOf (*stored, "Routing71"), "4");
    const char* keys[] = {"L", "R", "C", "LFE", "Ls", "Rs", "Lrs", "Rrs"};
    const char* inputs[] = {"0", "4", "2", "7", "5", "6", "1", "3"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ (valueOf (*stored, keys[c]), juce::String (inputs[c])) << keys[c];
}

TEST_F (HostRoutingTest, TheSavedFilmRoutingMeasuresTheSameAfterAStartWithoutTheWindow)
{
    ASSERT_TRUE (enableMeterLog (0.2f));
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (6)}});
    startHost (6);
    openRouting();
    // FILM: input k on channel (0, 2, 1, 4, 5, 3)[k], so input 2 feeds C and input 6 the LFE,
    // which the loudness leaves out (in the ITU order they would feed R and Rs).
    const juce::String film = "0:0 1:2 2:1 3:4 4:5 5:3";
    choosePreset (1, film, 6, 6);
    closeRoutingWith (applyFromRight);
    const auto played = feed ({"2", "6"});
    const float beforeQuitting = loudnessOf (played);
    EXPECT_TRUE (reads (beforeQuitting, oneChannel)) << beforeQuitting << "; " << played.report;
    EXPECT_EQ (rig.quitHost (window), 0);

    // The next start measures the same feed the same way, the window never opened.
    const auto rowsBefore = loggedLoudness().size();
    startHost (6);
    // Fed once the new run's meter has measured for two seconds (its window is up by then,
    // and the start's own work no longer starves the audio of a busy machine).
    EXPECT_TRUE (waitUntil ([&] { return loggedLoudness().size() >= rowsBefore + settleRows; }));
    const auto playedAgain = feed ({"2", "6"});
    const float afterTheStart = loudnessOf (playedAgain);
    EXPECT_TRUE (reads (afterTheStart, oneChannel))
        << "the saved routing was not in force after the start: " << afterTheStart << " after "
        << beforeQuitting << "; " << playedAgain.report;
    EXPECT_TRUE (HostTestRig::findWindows (routingWindow).isEmpty());
    EXPECT_EQ (rig.quitHost (window), 0);
}

TEST_F (HostRoutingTest, CancelPutsBackTheRoutingTheWindowOpenedWith)
{
    ASSERT_TRUE (enableMeterLog (0.2f));
    rig.writeProperties ({{"audioDeviceState", HostTestRig::deviceState (6)}});
    startHost (6);
    openRouting();
    // Input 6 onto the LFE, which the loudness leaves out; Rs takes the LFE's input 4.
    const auto lfe = GridGeometry{6}.cell (5, 3).getCentre();
    HostTestRig::click (routing, lfe.x, lfe.y);
    EXPECT_EQ (waitForCells ("host-routing-edited", "0:0 1:1 2:2 3:5 4:4 5:3", 6, 6),
               "0:0 1:1 2:2 3:5 4:4 5:3");
    closeRoutingWith (cancelFromRight);

    // Input 6 feeds Rs again: it is measured.
    const auto played = feed ({"6"});
    const float reading = loudnessOf (played);
    EXPECT_TRUE (reads (reading, oneSurround))
        << "the cancelled edit stayed in force: " << reading << "; " << played.report;
    EXPECT_EQ (rig.quitHost (window), 0);
}
