// The meter window's refresh on processor changes: zones, scales, bindings of the controls that
// serve two parameter groups, unit, mode and gate texts, history traces and views.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorParameterIds.h"

#include "engine/SLum1770ChannelMaster.h"
#include "processor/LoudnessParameterMapping.h"
#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770ParameterTable.h"
#include "processor/Lum1770Processor.h"
#include "widgets/colours/OxJuceColourParamUser.h"
#include "widgets/meters/LevelColourZones.h"

namespace lumox
{

using namespace Lum1770EditorIds;

namespace
{
// Five zone colours need just four thresholds between them, so applyLoudnessZones and
// applyTruePeakMeters put this marker in the fifth threshold slot.
constexpr float unusedZone = LevelColourZones::unusedThreshold;

// The reference mark is left out on purpose: applyScaleMarks appends -23 or -24, depending on the
// chosen scale.
const juce::Array<int> loudnessMarks{120, 70, 54, 45, 36,  27,  18,  9,   6,   3,
                                     0,   -3, -6, -9, -18, -27, -36, -45, -54, -70};
const juce::Array<int> truePeakMarks{3, 0, -3, -6, -9, -12, -15, -18, -27, -36, -45};
} // namespace

// Maps a 0 to 1 parameter onto whole decibels from -70 to 120: 0.5 gives 95 steps, so 25 dB. The
// limit keeps a value outside 0 to 1 on the scale. Offsets, splits and scale ends go through here,
// so the integer result can be compared exactly with 0.
int Lum1770Editor::decibels (int id)
{
    return juce::jlimit (0, 190, juce::roundToInt (parameter (id) * 190.0f)) - 70;
}

juce::Colour Lum1770Editor::zoneColour (int id)
{
    return OxJuceColourParamUser::colourForParameterValue (parameter (id));
}

// The clip level has its own mapping, from -20 to 0 dB in whole steps: 0.95 gives step 19, so -1
// dB.
float Lum1770Editor::truePeakClipDb()
{
    return (float)(juce::jlimit (0, 20, juce::roundToInt (parameter (truePeakClipId) * 20.0f)) -
                   20);
}

//==============================================================================
void Lum1770Editor::updateProductGui()
{
    // The steps below use the processor without checking it again, so this test has to stay first.
    if (getProcessor() == nullptr)
        return;
    applyLoudnessZones();
    applyScaleMarks();
    applyTruePeakMeters();
    followRouting();
    // A meter configuration chosen on the Meters page or by the host is laid out by the
    // relayout, like a change of the views.
    if (getProcessor()->getParameterRecord (showHistoryId).changed ||
        getProcessor()->getParameterRecord (showDistributionId).changed ||
        getProcessor()->getParameterRecord (showMacroId).changed ||
        juce::jmin (choice (meterConfigurationId), 3) != meterConfiguration)
        requestRelayout();
    // Stands after the checks so that a relayout they request is picked up in this same refresh.
    // The configuration is capped at 3 before it is compared, so a choice above 3 counts as the
    // configuration 3.
    relayoutIfRequested();
    updateViewButtons();
    updateModeBadge();
    updateUnitLabels();
    updateGateText();
    updateUnitsParameter();
    updateSplitBindings();
    updateAlertBindings();
    updateMetersPageGroup();
    updateLogoTexts();
    updateTimeModes();
    updateFrameRateSelector();
    updateStandaloneControls();
    applyLoudnessScale();
    applyTruePeakScale();
    updateHistoryTraces();
    updateViewSelection();
    updateGraphTraces();
    placeSliderTriangle();
    placeLevelMeters();
    updatePresetName();
    updatePopups();
    updateTimecodeOffset();
}

void Lum1770Editor::updatePresetName()
{
    auto& p = meterProcessor();
    presetName.setText (p.getProgramName (p.getCurrentProgram()) +
                        (p.parameterSetModified ? modifiedMark : ""));
}

void Lum1770Editor::applyLoudnessZones()
{
    // The loudness splits are stored without the offset, and it is added to each threshold here.
    // With an offset of -23, a split of 0 becomes a threshold of -23.
    const int offset = decibels (offsetId);
    LevelColourZones zones;
    for (int zone = 0; zone < 4; ++zone)
    {
        // Zone 0 is the fourth split: the lowest level takes the first zone.
        zones.thresholds[zone] = (float)(decibels (loudnessSplit1Id + 3 - zone) + offset);
        // Colours are taken in reverse like the splits, but there is one more of them: zones 0 to
        // 3 take colours 4 to 1, and colour 0 is left for the topmost zone, above the first split.
        zones.colours[zone] = zoneColour (loudnessColour0Id + 4 - zone);
    }
    zones.thresholds[4] = unusedZone;
    zones.colours[4] = zoneColour (loudnessColour0Id);
    const float step = ParameterValue::segmentStep (parameter (segmentsId));
    for (auto* meter : {&mlm, &slm})
    {
        meter->setZones (zones);
        meter->setSegmentSize (step);
        meter->setShowPeakA (on (loudnessPeakHoldId));
        // The source is loaded once into a local pointer. The cast yields null for an empty source
        // or one of another type, and such a meter is skipped.
        if (auto* holder = dynamic_cast<OxJuceObserverLevelMeter*> (meter->source.load()))
            holder->setFallTime (0.0f);
    }
    // The distribution takes the same colours and shifted thresholds as the meters, so a level has
    // the same colour in both.
    distributionView.setZones (zones.colours[0], zones.thresholds[0], zones.colours[1],
                               zones.thresholds[1], zones.colours[2], zones.thresholds[2],
                               zones.colours[3], zones.thresholds[3], zones.colours[4]);
}

void Lum1770Editor::applyScaleMarks()
{
    // Works on a copy, because the reference mark is appended to it: -24 for scale choice 2, -23
    // for the others. It lands at the end, so the list is not in descending order.
    auto marks = loudnessMarks;
    marks.add (choice (scaleChoiceId) == 2 ? -24 : -23);
    juce::Array<double> levels;
    for (int mark : marks)
        levels.add (mark);
    // The marks are handed over unshifted and the offset goes separately to the meters, the
    // history graph and the distribution. Adding it to the marks as well would count it twice.
    const int offset = decibels (offsetId);
    for (auto* meter : {&mlm, &slm})
    {
        meter->setLabelValues (marks);
        meter->setValueOffset (offset);
    }
    historyGraph.setLeftGridLevels (levels);
    historyGraph.setGridLevelOffset (offset);
    distributionView.setLevelOffset (offset);
    // Every meter: the panel shows six or eight whatever the prepared channels, and the one
    // with the scale text may belong to none of them.
    for (auto& meter : truePeakMeters)
    {
        meter->setLabelValues (truePeakMarks);
        meter->setScaleDistance (3);
    }
}

// Colours the true-peak meters with the same reversed order of splits and colours as
// applyLoudnessZones, but without the loudness offset: these thresholds are the split levels
// themselves.
void Lum1770Editor::applyTruePeakMeters()
{
    LevelColourZones zones;
    for (int zone = 0; zone < 4; ++zone)
    {
        zones.thresholds[zone] = (float)decibels (truePeakSplit1Id + 3 - zone);
        zones.colours[zone] = zoneColour (truePeakColour0Id + 4 - zone);
    }
    zones.thresholds[4] = unusedZone;
    zones.colours[4] = zoneColour (truePeakColour0Id);
    const int ballistics = juce::jmin (4, choice (ballisticsId));
    for (auto& meter : truePeakMeters)
    {
        meter->setZones (zones);
        if (auto* holder = dynamic_cast<OxJuceObserverLevelMeter*> (meter->source.load()))
            holder->setBallistics (ballistics);
    }
    applyTruePeakHolds();
}

void Lum1770Editor::applyTruePeakHolds()
{
    // "Peak" holds the highest peak for ever, or for a moment when off; "Temp Peak" shows the
    // short hold as well.
    const float hold = on (truePeakPeakHoldId) ? foreverPeakHold : shortPeakHold;
    for (auto& meter : truePeakMeters)
    {
        // The "Peak" switch changes the hold time of peak A, while the "Temp Peak" switch changes
        // just whether peak B is drawn. The time of hold B is left alone here.
        meter->setHoldTime (OxJuceDynamicDisplayLevelMeter::peakHoldA, hold);
        meter->setShowPeakB (on (truePeakTempPeakHoldId));
    }
}

//==============================================================================
void Lum1770Editor::updateModeBadge()
{
    lblModeBadge.setText (loudnessStandardNames[meterProcessor().getLoudnessStandardIndex()],
                          OxJuceButton::allStates);
}

void Lum1770Editor::updateUnitLabels()
{
    const bool lk = meterProcessor().usesLkUnits();
    // An offset of 0 selects the absolute unit names. With LK units, an offset of 0 gives "LKFS"
    // and an offset of -23 gives "LK".
    const bool absolute = decibels (offsetId) == 0;
    const juce::String unit = lk ? (absolute ? "LKFS" : "LK") : (absolute ? "LUFS" : "LU");
    btnLmUnits.setText (unit, OxJuceButton::allStates);
    btnMorSMaxUnits.setText ("(" + unit + ")", OxJuceButton::allStates);
    shortTermReadout.setTitle ("Short-term (" + unit + ")");
    momentaryReadout.setTitle ("Momentary (" + unit + ")");
    integratedReadout.setTitle ("Integrated (" + unit + ")");
    loudnessRangeReadout.setTitle ("Loudness Range");
}

void Lum1770Editor::updateGateText()
{
    auto& engine = meterProcessor().getEngine();
    const bool gating = engine.isGatingOn();
    btnSilenceGateIndicator.setVisible (gating);
    // Without gating the light is hidden and the text emptied, so no gate name from an earlier
    // setting stays on screen.
    if (!gating)
    {
        gateIndicator.setText ({}, OxJuceButton::allStates);
        return;
    }
    const float gate = engine.getRelativeGate();
    // The gate is matched exactly against 8 and 10. For another value neither branch runs, and the
    // text stays as it was.
    if (gate == 8.0f)
        gateIndicator.setText ("Gate G8", OxJuceButton::allStates);
    else if (gate == 10.0f)
        gateIndicator.setText ("Gate G10", OxJuceButton::allStates);
}

void Lum1770Editor::updateUnitsParameter()
{
    // Packs the two unit choices into one number: 0 for LU, 1 for LUFS, 2 for LK and 3 for LKFS.
    // The parameter holds it in thousandths, so LKFS is stored as 0.003.
    const int units = juce::jmin (3, (meterProcessor().usesLkUnits() ? 2 : 0) +
                                         (decibels (offsetId) == 0 ? 1 : 0));
    // Writes on a difference only, so a refresh that finds the right unit does not set the
    // parameter again.
    if ((float)units / 1000.0f != parameter (unitsId))
        setParameter (unitsId, (float)units / 1000.0f);
}

// Binds the controls to consecutive parameters, control i to firstId + i, so the order of the
// array must match the order of the ids. A control that already has its parameter is not bound
// again.
void Lum1770Editor::rebind (OxJuceControl* const* controls, int count, int firstId)
{
    for (int i = 0; i < count; ++i)
        if (controls[i]->getParameterId() != firstId + i)
            controls[i]->bindToParameter (firstId + i, this);
}

void Lum1770Editor::updateSplitBindings()
{
    // The splits and colours of the loudness meters, or those of the true-peak meters.
    const int k = on (meterControlsId) ? 9 : 0;
    OxJuceControl* const splits[] = {&m_dragOptSplit1, &m_dragOptSplit2, &m_dragOptSplit3,
                                     &m_dragOptSplit4};
    // One shift of 9 serves the splits and the colours alike. Each true-peak parameter must
    // therefore stay nine ids after its loudness counterpart; inserting a parameter into one group
    // alone would bind the wrong ones.
    rebind (splits, 4, loudnessSplit1Id + k);
    for (int i = 0; i < numColourControls; ++i)
        colourControls[(size_t)i]->setColourParameterId (loudnessColour0Id + k + i);
}

// buildTruePeakMeters records the option it built for in builtRoutingOption, so a change causes
// one rebuild and later refreshes find the two equal.
void Lum1770Editor::followRouting()
{
    // A routing chosen by the host, a preset or an undo step relabels the meters too.
    if (meterProcessor().getEngine().getRoutingOption() != builtRoutingOption)
        buildTruePeakMeters();
}

void Lum1770Editor::updateMetersPageGroup()
{
    // The host or an undo step may switch "Meter Controls" as well as the page's switch.
    const bool truePeak = on (meterControlsId);
    // The control in this cell tells which group the page shows now, so the page is switched only
    // when it disagrees with the parameter. Moving either selector to another cell must be
    // followed here.
    const auto* shown = metersPanelGrid.getComponent (1, 5);
    if (truePeak && shown != &m_selBallistics)
        showTruePeakSettings (true);
    else if (!truePeak && shown != &m_selOptMode)
        showLoudnessSettings (true);
}

void Lum1770Editor::updateAlertBindings()
{
    // The same twelve controls serve two sets of alert parameters, the second one four ids after
    // the first. The rows in the three arrays must keep the order of the parameters, since rebind
    // counts up from the first id.
    const int k = on (alertControlsId) ? 4 : 0;
    OxJuceControl* const active[] = {&m_btnActiveMinMomentary, &m_btnActiveMinShortTerm,
                                     &m_btnActiveMinIntegrated, &m_btnActiveMinLRA};
    OxJuceControl* const levels[] = {&m_dragAlertMinMomentary, &m_dragAlertMinShortTerm,
                                     &m_dragAlertMinIntegrated, &m_dragAlertMinLRA};
    OxJuceControl* const periods[] = {&m_dragPeriodMinMomentary, &m_dragPeriodMinShortTerm,
                                      &m_dragPeriodMinIntegrated, &m_dragPeriodMinLRA};
    rebind (active, numAlertRows, firstAlertActiveId + k);
    rebind (levels, numAlertRows, firstAlertLevelId + k);
    rebind (periods, numAlertRows, firstAlertPeriodId + k);
}

void Lum1770Editor::updateLogoTexts()
{
    oneLineLogo.setText ("ORVEX Audio Lumox", OxJuceButton::allStates);
    // numLogoLines must not exceed the number of strings here, or the loop would read past the
    // array.
    const char* const lines[] = {"ORVEX", "Audio", "Lumox"};
    for (int i = 0; i < numLogoLines; ++i)
        multilineLogo[(size_t)i]->setText (lines[i], OxJuceButton::allStates);
}

void Lum1770Editor::updateTimeModes()
{
    auto* p = getProcessor();
    if (p->runningInStandaloneHost)
        ctlTimeMode.disableItem ("Time Code");
    if (!p->runningUnderAudioSuite)
        return;
    // The selection moves to time code before the other two modes are disabled, so the menu is not
    // left on a disabled item.
    if (ctlTimeMode.getCurrentId() != timeCodeMode)
        ctlTimeMode.selectItem (timeCodeMode);
    ctlTimeMode.disableItem ("Elapsed");
    ctlTimeMode.disableItem ("System");
}

void Lum1770Editor::updateFrameRateSelector()
{
    // The host's own frame rate wins while it gives one.
    selTimeCodeSetting.setDisabled (getProcessor()->frameRateKnown);
}

void Lum1770Editor::updateStandaloneControls()
{
    if (!getProcessor()->runningInStandaloneHost)
        return;
    // The casts give the braced list a single element type, which the loop needs when the controls
    // are of different classes.
    for (juce::Component* c :
         {(juce::Component*)&m_btnIntAutoTransport, (juce::Component*)&lineResetPlay,
          (juce::Component*)&linePlayPause, (juce::Component*)&lineAutoReset})
        c->setVisible (false);
}

//==============================================================================
void Lum1770Editor::applyLoudnessScale()
{
    const float upper = (float)decibels (loudnessUpperId);
    const float lower = (float)decibels (loudnessLowerId);
    for (auto* meter : {&mlm, &slm})
    {
        meter->setMinimum (lower);
        meter->setMaximum (upper);
    }
    setHistoryRange();
    storeGraphRange();
    // The macro strip gets its threshold from the true-peak clip level, not from the loudness
    // scale, as its over source is the true-peak history.
    macroGraph.setThreshold (truePeakClipDb());
}

void Lum1770Editor::setHistoryRange()
{
    const double upper = decibels (loudnessUpperId);
    const double lower = decibels (loudnessLowerId);
    historyGraph.setLevelRanges (lower, upper, lower, 3.0);
    // The macro strip's range ends 1 above the loudness scale: with an upper limit of 0 it reaches
    // 1.
    macroGraph.setRanges ((float)lower, (float)upper + 1.0f, (float)lower, 6.0f);
}

void Lum1770Editor::storeGraphRange()
{
    distributionView.setLevelRange ((float)decibels (loudnessLowerId),
                                    (float)decibels (loudnessUpperId));
}

void Lum1770Editor::applyTruePeakScale()
{
    for (auto& meter : truePeakMeters)
    {
        meter->setMaximum ((float)decibels (truePeakUpperId));
        meter->setMinimum ((float)decibels (truePeakLowerId));
    }
}

void Lum1770Editor::updateHistoryTraces()
{
    historyGraph.setTraceVisible ("Int", on (showGraphIntId));
    historyGraph.setTraceVisible ("M", on (showGraphMId));
    historyGraph.setTraceVisible ("S", on (showGraphSId));
    historyGraph.setTraceVisible ("V", on (showGraphVId));
    // "TP" is handled unlike the other traces: its switch controls the marking above the clip
    // level, not a call to setTraceVisible.
    historyGraph.setTraceMarkAbove ("TP", on (showGraphTpId), truePeakClipDb());
    historyGraph.setTraceFill ("S", true, parameter (graphOpacityId));
    historyGraph.setTraceInReadout ("TP", on (showGraphTpId));
    historyGraph.setTraceInReadout ("M", on (showGraphMId));
    historyGraph.setTraceInReadout ("S", on (showGraphSId));
}

void Lum1770Editor::updateGraphTraces()
{
    // Slot 0 of the splits stays unused, so that s[i] is the border between colours c[i - 1] and
    // c[i].
    double s[5] = {};
    juce::Colour c[5];
    for (int i = 0; i < 5; ++i)
        c[i] = zoneColour (loudnessColour0Id + i);
    for (int i = 1; i < 5; ++i)
        s[i] = decibels (loudnessSplit1Id + i - 1);
    const float opacity = parameter (graphOpacityId);
    // One trace at a time carries the zone colours, and short-term wins over momentary. When "S"
    // is shown, "M" loses its zones and its fill; when neither is shown, both keep their last
    // settings.
    if (on (showGraphSId))
    {
        historyGraph.setTraceZones ("S", c[0], s[1], c[1], s[2], c[2], s[3], c[3], s[4], c[4]);
        historyGraph.setTraceFill ("S", true, opacity);
        historyGraph.resetTraceZones ("M");
        historyGraph.setTraceFill ("M", false, 0.1f);
    }
    else if (on (showGraphMId))
    {
        historyGraph.setTraceZones ("M", c[0], s[1], c[1], s[2], c[2], s[3], c[3], s[4], c[4]);
        historyGraph.setTraceFill ("M", true, opacity);
    }
    // The same array is reused for the faint background, so this must come after the traces have
    // taken the full colours.
    for (auto& colour : c)
        colour = colour.withAlpha (0.1f);
    historyGraph.setBackgroundBands (c[0], s[1], c[1], s[2], c[2], s[3], c[3], s[4], c[4]);
}

void Lum1770Editor::updatePopups()
{
    if (parameter (hidePopupsId) == 0.0f)
        return;
    // The parameter acts as a one-time request. It is cleared before the menu is hidden, so that
    // one request closes the menu once and a menu opened later stays open.
    setParameter (hidePopupsId, 0.0f);
    getMenu().setMenuVisible (false);
}

void Lum1770Editor::updateTimecodeOffset()
{
    // Scales each 0 to 1 parameter to the largest value of its field, so that three full
    // parameters give 23:59:59.
    historyGraph.setTimecodeOffset (juce::roundToInt (parameter (offsetHoursId) * 23.0f),
                                    juce::roundToInt (parameter (offsetMinutesId) * 59.0f),
                                    juce::roundToInt (parameter (offsetSecondsId) * 59.0f));
}

} // namespace lumox
