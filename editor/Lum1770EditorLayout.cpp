// The meter window's layout: metrics, size modes, resizing, views, panel modes and the meter
// configurations of the loudness panel.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorParameterIds.h"

#include "processor/Lum1770Processor.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

using namespace Lum1770EditorIds;

namespace
{
// These two are the values of sizeModeId that applySizeModeChoice handles as cases 2 and 1; the
// numbers must agree in both places.
constexpr int autoSizeMode = 2;
constexpr int largeSizeModeChoice = 1;
// Window sizes are stored as a fraction of this: 1000 pixels become about 0.1. setResizeLimits
// allows heights up to the same 9999, so the fraction stays within 0..1.
constexpr float windowSizeScale = 9999.0f;
constexpr int handleSize = 15;

// Widths from which "Auto" takes the large mode, by view, and the height it must exceed.
constexpr int autoLargeWidths[] = {628, 756, 1344};
// The height must be greater than this, whereas the widths above count from the value itself.
constexpr int autoLargeHeightAbove = 760;
} // namespace

//==============================================================================
Lum1770LayoutMetrics Lum1770Editor::metrics()
{
    // Built anew from the parameters on each call, so a metric is never older than the settings.
    // largeSizeMode is a member, not a parameter, and must be set before metrics of the new mode
    // are read.
    Lum1770LayoutMetrics m;
    m.large = largeSizeMode;
    m.autoSizeMode = choice (sizeModeId) == autoSizeMode;
    m.showHistory = on (showHistoryId);
    m.showDistribution = on (showDistributionId);
    m.showLoudnessAndTruePeak = on (showLoudnessAndTruePeakId);
    return m;
}

int Lum1770Editor::getLayoutMetric (int id, int extraValue)
{
    return metrics().get (id, extraValue);
}

int Lum1770Editor::currentView()
{
    // History wins: with both views on the result is 2, the same as for history alone. The number
    // also indexes viewWidths and autoLargeWidths, so both need three entries in this order.
    return on (showHistoryId) ? 2 : on (showDistributionId) ? 1 : 0;
}

void Lum1770Editor::storeViewWidth()
{
    // relayout skips this in full screen, so that the screen's width does not replace the width
    // the user gave the view.
    viewWidths[(size_t)currentView()] = getWidth();
}

bool Lum1770Editor::isFullScreen()
{
    return getProcessor()->hostFullScreen;
}

//==============================================================================
void Lum1770Editor::applySizeMode (bool large)
{
    // Comes first, because the layout metrics used by the styling below depend on it.
    largeSizeMode = large;
    auto& ogl = getOglComponent();
    // The fonts are chosen before the style calls, which would otherwise work with those of the
    // previous mode. readoutTextFont is the largest of the three label fonts, so it follows
    // labelFonts.
    readoutFonts = {ogl.getTextFont (10), ogl.getTextFont (10), ogl.getTextFont (large ? 18 : 10)};
    labelFonts = large ? std::array<OxJuceOglFont*, 3>{ogl.getTextFont (20), ogl.getTextFont (22),
                                                       ogl.getTextFont (24)}
                       : std::array<OxJuceOglFont*, 3>{ogl.getTextFont (11), ogl.getTextFont (12),
                                                       ogl.getTextFont (14)};
    readoutTextFont = labelFonts[2];
    styleReadouts();
    styleMainGrid();
    styleHistoryControls();
    styleLoudnessTpToggles();
    styleViewToggles();
    styleLogo();
    styleMaxReadoutStrip();
    stylePlayStrip();
    styleRoutingPanel();
    styleSettingsTabs();
    setPresetButtonImages();
    styleGlobalTab();
    styleExportTab();
    styleAlertsTab();
    styleMetersTab();
    // Shows the chosen panel again, since its column widths come from metrics that have just
    // changed.
    showPanelMode (chosenPanel());
    // Only requested, not done here: relayout can call setSize, which leads through resized() back
    // to this method.
    requestRelayout();
}

