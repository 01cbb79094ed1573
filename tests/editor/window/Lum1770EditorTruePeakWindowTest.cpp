// The true-peak panel of the meter window on processors prepared for 2, 6 and 8 channels: which
// meters show, their labels in the order of the routing option, the meter with the scale text
// and the gaps between the channel groups (bounds read from the component tree), a routing
// option chosen with real clicks as one undo step, the reset over the meters, the scale every
// shown meter takes, and the readout strip's cells apart in both size modes.

#include "Lum1770EditorWindow.h"
#include "support/MenuTestSupport.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
// Choice parameters such as this one hold the option's index divided by 1000: 0 is the first
// option ("Film" for 5.1), 0.001 the second ("ITU"), 0.007 the eighth.
constexpr int routingId = 0;
constexpr int meterControlsId = 9110;
constexpr int showLoudnessAndTruePeakId = 9114;

// The processor outlives each window, so a test sets parameters first and then opens a window that
// starts from them. A test that opens several windows closes each one before the next.
struct TruePeakPanelWindow : Lum1770EditorWindow
{
    /** The true-peak panel alone, as its panel button shows it. */
    void showTruePeakPanel()
    {
        // These are direct calls to the editor, with no click involved, so the tests that use this
        // helper depend on the panel's layout and not on its button. The ticks then let the window
        // show the change before bounds are read.
        meter->showLoudnessPanel (false);
        meter->showTruePeakPanel (true);
        meter->buildTruePeakMeters();
        ticks (3);
    }

    // Counts each meter's own visible flag, which stays set even when a parent is hidden. Whether
    // the panel is really on screen needs isShown as well.
    int visibleMeters()
    {
        int n = 0;
        for (auto& m : meter->truePeakMeters)
            n += m->isVisible() ? 1 : 0;
        return n;
    }

    /** A screenshot with the panel drawn: its texts (labels, scale, strip captions) are light
        and the unlit segments of every meter differ from the black between them. */
    void shootPanel (const juce::String& name, int meters)
    {
        // A failed ASSERT here leaves only this helper, and the calling test goes on to its next
        // statement.
        ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        const auto shot = takeScreenshot (name);
        ASSERT_TRUE (shot.isValid());
        // boundsOf gives positions relative to the editor while the screenshot is read in screen
        // positions, so every rectangle is shifted by the editor's place on the screen.
        const auto origin = meter->getScreenPosition();
        const auto panel = boundsOf ("truePeakPanelGrid") + origin;
        int light = 0;
        for (int y = panel.getY(); y < panel.getBottom(); ++y)
            for (int x = panel.getX(); x < panel.getRight(); ++x)
                light += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        // The threshold is far below what a full panel has to offer but above zero, so a panel
        // that was laid out and never drawn fails here.
        EXPECT_GT (light, 300) << name;
        for (int i = 0; i < meters; ++i)
        {
            const auto bar = boundsOf ("True peak meter " + juce::String (i)) + origin;
            // Walks one pixel column down the middle of the bar. The limit of 0.05 is low enough
            // for unlit segments to count, and more than a third of the rows must pass: a bar 240
            // pixels high needs at least 81.
            int lit = 0;
            for (int y = bar.getY(); y < bar.getBottom(); ++y)
                lit += shot.getPixelAt (bar.getCentreX(), y).getBrightness() > 0.05f ? 1 : 0;
            EXPECT_GT (lit, bar.getHeight() / 3) << name << ": meter " << i;
        }
    }

    /** The pixels between meter i - 1 and meter i. */
    int gapBefore (int i)
    {
        // Needs i of at least 1. Zero means that the two meters touch, a negative result that they
        // overlap. A name that is not found gives an empty rectangle at 0, so the result means
        // something only for meters that exist.
        return boundsOf ("True peak meter " + juce::String (i)).getX() -
               boundsOf ("True peak meter " + juce::String (i - 1)).getRight();
    }
};

