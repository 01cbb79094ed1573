// The meter window's tick: what the engine and the stores measure now, shown in the readouts,
// lights, maxima and graphs, the processor's pending resets, and the dialogue warning.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorColours.h"
#include "editor/Lum1770EditorParameterIds.h"
#include "editor/graphs/HistorySpans.h"
#include "editor/menus/OxJuceMenuScreenDialogTimecodeWarning.h"
#include "engine/SLum1770ChannelMaster.h"
#include "processor/Lum1770Processor.h"

#include <atomic>

namespace lumox
{

using namespace Lum1770EditorIds;
using namespace Lum1770EditorColours;

namespace
{
constexpr int allStates = OxJuceButton::allStates;
constexpr int overLightMs = 500;
constexpr int saveButtonColumn = 10;

// A level at or below this reads "-" (the float nearest -69.95 itself does).
constexpr float lowestShownLevel = -69.95f;
constexpr float lowestShownMaximum = -70.0f;

// Shared by every window of the process.
std::atomic<bool> dialogueTimecodeWarningShown{false};

/** The text with its last character made "0": the readout sizes its digits by it, so that
    the last digit does not make the text jump. */
juce::String widthReferenceOf (const juce::String& text)
{
    return text.isEmpty() ? text : text.dropLastCharacters (1) + "0";
}

// A readout and its alert, whose checks are firstAlertActiveId + alert (minimum) and
// firstAlertActiveMaxId + alert (maximum).
struct AlertBinding
{
    OxJuceReadout* readout;
    int alert;
};
} // namespace

bool Lum1770Editor::wasDialogueWarningShown()
{
    return dialogueTimecodeWarningShown.load();
}

void Lum1770Editor::rearmDialogueWarning()
{
    dialogueTimecodeWarningShown.store (false);
}

//==============================================================================
void Lum1770Editor::updateMeters()
{
    if (getProcessor() == nullptr)
        return;
    auto& p = meterProcessor();
    auto& engine = p.getEngine();
    resizingBandUser.setVisible (!isFullScreen());
    // Each reading moves the engine's maxima: one reading of each per tick.
    shortTermLevel = engine.getShortTermLoudness();
    momentaryLevel = engine.getMomentaryLoudness();
    showLevel (shortTermReadout, shortTermLevel);
    showLevel (momentaryReadout, momentaryLevel);
    showLevel (integratedReadout, p.momentaryIntegratedStore.gatedLoudness());
    showLoudnessRange();
    placeLoudnessMarker();
    showAlertColours();
    showMaxima();
    showLights();
    showLogFolder();
    drainHiddenMeters();
    updateHistoryTick();
    p.processPendingResets();
    openDialogueWarningOnce (p.getTimeMode());
}

void Lum1770Editor::showLevel (OxJuceReadout& readout, float level)
{
    if (!(level > lowestShownLevel))
    {
        readout.setValueText ("-", {});
        return;
    }
    juce::String text;
    meterProcessor().formatRelativeLevel (text, level);
    readout.setValueText (text, widthReferenceOf (text));
}

void Lum1770Editor::showRelativeMaximum (OxJuceLabel& label, float level)
{
    juce::String text ("-");
    if (level > lowestShownMaximum)
        meterProcessor().formatRelativeLevel (text, level);
    label.setText (text, allStates);
}

void Lum1770Editor::showLoudnessRange()
{
    if (meterProcessor().getEngine().isDialogueGating())
    {
        loudnessRangeReadout.setValueFont (readoutTextFont);
        loudnessRangeReadout.setValueText ("N/A", {});
        return;
    }
    loudnessRangeReadout.setValueFont (largeSizeMode ? &bigNumFont40 : &bigNumFont);
    const juce::String text (
        meterProcessor().shortTermIntegratedStore.loudnessRange (nullptr, nullptr), 1);
    loudnessRangeReadout.setValueText (text, widthReferenceOf (text));
}

void Lum1770Editor::placeLoudnessMarker()
{
    const float level = sliderShowsShortTerm ? shortTermLevel : momentaryLevel;
    const float minimum = mlm.getMinimum();
    const float range = mlm.getMaximum() - minimum;
    // A scale without height (both ends at the floor) puts the marker at the bottom.
    float position = range > 0.0f ? (level - minimum) / range : -1.0f;
    const bool below = !(position >= 0.0f);
    if (below)
        position = 0.0f;
    sliderTriangle.setThumbColour (below ? valueGrey : juce::Colours::white);
    // A move within the thumb's pixel draws nothing new: the marker keeps its value, and asks
    // for no frame.
    if (sliderTriangle.thumbPositionFor (position) !=
        sliderTriangle.thumbPositionFor (sliderTriangle.getValue()))
        sliderTriangle.setValue (position, true);
}

void Lum1770Editor::showAlertColours()
{
    auto& p = meterProcessor();
    const AlertBinding bindings[] = {{&momentaryReadout, Lum1770Processor::momentaryAlert},
                                     {&shortTermReadout, Lum1770Processor::shortTermAlert},
                                     {&integratedReadout, Lum1770Processor::integratedAlert},
                                     {&loudnessRangeReadout, Lum1770Processor::rangeAlert}};
    for (const auto& b : bindings)
    {
        const auto* record = p.getAlert (b.alert);
        // An acknowledgement not yet served by the block handler already counts.
        const bool alert = record != nullptr && !p.isAlertAcknowledgePending (b.alert) &&
                           ((on (firstAlertActiveId + b.alert) && record->minAlert) ||
                            (on (firstAlertActiveMaxId + b.alert) && record->maxAlert));
        b.readout->setValueColours (alert ? alertOrange : juce::Colours::white, valueGrey);
    }
}

void Lum1770Editor::showMaxima()
{
    auto& p = meterProcessor();
    const bool momentary = parameter (maxDisplayId) == 0.0f;
    lblMMaxNormal.setTextAndFillMode (momentary ? "M" : "S", allStates);
    showRelativeMaximum (lblMaxMSReadout, momentary ? p.momentaryMaxHistogram.getHighestValue()
                                                    : p.shortTermMaxHistogram.getHighestValue());
    showRelativeMaximum (lblMaxTPReadout, p.truePeakMaxHistogram.getHighestValue());
}

void Lum1770Editor::showLights()
{
    auto& engine = meterProcessor().getEngine();
    btnSilenceGateIndicator.setValue (engine.isMomentaryGated() ? 1.0f : 0.0f, true);
    const auto now = juce::Time::getCurrentTime();
    if (engine.pollOverload())
        overLightTime = now;
    if (overLightTime.toMilliseconds() != 0 &&
        now > overLightTime + juce::RelativeTime::milliseconds (overLightMs))
        overLightTime = juce::Time();
    btnOverLight.setValue (overLightTime.toMilliseconds() != 0 ? 1.0f : 0.0f, true);
    if (lblPeak.isVisible())
        lblPeak.setTextColour (engine.isOverloaded() ? juce::Colours::red : labelBlue, allStates);
}

void Lum1770Editor::showLogFolder()
{
    auto& p = meterProcessor();
    const auto* writer = p.getCsvWriter();
    if (writer == nullptr || writer->getCurrentPath().isEmpty())
        return;
    logFileDir.setFittedText (p.getLogFolder());
    logFolder = juce::File (p.getLogFolder());
}

void Lum1770Editor::drainHiddenMeters()
{
    // Each read takes the peak kept since the last one: a hidden meter would show an old peak
    // when it comes back. Side by side shows both kinds, and a read there would take the peaks
    // from the frames of shown meters: only the meters that the pair leaves out are drained.
    const bool sideBySide = on (showLoudnessAndTruePeakId);
    const auto drain = [sideBySide] (OxJuceDynamicDisplayLevelMeter& meter)
    {
        if (sideBySide && meter.isVisible())
            return;
        if (auto* holder = dynamic_cast<OxJuceObserverLevelMeter*> (meter.source.load()))
            holder->getLevelDb();
    };
    if (!on (showTruePeakId))
        for (auto& meter : truePeakMeters)
            drain (*meter);
    if (!on (showLoudnessId))
    {
        drain (mlm);
        drain (slm);
    }
}

//==============================================================================
void Lum1770Editor::updateHistoryTick()
{
    auto& p = meterProcessor();
    // The graph resolves the same series every tick: the strip rebuilds only on a change.
    macroGraph.setSource (historyGraph.getDisplayStore (p.shortTermHistory.get()).get());
    macroGraph.setOverSource (historyGraph.getDisplayStore (p.truePeakHistory.get()).get());
    const float following =
        historyGraph.getScrollMode() != HistoryViewState::manualScroll ? 1.0f : 0.0f;
    if (parameter (trackTimeId) != following)
        setParameter (trackTimeId, following);
    const int mode = p.getTimeMode();
    placeHistoryButton (mode);
    if (mode != historyGraph.getTimeMode())
    {
        historyGraph.setTimeMode (mode);
        ctlTimeMode.setName (historyTimeModeName (mode));
        // A drag on the menu steps on from the mode shown.
        ctlTimeMode.setCurrentId (mode);
    }
    historyGraph.setCurrentTime (p.getElapsedSeconds());
}

void Lum1770Editor::placeHistoryButton (int timeMode)
{
    auto& p = meterProcessor();
    const bool timeCode = timeMode == timeCodeMode;
    if (!p.runningUnderAudioSuite)
    {
        const bool load = timeCode && Lum1770Processor::hasStoredHistory();
        hControlGrid.setComponent (saveButtonColumn, 0, load ? &m_btnLoadCurrentHistory : nullptr);
        return;
    }
    hControlGrid.setComponent (saveButtonColumn, 0, &m_btnSaveCurrentHistory);
    const bool enabled = timeCode && p.hasHistoryData();
    m_btnSaveCurrentHistory.setDisabled (!enabled);
    m_btnSaveCurrentHistory.setImageColour (enabled ? gold : dim, allStates);
    m_btnSaveCurrentHistory.setOverlayColour (enabled ? darkGold : dimOverlay, allStates);
}

void Lum1770Editor::openDialogueWarningOnce (int timeMode)
{
    auto& p = meterProcessor();
    if (dialogueTimecodeWarningShown.load() || timeMode != timeCodeMode ||
        !p.getEngine().isDialogueGating() || !p.isTransportPlaying (true) ||
        on (hideDialogWarningId))
        return;
    // Another window of the process may have opened it since the check.
    if (dialogueTimecodeWarningShown.exchange (true))
        return;
    getMenu().setMenuVisible (true);
    getMenu().setScreen (std::make_unique<OxJuceMenuScreenDialogTimecodeWarning>());
}

} // namespace lumox