//==============================================================================
void Lum1770Editor::resized()
{
    const int width = getWidth();
    const int height = getHeight();
    resizingBandUser.setBounds (width - handleSize, height - handleSize, handleSize, handleSize);
    resizingBandUser.setVisible (!isFullScreen());
    mainGrid.setBounds (getLocalBounds());
    // Clamped because a parameter holds 0..1; a window wider than 9999 pixels is stored as 1.
    setParameter (windowWidthId, juce::jlimit (0.0f, 1.0f, (float)width / windowSizeScale));
    setParameter (windowHeightId, juce::jlimit (0.0f, 1.0f, (float)height / windowSizeScale));
    setHistoryRange();
    storeGraphRange();
    setColourPopupFrames();
    m_selOptMode.placePopup();
    m_selBallistics.placePopup();
    // Until the loudness panel is built there is nothing for the size mode to style. The mode is
    // settled first, since layoutMomentaryReadoutRow reads metrics that depend on it.
    if (loudnessPanelBuilt)
    {
        followAutoSizeMode();
        layoutMomentaryReadoutRow();
        requestRelayout();
    }
    layoutGraphArea();
    placeTruePeakMeters();
    OxJuceEditorBase::resized();
}

void Lum1770Editor::followAutoSizeMode()
{
    // Outside the automatic mode the choice alone decides. In it both sides count: with the
    // history view, 1344 by 761 gives large, while 1344 by 760 or 1343 by 900 does not.
    const int mode = choice (sizeModeId);
    bool large = mode == largeSizeModeChoice;
    if (mode == autoSizeMode)
        large = getWidth() >= autoLargeWidths[currentView()] && getHeight() > autoLargeHeightAbove;
    applySizeMode (large);
}

void Lum1770Editor::layoutMomentaryReadoutRow()
{
    // The readout needs both its toggle on and a window taller than the metric. Otherwise rows 6
    // and 7 go to 0, so that the hidden readout leaves no gap.
    const bool shown =
        getHeight() > getLayoutMetric (Lum1770LayoutMetrics::momentaryReadoutHeightId) &&
        on (showMReadoutId);
    loudnessPanelGrid.setRowSize (6, shown ? getLayoutMetric (3) : 0, true);
    loudnessPanelGrid.setRowSize (7, shown ? getLayoutMetric (4) : 0, true);
    momentaryReadout.setVisible (shown);
}

//==============================================================================
void Lum1770Editor::requestRelayout()
{
    // Several requests before the next pass merge into one flag and thus one relayout. The
    // processor's flag is raised as well, so that the window's update is asked for.
    relayoutRequested = true;
    if (getProcessor() != nullptr)
        getProcessor()->guiNeedsUpdate = true;
}

void Lum1770Editor::relayoutIfRequested()
{
    if (!relayoutRequested)
        return;
    // Cleared before the work, not after it: relayout may resize the window, and the request made
    // by that resize must survive for another pass.
    relayoutRequested = false;
    relayout();
}

void Lum1770Editor::relayout()
{
    // Both grids stay switched off while their rows and columns change, so no half-set state is
    // laid out. The earlier states are restored rather than forced on, which keeps an outer
    // switch-off in force.
    const bool mainWasEnabled = mainGrid.isLayoutEnabled();
    const bool panelWasEnabled = truePeakPanelGrid.isLayoutEnabled();
    mainGrid.setLayoutEnabled (false);
    truePeakPanelGrid.setLayoutEnabled (false);
    layoutViewColumns();
    // The same two sizes that layoutViewColumns gives main grid rows 1 and 2 for the macro graph.
    // Beside the loudness panel, the true-peak grid's top row takes their sum; alone, it gets 0.
    const int macroRows = on (showMacroId) ? getLayoutMetric (58) + extra (5) : 0;
    if (on (showLoudnessAndTruePeakId))
        truePeakPanelGrid.setRowSize (0, macroRows, true);
    else if (on (showTruePeakId))
        truePeakPanelGrid.setRowSize (0, 0, true);
    // The width is fitted before it is stored, so storeViewWidth files the width belonging to the
    // view now shown and not that of the view just left.
    fitWindowWidthToView();
    if (!isFullScreen())
        storeViewWidth();
    setResizeLimits();
    truePeakPanelGrid.setLayoutEnabled (panelWasEnabled);
    mainGrid.setLayoutEnabled (mainWasEnabled);
    layoutGraphArea();
    // Sets the loudness panel's columns again from the stored configuration, as their widths are
    // metrics and may have changed with the size mode.
    applyZoomLevel (juce::jmin (choice (meterConfigurationId), 1000));
    placeLevelMeters();
    getOglComponent().setViewportDirty();
    setColourPopupFrames();
}

