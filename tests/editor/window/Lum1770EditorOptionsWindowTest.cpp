// The options panel of the meter window: its four pages drawn and switched with real clicks, the
// Meters page's loudness and true-peak groups, "Bar Meter" laying out the loudness panel, the
// routing cell by channel count, the export check boxes in their cells, the frame-rate selector
// that yields to the host's rate, and the preset strip: a preset loaded, saved as the default
// and renamed with real input.

#include "Lum1770EditorWindow.h"
#include "support/MenuTestSupport.h"

#include "widgets/controls/ModalTextEditor.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
// These ids go to getParameterValue and the host-side setters. In the presets test scaleId also
// indexes a read-only set's values, so for that parameter id and array position must stay the same
// number. A zero in meterControlsId goes with the loudness group on the Meters page, a non-zero
// value with the true-peak group.
constexpr int meterControlsId = 9110;
constexpr int scaleId = 5;
constexpr int offsetId = 4;
constexpr int frameRateId = 1;
// Added to an index into btnExportColumns it gives that check box's parameter: index 11 is 9010 +
// 11 = 9021.
constexpr int firstExportId = 9010;

/** Counts the host display changes the processor reports. */
struct DisplayChanges : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    // The details are not looked at, so a change of any kind counts. Tests should therefore expect
    // at least one call, not an exact number.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++count; }
    int count = 0;
};

// Fixture for tests that read the panel through its grid cells, through component bounds and
// through light pixels on screenshots. Cells show what was laid out, while the pixels show that it
// was also drawn.
struct OptionsPanelWindow : Lum1770EditorWindow
{
    // Brings the meter up with the given channel count and makes the options the visible panel.
    // The closing ticks let the layout settle before bounds or cells are read. A test that calls
    // this more than once closes the meter in between.
    void openOptions (int channels = 2)
    {
        openMeterWithChannels (channels);
        meter->showLoudnessPanel (false);
        meter->showOptionsPanel (true);
        ticks (3);
    }

    OxJuceGridComponent& metersPage() { return meter->metersPanelGrid; }

    juce::String textAt (OxJuceGridComponent& page, int column, int row)
    {
        auto* label = dynamic_cast<OxJuceButton*> (page.getComponent (column, row));
        return label == nullptr ? juce::String ("<none>") : label->getText();
    }

    /** Light pixels of a component's area on a screenshot (captions draw their text a little
        above it). */
    int lightPixels (const juce::Image& shot, const juce::String& name, float threshold = 0.45f)
    {
        // A negative trim moves the top edge up by 8 pixels. Adding the meter's screen position
        // turns bounds relative to the meter into the screen coordinates by which the screenshot
        // is indexed.
        const auto area = boundsOf (name).withTrimmedTop (-8) + meter->getScreenPosition();
        int light = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                light += shot.getPixelAt (x, y).getBrightness() > threshold ? 1 : 0;
        return light;
    }

    juce::Image shootOptions (const juce::String& name)
    {
        // New frames must have been rendered first, or the picture could still show the previous
        // page. This is an EXPECT because a gtest ASSERT cannot be used in a function that returns
        // a value.
        EXPECT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        return takeScreenshot (name);
    }

    /** A real click on a tab of the settings pages. */
    void clickTab (int index)
    {
        // A failed ASSERT leaves this helper but not the test that called it, so the caller
        // carries on and its own expectations fail too.
        auto* tab = meter->settingsTabs.getTabbedButtonBar().getTabButton (index);
        ASSERT_NE (tab, nullptr);
        ASSERT_TRUE (clickOn (*tab));
        // The real click arrives through the window system, so the tab index changes some time
        // after clickOn and has to be waited for.
        ASSERT_TRUE (
            runUntil ([&] { return meter->settingsTabs.getCurrentTabIndex() == index; }, 10000));
        ticks (2);
    }
};

