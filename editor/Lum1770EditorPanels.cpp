// The builders of the meter window's main panels and their style operations: the main grid,
// the history row, the panel buttons, the view switches, the loudness panel with its maximum
// and play strips, and the two button styles of every switch.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorColours.h"
#include "editor/Lum1770EditorParameterIds.h"

#include "editor/GridLayoutPause.h"
#include "editor/graphs/HistorySpans.h"
#include "engine/SLum1770ChannelMaster.h"
#include "processor/Lum1770Processor.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

using namespace Lum1770EditorColours;
using namespace Lum1770EditorIds;

namespace
{
constexpr int centred = 5;
constexpr int allStates = OxJuceButton::allStates;

// The span menu: seconds, minutes and hours as the history span indexes 3 to 48.
void addSpanItems (OxJuceMenuControl& menu)
{
    // The three loops give consecutive ids without gaps. 10, 20 and 30 seconds become 3 + 1 - 1 =
    // 3, then 4 and 5.
    for (int s : {10, 20, 30})
        menu.addItem ("Seconds|" + juce::String (s), 3 + s / 10 - 1);
    // 1 minute is id 6 and 10 minutes is id 15, following on from the seconds.
    for (int m = 1; m <= 10; ++m)
        menu.addItem ("Minutes|" + juce::String (m), 5 + m);
    // From 15 minutes the step is five: 15 gives 16, 20 gives 17 and 55 gives 16 + 40 / 5 = 24.
    for (int m = 15; m <= 55; m += 5)
        menu.addItem ("Minutes|" + juce::String (m), 16 + (m - 15) / 5);
    // 1 hour is id 25 and 24 hours is id 48.
    for (int h = 1; h <= 24; ++h)
        menu.addItem ("Hours|" + juce::String (h), 24 + h);
}

} // namespace

//==============================================================================
void Lum1770Editor::buildLayout()
{
    // The main grid comes first: it takes the still empty panel grids into its cells, and the
    // builders after it fill them. It also sets mainLayoutBuilt, which styleLogo tests while the
    // loudness panel is being built. The settings tabs likewise come before the four pages they
    // contain.
    buildMainLayout();
    buildHistoryControls();
    buildPanelTabs();
    buildViewToggles();
    buildLoudnessPanel();
    buildMaxReadoutStrip();
    buildPlayStrip();
    buildTruePeakPanel();
    buildSettingsTabs();
    buildGlobalTab();
    buildExportTab();
    buildAlertsTab();
    buildMetersTab();
    addOglChild (m_btnMaxTPReset);
    addOglChild (m_btnMaxLMReset);
    m_btnMaxTPReset.setVisible (false);
    // Needs the finished loudness panel, because the area of the reset button is computed from the
    // bounds of the meters in it.
    placeLevelMeters();
    // The start values of the panel buttons acted before the panels existed: the panel the
    // session chose is shown only now.
    showPanelMode (chosenPanel());
    applyScaleMarks();
    applyLoudnessScale();
    resizingBandUser.setComponentToResize (this);
    addOglChild (resizingBandUser);
    addTimelineBands();
    historyGraph.setScrollMode (3);
    // The triangle marks a value and takes no input, yet keeps its normal look because dimming is
    // turned off.
    sliderTriangle.setDisabled (true);
    sliderTriangle.setDimWhenDisabled (false);
    // Both start with the same panel, so no change of panel is pending after the build.
    currentPanel = chosenPanel();
    previousPanel = currentPanel;
    relayoutIfRequested();
    updateProductGui();
    // The last step, so that the window is laid out with the panel, scales and bands set above.
    resized();
}

// Gives the macro graph and the history graph the same two bands, so that a marked stretch of time
// looks the same in both. The timelines belong to the processor, and the graphs receive plain
// pointers to them.
void Lum1770Editor::addTimelineBands()
{
    auto& p = meterProcessor();
    macroGraph.addTimelineBand (p.invalidityTimeline.get(), invalidBand, 0.01f, true);
    historyGraph.addTimelineBand (p.invalidityTimeline.get(), invalidBand, 0.01f, true);
    macroGraph.addTimelineBand (p.storedValueTimeline.get(), uncountedBand, 0.01f, false);
    historyGraph.addTimelineBand (p.storedValueTimeline.get(), uncountedBand, 0.01f, false);
}

//==============================================================================
void Lum1770Editor::buildMainLayout()
{
    // Stays false until the grid is laid out. Meanwhile styleMainGridColumns uses fixed widths and
    // does not ask the resizer for its ratio, because the resizer has no grid yet.
    mainLayoutBuilt = false;
    addOglChild (mainGrid, 0);
    mainGrid.setLayoutEnabled (false);
    mainGrid.setNumColumns (14);
    mainGrid.setNumRows (9);
    // Five colour stops from top to bottom at equal steps of a quarter, ending in black.
    for (auto [position, colour] :
         std::initializer_list<std::pair<float, juce::Colour>>{{0.0f, shadeTop},
                                                               {0.25f, shadeUpper},
                                                               {0.5f, shadeMiddle},
                                                               {0.75f, shadeLower},
                                                               {1.0f, juce::Colours::black}})
        shadedBackground.addColourStop (position, colour);
    mainGrid.setBackground (&shadedBackground, false, true);
    // The grid has its 14 columns and 9 rows by now, and the style method sets sizes and spans for
    // those indexes.
    styleMainGrid();
    mainGrid.setComponent (1, 1, &dAndHToggleGrid);
    mainGrid.setComponent (3, 3, &distributionView);
    mainGrid.setComponent (3, 7, &hControlGrid);
    // The resizer sits in column 4, between the distribution in column 3 and the history in column
    // 5, the two columns it divides.
    mainGrid.setComponent (4, 3, &dAndHGridResizer);
    mainGrid.setComponent (5, 3, &historyGraph);
    mainGrid.setComponent (3, 1, &macroGraph);
    mainGrid.setComponent (7, 1, &loudnessPanelGrid);
    mainGrid.setComponent (8, 7, &loudnessTPToggleGrid);
    mainGrid.setComponent (10, 1, &truePeakPanelGrid);
    // The true-peak panel has its cell from the start but is hidden until buildLayout shows the
    // chosen panel.
    truePeakPanelGrid.setVisible (false);
    dAndHGridResizer.addListener (this);
    dAndHGridResizer.setColour (resizerTint);
    dAndHGridResizer.setSplitColumns();
    // The order matters: the resizer must already be in its cell and know the grid before
    // findGridPosition can locate it.
    dAndHGridResizer.setGrid (&mainGrid);
    dAndHGridResizer.findGridPosition();
    dAndHGridResizer.setAdjacentOffsets (1, 1);
    // The same metrics serve as lower limits of columns 3 and 5 below, so dragging and layout
    // agree on the smallest width of each graph.
    dAndHGridResizer.setMinimumSizes (getLayoutMetric (60), getLayoutMetric (62));
    dAndHGridResizer.bindToParameter (ratioId, this);
    mainGrid.setColumnLimits (3, getLayoutMetric (60), -1);
    mainGrid.setColumnLimits (5, getLayoutMetric (62), -1);
    mainGrid.setLayoutEnabled (true);
    mainGrid.updateLayout (true);
    mainLayoutBuilt = true;
    // A ratio makes sense only with both graphs on screen. With one of them hidden the widths set
    // by styleMainGridColumns stay.
    if (on (showHistoryId) && on (showDistributionId))
        dAndHGridResizer.applyRatio();
}

