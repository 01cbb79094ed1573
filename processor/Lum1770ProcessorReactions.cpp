// The meter processor's reactions to parameter changes, its alerts, maximum resets and the
// automation log.

#include "processor/Lum1770Processor.h"

#include "processor/Lum1770ParameterTable.h"

#include <cmath>

namespace lumox
{

namespace
{
constexpr int routingId = 0;
constexpr int offsetId = 4;
constexpr int gatingModeId = 8;
constexpr int firstLoudnessSplitId = 9;
constexpr int firstTruePeakSplitId = 18;
constexpr int numSplits = 4;
constexpr int loudnessScaleUpperId = 34;
constexpr int loudnessScaleLowerId = 35;
constexpr int truePeakScaleUpperId = 36;
constexpr int truePeakScaleLowerId = 37;
constexpr int firstActiveMinId = 39;
constexpr int firstActiveMaxId = 43;
constexpr int firstAlertMinId = 47;
constexpr int firstAlertMaxId = 51;
constexpr int firstPeriodMinId = 55;
constexpr int firstPeriodMaxId = 59;
// Alert parameters lie in six blocks of four, one entry per alert, from 39 up to this id.
// applyAlertParameter depends on the blocks being contiguous and in this order.
constexpr int lastAlertParameterId = 62;
constexpr int integrationResetId = 64;
constexpr int firstAutoAlertId = 66;
constexpr int autoTruePeakClipId = 74;
constexpr int autoMomentaryId = 75;
constexpr int autoShortTermId = 76;
constexpr int autoIntegratedId = 77;
constexpr int globalResetId = 9027;
constexpr int autoLogOnId = 9028;
constexpr int autoLogFrequencyId = 9029;
constexpr int alwaysOnTopId = 9033;
constexpr int logFrequencyId = 9006;
constexpr int routingDisplayId = 9112;

/** A level from -100 to 0 mapped onto 0..1. */
float automationLevel (float db)
{
    // -23 gives 0.77; levels under -100 stay at 0 and levels above 0 stay at 1.
    return juce::jlimit (0.0f, 1.0f, (db + 100.0f) / 100.0f);
}
} // namespace

// A reset request is only flagged here and ends the call. Other changes go first to the algorithm
// and then to reactToParameter; if either throws, the set is not marked as modified.
void Lum1770Processor::parameterChanged (int id)
{
    // Only a non-zero value asks for a reset. The parameter's return to zero takes the ordinary
    // path below.
    if (id == integrationResetId && getParameterValue (id) != 0.0f)
    {
        // Served at the start of the next block or the editor's next tick.
        resetRequested = true;
        globalResetRequested = getParameterValue (globalResetId) != 0.0f;
        return;
    }
    try
    {
        m_algorithm->applyChannelSettings (id);
        reactToParameter (id);
    }
    catch (...)
    {
        return;
    }
    // Only an edit of the user or the host modifies the set, not the processor's own refreshes
    // and program changes (preparation, transport following).
    if (isPresetParameter (id) && !isApplyingOwnChange())
        parameterSetModified = true;
}

void Lum1770Processor::reactToParameter (int id)
{
    const float v = getParameterValue (id);
    // The layout index is shown as thousandths: index 3 becomes 0.003, and the cap at 1000 keeps
    // the value within 0..1.
    if (id == routingId)
        setParameterFromProgram (
            routingDisplayId, (float)juce::jmin (getChannelLayoutIndex(), 1000) / 1000.0f, false);
    else if (id == gatingModeId)
    {
        const int mode = ParameterValue::choiceIndex (v, 1000);
        const float gates[] = {1000.0f, 8.0f, 10.0f, 10.0f, 1000.0f};
        // Guards the array access; a higher mode leaves the gate as it was.
        if (mode < 5)
            momentaryIntegratedStore.setRelativeGate (gates[mode]);
    }
    else if (id >= firstLoudnessSplitId && id < firstLoudnessSplitId + numSplits)
        keepSplitsOrdered (firstLoudnessSplitId, id - firstLoudnessSplitId);
    else if (id >= firstTruePeakSplitId && id < firstTruePeakSplitId + numSplits)
        keepSplitsOrdered (firstTruePeakSplitId, id - firstTruePeakSplitId);
    else if (id == loudnessScaleUpperId || id == loudnessScaleLowerId)
        keepScaleApart (loudnessScaleUpperId, loudnessScaleLowerId, id);
    else if (id == truePeakScaleUpperId || id == truePeakScaleLowerId)
        keepScaleApart (truePeakScaleUpperId, truePeakScaleLowerId, id);
    else if (id >= firstActiveMinId && id <= lastAlertParameterId)
        applyAlertParameter (id);
    else if (id == alwaysOnTopId)
        alwaysOnTop = v != 0.0f;
    else if (id == logFrequencyId && m_csvWriter != nullptr)
        m_csvWriter->setInterval ((float)ParameterValue::logarithmicIntervalSeconds (v));
}

// Keeps the four splits in descending order, with the edited one winning and its neighbours moved
// to it. From 0.8, 0.6, 0.4, 0.2, raising the third to 0.7 lifts the second to 0.7, while lowering
// the second to 0.3 pulls the third down to 0.3. Equal values are left alone, so a further run on
// an ordered set writes nothing.
void Lum1770Processor::keepSplitsOrdered (int baseId, int changed)
{
    const float v = getParameterValue (baseId + changed);
    for (int i = 0; i < changed; ++i)
        if (v > getParameterValue (baseId + i))
            setParameterWithUndo (baseId + i, v, true, false, false);
    for (int i = numSplits - 1; i > changed; --i)
        if (getParameterValue (baseId + i) > v)
            setParameterWithUndo (baseId + i, v, true, false, false);
}

// When the upper end is not above the lower, the end just edited is written back and the other
// stays put. Levels are compared as whole decibels, so values that differ by less than a step can
// still count as equal.
void Lum1770Processor::keepScaleApart (int upperId, int lowerId, int changed)
{
    const int upper = ParameterValue::levelDb (getParameterValue (upperId));
    const int lower = ParameterValue::levelDb (getParameterValue (lowerId));
    if (upper > lower)
        return;
    // With the upper end at -20, an edited lower end gets 49 / 190, about 0.258. With the lower
    // end at -20, an edited upper end gets 51 / 190, about 0.268. The clamp holds results at the
    // end of the scale within 0..1.
    if (changed == lowerId)
        setParameterWithUndo (lowerId, juce::jlimit (0.0f, 1.0f, (float)(upper + 69) / 190.0f),
                              true, false, false);
    else
        setParameterWithUndo (upperId, juce::jlimit (0.0f, 1.0f, (float)(lower + 71) / 190.0f),
                              true, false, false);
}

void Lum1770Processor::applyAlertParameter (int id)
{
    const float v = getParameterValue (id);
    // The remainder picks the alert and the comparisons below pick the field. Id 57 is 18 past the
    // first, so with four alerts the remainder is 2, and being under 59 it sets that alert's
    // minPeriodMs. The comparisons must stay in ascending order, since each relies on the earlier
    // ones having failed.
    const int measure = (id - firstActiveMinId) % numAlerts;
    auto* alert = m_alerts[measure].get();
    if (alert == nullptr)
        return;
    if (id < firstActiveMaxId)
        alert->minActive = v != 0.0f;
    else if (id < firstAlertMinId)
        alert->maxActive = v != 0.0f;
    else if (id < firstAlertMaxId)
        alert->minLevel = (float)ParameterValue::levelDb (v);
    else if (id < firstPeriodMinId)
        alert->maxLevel = (float)ParameterValue::levelDb (v);
    else if (id < firstPeriodMaxId)
        alert->minPeriodMs = ParameterValue::alertPeriodInSeconds (v) * 1000;
    else
        alert->maxPeriodMs = ParameterValue::alertPeriodInSeconds (v) * 1000;
}

//==============================================================================
AlertRecord* Lum1770Processor::getAlert (int index) const
{
    // A bad index and an alert not yet created both give null, so callers such as isAlertRaised
    // need one test.
    return index >= 0 && index < numAlerts ? m_alerts[index].get() : nullptr;
}

void Lum1770Processor::updateAlerts (float momentary, float shortTerm, float integrated,
                                     float range, juce::int64 nowMs)
{
    // Only the first entry is tested before all four are used, so the alerts have to be created
    // and dropped together.
    if (m_alerts[0] == nullptr)
        return;
    // The offset is taken off the three loudness levels: -20 with an offset of 3 is checked as
    // -23. The range goes in as it is, since shifting both ends of a difference leaves it
    // unchanged.
    const float offset = (float)ParameterValue::levelDb (getParameterValue (offsetId));
    const bool silent = getEngine().isSilent();
    m_alerts[momentaryAlert]->update (momentary - offset, silent, nowMs);
    m_alerts[shortTermAlert]->update (shortTerm - offset, silent, nowMs);
    m_alerts[integratedAlert]->update (integrated - offset, silent, nowMs);
    m_alerts[rangeAlert]->update (range, silent, nowMs);
}

void Lum1770Processor::resetAlerts()
{
    for (auto& alert : m_alerts)
        if (alert != nullptr)
            alert->reset();
}

void Lum1770Processor::requestAlertAcknowledge (int index)
{
    // Each alert has one bit, index 2 being the value 4. The atomic OR keeps requests for other
    // alerts that arrive at the same time, and repeated requests for one alert merge. The index
    // test also keeps the shift valid.
    if (index >= 0 && index < numAlerts)
        alertAcknowledgeRequests.fetch_or (1u << index);
}

bool Lum1770Processor::isAlertAcknowledgePending (int index) const
{
    return index >= 0 && index < numAlerts &&
           (alertAcknowledgeRequests.load() & (1u << index)) != 0;
}

void Lum1770Processor::resetShortTermMax()
{
    // The maximum is reset in the histogram and in the engine, so both start again together.
    shortTermMaxHistogram.reset();
    getEngine().resetShortTermMax();
}

void Lum1770Processor::resetMomentaryMax()
{
    momentaryMaxHistogram.reset();
    getEngine().resetMomentaryMax();
}

void Lum1770Processor::resetTruePeakMax()
{
    truePeakMaxHistogram.reset();
    // Every channel: one the host no longer feeds may still hold an earlier preparation's peak.
    for (int c = 0; c < SLum1770ChannelMaster::numChannels; ++c)
        getEngine().getAnalyser (c).resetTruePeakMax();
}

// Sends at most one report per call, once enough samples have been counted. Alert flags are
// consumed by the report, so each tells what was raised since the previous one.
void Lum1770Processor::writeAutomationLog()
{
    if (getParameterValue (autoLogOnId) == 0.0f || m_alerts[0] == nullptr)
        return;
    const double seconds =
        ParameterValue::logarithmicIntervalSeconds (getParameterValue (autoLogFrequencyId));
    const auto interval = (juce::int64) (seconds * getSampleRate());
    // An interval of zero, as with no sample rate, would otherwise let every call report.
    if (interval <= 0 || automationSampleCounter < interval)
        return;
    // Subtracting rather than zeroing keeps the surplus, so reports do not drift: 50000 counted
    // against 48000 leaves 2000 for the next one.
    automationSampleCounter -= interval;

    // Reported every interval, also unchanged, so that the host records each report.
    for (int i = 0; i < numAlerts; ++i)
    {
        // Ids alternate between maximum and minimum: alert 1 reports its maximum on 68 and its
        // minimum on 69.
        auto& alert = *m_alerts[i];
        // Taken in one step each, so a raise between the report and the clear is not lost.
        setParameterFromProgram (firstAutoAlertId + 2 * i,
                                 alert.maxAutomationPending.exchange (false) ? 1.0f : 0.0f, true);
        setParameterFromProgram (firstAutoAlertId + 2 * i + 1,
                                 alert.minAutomationPending.exchange (false) ? 1.0f : 0.0f, true);
    }
    auto& engine = getEngine();
    // Any bit set in the mask reports 1, whichever channel it belongs to.
    setParameterFromProgram (autoTruePeakClipId, engine.takeClipMask (1) != 0 ? 1.0f : 0.0f, true);
    // The returned level is dropped, so the call counts only for its effect inside the engine;
    // keep it ahead of the slot read that follows.
    engine.getMomentaryLoudness();
    setParameterFromProgram (
        autoMomentaryId,
        automationLevel (engine.takeReaderSlot (SLum1770ChannelMaster::momentaryMaxSlot, 1)), true);
    engine.getShortTermLoudness();
    setParameterFromProgram (
        autoShortTermId,
        automationLevel (engine.takeReaderSlot (SLum1770ChannelMaster::shortTermMaxSlot, 1)), true);
    // Unlike the two maxima above, this is the gated value at the time of the report, and nothing
    // is taken or cleared.
    setParameterFromProgram (autoIntegratedId,
                             automationLevel (momentaryIntegratedStore.gatedLoudness()), true);
}

} // namespace lumox