// Goes through the tabs by mouse and checks for each that its page alone is shown and that the
// page, one caption and one control have left enough light pixels.
TEST_F (OptionsPanelWindow, ThePagesRenderAndSwitchWithRealClicks)
{
    openOptions();
    EXPECT_TRUE (isShown ("settingsGrid"));
    EXPECT_TRUE (isShown ("m_gridPresetBrowsers"));
    EXPECT_FALSE (isShown ("loudnessPanelGrid"));
    EXPECT_FALSE (isShown ("truePeakPanelGrid"));
    auto& bar = meter->settingsTabs.getTabbedButtonBar();
    ASSERT_EQ (bar.getNumTabs(), 4);
    const char* const names[] = {"Meters", "Alerts", "Export", "Global"};
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ (bar.getTabButton (t)->getText(), names[t]);
    // The preset strip on top, the pages under it, all inside the settings area.
    const auto area = boundsOf ("settingsGrid");
    EXPECT_TRUE (area.contains (boundsOf ("m_gridPresetBrowsers")));
    EXPECT_EQ (boundsOf ("m_gridPresetBrowsers").getHeight(), 32);
    EXPECT_TRUE (area.contains (boundsOf ("metersPanelGrid")));

    // (tab, page, a caption of the page, a control of the page)
    const std::tuple<int, const char*, const char*, const char*> pages[] = {
        {0, "metersPanelGrid", "Meter", "m_btnSegmentLM"},
        {1, "alertsPanelGrid", "Period", "m_btnSegmentMin"},
        {2, "exportPanelGrid", "Text Log Destination", "m_btnCsvOnOff"},
        {3, "globalPanelGrid", "TC Offset", "dragTimeCodeOffsetHours"}};
    // The Meters page is already open at the start, so clicking its tab first would prove nothing.
    // Placed last, it becomes a real switch back from the Global page.
    for (auto [index, page, caption, control] : {pages[1], pages[2], pages[3], pages[0]})
    {
        SCOPED_TRACE (page);
        clickTab (index);
        EXPECT_TRUE (isShown (page));
        for (auto [other, otherPage, c, w] : pages)
        {
            if (other != index)
            {
                EXPECT_FALSE (isShown (otherPage)) << otherPage;
            }
        }
        const auto shot = shootOptions (juce::String ("meter-options-") + page);
        EXPECT_GT (lightPixels (shot, page), 150) << "captions and values drawn";
        EXPECT_TRUE (isShown (caption));
        EXPECT_GT (lightPixels (shot, caption), 10) << caption;
        EXPECT_TRUE (isShown (control));
        // Controls may be drawn darker than text, so the threshold drops from 0.45 to 0.12 and dim
        // pixels count too.
        EXPECT_GT (lightPixels (shot, control, 0.12f), 50) << control << " drawn";
    }
    // Every caption under its control.
    EXPECT_EQ (textAt (meter->alertsPanelGrid, 1, 3), "Alerts");
    EXPECT_EQ (textAt (meter->alertsPanelGrid, 1, 19), "LRA");
    EXPECT_EQ (textAt (meter->alertsPanelGrid, 5, 15), "Period");
    EXPECT_EQ (textAt (meter->exportPanelGrid, 1, 7), "Text Log Destination");
    EXPECT_EQ (textAt (meter->globalPanelGrid, 1, 11), "Frame Rate");
    // The cell starts in column 1 and spans five, so it reaches across columns 1 to 5, the same
    // width as the three check box columns 1, 3 and 5 below it.
    EXPECT_EQ (meter->exportPanelGrid.getCellInfo (1, 5)->columnSpan, 5);
    EXPECT_EQ (meter->m_btnActiveMinMomentary.getText(), "Off");
}