// Sets the row heights, column widths and spans of the main grid from the metrics and the show
// parameters. It places no component and can run again after a change of size or visibility. The
// widths that depend on the two graphs are left to styleMainGridColumns.
void Lum1770Editor::styleMainGrid()
{
    const GridLayoutPause pause (mainGrid);
    const int rows[] = {getLayoutMetric (68),
                        getLayoutMetric (58),
                        extra (5),
                        getLayoutMetric (59),
                        extra (5),
                        extra (11),
                        getLayoutMetric (71),
                        getLayoutMetric (72),
                        getLayoutMetric (69)};
    // Row 3, with the distribution and the history, is the one row whose flag is false; the other
    // eight pass true.
    for (int r = 0; r < 9; ++r)
        mainGrid.setRowSize (r, rows[r], r != 3);
    mainGrid.setRowLimits (0, 2, 10);
    mainGrid.setRowLimits (8, 2, 10);
    mainGrid.setRowLimits (3, getLayoutMetric (59), 9999);
    mainGrid.setColumnSize (0, getLayoutMetric (66), true);
    mainGrid.setColumnLimits (0, 2, 15);
    mainGrid.setColumnLimits (13, 2, 15);
    // The strip of view switches takes a different width when its full texts are shown than when
    // it is folded to single letters.
    mainGrid.setColumnSize (1, getLayoutMetric (on (showShowButtonsId) ? 53 : 55), true);
    mainGrid.setColumnSize (2, 0, true);
    // Replaces the heights given to rows 1 and 2 in the loop above. Without the macro graph both
    // the row and the gap under it shrink to 0, and the graphs below move up.
    const bool macro = on (showMacroId);
    mainGrid.setRowSize (1, macro ? getLayoutMetric (58) : 0, true);
    mainGrid.setRowSize (2, macro ? extra (5) : 0, true);
    styleMainGridColumns();
    // These columns go to 0 on each run, whatever width they had before.
    mainGrid.setColumnSize (7, 0, true);
    mainGrid.setColumnSize (9, 0, true);
    mainGrid.setColumnSize (10, 0, true);
    mainGrid.setColumnSize (12, 0, true);
    mainGrid.setColumnSize (13, getLayoutMetric (67), true);
    // The spans tie the areas together: the view switches run over rows 1 to 3, the macro graph
    // and the history controls over columns 3 to 5, and the loudness panel over columns 7 and 8
    // and rows 1 to 5. Cells covered this way must not get a component of their own, except where
    // another span is set below.
    mainGrid.setCellSpan (1, 1, 1, 3);
    mainGrid.setCellSpan (3, 1, 3, 1);
    mainGrid.setCellSpan (7, 1, 2, 5);
    mainGrid.setCellSpan (3, 7, 3, 1);
    mainGrid.setCellSpan (8, 3, 1, 3);
    mainGrid.setCellSpan (8, 7, 3, 1);
    mainGrid.setCellSpan (10, 1, 1, 5);
    mainGrid.setCellSpan (10, 3, 1, 3);
    mainGrid.setCellJustification (1, 7, 7);
    historyGraph.setLabelFont (readoutFonts[2]);
}

// Divides the width between distribution and history. With both shown and the grid built, the
// ratio of the resizer decides; otherwise each shown graph gets its metric and a hidden one 0.
void Lum1770Editor::styleMainGridColumns()
{
    const bool history = on (showHistoryId);
    const bool distribution = on (showDistributionId);
    if (mainLayoutBuilt && history && distribution)
        dAndHGridResizer.applyRatio();
    else
    {
        mainGrid.setColumnSize (3, distribution ? getLayoutMetric (60) : 0, true);
        mainGrid.setColumnSize (5, history ? getLayoutMetric (62) : 0, false);
    }
    // The resizer's column follows the distribution: with the history alone, columns 3 and 4 are
    // both 0 and the history starts at the left.
    mainGrid.setColumnSize (4, distribution ? getLayoutMetric (61) : 0, true);
    // Column 11 has a width only when both graphs are hidden.
    mainGrid.setColumnSize (11, history || distribution ? 0 : getLayoutMetric (70), true);
}

//==============================================================================
void Lum1770Editor::buildHistoryControls()
{
    // The even columns 0 to 12 hold the seven controls and the odd ones are gaps. The method sets
    // the graph's span, fills the menus and then sends the session's values through
    // menuItemChosen.
    hControlGrid.setNumRows (1);
    hControlGrid.setNumColumns (13);
    hControlGrid.setLayoutEnabled (false);
    styleHistoryControls();
    styleToggleButton (m_btnHistoryMark, false);
    styleToggleButton (m_btnHistoryClear, false);
    m_btnHistoryMark.setText ("Mark", allStates);
    m_btnHistoryClear.setText ("Clear", allStates);
    m_btnHistoryMark.setTextOffset ({0, 1});
    m_btnHistoryClear.setTextOffset ({0, 1});
    hControlGrid.setComponent (0, 0, &ctlZoomLevel);
    hControlGrid.setComponent (2, 0, &ctlTimeMode);
    hControlGrid.setComponent (4, 0, &ctlPreRoll);
    hControlGrid.setComponent (6, 0, &m_btnHistoryMark);
    hControlGrid.setComponent (8, 0, &m_btnHistoryClear);
    hControlGrid.setComponent (10, 0, &m_btnSaveCurrentHistory);
    hControlGrid.setComponent (12, 0, &m_btnTrackTime);
    hControlGrid.setCellJustification (12, 0, centred);
    // A stored span outside the table is brought back into it, so that 0 and numSpans - 1 are the
    // extremes passed on.
    const int span = juce::jlimit (0, HistorySpans::numSpans - 1, choice (historySpanId));
    // Before fillSpanMenu, which reads the span back from the graph for the menu's name and
    // current id.
    historyGraph.setTimeSpan (span);
    fillSpanMenu();
    fillTimeModeMenu();
    fillPreRollMenu();
    // The start values take the same path as a choice made by hand, with an empty item text. This
    // comes after the menus are filled, so that the ids already exist in them.
    menuItemChosen (&ctlZoomLevel, {}, span);
    menuItemChosen (&ctlPreRoll, {}, juce::jmin (choice (preRollId), 1000));
    menuItemChosen (&ctlTimeMode, {}, juce::jmin (choice (timeModeId), 1000));
    // In the standalone program the "Time Code" entry cannot be chosen.
    if (getProcessor()->runningInStandaloneHost)
        ctlTimeMode.disableItem ("Time Code");
    else
        ctlZoomLevel.closeMenu();
    hControlGrid.setLayoutEnabled (true);
    hControlGrid.updateLayout (true);
}