TEST_F (TruePeakPanelWindow, MetersLabelsAndScaleTextFollowTheChannelsAndTheRouting)
{
    // One row of the table: what the processor is prepared with, then what the panel must show.
    // The labels are joined with spaces from left to right, and scaleMeter is a zero-based index
    // into that same order.
    struct Case
    {
        int channels;
        int routing;
        const char* labels;
        int scaleMeter;
        const char* caption;
    };
    // The scale text moves with the order of the labels. In the 7.1 rows it is on "Ls", which is
    // index 3 for routing 3, 5 for routing 7 and 4 for routing 8; with 5.1 it is on "Ls" for
    // routing 1 and on "LFE" for routings 0 and 2.
    const Case cases[] = {
        {2, 0, "L R C LFE Ls Rs", 4, ""}, // a stereo layout always measures in the ITU order
        {6, 1, "L R C LFE Ls Rs", 4, "5.1 Routing"},
        {6, 0, "L C R Ls Rs LFE", 5, "5.1 Routing"},
        {6, 2, "L R Ls Rs C LFE", 5, "5.1 Routing"},
        {8, 3, "L C R Ls Rs Lr Rr LFE", 3, "7.1 Routing"},
        {8, 7, "L Lc C Rc R Ls Rs LFE", 5, "7.1 Routing"},
        {8, 8, "L R C LFE Ls Rs Lc Rc", 4, "7.1 Routing"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.channels) + " channels, routing " + juce::String (c.routing));
        // Set before the window opens, so the panel is built from this routing from the start. The
        // processor is shared by all rows, so each row must set its own value over the last one.
        processor->setParameterWithUndo (routingId, (float)c.routing / 1000.0f, false, false,
                                         false);
        openMeterWithChannels (c.channels);
        showTruePeakPanel();
        // Stereo gets the six meters of a 5.1 layout, although only two of them have a channel to
        // measure.
        const int meters = c.channels > 6 ? 8 : 6;
        EXPECT_EQ (visibleMeters(), meters);
        EXPECT_EQ (labels (meters).joinIntoString (" "), c.labels);
        // The helper returns -1 for no meter and -2 for several, so a match also proves that
        // exactly one meter draws the text.
        EXPECT_EQ (meterWithScaleText(), c.scaleMeter);
        EXPECT_EQ (meter->btnRoutingLabel.getText(), c.caption);
        EXPECT_TRUE (isShown ("truePeakPanelGrid"));
        EXPECT_TRUE (isShown ("True peak meter " + juce::String (meters - 1)));
        for (int i = 0; i < meters; ++i)
            EXPECT_GT (boundsOf ("True peak meter " + juce::String (i)).getHeight(), 200) << i;
        if (c.channels == 2)
        {
            EXPECT_EQ (meter->m_sel51Routing.getFontColour().getAlpha(), 0)
                << "the selector of a stereo layout shows nothing";
        }
        if (c.channels == 8)
        {
            // For routing 3 this is the space between meter 2 ("R") and meter 3 ("Ls").
            EXPECT_EQ (gapBefore (c.scaleMeter), 19) << "a fixed gap before the scale text";
        }
        if (c.channels == 6 && c.routing == 1)
        {
            // Weights 5, 17, 15, 25, 5: the widest gap between "LFE" and "Ls", five times the
            // narrowest.
            int widest = 1;
            // Only a strictly wider gap replaces the current one, so the first of two equal gaps
            // would win.
            for (int i = 1; i < 6; ++i)
                widest = gapBefore (i) > gapBefore (widest) ? i : widest;
            EXPECT_EQ (widest, 4);
            // Gaps are whole pixels, so the ratio can't be exact. The tolerance accepts 4.4 to
            // 5.6: with a narrow gap of 5 pixels the wide one may be 22 to 28. The cast keeps the
            // division from truncating.
            EXPECT_NEAR ((double)gapBefore (4) / gapBefore (1), 5.0, 0.6);
        }
        // A rebuild gives the same panel.
        const auto before = boundsOf ("True peak meter 3");
        // Building twice must not add up: bounds and labels have to come out the same as after the
        // first build.
        meter->buildTruePeakMeters();
        EXPECT_EQ (boundsOf ("True peak meter 3"), before);
        EXPECT_EQ (labels (meters).joinIntoString (" "), c.labels);
        // The reset covers the visible meters.
        EXPECT_EQ (boundsOf ("m_btnMaxTPReset"),
                   boundsOf ("True peak meter 0")
                       .getUnion (boundsOf ("True peak meter " + juce::String (meters - 1))));
        if (c.channels == 6 && c.routing == 1)
            shootPanel ("meter-true-peak-5.1", meters);
        if (c.channels == 8 && c.routing == 7)
            shootPanel ("meter-true-peak-7.1", meters);
        // closeMeter destroys the window before the editor it refers to. Opening again without it
        // would replace the editor while the old window still exists.
        closeMeter();
    }
}