TEST_F (OptionsPanelWindow, TheMeterSwitchSwapsTheGroupsAndBack)
{
    openOptions (6);
    auto& page = metersPage();
    // Run before the switch and again after switching back, so a cell that keeps a true-peak
    // control or loses a loudness one is caught on the second run.
    const auto loudnessCells = [&]
    {
        EXPECT_EQ (page.getComponent (1, 5), &meter->m_selOptMode);
        EXPECT_EQ (page.getComponent (1, 9), &meter->m_dragSWindowSecs);
        EXPECT_EQ (page.getComponent (1, 13), &meter->m_btnLoudnessPeakHold);
        EXPECT_EQ (page.getComponent (1, 17), &meter->m_dragOptSegments);
        EXPECT_EQ (page.getComponent (5, 1), &meter->m_dragLmScaleUpper);
        EXPECT_EQ (page.getComponent (5, 5), &meter->m_dragLmScaleLower);
        EXPECT_EQ (page.getComponent (5, 9), &meter->m_dragRelativeScale);
        EXPECT_EQ (page.getComponent (5, 13), &meter->m_btnShowMReadout);
        EXPECT_EQ (page.getComponent (5, 17), &meter->m_selLMSwitch);
        EXPECT_EQ (textAt (page, 5, 3), "LM Scale Upper");
        EXPECT_EQ (textAt (page, 5, 7), "LM Scale Lower");
        EXPECT_EQ (textAt (page, 1, 7), "Mode");
        EXPECT_EQ (textAt (page, 5, 19), "Bar Meter");
    };
    loudnessCells();
    EXPECT_FALSE (meter->m_selOptMode.getCurrentText().isEmpty()) << "the gating mode's name";
    EXPECT_EQ (meter->m_selOptMode.getNumOptions(), 5);
    EXPECT_EQ (meter->m_selBallistics.getOptionName (4), "PPM II");
    const auto before = shootOptions ("meter-options-meters-loudness");
    EXPECT_GT (lightPixels (before, "metersPanelGrid"), 150);

    ASSERT_TRUE (clickOn (meter->m_btnSegmentTP));
    // Cell (1, 5) holds a different selector in each group, which makes it a usable sign that the
    // swap has happened.
    ASSERT_TRUE (
        runUntil ([&] { return page.getComponent (1, 5) == &meter->m_selBallistics; }, 10000));
    EXPECT_NE (processor->getParameterValue (meterControlsId), 0.0f);
    EXPECT_EQ (page.getComponent (1, 9), &meter->m_dragTPClip);
    EXPECT_EQ (page.getComponent (1, 13), &meter->m_btnTruePeakPeakHold);
    EXPECT_EQ (page.getComponent (1, 17), &meter->m_btnTruePeakTempPeakHold);
    EXPECT_EQ (page.getComponent (5, 1), &meter->m_dragTpScaleUpper);
    EXPECT_EQ (page.getComponent (5, 5), &meter->m_dragTpScaleLower);
    EXPECT_EQ (page.getComponent (5, 9), &meter->m_sel51Routing);
    EXPECT_EQ (page.getComponent (5, 11), &meter->btnRoutingLabelOffset);
    EXPECT_EQ (meter->btnRoutingLabelOffset.getText(), "5.1 Routing");
    // The loudness group has its readout switch, the bar meter selector and a caption in this
    // stretch of the column. The true-peak group is shorter, so anything still found here was left
    // behind.
    for (int row : {13, 15, 17, 19})
        EXPECT_EQ (page.getComponent (5, row), nullptr) << row;
    EXPECT_EQ (textAt (page, 5, 3), "TP Scale Upper");
    EXPECT_EQ (textAt (page, 5, 7), "TP Scale Lower");
    // Leaving the grid cell is not enough: the replaced selector must also be hidden, or it could
    // stay on screen over the new group.
    EXPECT_FALSE (meter->m_selOptMode.isShowing());
    EXPECT_TRUE (meter->m_sel51Routing.isShowing());
    const auto truePeak = shootOptions ("meter-options-meters-true-peak");
    EXPECT_GT (lightPixels (truePeak, "metersPanelGrid"), 150);

    ASSERT_TRUE (clickOn (meter->m_btnSegmentLM));
    ASSERT_TRUE (
        runUntil ([&] { return page.getComponent (1, 5) == &meter->m_selOptMode; }, 10000));
    EXPECT_EQ (processor->getParameterValue (meterControlsId), 0.0f);
    loudnessCells();
    EXPECT_TRUE (meter->m_selOptMode.isShowing());
}