// Each fill method sets the current id first and calls this last, so the window starts listening
// to a menu only after that id is set.
void Lum1770Editor::styleHistoryMenu (OxJuceMenuControl& menu)
{
    menu.addListener (this);
    menu.setMargins (0, 1);
    menu.setBorderColour (lineGrey);
}

void Lum1770Editor::fillSpanMenu()
{
    addSpanItems (ctlZoomLevel);
    // Name and id both come from the graph, so the closed menu shows the span that the graph
    // really uses.
    ctlZoomLevel.setName (historySpanName (historyGraph.getTimeSpan()));
    ctlZoomLevel.setCurrentId (historyGraph.getTimeSpan());
    styleHistoryMenu (ctlZoomLevel);
}

void Lum1770Editor::fillTimeModeMenu()
{
    // The ids are the values of the time mode and run against the order of the list: 2, 1, 0. They
    // must match the modes of the graph, and the order of the lines may change without harm.
    ctlTimeMode.addItem ("Time Code", 2);
    ctlTimeMode.addItem ("Elapsed", 1);
    ctlTimeMode.addItem ("System", 0);
    ctlTimeMode.setName (historyTimeModeName (historyGraph.getTimeMode()));
    ctlTimeMode.setCurrentId (historyGraph.getTimeMode());
    styleHistoryMenu (ctlTimeMode);
}

void Lum1770Editor::fillPreRollMenu()
{
    // The id counts half seconds, so id 1 reads "PR:0.5 secs" and id 10 reads "PR:5.0 secs". The
    // steps 7 and 9 are left out, so 3.5 and 4.5 seconds are not offered.
    for (int halfSeconds : {1, 2, 3, 4, 5, 6, 8, 10})
        ctlPreRoll.addItem ("PR:" + juce::String (halfSeconds * 0.5, 1) + " secs", halfSeconds);
    ctlPreRoll.setCurrentId (juce::jmin (choice (preRollId), 1000));
    styleHistoryMenu (ctlPreRoll);
}

// Sets widths, fonts and pictures of the history row. As the widths depend on the time mode, it
// has to run again when the mode changes, not just when the size does.
void Lum1770Editor::styleHistoryControls()
{
    const GridLayoutPause pause (hControlGrid);
    // The pre-roll menu matters in time-code mode only. In the other modes its column 4 and the
    // gap 5 after it get width 0, so the Mark button moves up to the time-mode menu.
    const bool timeCode = choice (timeModeId) == timeCodeMode;
    const std::pair<int, bool> columns[] = {{getLayoutMetric (46), true},
                                            {extra (100), false},
                                            {getLayoutMetric (47), true},
                                            {extra (100), false},
                                            {timeCode ? getLayoutMetric (48) : 0, true},
                                            {timeCode ? extra (100) : 0, !timeCode},
                                            {getLayoutMetric (49), true},
                                            {extra (1), true},
                                            {getLayoutMetric (50), true},
                                            {extra (100), false},
                                            {getLayoutMetric (51), true},
                                            {extra (100), false},
                                            {getLayoutMetric (52), true}};
    for (int c = 0; c < 13; ++c)
        hControlGrid.setColumnSize (c, columns[c].first, columns[c].second);
    for (int c : {1, 3, 5})
        hControlGrid.setColumnLimits (c, 1, 10);
    // Lower and upper limit are equal, which keeps "Mark" and "Clear" next to each other at a
    // distance of 1 at any window width.
    hControlGrid.setColumnLimits (7, 1, 1);
    hControlGrid.setColumnLimits (9, 1, -1);
    hControlGrid.setColumnLimits (11, 1, -1);
    for (auto* button : {&m_btnHistoryMark, &m_btnHistoryClear})
        button->setFont (labelFonts[1]);
    for (auto* menu : {&ctlZoomLevel, &ctlTimeMode, &ctlPreRoll})
        menu->setFont (labelFonts[1]);
    // One picture serves both states; off and on differ by the tint alone, dark gold and gold.
    const auto& trackTime = images[largeSizeMode ? 3 : 2];
    m_btnTrackTime.setImage (trackTime, 0);
    m_btnTrackTime.setImage (trackTime, 1);
    // The button takes the size of its picture, since its cell is centred and does not stretch it.
    m_btnTrackTime.setSize (trackTime.getWidth(), trackTime.getHeight());
    m_btnTrackTime.setImageColour (darkGold, 0);
    m_btnTrackTime.setImageColour (gold, 1);
    m_btnLoadCurrentHistory.setOverlayImage (images[largeSizeMode ? 7 : 6], allStates);
    m_btnSaveCurrentHistory.setOverlayImage (images[largeSizeMode ? 5 : 4], allStates);
    m_btnLoadCurrentHistory.setImageColour (gold, allStates);
    m_btnLoadCurrentHistory.setOverlayColour (darkGold, allStates);
}

//==============================================================================
void Lum1770Editor::buildPanelTabs()
{
    // Four buttons in columns 5, 7, 9 and 11 choose the panel. The sizes are set first, then texts
    // and cells, and the start values last, because setting them already triggers the change of
    // panel.
    loudnessTPToggleGrid.setNumColumns (13);
    loudnessTPToggleGrid.setNumRows (1);
    loudnessTPToggleGrid.setLayoutEnabled (false);
    styleLoudnessTpToggles();
    for (auto* button :
         {&m_btnShowLoudnessPanel, &m_btnShowLandTP, &m_btnShowTpPanel, &m_btnShowOptions})
        styleToggleButton (*button, true);
    const std::pair<OxJuceButton*, const char*> texts[] = {{&m_btnShowLoudnessPanel, "Loudness"},
                                                           {&m_btnShowTpPanel, "True-Peak"},
                                                           {&m_btnShowOptions, "Options"}};
    // The button for both panels is missing from this list: it shows a plus picture, set in
    // styleLoudnessTpToggles, and no text.
    for (auto [button, text] : texts)
    {
        button->setText (text, allStates);
        button->setTextOffset ({0, 1});
    }
    loudnessTPToggleGrid.setComponent (5, 0, &m_btnShowLoudnessPanel);
    loudnessTPToggleGrid.setComponent (7, 0, &m_btnShowLandTP);
    loudnessTPToggleGrid.setComponent (9, 0, &m_btnShowTpPanel);
    loudnessTPToggleGrid.setComponent (11, 0, &m_btnShowOptions);
    // Each start value acts as a press that rewrites the panel parameters: all four are read
    // first, and side by side wins, so the session's panel is the one that opens, its button
    // lit (the options button too).
    const bool both = on (showLoudnessAndTruePeakId);
    // No more than one of the four results is true. If the session has loudness and true-peak on
    // but not the side-by-side value, neither of the two single panels is taken and the options
    // open if their parameter is on. If that is off too, no button is lit.
    const bool loudness = !both && on (showLoudnessId) && !on (showTruePeakId);
    const bool truePeak = !both && !on (showLoudnessId) && on (showTruePeakId);
    const bool options = !both && !loudness && !truePeak && on (showOptionsId);
    m_btnShowLoudnessPanel.setValue (loudness ? 1.0f : 0.0f, true);
    m_btnShowLandTP.setValue (both ? 1.0f : 0.0f, true);
    m_btnShowTpPanel.setValue (truePeak ? 1.0f : 0.0f, true);
    m_btnShowOptions.setValue (options ? 1.0f : 0.0f, true);
    loudnessTPToggleGrid.setLayoutEnabled (true);
    loudnessTPToggleGrid.updateLayout (true);
}

