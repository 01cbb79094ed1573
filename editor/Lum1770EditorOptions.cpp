// The options panel of the meter window: the preset strip with the preset browser and the
// preset-name field, and the four settings pages "Meters", "Alerts", "Export" and "Global" with
// the loudness and true-peak groups of the Meters page.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorColours.h"
#include "editor/Lum1770EditorParameterIds.h"

#include "editor/GridLayoutPause.h"

#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770Processor.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglImages.h"

namespace lumox
{

using namespace Lum1770EditorColours;
using namespace Lum1770EditorIds;

namespace
{
constexpr int allStates = OxJuceButton::allStates;
// Rows 0 to 19. The lowest setting of a page starts in row 17 and placeSetting puts its caption
// two rows below, in row 19, so a setting in a later row would fall outside the grid.
constexpr int pageRows = 20;
// One row more than the other pages: the last check boxes sit in row 19, and styleExportTab gives
// row 20 a height of its own below them.
constexpr int exportPageRows = 21;
constexpr int leftCentred = 4;

/** The export check boxes (indexes into the window's twelve) by column 1, 3, 5 and by row
    13, 15, 17, 19. */
const int exportCells[3][4] = {{0, 2, 4, 3}, {1, 11, 7, 6}, {8, 9, 10, 5}};

// Takes the font-user base class, so labels, buttons, drags and selectors can share one list. The
// pointers in the list must not be null. The font is handed on as a pointer and stays owned by the
// caller.
void setFonts (std::initializer_list<OxJuceOglFontUser*> users, OxJuceOglFont* font)
{
    for (auto* user : users)
        user->setFont (font);
}

void setFontColours (std::initializer_list<OxJuceOglFontUser*> users, juce::Colour colour)
{
    for (auto* user : users)
        user->setFontColour (colour);
}

/** The options of a selector, every row in the selector's text colour. */
void setSelectorOptions (OxJuceSelectorControl& selector, const juce::StringArray& names,
                         int firstIndex, juce::Colour colour)
{
    // The selector's own colour and the colour of its rows are set separately, so both get the
    // same value here.
    selector.setFontColour (colour);
    // The options must be in place before the loop, which asks the selector for their number.
    selector.setOptions (names, firstIndex);
    for (int n = 0; n < selector.getNumOptions(); ++n)
        selector.setOptionColour (n, colour);
}
} // namespace

//==============================================================================
void Lum1770Editor::buildSettingsTabs()
{
    settingsTabs.setEditor (this);
    settingsTabs.setTabImages ("", "tab_title_bar_png", "tab_bg_png");
    settingsTabs.getTabbedButtonBar().setTabsLeftAligned (true);
    // The order here is the order of the tabs. The pages are still empty grids at this point:
    // buildLayout calls the four tab builders, which fill them, after this method.
    const std::pair<const char*, OxJuceOglGridComponent*> pages[] = {{"Meters", &metersPanelGrid},
                                                                     {"Alerts", &alertsPanelGrid},
                                                                     {"Export", &exportPanelGrid},
                                                                     {"Global", &globalPanelGrid}};
    for (auto [name, page] : pages)
        settingsTabs.addTab (name, page);
    settingsGrid.setEditor (this);
    settingsGridBackground.setColours (juce::Colours::transparentBlack, optionsPageBottom);
    settingsGrid.setBackground (&settingsGridBackground, false, true);
    settingsGrid.setNumColumns (3);
    settingsGrid.setNumRows (3);
    // Runs after the tabs are added, because it loops over the tab buttons to give them their
    // font.
    styleSettingsTabs();
    // Fills cell (1, 0) of the settings grid, so the preset strip sits directly above the tabs,
    // which take cell (1, 1).
    buildPresetBrowserStrip();
    settingsGrid.setComponent (1, 1, &settingsTabs);
    // The panel joins the window hidden; it is not shown by building it.
    addOglChildHidden (settingsGrid);
    settingsGrid.setLayoutEnabled (true);
    settingsGrid.updateLayout (true);
}

// Holds the sizes and fonts of the settings panel apart from its building. It adds no component,
// so it can run again when metrics or fonts change.
void Lum1770Editor::styleSettingsTabs()
{
    settingsTabs.setTabBarDepth (getLayoutMetric (79));
    auto& bar = settingsTabs.getTabbedButtonBar();
    bar.setTabLength (getLayoutMetric (80));
    bar.setTabIndent (getLayoutMetric (81));
    // Starting sizes for the whole grid, so this must come before the single settings below.
    // Afterwards row 1 alone keeps the 20: row 2 gets 0 here and row 0 gets its height in
    // setPresetButtonImages.
    settingsGrid.setAllRowSizes (20);
    settingsGrid.setAllColumnSizes (20, false);
    settingsGrid.setRowSize (2, 0, true);
    // Columns 0 and 2 and row 2 shrink to nothing, which leaves the middle column with the preset
    // strip and the tabs as the visible part of the 3 by 3 grid.
    settingsGrid.setColumnSize (0, 0, true);
    settingsGrid.setColumnSize (1, getLayoutMetric (78), true);
    settingsGrid.setColumnSize (2, 0, true);
    layoutGraphArea();
    for (int t = 0; t < bar.getNumTabs(); ++t)
        if (auto* tab = bar.getTabButton (t))
            tab->setFont (labelFonts[1]);
}

// Builds the strip above the tabs: a grid of six columns and three rows whose middle row holds the
// preset name in column 2 and the browser button in column 4. The sizes that depend on the size
// mode come from setPresetButtonImages, called last.
void Lum1770Editor::buildPresetBrowserStrip()
{
    presetGrid.setName ("m_gridPresetBrowsers");
    presetGrid.setEditor (this);
    settingsGrid.setComponent (1, 0, &presetGrid);
    presetGrid.setNumColumns (6);
    presetGrid.setNumRows (3);
    // Rows 0 and 2 keep this 1 as a thin edge above and below the strip. Row 1 and the six column
    // sizes set on the next line are overwritten by setPresetButtonImages.
    presetGrid.setAllRowSizes (1);
    presetGrid.setAllColumnSizes (20, true);
    presetsBackground.setNineSliceImage (loadImageResource ("ButtonSmall_png"), 6, 6, 1);
    presetsBackground.setImageColour (presetsGrey, allStates);
    presetGrid.setBackground (&presetsBackground, false, true);
    presetGrid.setComponent (2, 1, &presetName);
    presetGrid.setComponent (4, 1, &btnPresetBrowserTrigger);
    presetName.addListener (this);
    btnPresetBrowserTrigger.setCloseAfterChoice (true);
    btnPresetBrowserTrigger.setShowSetAsDefault (true);
    presetGrid.setLayoutEnabled (true);
    setPresetButtonImages();
}

// Applies the size mode to the preset strip: the row height in the settings grid, then the inner
// sizes, pictures and fonts. It places no component, so it can be called again on a change of
// mode.
void Lum1770Editor::setPresetButtonImages()
{
    settingsGrid.setRowSize (0, getLayoutMetric (77), true);
    {
        // Lives until the closing brace of this block, so the pause is over before updateLayout is
        // called further down.
        const GridLayoutPause pause (presetGrid);
        presetGrid.setRowSize (1, largeSizeMode ? 26 : 16, true);
        // One pair per column. In the regular mode column 4 is 20 wide for the browser button, in
        // the large mode 35. Column 2 with the preset name is the one column whose flag is false;
        // columns 1 and 3 have no width.
        const std::pair<int, bool> columns[] = {
            {extra (7), true}, {0, true}, {1, false}, {0, true}, {largeSizeMode ? 35 : 20, true},
            {7, true}};
        for (int c = 0; c < 6; ++c)
            presetGrid.setColumnSize (c, columns[c].first, columns[c].second);
    }
    btnPresetBrowserTrigger.setOverlayImageFromResource (
        largeSizeMode ? "Preset_L_png" : "Preset_S_png", allStates);
    btnPresetBrowserTrigger.setOverlayColour (
        largeSizeMode ? largePresetText : juce::Colours::white, allStates);
    presetName.setFont (getOglComponent().getTextFont (largeSizeMode ? 18 : 11));
    presetGrid.updateLayout (true);
    btnPresetBrowserTrigger.setBrowserFont (labelFonts[0]);
}

//==============================================================================
void Lum1770Editor::styleSettingsPage (OxJuceGridComponent& page, int rows)
{
    // Gives a page its seven columns and its rows. Columns 1, 3 and 5 carry settings, 2 and 4
    // separate them, 0 and 6 are the side margins. The builders call it through their style method
    // before they place anything, since it also sets the number of cells.
    const GridLayoutPause pause (page);
    page.setNumColumns (7);
    page.setNumRows (rows);
    page.setColumnSize (0, getLayoutMetric (73), false);
    for (int c : {1, 3, 5})
        page.setColumnSize (c, getLayoutMetric (82), true);
    for (int c : {2, 4})
        page.setColumnSize (c, getLayoutMetric (83), true);
    page.setColumnSize (6, getLayoutMetric (74), false);
    page.setRowSize (0, getLayoutMetric (75), true);
    // Odd rows hold controls and captions, even rows are the gaps between them. A setting at row 5
    // thus uses row 5 for the control and row 7 for the caption, both with metric 84, and row 6
    // between them has metric 85.
    for (int r = 1; r < rows; ++r)
        page.setRowSize (r, getLayoutMetric (r % 2 == 1 ? 84 : 85), true);
}

// Puts a control into a cell and its caption two rows below, skipping the gap row: a control at
// (1, 9) gets its caption at (1, 11). The row must leave room for that, so row + 2 has to be below
// the page's row count. What the two cells held before is replaced, which the loudness and
// true-peak groups rely on.
void Lum1770Editor::placeSetting (OxJuceGridComponent& page, int column, int row,
                                  juce::Component* control, OxJuceLabel* caption,
                                  const juce::String& text)
{
    page.setComponent (column, row, control);
    // Runs for a null caption too, so that a caption of an earlier setting does not stay in the
    // cell.
    page.setComponent (column, row + 2, caption);
    if (caption == nullptr)
        return;
    // The text is set on each placing because some captions are shared: lblScaleUpper reads "LM
    // Scale Upper" or "TP Scale Upper" depending on the group placed last.
    caption->setText (text, allStates);
    caption->setFont (labelFonts[0]);
}

void Lum1770Editor::beginSettingsPage (OxJuceOglGridComponent& page, OxJuceGradient& background)
{
    // Every widget placed on a page takes the page's editor, also while its tab is not shown.
    page.setEditor (this);
    // Layout stays off while the page is filled. The builder that called this has to turn it on
    // again and call updateLayout once its cells are set, as the four tab builders do.
    page.setLayoutEnabled (false);
    background.setColours (optionsPageTop, optionsPageBottom);
    page.setBackground (&background, false, true);
}

// Makes a two-part switch from two buttons side by side in a grid of one row, so that the pair can
// be placed as a single control. It sets colours and texts but no font: the style method of the
// page does that, for the "LM" and "TP" as well as the "Min" and "Max" pair.
void Lum1770Editor::buildSegmentSwitch (OxJuceOglGridComponent& grid, OxJuceButton& left,
                                        const juce::String& leftText, OxJuceButton& right,
                                        const juce::String& rightText)
{
    grid.setEditor (this);
    grid.setNumColumns (2);
    grid.setNumRows (1);
    grid.setComponent (0, 0, &left);
    grid.setComponent (1, 0, &right);
    grid.setLayoutEnabled (true);
    // The first pair spells out its type, from which the second braced pair takes its own. The
    // texts are copied into the pairs.
    for (auto [button, text] : {std::pair{&left, leftText}, {&right, rightText}})
    {
        styleToggleButton (*button, false);
        button->setText (text, allStates);
    }
}

// Sets both looks at once, so the button changes text and colours by its value alone: grey "Off"
// on dark gold for 0, black "On" on gold for 1. Unlike styleToggleButton it does not look at the
// disabled state.
void Lum1770Editor::styleOnOffButton (OxJuceButton& button)
{
    button.setTextAndFillMode ("Off", 0);
    button.setTextAndFillMode ("On", 1);
    button.setButtonColour (darkGold, 0);
    button.setButtonColour (gold, 1);
    button.setTextColour (valueGrey, 0);
    button.setTextColour (juce::Colours::black, 1);
    button.setFont (labelFonts[0]);
}

//==============================================================================
void Lum1770Editor::buildGlobalTab()
{
    beginSettingsPage (globalPanelGrid, globalPanelBackground);
    // Comes before any placing, because styleSettingsPage inside it sets the number of columns and
    // rows.
    styleGlobalTab();
    hmsGrid.setEditor (this);
    hmsGrid.setNumColumns (5);
    hmsGrid.setNumRows (1);
    hmsGrid.setBackground (&hmsBorder, false, true);
    // Hours, minutes and seconds take columns 0, 2 and 4, the two colons columns 1 and 3. The
    // small grid is then placed on the page as one control.
    const std::pair<int, juce::Component*> hms[] = {{0, &dragTimeCodeOffsetHours},
                                                    {1, &editTCHoursMinsSeparator},
                                                    {2, &dragTimeCodeOffsetMinutes},
                                                    {3, &editTCMinsSecsSeparator},
                                                    {4, &dragTimeCodeOffsetSeconds}};
    for (auto [column, component] : hms)
        hmsGrid.setComponent (column, 0, component);
    editTCHoursMinsSeparator.setText (":");
    editTCMinsSecsSeparator.setText (":");
    hmsGrid.setLayoutEnabled (true);
    m_selZoomLevel.setOptions ({"Regular", "Large", "Auto"}, 0);
    setSelectorOptions (selTimeCodeSetting, frameRateNames, 0, panelTextGrey);
    placeSetting (globalPanelGrid, 1, 1, &m_selZoomLevel, &lblZoomLevel, "Zoom Level");
    placeSetting (globalPanelGrid, 1, 5, &hmsGrid, &lblTcOffset, "TC Offset");
    // The time-code field reaches over columns 1 to 3 of row 5, so cell (3, 5) has to stay empty.
    // Its caption in row 7 keeps a single column.
    globalPanelGrid.setCellSpan (1, 5, 3, 1);
    placeSetting (globalPanelGrid, 1, 9, &selTimeCodeSetting, &lblFrameRate, "Frame Rate");
    globalPanelGrid.setLayoutEnabled (true);
    globalPanelGrid.updateLayout (true);
}

void Lum1770Editor::styleGlobalTab()
{
    styleSettingsPage (globalPanelGrid, pageRows);
    // The digits and the colons between them take the same readout font, so that they read as one
    // time; the rest of the page uses the label font.
    for (auto* drag :
         {&dragTimeCodeOffsetHours, &dragTimeCodeOffsetMinutes, &dragTimeCodeOffsetSeconds})
        drag->setFont (readoutFonts[2]);
    for (auto* separator : {&editTCHoursMinsSeparator, &editTCMinsSecsSeparator})
        separator->setFont (readoutFonts[2]);
    setFonts ({&m_selZoomLevel, &selTimeCodeSetting, &lblZoomLevel, &lblTcOffset, &lblFrameRate},
              labelFonts[0]);
}

//==============================================================================
void Lum1770Editor::buildExportTab()
{
    beginSettingsPage (exportPanelGrid, exportPanelBackground);
    for (int i = 0; i < numExportColumns; ++i)
    {
        auto& box = *btnExportColumns[(size_t)i];
        // Box i belongs to parameter firstExportColumnId + i, so the ids of the export columns
        // must follow each other in the order of btnExportColumns. Box 3, for instance, drives
        // firstExportColumnId + 3.
        box.bindToParameter (firstExportColumnId + i, this);
        box.addListener (this);
        // The caption shows the name of the label component, so a change to that name changes the
        // text on the page.
        box.setLabel (lblExportColumns[(size_t)i].get(), lblExportColumns[(size_t)i]->getName());
    }
    styleExportTab();
    styleOnOffButton (m_btnCsvOnOff);
    styleOnOffButton (m_btnAutoLogOnOff);
    placeSetting (exportPanelGrid, 1, 1, &m_btnCsvOnOff, &lblTextLog, "Text Log");
    placeSetting (exportPanelGrid, 1, 5, &logFileDir, &lblTextLogDestination,
                  "Text Log Destination");
    placeSetting (exportPanelGrid, 1, 9, &m_btnAutoLogOnOff, &lblAutoLog, "Auto Log");
    placeSetting (exportPanelGrid, 3, 1, &dragLoggingFrequency, &lblLogFreq, "Log Freq");
    placeSetting (exportPanelGrid, 3, 9, &dragAutomationLogFrequency, &lblAutoLogFreq, "Log Freq");
    // The caption reports to the window as well, not just the boxes above.
    lblTextLogDestination.addListener (this);
    // Grid column 1 + 2 * column and row 13 + 2 * row lead past the gap cells. For column 1 and
    // row 1, exportCells gives 11, so box 11 goes to cell (3, 15). The table holds each index from
    // 0 to 11 once, so no box is lost or placed twice.
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            exportPanelGrid.setComponent (1 + 2 * column, 13 + 2 * row,
                                          btnExportColumns[(size_t)exportCells[column][row]].get());
    exportPanelGrid.setLayoutEnabled (true);
    exportPanelGrid.updateLayout (true);
}

void Lum1770Editor::styleExportTab()
{
    // Has to come first: it sets the 21 rows and gives them the standard heights, some of which
    // are replaced below.
    styleSettingsPage (exportPanelGrid, exportPageRows);
    const GridLayoutPause pause (exportPanelGrid);
    // The check-box rows get heights of their own in place of metrics 84 and 85; rows 0 to 12 with
    // the log settings keep the standard ones.
    for (int r : {13, 15, 17, 19})
        exportPanelGrid.setRowSize (r, getLayoutMetric (87), true);
    for (int r : {14, 16, 18})
        exportPanelGrid.setRowSize (r, getLayoutMetric (88), true);
    exportPanelGrid.setRowSize (20, extra (40), true);
    for (int r = 13; r <= 20; ++r)
        exportPanelGrid.setRowJustification (r, leftCentred);
    // The log folder in row 5 and its caption in row 7 reach over columns 1 to 5. Nothing else may
    // be placed in columns 3 and 5 of these rows, which is why the right-hand settings are in rows
    // 1 and 9.
    exportPanelGrid.setCellSpan (1, 5, 5, 1);
    exportPanelGrid.setCellSpan (1, 7, 5, 1);
    for (int i = 0; i < numExportColumns; ++i)
    {
        btnExportColumns[(size_t)i]->setImageVariant (false, largeSizeMode);
        lblExportColumns[(size_t)i]->setFont (labelFonts[0]);
    }
    setFonts ({&logFileDir, &dragLoggingFrequency, &dragAutomationLogFrequency, &m_btnCsvOnOff,
               &m_btnAutoLogOnOff},
              labelFonts[0]);
}

//==============================================================================
void Lum1770Editor::buildAlertsTab()
{
    beginSettingsPage (alertsPanelGrid, alertsPanelBackground);
    styleAlertsTab();
    buildSegmentSwitch (minMaxToggleGrid, m_btnSegmentMin, "Min", m_btnSegmentMax, "Max");
    placeSetting (alertsPanelGrid, 1, 1, &minMaxToggleGrid, &lblAlerts, "Alerts");
    // The three tables run in step: entry i of each belongs to the caption rowCaptions[i], in the
    // order M, S, Int, LRA. The page is built with the minimum controls.
    OxJuceButton* const active[] = {&m_btnActiveMinMomentary, &m_btnActiveMinShortTerm,
                                    &m_btnActiveMinIntegrated, &m_btnActiveMinLRA};
    juce::Component* const levels[] = {&m_dragAlertMinMomentary, &m_dragAlertMinShortTerm,
                                       &m_dragAlertMinIntegrated, &m_dragAlertMinLRA};
    juce::Component* const periods[] = {&m_dragPeriodMinMomentary, &m_dragPeriodMinShortTerm,
                                        &m_dragPeriodMinIntegrated, &m_dragPeriodMinLRA};
    const char* const rowCaptions[] = {"M", "S", "Int", "LRA"};
    // numAlertRows must not exceed 4, the length of the tables above.
    for (int i = 0; i < numAlertRows; ++i)
    {
        // Each alert takes four rows: a control row, a gap, a caption row and a gap. The rows are
        // 5, 9, 13 and 17, and the last caption lands in row 19, the bottom row of the page.
        const int row = 5 + 4 * i;
        styleOnOffButton (*active[i]);
        placeSetting (alertsPanelGrid, 1, row, active[i], lblAlertRows[(size_t)i].get(),
                      rowCaptions[i]);
        placeSetting (alertsPanelGrid, 3, row, levels[i], lblAlertColumns[(size_t)i].get(),
                      "Alert");
        placeSetting (alertsPanelGrid, 5, row, periods[i], lblPeriodColumns[(size_t)i].get(),
                      "Period");
    }
    alertsPanelGrid.setLayoutEnabled (true);
    alertsPanelGrid.updateLayout (true);
}

// Sets the page's sizes and the fonts of its controls without placing anything. The two segment
// buttons use labelFonts[1], the controls in the rows labelFonts[0].
void Lum1770Editor::styleAlertsTab()
{
    styleSettingsPage (alertsPanelGrid, pageRows);
    m_btnSegmentMin.setFont (labelFonts[1]);
    m_btnSegmentMax.setFont (labelFonts[1]);
    setFonts ({&m_btnActiveMinMomentary, &m_btnActiveMinShortTerm, &m_btnActiveMinIntegrated,
               &m_btnActiveMinLRA, &m_dragAlertMinMomentary, &m_dragAlertMinShortTerm,
               &m_dragAlertMinIntegrated, &m_dragAlertMinLRA, &m_dragPeriodMinMomentary,
               &m_dragPeriodMinShortTerm, &m_dragPeriodMinIntegrated, &m_dragPeriodMinLRA},
              labelFonts[0]);
}

//==============================================================================
void Lum1770Editor::buildMetersTab()
{
    beginSettingsPage (metersPanelGrid, metersPanelBackground);
    styleMetersTab();
    buildSegmentSwitch (lmTpToggleGrid, m_btnSegmentLM, "LM", m_btnSegmentTP, "TP");
    // The middle column interleaves colour buttons and splits: buttons in rows 1, 5, 9 and so on,
    // the four splits in rows 3, 7, 11 and 15. The caption is in row 19, so five buttons at most
    // fit, the fifth in row 17. The column belongs to neither settings group and stays as it is
    // when they are exchanged.
    for (int i = 0; i < numColourControls; ++i)
    {
        auto& trigger = *colourControls[(size_t)i];
        trigger.setName ("Colour picker button " + juce::String (i));
        metersPanelGrid.setComponent (3, 1 + 4 * i, &trigger);
    }
    juce::Component* const splits[] = {&m_dragOptSplit1, &m_dragOptSplit2, &m_dragOptSplit3,
                                       &m_dragOptSplit4};
    for (int i = 0; i < 4; ++i)
        metersPanelGrid.setComponent (3, 3 + 4 * i, splits[i]);
    metersPanelGrid.setComponent (3, 19, &lblSplits);
    lblSplits.setText ("Splits", allStates);
    // Covers controls of both groups, so that an exchange of the groups needs no new colouring.
    setFontColours ({&m_dragTPClip, &m_dragLmScaleUpper, &m_dragLmScaleLower, &m_dragTpScaleUpper,
                     &m_dragTpScaleLower, &m_dragOptSplit1, &m_dragOptSplit2, &m_dragOptSplit3,
                     &m_dragOptSplit4, &m_dragRelativeScale, &m_dragOptSegments,
                     &m_dragSWindowSecs},
                    panelTextGrey);
    setSelectorOptions (m_selOptMode, gatingModeNames, 0, panelTextGrey);
    setSelectorOptions (m_selBallistics, ballisticsNames, 0, panelTextGrey);
    // The same order as the values of meterConfiguration that placeMeterCells tests: 0 and 1 are
    // pairs led by M or S, 2 and 3 a single meter.
    setSelectorOptions (m_selLMSwitch, {"M|S", "S|M", "M", "S"}, 0, panelTextGrey);
    for (auto* button : {&m_btnLoudnessPeakHold, &m_btnTruePeakPeakHold, &m_btnTruePeakTempPeakHold,
                         &m_btnShowMReadout})
        styleOnOffButton (*button);
    // The page starts with the loudness group in columns 1 and 5; the middle column is already
    // filled above.
    showLoudnessSettings (true);
    metersPanelGrid.setLayoutEnabled (true);
    metersPanelGrid.updateLayout (true);
}

// Sets the fonts of the loudness and the true-peak controls together, including the routing
// selectors, whichever group is on the page. An exchange of groups then only has to place cells.
void Lum1770Editor::styleMetersTab()
{
    styleSettingsPage (metersPanelGrid, pageRows);
    m_btnSegmentLM.setFont (labelFonts[1]);
    m_btnSegmentTP.setFont (labelFonts[1]);
    lblSplits.setFont (labelFonts[0]);
    setFonts ({&m_dragOptSplit1,       &m_dragOptSplit2,
               &m_dragOptSplit3,       &m_dragOptSplit4,
               &m_selOptMode,          &m_selBallistics,
               &m_selLMSwitch,         &m_sel51Routing,
               &m_sel71Routing,        &m_dragTPClip,
               &m_dragLmScaleUpper,    &m_dragLmScaleLower,
               &m_dragTpScaleUpper,    &m_dragTpScaleLower,
               &m_dragRelativeScale,   &m_dragOptSegments,
               &m_dragSWindowSecs,     &m_btnLoudnessPeakHold,
               &m_btnTruePeakPeakHold, &m_btnTruePeakTempPeakHold,
               &m_btnShowMReadout},
              labelFonts[0]);
}

//==============================================================================
void Lum1770Editor::showLoudnessSettings (bool show)
{
    // Hiding needs no work here, because the group that is shown next takes over the cells of this
    // one.
    if (!show)
        return;
    // The five settings on each side fill the odd rows 1 to 19 of columns 1 and 5. This leaves
    // nothing behind from the true-peak group, whatever its channel routing had placed.
    auto& page = metersPanelGrid;
    placeSetting (page, 1, 1, &lmTpToggleGrid, &lblMeter, "Meter");
    placeSetting (page, 1, 5, &m_selOptMode, &lblMode, "Mode");
    placeSetting (page, 1, 9, &m_dragSWindowSecs, &lblSWindow, "S-Window");
    placeSetting (page, 1, 13, &m_btnLoudnessPeakHold, &lblPeakHold, "Peak");
    placeSetting (page, 1, 17, &m_dragOptSegments, &lblSegments, "Segments");
    placeSetting (page, 5, 1, &m_dragLmScaleUpper, &lblScaleUpper, "LM Scale Upper");
    placeSetting (page, 5, 5, &m_dragLmScaleLower, &lblScaleLower, "LM Scale Lower");
    placeSetting (page, 5, 9, &m_dragRelativeScale, &lblOffset, "Offset");
    placeSetting (page, 5, 13, &m_btnShowMReadout, &lblShowM, "Show M");
    placeSetting (page, 5, 17, &m_selLMSwitch, &lblBarMeter, "Bar Meter");
}

void Lum1770Editor::showTruePeakSettings (bool show)
{
    if (!show)
        return;
    auto& page = metersPanelGrid;
    // Uses the same cells as the loudness group and shares some of its captions. Column 5 is
    // filled here just down to row 7; placeTruePeakRouting takes care of the rest.
    placeSetting (page, 1, 1, &lmTpToggleGrid, &lblMeter, "Meter");
    placeSetting (page, 1, 5, &m_selBallistics, &lblBallistics, "Ballistics");
    placeSetting (page, 1, 9, &m_dragTPClip, &lblTpClip, "TP Clip");
    placeSetting (page, 1, 13, &m_btnTruePeakPeakHold, &lblPeakHold, "Peak");
    placeSetting (page, 1, 17, &m_btnTruePeakTempPeakHold, &lblTempPeak, "Temp Peak");
    placeSetting (page, 5, 1, &m_dragTpScaleUpper, &lblScaleUpper, "TP Scale Upper");
    placeSetting (page, 5, 5, &m_dragTpScaleLower, &lblScaleLower, "TP Scale Lower");
    placeTruePeakRouting();
}

// Fills column 5 of the true-peak group from row 9 down, depending on the channel count. With 6 or
// 8 channels the matching selector is in row 9 and the caption in row 11. With 2 channels row 9 is
// empty above the caption. With 4 channels the caption itself moves up to row 9.
void Lum1770Editor::placeTruePeakRouting()
{
    auto& page = metersPanelGrid;
    const int channels = getProcessor()->getNumChannels();
    // The casts bring the two selectors to one type, which the conditional expression needs.
    juce::Component* selector = channels == 6   ? (juce::Component*)&m_sel51Routing
                                : channels == 8 ? (juce::Component*)&m_sel71Routing
                                                : nullptr;
    // With a selector (or none for fewer than 3 channels) the caption sits under its cell;
    // other counts have no selector and show the caption in its place.
    const bool selectorCell = channels == 6 || channels == 8 || channels < 3;
    page.setComponent (5, 9, selectorCell ? selector : &btnRoutingLabelOffset);
    if (selectorCell)
        page.setComponent (5, 11, &btnRoutingLabelOffset);
    // Empties what the loudness group may have left below: rows 13 to 19 after a selector cell,
    // rows 11 to 19 when the caption is in row 9. Without it "Show M" and "Bar Meter" would stay
    // on the true-peak page.
    for (int row = selectorCell ? 13 : 11; row <= 19; row += 2)
        page.setComponent (5, row, nullptr);
    btnRoutingLabelOffset.setFont (labelFonts[0]);
}

} // namespace lumox