// Changes the same parameter first through the drop-down list and then from the host, and expects
// the bars to follow both ways. The options are opened with their button here, not through
// openOptions.
TEST_F (OptionsPanelWindow, BarMeterLaysOutTheLoudnessPanelFromTheWindowAndFromTheHost)
{
    openMeterWithChannels (2);
    ASSERT_TRUE (clickOn (meter->m_btnShowOptions));
    ticks (3);
    // The configuration and the bars and slider shown.
    const auto expectLayout = [&] (int configuration, bool momentary, bool shortTerm)
    {
        EXPECT_EQ (meter->getMeterConfiguration(), configuration);
        EXPECT_EQ (meter->mlm.isVisible(), momentary);
        EXPECT_EQ (meter->slm.isVisible(), shortTerm);
        // The slider is visible unless both bars are. For "S" alone, !(false && true) is true and
        // it shows; for "M|S", !(true && true) is false and it is hidden.
        EXPECT_EQ (meter->sliderTriangle.isVisible(), !(momentary && shortTerm));
    };
    // "S" (the fourth row) chosen with real clicks on the Meters page.
    auto& selector = meter->m_selLMSwitch;
    ASSERT_TRUE (selector.isShowing());
    auto& list = selector.getList();
    ASSERT_TRUE (menu::clickAt (selector, {10, selector.getHeight() / 2}));
    ASSERT_TRUE (runUntil ([&] { return list.isVisible(); }, 10000));
    const int rowHeight = list.getRowHeight();
    ASSERT_GT (rowHeight, 0);
    // Rows count from zero, so this is the middle of row 3: with a row height of 20 the pointer
    // goes to y = 3 * 20 + 10 = 70.
    ASSERT_TRUE (menu::movePointer (list, {10, 3 * rowHeight + rowHeight / 2}));
    // The click that follows carries no position and lands wherever the pointer is, so the list
    // must have registered the hover first.
    ASSERT_TRUE (runUntil ([&] { return list.getHoverRow() == 3; }, 10000));
    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !list.isVisible(); }, 10000));
    ticks (2);
    // The choice is stored as its index in thousandths: row 3 becomes 0.003, and 0.0 further down
    // selects row 0.
    EXPECT_FLOAT_EQ (processor->getParameterValue (88), 0.003f);
    expectLayout (3, false, true);
    EXPECT_EQ (meter->lblFirstMeter.getText(), "S");

    // "M|S" from the host, then the loudness panel as it looks now.
    setFromHost (88, 0.0f);
    expectLayout (0, true, true);
    ASSERT_TRUE (clickOn (meter->m_btnShowLoudnessPanel));
    ticks (3);
    EXPECT_LT (boundsOf ("MLM").getX(), boundsOf ("SLM").getX()) << "M first";
    EXPECT_EQ (meter->lblFirstMeter.getText(), "M");
}

// The parameter is set before a meter exists, so each one opens on the true-peak group. Stereo
// leaves the selector's cell empty but keeps the caption in row 11; six and eight channels each
// put their own selector above it.
TEST_F (OptionsPanelWindow, TheRoutingCellFollowsTheChannelCount)
{
    processor->setParameterWithUndo (meterControlsId, 1.0f, false, false, false);
    // (channels, the component in (5, 9), the caption's row)
    for (int channels : {2, 6, 7, 8})
    {
        SCOPED_TRACE (juce::String (channels) + " channels");
        openOptions (channels);
        auto& page = metersPage();
        // The two selectors have different types, so the casts give the conditional a common
        // pointer type. Null is the expected cell content for two channels.
        juce::Component* selector = channels == 6   ? (juce::Component*)&meter->m_sel51Routing
                                    : channels == 8 ? (juce::Component*)&meter->m_sel71Routing
                                                    : nullptr;
        // Seven channels have a caption but no selector, and the caption moves up from row 11 into
        // the selector's place in row 9.
        if (channels == 7)
        {
            EXPECT_EQ (page.getComponent (5, 9), &meter->btnRoutingLabelOffset);
            EXPECT_EQ (meter->btnRoutingLabelOffset.getText(), "7.1 Routing");
            for (int row : {11, 13, 15, 17, 19})
                EXPECT_EQ (page.getComponent (5, row), nullptr) << row;
            EXPECT_FALSE (meter->m_sel71Routing.isShowing());
        }
        else
        {
            EXPECT_EQ (page.getComponent (5, 9), selector);
            EXPECT_EQ (page.getComponent (5, 11), &meter->btnRoutingLabelOffset);
        }
        if (channels == 8)
        {
            EXPECT_EQ (meter->m_sel71Routing.getNumOptions(), 6);
            EXPECT_EQ (meter->m_sel71Routing.getFirstIndex(), 3);
            EXPECT_EQ (meter->m_sel71Routing.getCurrentText(), "DTS1");
        }
        // The next round needs a meter opened for its own channel count.
        closeMeter();
    }
}

TEST_F (OptionsPanelWindow, ExportCheckBoxesSitInTheirCellsAndSetTheirColumns)
{
    openOptions();
    auto& page = meter->exportPanelGrid;
    // Indexed by column first, so each line here is one column of the page read downwards. Entry
    // [1][1], btnExpAlert, belongs in page column 1 + 2 * 1 = 3 and row 13 + 2 * 1 = 15.
    const char* const cells[3][4] = {
        {"btnExpSystemTime", "btnExpTransportTime", "btnExpSLoudnessMax", "btnExpSLoudnessMin"},
        {"btnExpTimeCode", "btnExpAlert", "btnExpMLoudnessMax", "btnExpMLoudnessMin"},
        {"btnExpLoudnessRange", "btnExpTruePeakMax", "btnExpTruePeakClip", "btnExpILoudness"}};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
        {
            auto* box = page.getComponent (1 + 2 * column, 13 + 2 * row);
            ASSERT_NE (box, nullptr);
            EXPECT_EQ (box->getName(), juce::String ("Radio button ") + cells[column][row]);
        }
    // The cells could be checked while the page was hidden, but a real click needs it on screen.
    clickTab (2);
    // The index follows the parameter order, not the place on the page, where this box is the
    // second one in the middle column.
    auto& alert = *meter->btnExportColumns[11];
    const float before = processor->getParameterValue (firstExportId + 11);
    ASSERT_TRUE (clickOn (alert));
    // Compared with the value read before the click, so the test holds whether the box starts on
    // or off.
    ASSERT_TRUE (runUntil (
        [&] { return processor->getParameterValue (firstExportId + 11) != before; }, 10000));
    EXPECT_EQ (alert.getLabel()->getText(), "Alert");
}