// Sets the thirteen widths of the panel buttons and their fonts. The result depends on the size
// mode and on the current view, so both kinds of change call for a new run.
void Lum1770Editor::styleLoudnessTpToggles()
{
    const GridLayoutPause pause (loudnessTPToggleGrid);
    const int large = largeSizeMode ? 1 : 0;
    const bool view = currentView() != 0;
    // In the large mode the two outer margins gain 2 each and the three text buttons lose 1 each.
    // The flag of column 4 changes with the view, while its size stays 2.
    const std::pair<int, bool> columns[] = {{extra (5) + 2 * large, true},
                                            {0, true},
                                            {0, true},
                                            {0, true},
                                            {2, !view},
                                            {getLayoutMetric (28) - large, true},
                                            {extra (5), true},
                                            {getLayoutMetric (29), true},
                                            {extra (5), true},
                                            {getLayoutMetric (30) - large, true},
                                            {extra (21), true},
                                            {getLayoutMetric (31) - large, true},
                                            {extra (9) + 2 * large, true}};
    for (int c = 0; c < 13; ++c)
        loudnessTPToggleGrid.setColumnSize (c, columns[c].first, columns[c].second);
    loudnessTPToggleGrid.setCellJustification (7, 0, centred);
    // The same metric as the width of column 7, so the plus button is a square that just fills its
    // column.
    const int plus = getLayoutMetric (29);
    m_btnShowLandTP.setSize (plus, plus);
    m_btnShowLandTP.setOverlayImageFromResource (
        largeSizeMode ? "plus_large_png" : "plus_small_png", allStates);
    for (auto* button :
         {&m_btnShowLoudnessPanel, &m_btnShowLandTP, &m_btnShowTpPanel, &m_btnShowOptions})
        button->setFont (labelFonts[1]);
}

//==============================================================================
void Lum1770Editor::buildViewToggles()
{
    // Builds the strip at the left edge in two forms: unfolded with full texts and the five trace
    // switches, or folded to the first letters. This value has to agree with the one
    // styleViewToggles reads for the row heights.
    const bool wide = on (showShowButtonsId);
    dAndHToggleGrid.setNumColumns (3);
    dAndHToggleGrid.setNumRows (22);
    dAndHToggleGrid.setLayoutEnabled (false);
    styleViewToggles();
    // Column, row, button, text and whether the full text is shown. The trace switches in column 1
    // pass true in both forms because their rows have no height when the strip is folded.
    const std::tuple<int, int, OxJuceButton*, const char*, bool> cells[] = {
        {0, 16, &m_btnShowDistribution, "Dist", wide}, {0, 4, &m_btnShowHistory, "History", wide},
        {1, 6, &m_btnShowGraphInt, "Int", true},       {1, 8, &m_btnShowGraphTP, "TP", true},
        {1, 10, &m_btnShowGraphM, "M", true},          {1, 12, &m_btnShowGraphS, "S", true},
        {1, 14, &m_btnShowGraphV, "V", true},          {0, 2, &m_btnShowMacro, "Macro", wide},
        {0, 21, &m_btnShowShowButtons, "", wide}};
    for (auto [column, row, button, text, isWide] : cells)
    {
        dAndHToggleGrid.setComponent (column, row, button);
        styleViewToggle (*button, text, isWide);
    }
    // The traces must exist before updateGraphTraces sets their state, and the macro graph below
    // asks the history graph for the stores of two of the same histories.
    addHistoryTraces();
    auto& p = meterProcessor();
    // The macro graph draws from the display stores of the history graph, the short-term history
    // as its main source and the true-peak history for its overs. It therefore keeps no second
    // copy of the reduced data here.
    macroGraph.setSource (historyGraph.getDisplayStore (p.shortTermHistory.get()).get());
    macroGraph.setOverSource (historyGraph.getDisplayStore (p.truePeakHistory.get()).get());
    macroGraph.setHistoryGraph (&historyGraph);
    macroGraph.setMarkColour (gold);
    updateGraphTraces();
    dAndHToggleGrid.setLayoutEnabled (true);
    dAndHToggleGrid.updateLayout (true);
}

// Registers the five traces by name. The settings further down find a trace through that name, so
// they must follow the call that adds it, with exactly the same text.
void Lum1770Editor::addHistoryTraces()
{
    auto& p = meterProcessor();
    historyGraph.addTrace ("TP", nullptr, p.truePeakHistory.get(), false);
    historyGraph.addTrace ("M", nullptr, p.momentaryHistory.get(), true);
    historyGraph.addTrace ("S", nullptr, p.shortTermHistory.get(), true);
    // The one trace with two histories, a lower and an upper one; the other histories pass null
    // for the lower.
    historyGraph.addTrace ("V", p.minVarianceHistory.get(), p.maxVarianceHistory.get(), true);
    // The integrated loudness comes as a single value and not as a history, hence the separate
    // call.
    historyGraph.addValueTrace ("Int", p.integratedValue.get());
    historyGraph.setTraceInReadout ("V", false);
    historyGraph.setTraceLineWidth ("S", 3);
    historyGraph.setTraceLineWidth ("V", 1);
    historyGraph.setTraceFill ("S", true, 0.1f);
    historyGraph.setTraceFill ("V", true, 0.5f);
    // The true-peak trace starts hidden; buildViewToggles then calls updateGraphTraces.
    historyGraph.setTraceVisible ("TP", false);
    historyGraph.setCurrentTimeColour (gold);
}