TEST_F (TruePeakPanelWindow, EveryShownMeterTakesTheScaleOfTheTruePeakSettings)
{
    // A stereo processor: six meters, the scale text on one that measures no channel.
    openMeterWithChannels (2);
    ASSERT_TRUE (clickOn (meter->m_btnShowTpPanel));
    ticks (4);
    ASSERT_EQ (visibleMeters(), 6);
    const int scaleMeter = meterWithScaleText();
    // The two channels measure on meters 0 and 1, so an index of 2 or more is a meter without a
    // channel. This is the case in which a scale given only to measuring meters would show up.
    ASSERT_GE (scaleMeter, 2);
    auto& first = *meter->truePeakMeters[0];
    EXPECT_EQ (first.getMaximum(), 3.0f);
    for (int i = 0; i < 6; ++i)
    {
        auto& bar = *meter->truePeakMeters[(size_t)i];
        EXPECT_EQ (bar.getMaximum(), first.getMaximum()) << i;
        EXPECT_EQ (bar.getMinimum(), first.getMinimum()) << i;
        // Equal end points don't prove equal colour zones, so the colour is compared at a level
        // near the top, one just below zero and one far down.
        for (float level : {2.5f, -0.5f, -20.5f})
            EXPECT_EQ (colourAt (bar, level), colourAt (first, level)) << i << " at " << level;
    }
}

TEST_F (TruePeakPanelWindow, TheReadoutStripKeepsItsCellsApartInBothSizeModes)
{
    // (channels, size mode choice)
    for (auto [channels, sizeMode] : {std::pair{6, 0.0f}, {8, 0.0f}, {6, 0.001f}, {8, 0.001f}})
    {
        const bool large = sizeMode != 0.0f;
        const juce::String name =
            juce::String (channels == 8 ? "7.1" : "5.1") + (large ? "-large" : "-regular");
        SCOPED_TRACE (name);
        // Size mode, history view off, then width and height, which are stored as pixels divided
        // by 9999. The large values are the regular ones times 1.68, cut to whole pixels: 450
        // gives 756 and 453 gives 761.
        processor->setParameterWithUndo (9118, sizeMode, false, false, false);
        processor->setParameterWithUndo (9025, 0.0f, false, false, false);
        processor->setParameterWithUndo (9034, (large ? 756.0f : 450.0f) / 9999.0f, false, false,
                                         false);
        processor->setParameterWithUndo (9035, (large ? 761.0f : 453.0f) / 9999.0f, false, false,
                                         false);
        openMeterWithChannels (channels, {0, 0});
        ASSERT_TRUE (clickOn (meter->m_btnShowTpPanel));
        ticks (4);
        // Stops the test if the stored size mode did not take effect, since the checks below would
        // otherwise measure the wrong layout.
        ASSERT_EQ (meter->isLargeSizeMode(), large);
        // Cells that are not showing are skipped, so this check means something only after the
        // click has brought the panel up.
        expectCellsApart (meter->tpReadoutGrid);
        expectCellsApart (meter->truePeakPanelGrid);
        // The three-line logo sits in its row, fully inside the strip.
        const auto strip = boundsOf ("tpReadoutGrid");
        // The arguments are column, then row: the logo group is in the first column of row 14.
        EXPECT_EQ (meter->tpReadoutGrid.getComponent (0, 14), &meter->multilineLogoGroup);
        EXPECT_TRUE (meter->multilineLogoGroup.isShowing());
        EXPECT_TRUE (strip.contains (areaOf (meter->multilineLogoGroup)));
        for (auto& line : meter->multilineLogo)
        {
            EXPECT_TRUE (areaOf (meter->multilineLogoGroup).contains (areaOf (*line)));
        }
        // The 7.1 strip shows the rear-surround weight with its caption too.
        EXPECT_EQ (meter->m_dragSRWeight.isShowing(), channels == 8);
        EXPECT_EQ (meter->lblSRWeight.isShowing(), channels == 8);
        if (channels == 8)
        {
            EXPECT_TRUE (strip.contains (areaOf (meter->m_dragSRWeight)));
            EXPECT_TRUE (strip.contains (areaOf (meter->lblSRWeight)));
        }
        shootPanel ("meter-true-peak-strip-" + name, channels == 8 ? 8 : 6);
        closeMeter();
    }
}