// Sets the flag that says the host's rate is known, then clears it, and expects the selector to be
// disabled and enabled to match.
TEST_F (OptionsPanelWindow, TheFrameRateSelectorYieldsToTheHostsRate)
{
    openOptions();
    EXPECT_EQ (meter->selTimeCodeSetting.getNumOptions(), 13);
    EXPECT_FALSE (meter->selTimeCodeSetting.isDisabled());
    // The flag is changed before the parameter is written, so whatever the write sets off sees the
    // new state. The two writes use different values, which makes the second a real change too.
    processor->frameRateKnown = true;
    setFromHost (frameRateId, 0.002f);
    EXPECT_TRUE (meter->selTimeCodeSetting.isDisabled());
    processor->frameRateKnown = false;
    setFromHost (frameRateId, 0.003f);
    EXPECT_FALSE (meter->selTimeCodeSetting.isDisabled());
}

// The steps build on each other: the loaded preset is what gets marked as changed, saved as the
// default and finally renamed.
TEST_F (OptionsPanelWindow, ThePresetStripLoadsSavesTheDefaultAndRenames)
{
    openOptions();
    int chosen = -1;
    const float scaleBefore = processor->getParameterValue (scaleId);
    // Looks for the first read-only set whose scale differs from the current one. With an equal
    // value the later comparison would pass even if nothing had been loaded. The index also serves
    // as the option number in the browser, so both must list these sets in the same order.
    for (int i = 0; i < processor->getReadOnlySetCount() && chosen < 0; ++i)
        if (processor->getReadOnlySet (i).values[scaleId] != scaleBefore)
            chosen = i;
    ASSERT_GE (chosen, 0);

    auto& trigger = meter->btnPresetBrowserTrigger;
    EXPECT_TRUE (boundsOf ("m_gridPresetBrowsers").contains (boundsOf ("btnPresetBrowserTrigger")));
    const auto strip = shootOptions ("meter-options-preset-strip");
    EXPECT_GT (lightPixels (strip, "btnPresetBrowserTrigger"), 5) << "the preset picture";
    EXPECT_GT (lightPixels (strip, "m_gridPresetBrowsers"), 30) << "the preset name";

    // Being visible is not enough: the browser must also have worked out its rows, since the
    // option areas the pointer is sent to depend on that layout.
    const auto openBrowser = [&]() -> OxJucePresetBrowser&
    {
        EXPECT_TRUE (clickOn (trigger));
        EXPECT_TRUE (runUntil (
            [&]
            {
                return trigger.getBrowser() != nullptr && trigger.getBrowser()->isVisible() &&
                       trigger.getBrowser()->getRowsPerColumn() > 0;
            },
            10000));
        return *trigger.getBrowser();
    };
    auto& browser = openBrowser();
    ASSERT_TRUE (menu::movePointer (browser, browser.getOptionArea (chosen).getCentre()));
    ASSERT_TRUE (runUntil ([&] { return browser.getHover() == chosen; }, 10000));
    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !trigger.isPopupOpen(); }, 10000));
    const auto& set = processor->getReadOnlySet (chosen);
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), set.values[scaleId]);
    ticks (3);
    EXPECT_EQ (meter->presetName.getText(), set.name);
    // Moves a parameter other than the scale, so the set counts as changed while its scale still
    // equals the preset's for the default check below.
    setFromHost (offsetId, processor->getParameterValue (offsetId) + 0.01f);
    EXPECT_EQ (meter->presetName.getText(), set.name + "*") << "a changed set";

    // Saved as the default: a new instance starts from it.
    auto& again = openBrowser();
    ASSERT_TRUE (menu::movePointer (again, again.getSetAsDefaultArea().getCentre()));
    ASSERT_TRUE (runUntil (
        [&] { return again.getHover() == OxJucePresetBrowser::hoverSetAsDefault; }, 10000));
    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !trigger.isPopupOpen(); }, 10000));
    {
        // A separate instance has none of this processor's state, so a matching scale must come
        // from the saved default.
        Lum1770Processor fresh (1);
        EXPECT_FLOAT_EQ (fresh.getParameterValue (scaleId), set.values[scaleId]);
    }

    // Renamed in the field: the current program takes the name and the host hears of it.
    DisplayChanges changes;
    // Registered only now, so notifications from loading the preset and saving the default are not
    // counted.
    processor->addListener (&changes);
    auto& entry = meter->presetName.getModalTextEditor();
    ASSERT_TRUE (menu::clickAt (meter->presetName, {20, meter->presetName.getHeight() / 2}));
    ASSERT_TRUE (runUntil ([&] { return entry.isOnDesktop(); }, 10000));
    // Typing waits until the editor's guard time has passed, with 100 ms to spare. Running the
    // dispatch loop instead of sleeping keeps messages flowing meanwhile.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ModalTextEditor::guardTimeMs + 100);
    // Selects the old name, so the typed text replaces it instead of being inserted into it.
    ASSERT_TRUE (xdotool ({"key", "ctrl+a"}));
    ASSERT_TRUE (xdotool ({"type", "--delay", "30", "Show mix"}));
    ASSERT_TRUE (xdotool ({"key", "Return"}));
    ASSERT_TRUE (runUntil ([&] { return !entry.isOnDesktop(); }, 10000));
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), "Show mix");
    EXPECT_GE (changes.count, 1);
    ticks (3);
    // Only the start is compared, because a changed set can carry a "*" after its name.
    EXPECT_TRUE (meter->presetName.getText().startsWith ("Show mix"));
    // The listener is a local object and the processor holds a pointer to it, so it has to be
    // removed before it goes out of scope.
    processor->removeListener (&changes);
}
} // namespace