// Folds or unfolds the strip through its row heights. Folded, the five trace rows and the gaps
// around them are 0, so Macro, History and Dist move together. The buttons keep their cells in
// both forms.
void Lum1770Editor::styleViewToggles()
{
    const bool wide = on (showShowButtonsId);
    const GridLayoutPause pause (dAndHToggleGrid);
    dAndHToggleGrid.setColumnSize (0, extra (100), false);
    dAndHToggleGrid.setColumnSize (1, getLayoutMetric (wide ? 54 : 55), true);
    dAndHToggleGrid.setColumnSize (2, 0, true);
    // The items of column 0 reach over the full width in these rows. The trace switches have no
    // span and stay in column 1, set in from the left.
    for (int row : {0, 2, 4, 16, 19, 20, 21})
        dAndHToggleGrid.setCellSpan (0, row, 3, 1);
    const int button = getLayoutMetric (56);
    // The same sizes as the macro row and its gap in styleMainGrid. With the macro graph shown,
    // the first button therefore starts level with the graphs below it.
    dAndHToggleGrid.setRowSize (0, getLayoutMetric (58), true);
    dAndHToggleGrid.setRowSize (1, extra (5), true);
    for (int row : {2, 4, 16, 21})
        dAndHToggleGrid.setRowSize (row, button, true);
    for (int row : {3, 5})
        dAndHToggleGrid.setRowSize (row, extra (2), true);
    for (int row : {6, 8, 10, 12, 14})
        dAndHToggleGrid.setRowSize (row, wide ? button : 0, true);
    for (int row : {7, 9, 11, 13, 15, 17})
        dAndHToggleGrid.setRowSize (row, wide ? extra (2) : 0, true);
    // These rows pass false, unlike the button rows, and lie between the Dist button in row 16 and
    // the fold button in row 21.
    for (int row : {18, 19, 20})
        dAndHToggleGrid.setRowSize (row, button, false);
    const bool large = largeSizeMode;
    // Value 0 points to the right and value 1 to the left, each in the picture size of the mode.
    m_btnShowShowButtons.setOverlayImageFromResource (
        large ? "Triangle_Right_XM_png" : "Triangle_Right_S_png", 0);
    m_btnShowShowButtons.setOverlayImageFromResource (
        large ? "Triangle_Left_XM_png" : "Triangle_Left_S_png", 1);
    m_btnShowShowButtons.setOverlayOffset ({large ? -6 : -2, 0}, allStates);
    m_btnShowShowButtons.setOverlayJustification (1, allStates);
    for (auto* b :
         {&m_btnShowDistribution, &m_btnShowHistory, &m_btnShowGraphInt, &m_btnShowGraphTP,
          &m_btnShowGraphM, &m_btnShowGraphS, &m_btnShowGraphV, &m_btnShowMacro})
        b->setFont (labelFonts[1]);
}

//==============================================================================
void Lum1770Editor::buildLoudnessPanel()
{
    // False until the last line of this method, so that a test of the flag can tell a panel under
    // construction from a finished one.
    loudnessPanelBuilt = false;
    loudnessPanelGrid.setNumColumns (10);
    loudnessPanelGrid.setNumRows (17);
    loudnessPanelGrid.setLayoutEnabled (false);
    // Sets the row and column sizes and the pictures. It needs the counts above, and because
    // buildLayout has finished the main grid by now, it also applies the zoom level.
    styleLogo();
    // The fixed cells of the panel. The two bar meters, their captions and the triangle are
    // missing here since their cells depend on the configuration; placeMeterCells puts them in.
    const std::tuple<int, int, juce::Component*> cells[] = {
        {7, 0, &lmMSPeakReadoutGrid}, {8, 2, &lblModeBadge},      {8, 4, &shortTermReadout},
        {8, 6, &momentaryReadout},    {8, 8, &integratedReadout}, {8, 10, &loudnessRangeReadout},
        {8, 12, &playButtonGrid},     {8, 14, &logoSwitch},       {7, 12, &lineAutoResetGrid},
        {2, 16, &btnLmUnits}};
    for (auto [column, row, component] : cells)
        loudnessPanelGrid.setComponent (column, row, component);
    placeMeterCells();
    lblModeBadge.setTextColour (juce::Colours::white, allStates);
    oneLineLogo.bindToParameter (showMenuId, this);
    oneLineLogo.setTextColour (lightGrey, allStates);
    btnLmUnits.addListener (this);
    // The meters read straight from the engine's holders through plain pointers, so the processor
    // with its engine has to outlive them.
    auto& engine = meterProcessor().getEngine();
    mlm.source = &engine.getMomentaryHolder();
    slm.source = &engine.getShortTermHolder();
    for (auto* meter : {&mlm, &slm})
    {
        meter->setSegmentSize (0.5f);
        meter->setHoldTime (0, -1.0f);
        meter->setShowPeakA (on (loudnessPeakHoldId));
    }
    updateUnitLabels();
    loudnessPanelGrid.setLayoutEnabled (true);
    loudnessPanelGrid.updateLayout (true);
    // Pairs each readout with the object that receives its reset.
    const std::pair<OxJuceReadout*, ResetListener*> resets[] = {
        {&shortTermReadout, &shortTermAlertReset},
        {&momentaryReadout, &momentaryAlertReset},
        {&integratedReadout, &intAlertReset},
        {&loudnessRangeReadout, &lraAlertReset}};
    for (auto [readout, reset] : resets)
    {
        // The reset object becomes a child of its readout and so covers it. It gets its editor
        // before the window is added as listener.
        OxOglTree::addChild (*readout, *reset);
        reset->setEditor (this);
        reset->addListener (this);
        // The same colour at both ends gives a plain area in place of a gradient.
        readout->setBackgroundColours (readoutBackground, readoutBackground);
    }
    loudnessPanelBuilt = true;
}

// Sets the sizes of the whole loudness panel, not just of the logo: seventeen rows, ten columns,
// spans and fonts. When the main grid exists it finishes the placing through applyZoomLevel.
void Lum1770Editor::styleLogo()
{
    const GridLayoutPause pause (loudnessPanelGrid);
    // The logo of this size mode first: its height limits the logo row.
    styleLogoSwitch();
    const int large = largeSizeMode ? 1 : 0;
    // The readouts are in rows 4, 6, 8 and 10 with one common height; the odd rows between them
    // are gaps that can vary within the limits below.
    const std::pair<int, bool> rows[] = {{getLayoutMetric (0), true},
                                         {extra (5), true},
                                         {getLayoutMetric (1), true},
                                         {extra (11), true},
                                         {getLayoutMetric (3), true},
                                         {extra (18), false},
                                         {getLayoutMetric (3), true},
                                         {extra (18), false},
                                         {getLayoutMetric (3), true},
                                         {extra (18), false},
                                         {getLayoutMetric (3), true},
                                         {extra (17), false},
                                         {getLayoutMetric (5), true},
                                         {0, false},
                                         {10000, false},
                                         {getLayoutMetric (71), true},
                                         {extra (11), true}};
    for (int r = 0; r < 17; ++r)
        loudnessPanelGrid.setRowSize (r, rows[r].first, rows[r].second);
    for (int r : {5, 7, 9})
        loudnessPanelGrid.setRowLimits (r, extra (18), extra (28));
    loudnessPanelGrid.setRowLimits (11, extra (17), extra (28));
    // Row 14 asks for 10000 and so claims the free height, but its upper limit is the height of
    // the logo picture. What is left beyond that goes to the other flexible rows within their own
    // limits.
    loudnessPanelGrid.setRowLimits (14, extra (11), imageLogo.getHeight());
    // The large mode shifts some widths: column 1 gains 2, column 6 loses 2 and column 7 gains 3,
    // so the panel grows by 3 apart from the metrics.
    const int columns[] = {getLayoutMetric (20),   extra (3) + 2 * large,  getLayoutMetric (22),
                           getLayoutMetric (24),   getLayoutMetric (21),   getLayoutMetric (22),
                           extra (12) - 2 * large, extra (33) + 3 * large, getLayoutMetric (2)};
    for (int c = 0; c < 9; ++c)
        loudnessPanelGrid.setColumnSize (c, columns[c], true);
    loudnessPanelGrid.setColumnSize (9, extra (20), false);
    // Twelve rows is neither of the spans placeMeterColumn works with, which are 13 in the tall
    // form and 15 in the other. After this line meterColumnPlaced answers false for columns 2, 4
    // and 5, and the next placeMeterCells puts them in anew.
    for (auto [c, r] : {std::pair{2, 2}, {4, 2}, {5, 2}})
        loudnessPanelGrid.setCellSpan (c, r, 1, 12);
    loudnessPanelGrid.setCellSpan (7, 0, 3, 1);
    loudnessPanelGrid.setCellSpan (2, 16, 4, 1);
    loudnessPanelGrid.setCellSpan (8, 14, 1, 3);
    loudnessPanelGrid.setCellJustification (2, 15, centred);
    loudnessPanelGrid.setCellJustification (4, 15, 10);
    loudnessPanelGrid.setCellJustification (8, 2, 10);
    // While the main grid is still being built there is nothing to apply. Afterwards the restyled
    // panel gets the stored configuration again.
    if (mainLayoutBuilt)
        applyZoomLevel (juce::jmin (choice (meterConfigurationId), 1000));
    for (auto* label : {&lblModeBadge, &lblFirstMeter, &lblSecondMeter, &btnMorSMaxUnits})
        label->setFont (labelFonts[0]);
    btnLmUnits.setFont (labelFonts[1]);
    mlm.setScaleFont (readoutFonts[2]);
    slm.setScaleFont (readoutFonts[2]);
}