TEST_F (TruePeakPanelWindow, BesideTheLoudnessPanelOneCaptionRunsUnderTheMeters)
{
    processor->setParameterWithUndo (showLoudnessAndTruePeakId, 1.0f, false, false, false);
    openMeterWithChannels (6);
    // Called directly, so this test covers the layout of the pair; the click on its button is
    // exercised in the next test.
    meter->showLoudnessAndTruePeakPanels (true);
    ticks (3);
    EXPECT_EQ (meterWithScaleText(), 3);
    // The first channel label is reused as the common caption, which is why its text is a unit
    // here and the other five labels are hidden.
    EXPECT_EQ (meter->btnChannelLabels[0]->getText(), "dBTP");
    for (int i = 1; i < 6; ++i)
        EXPECT_FALSE (meter->btnChannelLabels[(size_t)i]->isVisible()) << i;
    // The caption's cell spans 11 columns, which matches six meters and the five gaps between
    // them.
    EXPECT_EQ (meter->truePeakPanelGrid.getCellInfo (3, 3)->columnSpan, 11);
    EXPECT_TRUE (isShown ("loudnessPanelGrid"));
    EXPECT_TRUE (isShown ("truePeakPanelGrid"));
}

TEST_F (TruePeakPanelWindow, SideBySideTheSevenOnePanelKeepsItsWeightRoutingCaptionAndLogo)
{
    openMeterWithChannels (8);
    // Checked before the click too, so that the same check afterwards shows that the switch left
    // the width alone.
    ASSERT_EQ (meter->getWidth(), 800);
    ASSERT_TRUE (clickOn (meter->m_btnShowLandTP));
    ticks (4);
    ASSERT_TRUE (isShown ("loudnessPanelGrid") && isShown ("truePeakPanelGrid"));
    EXPECT_EQ (meter->getWidth(), 800) << "the window keeps its size";
    const auto strip = boundsOf ("tpReadoutGrid");
    EXPECT_TRUE (meter->tpReadoutGrid.isShowing());
    // The casts give the list one element type; pointers to different component classes could not
    // be deduced together.
    for (juce::Component* c :
         {(juce::Component*)&meter->m_dragSRWeight, (juce::Component*)&meter->lblSRWeight,
          (juce::Component*)&meter->btnRoutingLabel, (juce::Component*)&meter->multilineLogoGroup,
          (juce::Component*)&meter->lblMaxTPReadout})
    {
        EXPECT_TRUE (c->isShowing()) << c->getName();
        EXPECT_TRUE (strip.contains (areaOf (*c))) << c->getName();
    }
    EXPECT_EQ (meter->btnRoutingLabel.getText(), "7.1 Routing");
    // The maximum strip stays with the loudness panel; the eight meters right of the strip.
    EXPECT_TRUE (boundsOf ("loudnessPanelGrid").contains (areaOf (meter->lblMaxMSReadout)));
    for (int i = 0; i < 8; ++i)
        EXPECT_GE (boundsOf ("True peak meter " + juce::String (i)).getX(), strip.getRight()) << i;
    EXPECT_LE (boundsOf ("truePeakPanelGrid").getRight(), meter->getWidth() - 15);
    for (auto* grid : {&meter->mainGrid, &meter->truePeakPanelGrid, &meter->tpReadoutGrid,
                       &meter->loudnessPanelGrid})
        expectCellsApart (*grid);
    // A weight typed or dragged here reaches its setting.
    const float before = processor->getParameterValue (9031);
    // Screen coordinates, because xdotool moves the real pointer of the display.
    const auto from = meter->m_dragSRWeight.getScreenBounds().getCentre();
    ASSERT_TRUE (xdotool ({"mousemove", juce::String (from.x), juce::String (from.y)}));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    // Five moves of 4 pixels each, 20 pixels upwards in total with the button held, so the control
    // receives a drag and not a single jump.
    for (int dy = 4; dy <= 20; dy += 4)
        ASSERT_TRUE (xdotool ({"mousemove", juce::String (from.x), juce::String (from.y - dy)}));
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    // The pointer events arrive through the display server some time after the commands return, so
    // the value is polled for up to 10 seconds. Any change counts, whatever its size.
    ASSERT_TRUE (runUntil ([&] { return processor->getParameterValue (9031) != before; }, 10000));
    movePointerAway();
    shootPanel ("meter-side-by-side-7.1", 8);
}