namespace
{
// Sets up the size parameters before the meter opens, then checks scaled pixel sizes on the
// options panel and, after a switch, on the true-peak panel.
TEST_F (OptionsPanelWindow, TheLargeSizeModeRestylesTheOptionsAndTruePeakPanels)
{
    processor->setParameterWithUndo (9025, 0.0f, false, false, false);
    // Parameter values are normalised, so the whole numbers 756 and 761 are passed as fractions of
    // 9999.
    processor->setParameterWithUndo (9034, 756.0f / 9999.0f, false, false, false);
    processor->setParameterWithUndo (9035, 761.0f / 9999.0f, false, false, false);
    processor->setParameterWithUndo (9118, 0.001f, false, false, false);
    openOptions (6);
    // Fits the window to the meter so that none of it is cut off in the screenshots; the ticks let
    // the resize settle before bounds are read.
    meterWindow->setSize (meter->getWidth(), meter->getHeight());
    ticks (3);
    ASSERT_TRUE (meter->isLargeSizeMode());
    // Metrics 77 and 79 at 1.68: the preset strip 53 px and the tab bar 42 px high.
    EXPECT_EQ (boundsOf ("m_gridPresetBrowsers").getHeight(), 53);
    EXPECT_EQ (meter->settingsTabs.getTabBarDepth(), 42);
    EXPECT_EQ (boundsOf ("settingsGrid").getWidth(), 420);
    EXPECT_EQ (boundsOf ("btnPresetBrowserTrigger").getWidth(), 35);
    const auto shot = shootOptions ("meter-large-options");
    EXPECT_GT (lightPixels (shot, "metersPanelGrid"), 300);

    meter->showOptionsPanel (false);
    meter->showLoudnessPanel (false);
    meter->showTruePeakPanel (true);
    // The bars are built once their panel is the one shown, and the ticks then lay them out before
    // their bounds are read.
    meter->buildTruePeakMeters();
    ticks (3);
    EXPECT_EQ (boundsOf ("truePeakPanelGrid").getWidth(), 420);
    EXPECT_EQ (boundsOf ("tpReadoutGrid").getWidth(), 107) << "metric 57 at 1.68";
    const auto truePeak = shootOptions ("meter-large-true-peak");
    EXPECT_GT (lightPixels (truePeak, "truePeakPanelGrid"), 300);
    // With six channels the bars need the most room of this test, so this one's right edge must
    // still leave at least 15 px to the meter's edge.
    EXPECT_LE (boundsOf ("True peak meter 5").getRight(), meter->getWidth() - 15);
}
} // namespace