// Offers the logo in three sizes. Fonts and pictures are set first, because the sizes handed to
// logoSwitch are read from the finished components.
void Lum1770Editor::styleLogoSwitch()
{
    oneLineLogo.setFont (labelFonts[0]);
    oneLineLogo.setJustification (2);
    // Without a font the text logo gets height 0 instead of reading through a null pointer.
    const int fontHeight = labelFonts[0] != nullptr ? labelFonts[0]->getHeight() : 0;
    // The width is the same metric as column 8 of the panel, where the logo has its cell.
    oneLineLogo.setSize (getLayoutMetric (2), fontHeight);
    const auto logo = loadImageResource (largeSizeMode ? "logo_large_H_png" : "logo_small_H_png");
    imageLogo.setImage (logo, 0);
    imageLogo.setSize (logo.getWidth(), logo.getHeight());
    imageLogo.bindToParameter (showMenuId, this);
    // The method runs again on each restyle; without this the switch would collect the same
    // components several times.
    logoSwitch.removeAllComponents();
    logoSwitch.setJustification (0x14);
    // The entries go from small to large: nothing at all, the line of text, the picture. The empty
    // entry with size 0 covers the case in which neither of the others fits.
    logoSwitch.addComponent (nullptr, 0, 0);
    logoSwitch.addComponent (&oneLineLogo, oneLineLogo.getWidth(), oneLineLogo.getHeight());
    logoSwitch.addComponent (&imageLogo, imageLogo.getWidth(), imageLogo.getHeight());
}

// Puts the meters into columns 2 and 5 by configuration: 0 is momentary then short-term, 1 the
// reverse, 2 momentary alone and 3 short-term alone. A single meter has the triangle beside it in
// column 4 in place of the partner.
void Lum1770Editor::placeMeterCells()
{
    const bool history = on (showHistoryId);
    // The tall form, with captions over the meters, applies when the history is shown together
    // with the macro graph, or when neither history nor distribution is shown. History without
    // macro graph gives the other form, as does the distribution alone.
    const bool tall = (history && on (showMacroId)) || (!history && !on (showDistributionId));
    const bool pair = meterConfiguration < 2;
    const bool momentaryFirst = meterConfiguration == 0 || meterConfiguration == 2;
    auto* first = momentaryFirst ? &mlm : &slm;
    auto* second = momentaryFirst ? &slm : &mlm;
    // Plain component pointers: a null widget pointer converted on to its component trips the
    // undefined-behaviour checks.
    juce::Component* const none = nullptr;
    const GridLayoutPause pause (loudnessPanelGrid);
    placeMeterColumn (2, first, &lblFirstMeter, tall);
    placeMeterColumn (5, pair ? second : none, pair ? &lblSecondMeter : none, tall);
    placeMeterColumn (4, pair ? none : &sliderTriangle, none, tall);
    // The partner is in no cell now, and the grid no longer controls it, so it has to be hidden by
    // hand.
    if (!pair)
        second->setVisible (false);
    sliderTriangle.setVisible (!pair);
    // With a single meter placeMeterColumn receives no second caption and cannot hide it; this
    // line covers that case and the form without captions.
    lblSecondMeter.setVisible (pair && tall);
}

// Sets one meter column in one of two forms. Tall: caption in row 0 and meter in rows 2 to 14.
// Otherwise the meter takes rows 0 to 14 and the caption is hidden. Both end in row 14, so the
// foot of the meters does not move.
void Lum1770Editor::placeMeterColumn (int column, juce::Component* meter, juce::Component* caption,
                                      bool tall)
{
    // Leaves a column alone that is already right, so repeated calls do not disturb the layout.
    if (meterColumnPlaced (column, meter, caption, tall))
        return;
    // A meter can start in row 0 or in row 2, so both cells are emptied and their spans set back
    // to one. Otherwise an old span of 15 rows from row 0 would still cover the new meter in row
    // 2.
    loudnessPanelGrid.setComponent (column, 0, nullptr);
    loudnessPanelGrid.setComponent (column, 2, nullptr);
    loudnessPanelGrid.setCellSpan (column, 0, 1, 1);
    loudnessPanelGrid.setCellSpan (column, 2, 1, 1);
    const int row = tall ? 2 : 0;
    loudnessPanelGrid.setCellSpan (column, row, 1, tall ? 13 : 15);
    loudnessPanelGrid.setComponent (column, row, meter);
    if (tall && caption != nullptr)
        loudnessPanelGrid.setComponent (column, 0, caption);
    else if (caption != nullptr)
        caption->setVisible (false);
}

// Compares the present cells with what placeMeterColumn would set and changes nothing. The rows
// and spans here must be kept equal to the ones there: if they differ, the column is either set
// anew on each call or wrongly left as it is.
bool Lum1770Editor::meterColumnPlaced (int column, juce::Component* meter, juce::Component* caption,
                                       bool tall) const
{
    const auto* meterCell = loudnessPanelGrid.getCellInfo (column, tall ? 2 : 0);
    const auto* otherCell = loudnessPanelGrid.getCellInfo (column, tall ? 0 : 2);
    // A missing cell counts as not placed, so the caller goes on to the full placing.
    if (meterCell == nullptr || otherCell == nullptr)
        return false;
    const bool captionShown = tall && caption != nullptr;
    // Visibility counts as well as position: a meter that is in its cell but was hidden has to be
    // placed again. A null meter needs no visibility check, as with column 5 when a single meter
    // is shown.
    return meterCell->component == meter && (meter == nullptr || meter->isVisible()) &&
           meterCell->columnSpan == 1 && meterCell->rowSpan == (tall ? 13 : 15) &&
           otherCell->component == (captionShown ? caption : nullptr) &&
           otherCell->columnSpan == 1 && otherCell->rowSpan == 1 &&
           (caption == nullptr || caption->isVisible() == captionShown);
}