TEST_F (TruePeakPanelWindow, ARoutingChosenWithRealClicksIsOneUndoStepAndRelabelsTheMeters)
{
    // Starts on the second option, so that choosing the first one is a real change with something
    // to undo.
    processor->setParameterWithUndo (routingId, 0.001f, false, false, false);
    processor->setParameterWithUndo (meterControlsId, 1.0f, false, false, false);
    openMeterWithChannels (6);
    meter->showLoudnessPanel (false);
    meter->showOptionsPanel (true);
    ticks (3);
    ASSERT_EQ (labels (6).joinIntoString (" "), "L R C LFE Ls Rs");
    auto& selector = meter->m_sel51Routing;
    ASSERT_TRUE (selector.isShowing()) << "the true-peak group holds the 5.1 selector";
    EXPECT_EQ (selector.getCurrentText(), "ITU");

    // Separates the choice below from the parameter changes made during setup, so that one undo
    // takes back the choice alone.
    processor->beginNewParameterTransaction();
    auto& list = selector.getList();
    ASSERT_TRUE (menu::clickAt (selector, {10, selector.getHeight() / 2}));
    // The list opens only once the window has handled the click, and its row height and position
    // are used next.
    ASSERT_TRUE (runUntil ([&] { return list.isVisible(); }, 10000));
    const int rowHeight = list.getRowHeight();
    // A height of zero would put the pointer on the list's top edge instead of inside a row.
    ASSERT_GT (rowHeight, 0);
    ASSERT_TRUE (menu::movePointer (list, {10, rowHeight / 2})); // row 0, "Film"
    // Waits until the list itself reports the row under the pointer, so the click that follows
    // can't arrive before the movement.
    ASSERT_TRUE (runUntil ([&] { return list.getHoverRow() == 0; }, 10000));
    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !list.isVisible(); }, 10000));
    ticks (2);
    EXPECT_FLOAT_EQ (processor->getParameterValue (routingId), 0.0f);
    EXPECT_EQ (meter->getOglComponent().getGlErrorCount(), 0);
    // No rebuild is called here: the new order must reach the meters through the window's own
    // ticks.
    EXPECT_EQ (labels (6).joinIntoString (" "), "L C R Ls Rs LFE");
    EXPECT_EQ (meterWithScaleText(), 5);
    EXPECT_EQ (selector.getCurrentText(), "Film");

    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (routingId), 0.001f) << "one step back";
}

TEST_F (TruePeakPanelWindow, TheResetOverTheMetersActsOnlyOnPreparedChannels)
{
    for (int channels : {0, 2})
    {
        SCOPED_TRACE (juce::String (channels) + " channels");
        openMeterWithChannels (channels);
        showTruePeakPanel();
        // Gives the reset something to clear in both places, the processor's histogram and the
        // readout's text, so that a click without effect can be told from one that worked.
        processor->truePeakMaxHistogram.addValue (-3.0f);
        meter->lblMaxTPReadout.setText ("-3.0", OxJuceButton::allStates);
        ASSERT_TRUE (meter->m_btnMaxTPReset.isShowing());
        ASSERT_TRUE (clickOn (meter->m_btnMaxTPReset));
        ticks (2);
        // With no channels the click must leave both as they were: the histogram keeps its value
        // and the readout still says "-3.0". With two channels the histogram is emptied and the
        // readout becomes "-".
        const bool reset = channels > 0;
        EXPECT_EQ (processor->truePeakMaxHistogram.getTotal() == 0, reset);
        EXPECT_EQ (meter->lblMaxTPReadout.getText(), reset ? "-" : "-3.0");
        closeMeter();
    }
}
} // namespace
