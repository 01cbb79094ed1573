// The meter window's answers to its controls beyond their parameter writes: the history span,
// time-mode and pre-roll menus, the true-peak routing and the settings pages, the panel buttons
// as one radio group, meter and maximum resets, alert acknowledgement, history marks and the
// stored history, the log folder, scales, size modes, and its entries of the menu overlay.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorColours.h"
#include "editor/Lum1770EditorParameterIds.h"
#include "editor/graphs/HistorySpans.h"
#include "editor/menus/OxJuceMenuScreenDolbyLicenseNotice.h"
#include "engine/SLum1770ChannelMaster.h"
#include "processor/Lum1770Processor.h"

namespace lumox
{

using namespace Lum1770EditorIds;
using namespace Lum1770EditorColours;

namespace
{
// pressPanelButton finds the pressed entry of its group with i + 1 == panel, so these four must
// stay 1 to 4 in that order: loudness, true peak, both, options.
constexpr int loudnessPanel = Lum1770Editor::loudnessPanelMode;
constexpr int truePeakPanel = Lum1770Editor::truePeakPanelMode;
constexpr int bothPanels = Lum1770Editor::bothPanelsPanelMode;
constexpr int optionsPanel = Lum1770Editor::optionsPanelMode;

// The (upper, lower) scale ends of the "Scale" choices 0 to 4; anything else is "Custom".
constexpr int scalePresets[][2] = {{-14, -41}, {-5, -59}, {-15, -45}, {9, -9}, {110, 55}};
// Also the loop bound in selectScalePreset, so it has to equal the number of rows in scalePresets;
// a new preset row moves it up by one.
constexpr int customScale = 5;
} // namespace

// A null chooser is ignored and the present one stays. chooseLogFolder makes its own chooser only
// while none is held, so one set here beforehand is the one it uses.
void Lum1770Editor::setLogFolderChooser (std::unique_ptr<LogFolderChooser> chooser)
{
    if (chooser != nullptr)
        logFolderChooser = std::move (chooser);
}

// Only raises the processor's flag. Nothing is drawn or laid out inside this call, so several
// calls in a row cost no more than one.
void Lum1770Editor::refresh()
{
    getProcessor()->guiNeedsUpdate = true;
}

//==============================================================================
void Lum1770Editor::controlValueChanged (OxJuceControl* control)
{
    // The base class acts first and the handlers run on what it leaves behind. selectScalePreset,
    // for one, reads the scale ends from the parameters and not from the control that changed.
    OxJuceEditorBase::controlValueChanged (control);
    if (control == nullptr || getProcessor() == nullptr)
        return;
    const float v = control->getValue();
    // The first handler to return true claims the control and ends the chain. A handler therefore
    // also returns true for a control it knows but has nothing to do for, such as a maximum reset
    // in time code mode.
    if (handleOptionsControl (control) || handlePanelButton (control, v) || handleReset (control) ||
        handleMeterControl (control, v) || handleHistoryControl (control, v))
        return;
    handleWindowControl (control, v);
}

//==============================================================================
void Lum1770Editor::menuItemChosen (OxJuceMenuControl* control, const juce::String&, int id)
{
    if (control == &ctlZoomLevel)
    {
        // Kept in "History Time", so that the next window opens on this span.
        setParameter (historySpanId, (float)juce::jmin (id, 1000) / 1000.0f);
        // The graph and the label take the id itself, while the parameter holds id / 1000: id 12
        // is stored as 0.012, and ids above 1000 are stored as 1.
        historyGraph.setTimeSpan (id);
        ctlZoomLevel.setName (historySpanName (id));
        historyGraph.setTraceLineWidth ("S", id < 12 ? 3 : 2);
        return;
    }
    if (control == &ctlPreRoll)
    {
        // The id counts half seconds: id 3 is stored as 0.003 and labelled "PR:1.5 secs". Only id
        // 2, exactly one second, gets the singular "sec".
        setParameter (preRollId, (float)juce::jmin (id, 1000) / 1000.0f);
        ctlPreRoll.setName ("PR:" + juce::String (id * 0.5, 1) + (id == 2 ? " sec" : " secs"));
        return;
    }
    if (control != &ctlTimeMode)
        return;
    // Choosing the current mode again leaves the graph and its scroll mode alone. The columns, the
    // buttons and the request to the processor below are still renewed.
    if (id != historyGraph.getTimeMode())
    {
        historyGraph.setTimeMode (id);
        ctlTimeMode.setName (historyTimeModeName (id));
        historyGraph.setScrollMode (3);
    }
    // Time code mode disables the play and pause buttons further down, so intPlayId is set to 1
    // first; otherwise the mode could start with it at 0 and neither button able to change it.
    const bool timeCode = id == timeCodeMode;
    if (timeCode)
        setParameter (intPlayId, 1.0f);
    // Outside time code mode both columns go to 0 and the pre-roll menu is hidden. The first width
    // is a layout metric, so it depends on the size mode in force at this moment.
    hControlGrid.setColumnSize (4, timeCode ? getLayoutMetric (48) : 0, true);
    hControlGrid.setColumnSize (5, timeCode ? 100 : 0, !timeCode);
    ctlPreRoll.setVisible (timeCode);
    for (auto* button : {&m_btnIntPlay, &m_btnIntPause})
    {
        button->setDisabled (timeCode);
        styleToggleButton (*button, false);
    }
    // This only asks the processor for the switch, whereas the graph has already changed.
    // handleReset goes by the processor's mode, not by the graph's.
    meterProcessor().requestTimeModeSwitch (id);
}

//==============================================================================
bool Lum1770Editor::handleOptionsControl (OxJuceControl* control)
{
    // A change of either routing choice builds the true-peak meters anew, which is more than the
    // reset button's clearing of the existing ones.
    if (control == &m_sel51Routing || control == &m_sel71Routing)
        buildTruePeakMeters();
    else if (control == &m_btnMaxTPReset)
        resetTruePeakMeters();
    else if (control == &m_btnSegmentLM || control == &m_btnSegmentTP)
    {
        // The two segment buttons stand for one choice, so either edge of either button decides
        // the page: the LM button at 1 or the TP button at 0 gives loudness, the LM button at 0 or
        // the TP button at 1 gives true peak.
        const bool truePeak =
            control == &m_btnSegmentLM ? control->getValue() == 0.0f : control->getValue() != 0.0f;
        showTruePeakSettings (truePeak);
        showLoudnessSettings (!truePeak);
        getProcessor()->guiNeedsUpdate = true;
    }
    else if (control == &presetName)
        renamePresetFromField();
    else
        return false;
    return true;
}

// Takes the preset name from the edit field. Surrounding blanks are trimmed, and the mark is cut
// only while the set counts as modified, so an unmodified set may have a name that ends in it.
void Lum1770Editor::renamePresetFromField()
{
    auto& p = meterProcessor();
    // The field shows a changed set with its mark, which is never part of the name; a mark the
    // user typed beyond it is.
    juce::String name = presetName.getText().trim();
    if (p.parameterSetModified && name.endsWith (modifiedMark))
        name = name.upToLastOccurrenceOf (modifiedMark, false, false);
    const int program = p.getCurrentProgram();
    // Empty or unchanged text ends here, so the host is not told of a rename that did not happen.
    if (name.isEmpty() || name == p.getProgramName (program))
        return;
    p.changeProgramName (program, name);
    // Has to follow the rename: it prompts the host to read the program names again, and the new
    // one must be in place by then.
    p.updateHostDisplay();
}

//==============================================================================
bool Lum1770Editor::handlePanelButton (OxJuceControl* control, float value)
{
    // The value is the button's state after the click: nonzero means it was just pressed, zero
    // that the user clicked a button that was on. Both ways end in a refresh.
    const std::pair<OxJuceControl*, int> buttons[] = {{&m_btnShowLoudnessPanel, loudnessPanel},
                                                      {&m_btnShowTpPanel, truePeakPanel},
                                                      {&m_btnShowLandTP, bothPanels},
                                                      {&m_btnShowOptions, optionsPanel}};
    for (auto [button, panel] : buttons)
    {
        if (button != control)
            continue;
        if (value != 0.0f)
            pressPanelButton (panel);
        else
            releasePanelButton (control);
        refresh();
        return true;
    }
    return false;
}

// Makes one panel the chosen one and releases the other three buttons. The panel left behind is
// remembered for releasePanelButton: going from loudness to options stores 1 as previous and 4 as
// current, and switching options off then presses loudness again.
void Lum1770Editor::pressPanelButton (int panel)
{
    previousPanel = currentPanel;
    currentPanel = panel;
    const std::pair<OxJuceButton*, int> group[] = {{&m_btnShowLoudnessPanel, showLoudnessId},
                                                   {&m_btnShowTpPanel, showTruePeakId},
                                                   {&m_btnShowLandTP, showLoudnessAndTruePeakId},
                                                   {&m_btnShowOptions, showOptionsId}};
    for (int i = 0; i < 4; ++i)
    {
        const bool pressed = i + 1 == panel;
        setParameter (group[i].second, pressed ? 1.0f : 0.0f);
        // Passing false keeps the release silent. A notified release would come back through
        // handlePanelButton to releasePanelButton and press the previous panel.
        if (!pressed)
            group[i].first->setValue (0.0f, false);
    }
    // Set before showPanelMode, because sizeToggleRows reads it on the way through
    // showLoudnessPanel to choose the height of main grid row 6.
    bothPanelsMode = panel == bothPanels;
    // Runs after the four parameter writes: showTruePeakPanel and isReadoutStripShown read
    // showLoudnessAndTruePeakId and would otherwise size the panel for the mode being left.
    showPanelMode (panel);
    // The options panel leaves the meter panels' flags as they were.
    if (panel != optionsPanel)
    {
        // Has to come after showPanelMode, whose helpers set some of these flags themselves. For
        // both panels they turn the loudness and true-peak flags on; here those two go off again
        // and bothPanelsShown alone stays on.
        loudnessPanelShown = panel == loudnessPanel;
        truePeakPanelShown = panel == truePeakPanel;
        bothPanelsShown = panel == bothPanels;
        optionsPanelShown = false;
    }
    else
        optionsPanelShown = true;
}

// Switching off the both-panels or the options button returns to the panel shown before it, while
// the two single meter panels stay on when clicked again.
void Lum1770Editor::releasePanelButton (OxJuceControl* control)
{
    // The two meter panels cannot be switched off by clicking them.
    if (control == &m_btnShowLoudnessPanel || control == &m_btnShowTpPanel)
    {
        // The click has already turned the button off. If its panel is the one shown, the button
        // is put back on without notification, so no panel change follows.
        const bool shown =
            control == &m_btnShowLoudnessPanel ? loudnessPanelShown : truePeakPanelShown;
        if (shown)
            control->setValue (1.0f, false);
        return;
    }
    // The both-panels button is the fallback for a previousPanel that matches none of the other
    // three.
    OxJuceControl* previous = previousPanel == loudnessPanel   ? &m_btnShowLoudnessPanel
                              : previousPanel == truePeakPanel ? &m_btnShowTpPanel
                              : previousPanel == optionsPanel  ? &m_btnShowOptions
                                                               : &m_btnShowLandTP;
    // Here the notification is wanted: it leads to pressPanelButton, which sets the parameters,
    // clears the released button's entry and shows the panel.
    previous->setValue (1.0f, true);
}

//==============================================================================
bool Lum1770Editor::handleReset (OxJuceControl* control)
{
    // Resets called from the panels' own buttons. A blocked reset still returns true, so no later
    // handler sees the control.
    auto& p = meterProcessor();
    const bool timeCode = p.getTimeMode() == timeCodeMode;
    if (control == &m_btnMaxLMReset)
    {
        mlm.resetPeaks();
        slm.resetPeaks();
    }
    else if (control == &lblPeak)
    {
        // The engine's overload is cleared together with the label colour; changing the colour
        // alone would leave the engine's state standing.
        p.getEngine().clearOverload();
        lblPeak.setTextColour (labelBlue, OxJuceButton::allStates);
    }
    else if (control == &msReset)
    {
        // In "Time Code" the maxima belong to the stored timeline.
        if (timeCode)
            return true;
        p.resetShortTermMax();
        p.resetMomentaryMax();
        // Shows the dash at once, without waiting for the next readout update.
        lblMaxMSReadout.setText ("-", OxJuceButton::allStates);
    }
    else if (control == &tpReset)
    {
        if (timeCode)
            return true;
        p.resetTruePeakMax();
        lblMaxTPReadout.setText ("-", OxJuceButton::allStates);
    }
    else if (control == &momentaryAlertReset)
        acknowledgeAlert (Lum1770Processor::momentaryAlert);
    else if (control == &shortTermAlertReset)
        acknowledgeAlert (Lum1770Processor::shortTermAlert);
    else if (control == &intAlertReset)
        acknowledgeAlert (Lum1770Processor::integratedAlert);
    else if (control == &lraAlertReset)
        acknowledgeAlert (Lum1770Processor::rangeAlert);
    else if (control == &m_btnIntReset)
    {
        mlm.resetPeaks();
        slm.resetPeaks();
        // The index is unchecked, so preparedMeterCount() must never exceed the size of
        // truePeakMeters.
        for (int c = 0; c < preparedMeterCount(); ++c)
            truePeakMeters[(size_t)c]->resetPeaks();
    }
    else
        return false;
    return true;
}

void Lum1770Editor::acknowledgeAlert (int alert)
{
    // The alert number is the index into this array, so the processor's alert constants must run
    // from 0 to 3 in this order: momentary, short-term, integrated, range. No range check guards
    // it.
    OxJuceReadout* const readouts[] = {&momentaryReadout, &shortTermReadout, &integratedReadout,
                                       &loudnessRangeReadout};
    readouts[alert]->setValueColours (juce::Colours::white, valueGrey);
    // The audio thread updates the record: the block handler clears it between two blocks.
    meterProcessor().requestAlertAcknowledge (alert);
}

//==============================================================================
bool Lum1770Editor::handleMeterControl (OxJuceControl* control, float value)
{
    // Branches that fall through end in refresh(); those that return true themselves skip it. The
    // momentary readout toggle only calls resized(), as layoutMomentaryReadoutRow reads its
    // parameter and sizes the rows.
    const bool set = value != 0.0f;
    if (control == &btnLmUnits)
        cycleZoomLevel();
    else if (control == &m_btnShowMReadout)
        resized();
    else if (control == &m_btnLoudnessPeakHold)
    {
        mlm.setShowPeakA (set);
        slm.setShowPeakA (set);
    }
    else if (control == &m_btnTruePeakPeakHold)
    {
        // Held for ever until now: the peak switched off goes with its hold.
        if (!set)
            for (auto& meter : truePeakMeters)
                meter->resetPeaks();
        applyTruePeakHolds();
    }
    else if (control == &m_btnTruePeakTempPeakHold)
    {
        applyTruePeakHolds();
        return true;
    }
    else if (control == &m_dragLmScaleUpper || control == &m_dragLmScaleLower)
        selectScalePreset();
    else if (control == &m_dragTpScaleUpper || control == &m_dragTpScaleLower)
        applyTruePeakScale();
    else if (control == &m_dragRelativeScale)
    {
        // Maps 0..1 to whole steps from -70 to 120: 0.5 gives 95 - 70 = 25. The graph grid, both
        // loudness meters and the distribution get the same offset, which keeps their levels in
        // line with each other.
        const int offset = juce::jlimit (0, 190, juce::roundToInt (value * 190.0f)) - 70;
        historyGraph.setGridLevelOffset (offset);
        mlm.setValueOffset (offset);
        slm.setValueOffset (offset);
        distributionView.setLevelOffset ((float)offset);
        return true;
    }
    else if (control == &m_btnIntAutoTransport)
    {
        for (auto* line : {&lineAutoReset, &linePlayPause, &lineResetPlay})
            line->setColour (set ? labelBlue : lineGrey);
        return true;
    }
    else
        return false;
    refresh();
    return true;
}

// Sets the scale choice that matches the two ends after one was dragged. Both ends must match
// exactly: -5 and -59 give index 1, stored as 0.001, while -5 and -58 match no row and give
// custom, 0.005.
void Lum1770Editor::selectScalePreset()
{
    const int upper = decibels (loudnessUpperId);
    const int lower = decibels (loudnessLowerId);
    int index = customScale;
    for (int i = 0; i < customScale; ++i)
        if (scalePresets[i][0] == upper && scalePresets[i][1] == lower)
            index = i;
    setParameter (scaleChoiceId, (float)index / 1000.0f);
}

//==============================================================================
bool Lum1770Editor::handleHistoryControl (OxJuceControl* control, float value)
{
    const bool set = value != 0.0f;
    auto& p = meterProcessor();
    // The clear, mark, save and load buttons act on the press only. Their release, with value 0,
    // is still claimed but does nothing.
    if (control == &m_btnHistoryClear)
    {
        if (set)
            clearHistoryMarks();
    }
    else if (control == &m_btnHistoryMark)
    {
        if (set)
            markHistory();
    }
    else if (control == &m_btnTrackTime)
        historyGraph.setScrollMode (set ? HistoryViewState::followCurrentTime
                                        : HistoryViewState::manualScroll);
    else if (control == &m_btnSaveCurrentHistory)
    {
        if (set)
            p.saveCurrentHistory();
    }
    else if (control == &m_btnLoadCurrentHistory)
    {
        // A block that does not load stays for another try.
        if (set && p.loadCurrentHistory())
            Lum1770Processor::clearStoredHistory();
    }
    else if (control == &m_btnShowDistribution || control == &m_btnShowHistory)
    {
        // viewChanged makes updateViewSelection restyle the toggles even if the width of their
        // column is the same as before.
        refresh();
        viewChanged = true;
    }
    else if (control == &m_btnShowShowButtons)
    {
        styleViewToggles();
        refresh();
    }
    else
        return false;
    return true;
}

// The mark goes to the current time of the view as last drawn, so it lands where the user sees the
// trace end rather than at a newer time not yet on screen.
void Lum1770Editor::markHistory()
{
    historyGraph.addMark (historyGraph.getDrawnView().currentTime);
}

void Lum1770Editor::clearHistoryMarks()
{
    historyGraph.clearMarks();
}

//==============================================================================
bool Lum1770Editor::handleWindowControl (OxJuceControl* control, float value)
{
    if (control == &selTimeCodeSetting)
        refresh();
    else if (control == &m_selZoomLevel)
        applySizeModeChoice (juce::jmin (juce::roundToInt (value * 1000.0f), 1000));
    else if (control == &lblTextLogDestination)
        chooseLogFolder();
    else
        return false;
    return true;
}

// Applies the size choice: 0 normal, 1 large, 2 by window size. Other values change nothing.
void Lum1770Editor::applySizeModeChoice (int index)
{
    switch (index)
    {
    case 0:
        applySizeMode (false);
        resized();
        break;
    case 1:
        applySizeMode (true);
        // The order matters: applySizeMode(true) switches the metrics to the large mode, so the
        // limits and minimum sizes read here are the large ones. The window only grows to them; a
        // side that is already longer keeps its length.
        setResizeLimits();
        setSize (juce::jmax (getWidth(), getLayoutMetric (Lum1770LayoutMetrics::minimumWidthId)),
                 juce::jmax (getHeight(), getLayoutMetric (Lum1770LayoutMetrics::minimumHeightId)));
        break;
    case 2:
        // resized() reaches followAutoSizeMode, which picks the mode from the window's width and
        // height once the loudness panel is built.
        resized();
        break;
    default:
        break;
    }
}

//==============================================================================
void Lum1770Editor::chooseLogFolder()
{
    // Made on first use and kept as a member, since the answer arrives through a callback that may
    // run after this method has returned.
    if (logFolderChooser == nullptr)
        logFolderChooser = std::make_unique<LogFolderChooser>();
    // The window can be closed while the chooser is open. The safe pointer then turns null and the
    // callback drops the answer instead of calling into a deleted editor.
    juce::Component::SafePointer<Lum1770Editor> window (this);
    logFolderChooser->chooseFolder (logFolder,
                                    [window] (const juce::File& folder)
                                    {
                                        if (window != nullptr)
                                            window->logFolderChosen (folder);
                                    });
}

// Takes over the chosen folder only if the processor accepts it. On refusal the earlier folder is
// restored, and the field, the log file name and logFolder stay as they were.
void Lum1770Editor::logFolderChosen (const juce::File& folder)
{
    auto& p = meterProcessor();
    const juce::String previous = p.getLogFolder();
    if (!p.setLogFolder (folder.getFullPathName()))
    {
        // A refused folder would log nothing while it looked chosen.
        p.setLogFolder (previous);
        logFolderChooser->reportRefusedFolder (folder);
        return;
    }
    // The file name is made once the new folder is in force. logFolder follows too, because
    // chooseLogFolder hands it to the chooser next time.
    p.createLogFileName();
    logFileDir.setFittedText (p.getLogFolder());
    logFolder = folder;
}

//==============================================================================
void Lum1770Editor::addProductOptions (OxJuceMenu& menu)
{
    // The second toggle depends on the host: always-on-top when standalone, the AudioSuite buttons
    // otherwise.
    menu.addToggle ("Global reset", globalResetId);
    if (getProcessor()->runningInStandaloneHost)
        menu.addToggle ("Always On Top", alwaysOnTopId);
    else
        menu.addToggle ("AudioSuite Analyze/Render btns", audioSuiteButtonsId);
}

void Lum1770Editor::addProductCredits (OxJuceMenu& menu)
{
    menu.addTextLine ("Dialog Detection by Dolby Laboratories", 13);
    menu.addScreenButton ("Click for details",
                          std::make_unique<OxJuceMenuScreenDolbyLicenseNotice>());
}

} // namespace lumox