//==============================================================================
void Lum1770Editor::buildMaxReadoutStrip()
{
    maxReadoutStripBuilt = false;
    lmMSPeakReadoutGrid.setNumColumns (7);
    lmMSPeakReadoutGrid.setNumRows (1);
    lmMSPeakReadoutGrid.setLayoutEnabled (false);
    lblMMaxNormal.setText ("M", allStates);
    lblMMaxSub.setText ("MAX", allStates);
    lblMMaxNormal.setTextColour (labelBlue, allStates);
    lblMMaxNormal.bindToParameter (maxDisplayId, this);
    // The picture and the text "MAX" are attached before styleMaxReadoutStrip runs, because
    // styleMaxLabel positions both and shows one of them.
    lblMMaxNormal.setSubImage (loadImageResource ("MaxLabel_png"), labelFonts[1]);
    lblMMaxNormal.setSubLabel (&lblMMaxSub, readoutFonts[1], this);
    styleMaxReadoutStrip();
    lblMaxMSReadout.setTextColour (juce::Colours::white, allStates);
    placeMaxStripInLoudnessPanel();
    // The light only indicates; it takes no input and is not dimmed for it.
    btnOverLight.setDisabled (true);
    btnOverLight.setDimWhenDisabled (false);
    lmMSPeakReadoutGrid.setLayoutEnabled (true);
    maxReadoutStripBuilt = true;
}

// Sets the seven columns of the strip, the text offsets and the sizes of its labels. It relies on
// buildMaxReadoutStrip having set the column count and attached the "MAX" parts.
void Lum1770Editor::styleMaxReadoutStrip()
{
    const GridLayoutPause pause (lmMSPeakReadoutGrid);
    // The 34 of column 3 and the 7 of column 5 are the same in both size modes.
    const int columns[] = {getLayoutMetric (11), getLayoutMetric (12),
                           getLayoutMetric (13), 34,
                           getLayoutMetric (14), 7,
                           getLayoutMetric (15)};
    for (int c = 0; c < 7; ++c)
    {
        lmMSPeakReadoutGrid.setColumnSize (c, columns[c], true);
        lmMSPeakReadoutGrid.setCellJustification (c, 0, c == 0 ? 10 : centred);
    }
    // The regular mode moves the texts and the light up by 1, so that they keep a common line; the
    // large mode needs no shift.
    const juce::Point<int> offset (0, largeSizeMode ? 0 : -1);
    lblMMaxNormal.setTextOffset (offset);
    btnMorSMaxUnits.setTextOffset (offset);
    btnOverLight.setImageOffset (offset, allStates);
    styleMaxLabel (lblMMaxNormal, lblMMaxSub, getLayoutMetric (12));
    // Centred at their own size here: the true-peak strip stretches them to its cells.
    const int unitHeight = labelFonts[0] != nullptr ? labelFonts[0]->getHeight() : 0;
    btnMorSMaxUnits.setSize (getLayoutMetric (13), unitHeight);
    lblPeak.setSize (getLayoutMetric (14), unitHeight);
    lblMaxMSReadout.setFont (labelFonts[0]);
    lblMaxTPReadout.setFont (labelFonts[0]);
    btnOverLight.setImageVariant (true, largeSizeMode);
}

// Lays out a label followed by its small "MAX". Shared through its parameters: the width and the
// sub-label come from the caller, so it is not tied to one strip.
void Lum1770Editor::styleMaxLabel (OxJuceLabel& label, OxJuceLabel& sub, int width)
{
    label.setFont (labelFonts[1]);
    // The "MAX" follows the text's width from the label's left edge: the text starts there.
    label.setJustification (OxJuceOglFontUser::left);
    const int fontHeight = labelFonts[1] != nullptr ? labelFonts[1]->getHeight() : 0;
    label.setSize (width, fontHeight);
    // After font, justification and size are set, since the place of both parts is worked out from
    // the label's text.
    label.placeSubImage (labelFonts[1]);
    label.placeSubLabel (readoutFonts[1]);
    // The small "MAX" picture in the regular mode, the "MAX" text in the large one.
    if (auto* subImage = label.getSubImage())
        subImage->setVisible (!largeSizeMode);
    sub.setVisible (largeSizeMode);
}

//==============================================================================
void Lum1770Editor::buildPlayStrip()
{
    // Builds the transport controls. Row 0 holds reset, play and pause with a connecting line
    // between each two; row 2 holds the Auto button, the silence light and the gate text. A
    // separate small grid carries the line that links Auto and reset.
    playButtonGrid.setNumColumns (5);
    playButtonGrid.setNumRows (4);
    silenceGrid.setNumColumns (3);
    silenceGrid.setNumRows (3);
    playButtonGrid.setLayoutEnabled (false);
    gateIndicator.setTextOffset ({1, 1});
    gateIndicator.setTextColour (labelBlue, allStates);
    stylePlayStrip();
    // The connecting lines show the start state of the automatic transport: blue when it is on,
    // grey when it is off.
    const juce::Colour c = on (integratingAutoTransportId) ? labelBlue : lineGrey;
    for (auto* line : {&lineResetPlay, &linePlayPause})
    {
        // The points are fractions of the line's area: from 20 to 80 percent of the width at 47
        // percent of the height, so the line stops short of the buttons on both sides.
        line->addPoint (0.2f, 0.47f, c);
        line->addPoint (0.8f, 0.47f, c);
    }
    // The corners in this order draw three sides of the area and leave the right one open, a
    // bracket beside the buttons.
    for (auto corner : {juce::Point<float> (1.0f, 1.0f), {0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 0.0f}})
        lineAutoReset.addPoint (corner.x, corner.y, c);
    const std::tuple<int, int, juce::Component*> cells[] = {
        {0, 0, &m_btnIntReset}, {1, 0, &lineResetPlay}, {2, 0, &m_btnIntPlay},
        {3, 0, &linePlayPause}, {4, 0, &m_btnIntPause}, {0, 2, &m_btnIntAutoTransport},
        {2, 2, &silenceGrid},   {3, 2, &gateIndicator}};
    for (auto [column, row, component] : cells)
        playButtonGrid.setComponent (column, row, component);
    // The light is in the middle cell of its own 3 by 3 grid, which lets it keep its size inside
    // the larger cell.
    silenceGrid.setComponent (1, 1, &btnSilenceGateIndicator);
    btnSilenceGateIndicator.setDisabled (true);
    btnSilenceGateIndicator.setDimWhenDisabled (false);
    styleToggleButton (m_btnIntAutoTransport, false);
    m_btnIntAutoTransport.setText ("Auto", allStates);
    m_btnIntAutoTransport.setTextOffset ({0, 1});
    // These three carry pictures in place of texts, set in stylePlayStrip; styleToggleButton gives
    // the pictures the text colours.
    for (auto* button : {&m_btnIntReset, &m_btnIntPlay, &m_btnIntPause})
        styleToggleButton (*button, false);
    lineAutoResetGrid.setNumColumns (3);
    lineAutoResetGrid.setNumRows (3);
    const int rows[] = {13, 37, 13};
    const int columns[] = {22, 8, 4};
    for (int i = 0; i < 3; ++i)
    {
        lineAutoResetGrid.setRowSize (i, rows[i], false);
        lineAutoResetGrid.setColumnSize (i, columns[i], false);
    }
    // The bracket's column never gets narrower than 6, whatever its share of the width.
    lineAutoResetGrid.setColumnLimits (1, 6, -1);
    lineAutoResetGrid.setComponent (1, 1, &lineAutoReset);
    // The inner grids are enabled before the layout of the outer one is updated, so that they can
    // follow it.
    lineAutoResetGrid.setLayoutEnabled (true);
    silenceGrid.setLayoutEnabled (true);
    playButtonGrid.setLayoutEnabled (true);
    playButtonGrid.updateLayout (true);
}