void Lum1770Editor::setColourPopupFrames()
{
    for (auto& trigger : colourControls)
        trigger->setPopupPlacement (OxJuceColourPickerTriggerButton::anchorLeft, popupX, popupY,
                                    popupWidth, popupHeight);
}

void Lum1770Editor::layoutViewColumns()
{
    // Main grid column 3 holds the distribution, 4 the divider and 5 the history; a view that is
    // off gets 0. Column 7 takes up the room when neither is shown.
    const bool history = on (showHistoryId);
    const bool distribution = on (showDistributionId);
    const bool macro = on (showMacroId);
    mainGrid.setColumnSize (6, history || distribution ? extra (16) : 0, true);
    mainGrid.setColumnSize (11, history || distribution ? 0 : getLayoutMetric (70), true);
    if (history && distribution)
    {
        mainGrid.setColumnSize (4, getLayoutMetric (61), true);
        // Once the layout exists, the divider's ratio decides the split, which keeps the user's
        // setting. The fixed metrics serve only as the starting split.
        if (mainLayoutBuilt)
            dAndHGridResizer.applyRatio();
        else
        {
            mainGrid.setColumnSize (3, getLayoutMetric (60), true);
            mainGrid.setColumnSize (5, getLayoutMetric (62), false);
        }
    }
    else
    {
        mainGrid.setColumnSize (3, distribution && !history ? getLayoutMetric (60) : 0, false);
        mainGrid.setColumnSize (4, 0, true);
        mainGrid.setColumnSize (5, history ? getLayoutMetric (62) : 0, false);
    }
    // A view without columns is not drawn; without a view the loudness panel takes the room.
    historyGraph.setVisible (history);
    distributionView.setVisible (distribution);
    dAndHGridResizer.setVisible (history && distribution);
    macroGraph.setVisible (history && macro);
    mainGrid.setColumnSize (7, history || distribution ? 0 : 100, history || distribution);
    const bool graphRows = history && macro;
    mainGrid.setRowSize (1, graphRows ? getLayoutMetric (58) : 0, true);
    mainGrid.setRowSize (2, graphRows ? extra (5) : 0, true);
    for (juce::Component* c : {(juce::Component*)&m_btnShowMacro, (juce::Component*)&hControlGrid,
                               (juce::Component*)&m_btnShowShowButtons})
        c->setVisible (history);
    // The button for the wide toggles is hidden without the history view, so with no view at all
    // its parameter is turned off here. viewChanged forces the restyle even if the column's width
    // has not changed.
    if (!history && !distribution)
    {
        setParameter (showShowButtonsId, 0.0f);
        viewChanged = true;
        styleViewToggles();
    }
}

void Lum1770Editor::fitWindowWidthToView()
{
    // In full screen the host sets the size, so the view must not change it.
    if (isFullScreen())
        return;
    const int view = currentView();
    // With no view the window goes back to the minimum width on each pass. Resetting storedView to
    // 0 makes the next view count as a change and get its own width.
    if (view == 0)
    {
        storedView = 0;
        setSize (getLayoutMetric (Lum1770LayoutMetrics::minimumWidthId), getHeight());
        return;
    }
    // An unchanged view keeps the width the user has dragged. Only a change, say from 1 to 2,
    // fetches the width for the new view, raised to the minimum if it is smaller.
    if (view == storedView)
        return;
    storedView = view;
    setSize (
        juce::jmax (getViewWidth (view), getLayoutMetric (Lum1770LayoutMetrics::minimumWidthId)),
        getHeight());
}

void Lum1770Editor::setResizeLimits()
{
    // The limits depend on the size mode and the views shown, so this has to run again after
    // either changes. The corner handle and the constrainer get the same values, or dragging by
    // one would allow sizes the other refuses.
    const int minimumWidth = getLayoutMetric (Lum1770LayoutMetrics::minimumWidthId);
    const int minimumHeight = getLayoutMetric (Lum1770LayoutMetrics::minimumHeightId);
    const int maximumWidth = getLayoutMetric (Lum1770LayoutMetrics::maximumWidthId);
    resizingBandUser.setMinimumSize (minimumWidth, minimumHeight);
    resizingBandUser.setMaximumSize (maximumWidth, 9999);
    constrainer.setSizeLimits (minimumWidth, minimumHeight, maximumWidth, 9999);
    setConstrainer (&constrainer);
}

void Lum1770Editor::layoutGraphArea()
{
    // x is counted back from the right edge past main grid column 11, so the main layout must
    // exist first. relayout calls this again after layoutViewColumns, which can change that
    // column.
    if (!mainLayoutBuilt)
        return;
    const int width = getLayoutMetric (78);
    const int x = getWidth() - mainGrid.getColumnSize (11) - width - getLayoutMetric (67);
    settingsGrid.setBounds (x, largeSizeMode ? 19 : 12, width, getHeight() - getLayoutMetric (90));
}

//==============================================================================
void Lum1770Editor::updateViewSelection()
{
    const bool wide = on (showShowButtonsId);
    const int width = getLayoutMetric (wide ? 53 : 55);
    // The width of column 1 serves as the record of the last state: if it already fits and no view
    // has changed, there is nothing to do. It is therefore written last, after the styling.
    if (width == mainGrid.getColumnSize (1) && !viewChanged)
        return;
    styleViewToggle (m_btnShowDistribution, "Dist", wide);
    styleViewToggle (m_btnShowHistory, "History", wide);
    styleViewToggle (m_btnShowMacro, "Macro", wide);
    styleViewToggle (m_btnShowShowButtons, "", wide);
    viewChanged = false;
    // The two columns add up to the width of main grid column 1: when wide, (53 - 54) + 54 gives
    // metric 53, and when narrow, 0 + metric 55.
    dAndHToggleGrid.setColumnSize (0, wide ? getLayoutMetric (53) - getLayoutMetric (54) : 0, true);
    dAndHToggleGrid.setColumnSize (1, wide ? getLayoutMetric (54) : getLayoutMetric (55), true);
    for (int row : {6, 8, 10, 12, 14})
        dAndHToggleGrid.setRowSize (row, wide ? getLayoutMetric (56) : 0, true);
    mainGrid.setColumnSize (1, width, true);
}

void Lum1770Editor::updateViewButtons()
{
    // Called from applyZoomLevel while the loudness grid's layout is off, so the cells can move
    // without a layout for each one.
    placeMeterCells();
    setHistoryRange();
    storeGraphRange();
}

void Lum1770Editor::sizeToggleRows()
{
    // Row 6 takes the larger extra only if no view is open and the panels are not side by side. It
    // reads bothPanelsMode, which pressPanelButton sets beforehand.
    const bool noView = currentView() == 0;
    mainGrid.setRowSize (6, noView && !bothPanelsMode ? extra (36) : extra (16), true);
}

//==============================================================================
int Lum1770Editor::chosenPanel()
{
    // The order settles the case of several parameters being on: true peak first, then options,
    // then both. Loudness needs no test of its own, so it is also the answer when all are off.
    return on (showTruePeakId)              ? truePeakPanelMode
           : on (showOptionsId)             ? optionsPanelMode
           : on (showLoudnessAndTruePeakId) ? bothPanelsPanelMode
                                            : loudnessPanelMode;
}

void Lum1770Editor::showPanelMode (int panel)
{
    // The maximum strip's controls are shared by two grids, and the panel being shown takes them.
    // Hiding a panel returns before placing anything, so it cannot take them back, whichever call
    // comes first.
    switch (panel)
    {
    case truePeakPanelMode:
        showTruePeakPanel (true);
        showLoudnessPanel (false);
        showOptionsPanel (false);
        buildTruePeakMeters();
        break;
    case bothPanelsPanelMode:
        showLoudnessAndTruePeakPanels (true);
        showOptionsPanel (false);
        break;
    case optionsPanelMode:
        showOptionsPanel (true);
        break;
    default:
        showLoudnessPanel (true);
        showTruePeakPanel (false);
        showOptionsPanel (false);
        break;
    }
}