// Sizes, pictures and fonts of the transport strip for the current size mode. It expects the five
// columns and four rows to be set and places no component.
void Lum1770Editor::stylePlayStrip()
{
    const GridLayoutPause pause (playButtonGrid);
    const int columns[] = {getLayoutMetric (6), extra (15), getLayoutMetric (7), extra (15),
                           getLayoutMetric (8)};
    for (int c = 0; c < 5; ++c)
        playButtonGrid.setColumnSize (c, columns[c], true);
    const int rows[] = {getLayoutMetric (9), extra (9), getLayoutMetric (10), extra (10)};
    for (int r = 0; r < 4; ++r)
        playButtonGrid.setRowSize (r, rows[r], true);
    // The gate text needs more width than one column and takes columns 3 and 4, under the pause
    // button.
    playButtonGrid.setCellSpan (3, 2, 2, 1);
    playButtonGrid.setCellJustification (2, 2, 10);
    silenceGrid.setCellJustification (1, 1, centred);
    // The ending completes the resource names, for example "Button_Reset_Overlay_L_png" in the
    // large mode and "Button_Reset_Overlay_M_png" in the regular one.
    const char* const size = largeSizeMode ? "_L_png" : "_M_png";
    m_btnIntReset.setOverlayImageFromResource (juce::String ("Button_Reset_Overlay") + size,
                                               allStates);
    m_btnIntPlay.setOverlayImageFromResource (juce::String ("Button_Start_Continue_Overlay") + size,
                                              allStates);
    m_btnIntPause.setOverlayImageFromResource (
        juce::String ("Button_Pause_Continue_Overlay") + size, allStates);
    gateIndicator.setFont (labelFonts[1]);
    m_btnIntAutoTransport.setFont (labelFonts[1]);
    btnSilenceGateIndicator.setImageVariant (false, largeSizeMode);
}

//==============================================================================
void Lum1770Editor::styleReadouts()
{
    // Loaded once and shared by the four readouts. The numbers passed with the outline are twice
    // as large in the large mode, 6 and 24 against 3 and 12, and have to fit the picture chosen
    // here.
    const auto outline =
        loadImageResource (largeSizeMode ? "ReadoutOutlineLarge_png" : "ReadoutOutline_png");
    for (auto* readout :
         {&shortTermReadout, &momentaryReadout, &integratedReadout, &loudnessRangeReadout})
    {
        readout->setValueFont (largeSizeMode ? &bigNumFont40 : &bigNumFont);
        readout->setTitleFont (largeSizeMode ? readoutFonts[2] : labelFonts[0]);
        readout->setOutlineImage (outline, largeSizeMode ? 6 : 3, largeSizeMode ? 24 : 12);
    }
}

// Gives a button its colours for value 0 and value 1, in orange when highlighted and in gold
// otherwise. The disabled state is read at the moment of the call, so the method must be called
// again after a button is enabled or disabled.
void Lum1770Editor::styleToggleButton (OxJuceButton& button, bool highlighted)
{
    const bool disabled = button.isDisabled();
    // Disabled goes before highlighted, so a disabled panel button is dim and not dark orange. The
    // colours for value 1 do not depend on the disabled state.
    button.setImageColour (disabled ? dim : highlighted ? darkToggleOrange : darkGold, 0);
    button.setImageColour (highlighted ? toggleOrange : gold, 1);
    const juce::Colour offText = disabled      ? disabledText
                                 : highlighted ? juce::Colours::black
                                               : valueGrey;
    button.setTextColour (offText, 0);
    // The overlay follows the text colour, so buttons with a picture look like those with a text.
    button.setOverlayColour (offText, 0);
    button.setTextColour (juce::Colours::black, 1);
    button.setOverlayColour (juce::Colours::black, 1);
}

// Colours a switch of the strip and sets its text, "History" when wide and "H" when not. The
// measuring text is chosen by length: "TP" is measured as "Int", while "Dist" with its four
// letters is measured as "History".
void Lum1770Editor::styleViewToggle (OxJuceButton& button, const juce::String& text, bool wide)
{
    styleToggleButton (button, false);
    // An empty text stays empty in both forms, which the fold button uses.
    button.setText (wide ? text : text.substring (0, 1), allStates);
    button.setTextOffset (wide ? juce::Point<int> (-1, 1) : juce::Point<int> (1, 1));
    // The switches of a strip measure their centred texts by one reference, so that the texts
    // start in one line.
    button.OxJuceOglFontUser::setText (!wide ? "M" : text.length() < 4 ? "Int" : "History");
}

//==============================================================================
void Lum1770Editor::placeLevelMeters()
{
    // The true-peak side has its own method; the rest of this one is about the reset area over the
    // loudness meters. It must run after the layout, because it reads finished bounds.
    placeTruePeakMeters();
    // Over the loudness bars: from the first meter of the configuration to its partner.
    juce::Component* from = meterConfiguration == 1 || meterConfiguration == 3
                                ? (juce::Component*)&slm
                                : (juce::Component*)&mlm;
    // Configuration 0 goes from mlm to slm and 1 from slm to mlm, while 2 and 3 go from the single
    // meter to the triangle beside it. The area thus covers what is visible in each case.
    juce::Component* to = meterConfiguration == 0   ? (juce::Component*)&slm
                          : meterConfiguration == 1 ? (juce::Component*)&mlm
                                                    : (juce::Component*)&sliderTriangle;
    // The two components may have different parents, so both bounds are converted to the window's
    // coordinates before they are joined into one rectangle.
    const auto area = getLocalArea (from->getParentComponent(), from->getBounds())
                          .getUnion (getLocalArea (to->getParentComponent(), to->getBounds()));
    m_btnMaxLMReset.setBounds (area);
}

void Lum1770Editor::placeSliderTriangle()
{
    // The picture goes in first: the travel of the marker described below depends on the size of
    // the triangle, so the track is set after it.
    const auto& triangle = images[largeSizeMode ? 1 : 0];
    sliderTriangle.setImage (triangle, 0);
    sliderTriangle.refreshAppearance();
    // The grid gives the slider its cell as bounds; the marker travels the cell less half the
    // triangle at each end.
    sliderTriangle.setTrackBounds (sliderTriangle.getBounds());
}

} // namespace lumox