void Lum1770Editor::showLoudnessPanel (bool show)
{
    // Does nothing, not even set the flag, until both layouts are built.
    if (!mainLayoutBuilt || !loudnessPanelBuilt)
        return;
    loudnessPanelShown = show;
    sizeToggleRows();
    mainGrid.setColumnSize (8, show ? getLayoutMetric (63) : 0, true);
    loudnessPanelGrid.setVisible (show);
    m_btnMaxLMReset.setVisible (show);
    if (!show)
        return;
    // Makes the panel's cells visible again, except that the momentary readout is handed its own
    // current state: layoutMomentaryReadoutRow decides on it, and the loop must not bring it back.
    for (int column = 5; column <= 9; ++column)
        for (int row = 0; row <= 16; ++row)
            if (auto* c = loudnessPanelGrid.getComponent (column, row))
                c->setVisible (c != &momentaryReadout || momentaryReadout.isVisible());
    loudnessPanelGrid.setColumnSize (8, getLayoutMetric (2), true);
    placeMaxStripInLoudnessPanel();
    // Gives the true-peak grid the full strip widths. When both panels are shown,
    // showTruePeakPanel runs afterwards and sets them to 0 if the strip has no room.
    truePeakPanelGrid.setColumnSize (0, readoutStripMargin, true);
    truePeakPanelGrid.setColumnSize (1, getLayoutMetric (57), true);
    truePeakPanelGrid.setColumnSize (2, readoutStripGap, true);
    loudnessPanelGrid.setColumnSize (7, extra (33) + (largeSizeMode ? 3 : 0), true);
}

void Lum1770Editor::placeMaxStripInLoudnessPanel()
{
    // A null entry empties its cell, which clears whatever columns 3 and 5 held before.
    juce::Component* cells[] = {&lblMaxMSReadout, &lblMMaxNormal, &btnMorSMaxUnits, nullptr,
                                &lblPeak,         nullptr,        &btnOverLight};
    for (int column = 0; column < 7; ++column)
        lmMSPeakReadoutGrid.setComponent (column, 0, cells[column]);
    // Sized once they are here: the true-peak strip stretched them to its cells.
    styleMaxReadoutStrip();
}

void Lum1770Editor::showTruePeakPanel (bool show)
{
    truePeakPanelShown = show;
    if (!mainLayoutBuilt || !truePeakPanelBuilt)
        return;
    // Beside the loudness panel the meters' column of 50 pixels gains the readout strip where
    // the window has the room (the history view's): the maximum strip stays in the loudness
    // panel, the strip keeps the true-peak maximum, the rear-surround weight, the routing
    // caption and the logo.
    const bool beside = on (showLoudnessAndTruePeakId);
    const bool strip = isReadoutStripShown();
    // Added to the column only beside the loudness panel. On its own, the true-peak panel gets
    // metric 64 alone, even though the strip is shown.
    const int stripWidth = strip ? readoutStripMargin + getLayoutMetric (57) + readoutStripGap : 0;
    mainGrid.setColumnSize (10, show ? getLayoutMetric (64) + (beside ? stripWidth : 0) : 0, true);
    truePeakPanelGrid.setVisible (show);
    m_btnMaxTPReset.setVisible (show);
    if (!show)
        return;
    truePeakPanelGrid.setColumnSize (0, strip ? readoutStripMargin : 0, true);
    truePeakPanelGrid.setColumnSize (1, strip ? getLayoutMetric (57) : 0, true);
    truePeakPanelGrid.setColumnSize (2, strip ? readoutStripGap : 0, true);
    tpReadoutGrid.setVisible (strip);
    // Alone, the panel takes the maximum strip over; beside the loudness panel it leaves it there
    // and fills only its other cells.
    if (strip)
        placeMaxStripInTruePeakPanel (!beside);
    placeTruePeakMeters();
}

bool Lum1770Editor::isReadoutStripShown()
{
    // The strip is missing in one case only: both panels shown without the history view.
    return !on (showLoudnessAndTruePeakId) || on (showHistoryId);
}

void Lum1770Editor::placeMaxStripInTruePeakPanel (bool withMaximumStrip)
{
    // Without the strip, a cell is emptied only if it still holds the listed control, so anything
    // else placed there stays.
    const std::pair<int, juce::Component*> maximumStrip[] = {{1, &btnOverLight},
                                                             {2, &lblPeak},
                                                             {4, &lblMaxMSReadout},
                                                             {5, &lblMMaxNormal},
                                                             {6, &btnMorSMaxUnits}};
    // Beside the loudness panel its own maximum strip holds these: their rows stay empty.
    for (auto [row, component] : maximumStrip)
        if (withMaximumStrip)
            tpReadoutGrid.setComponent (0, row, component);
        else if (tpReadoutGrid.getComponent (0, row) == component)
            tpReadoutGrid.setComponent (0, row, nullptr);
    const std::pair<int, juce::Component*> cells[] = {{8, &lblMaxTPReadout},
                                                      {9, &lblTPMaxNormal},
                                                      {12, &btnRoutingLabel},
                                                      {17, &lblDb},
                                                      {18, &lblTruePeak}};
    for (auto [row, component] : cells)
        tpReadoutGrid.setComponent (0, row, component);
}

void Lum1770Editor::showLoudnessAndTruePeakPanels (bool show)
{
    bothPanelsShown = show;
    // Loudness goes first: it moves the maximum strip into its own grid and widens the true-peak
    // columns. showTruePeakPanel then corrects those widths and empties the cells the strip has
    // left.
    showLoudnessPanel (show);
    showTruePeakPanel (show);
    if (show)
        buildTruePeakMeters();
}

void Lum1770Editor::showOptionsPanel (bool show)
{
    optionsPanelShown = show;
    settingsGrid.setVisible (show);
    if (show && mainLayoutBuilt && loudnessPanelBuilt)
    {
        // Hides the meter panels directly instead of through their show methods, so
        // loudnessPanelShown and truePeakPanelShown keep their values. Column 8 stays as wide as
        // for the loudness panel, to make room for the settings.
        loudnessPanelGrid.setVisible (false);
        m_btnMaxLMReset.setVisible (false);
        truePeakPanelGrid.setVisible (false);
        m_btnMaxTPReset.setVisible (false);
        mainGrid.setColumnSize (8, getLayoutMetric (63), true);
        mainGrid.setColumnSize (10, 0, true);
        // Opens the page last chosen by the segment parameter: nonzero true peak, zero loudness.
        if (on (meterControlsId))
            showTruePeakSettings (true);
        else
            showLoudnessSettings (true);
    }
    layoutGraphArea();
}

//==============================================================================
void Lum1770Editor::applyZoomLevel (int configuration)
{
    // Configurations 0 and 1 show two meters, 2 and 3 one; in 0 and 2 the momentary meter leads,
    // in 1 and 3 the short-term one. Values outside 0..3 are clamped, and the clamped value is
    // written back, 3 as 0.003.
    meterConfiguration = juce::jlimit (0, 3, configuration);
    setParameter (meterConfigurationId, (float)juce::jmin (meterConfiguration, 1000) / 1000.0f);
    const bool wasEnabled = loudnessPanelGrid.isLayoutEnabled();
    loudnessPanelGrid.setLayoutEnabled (false);
    const bool pair = meterConfiguration < 2;
    const int largeExtra = largeSizeMode ? 2 : 0;
    // Widths of loudness grid columns 2 to 6, first for two meters, then for one, where columns 5
    // and 6 collapse to 0.
    const int columns[2][5] = {{getLayoutMetric (22), 0, getLayoutMetric (21), getLayoutMetric (22),
                                extra (12) + largeExtra},
                               {getLayoutMetric (23), 0, getLayoutMetric (22) + largeExtra, 0, 0}};
    for (int i = 0; i < 5; ++i)
        loudnessPanelGrid.setColumnSize (2 + i, columns[pair ? 0 : 1][i], true);
    const bool momentaryFirst = meterConfiguration == 0 || meterConfiguration == 2;
    sliderShowsShortTerm = momentaryFirst;
    mlm.setShowScaleText (momentaryFirst);
    slm.setShowScaleText (!momentaryFirst);
    lblFirstMeter.setText (momentaryFirst ? "M" : "S", OxJuceButton::allStates);
    lblSecondMeter.setText (momentaryFirst ? "S" : "M", OxJuceButton::allStates);
    // The cell at column 2, row 16 stretches over four columns under two meters and keeps to one
    // under a single meter.
    loudnessPanelGrid.setCellSpan (2, 16, pair ? 4 : 1, 1);
    updateViewButtons();
    loudnessPanelGrid.setLayoutEnabled (wasEnabled);
    placeSliderTriangle();
}

} // namespace lumox
