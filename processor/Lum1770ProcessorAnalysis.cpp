// The meter processor's block handler and analysis step: host blocks become 10 ms analysis blocks
// on the history timeline, and each analysis block's results go into every measurement store.

#include "processor/Lum1770Processor.h"

#include <cmath>

namespace lumox
{

namespace
{
constexpr int integrationPlayId = 7;
constexpr int preRollId = 89;
constexpr float silenceLevel = 0.00001f;
constexpr float floorDb = -100.0f;
constexpr float absoluteGateLufs = -70.0f;
constexpr int blocksPerStep = 10;
constexpr int dialogueDelayBlocks = 200;
constexpr int warmUpBlocks = 300;

/** Loudness of a mean-square energy, at least -100; energies at or below 0 read -100. */
float energyLufs (double energy)
{
    return energy > 0.0 ? juce::jmax (floorDb, (float)(10.0 * std::log10 (energy) - 0.691))
                        : floorDb;
}

void widen (BlockRange& range, juce::int64 b)
{
    if (range.empty)
    {
        range = {b, b, false};
        return;
    }
    range.first = juce::jmin (range.first, b);
    range.last = juce::jmax (range.last, b);
}

/** Short-term values count once warmUp blocks have been processed since the first processed
    block. */
bool shortTermCounts (const BlockRange& processed, juce::int64 b, int warmUp)
{
    return !processed.empty && processed.last - processed.first + 1 >= warmUp &&
           b > processed.first + warmUp;
}
} // namespace

//==============================================================================
void Lum1770Processor::processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    const int blockLength = getEngine().getBlockLength();
    if (!m_initialised || blockLength <= 0)
        return; // not prepared, or at a rate the engine cannot measure: audio passes through

    // A reset or session load on another thread holds the lock for a while: this block then
    // passes through unmeasured instead of making the audio thread wait.
    const juce::ScopedTryLock lock (m_analysisLock);
    if (!lock.isLocked())
        return;
    try
    {
        processPendingResets (true);
        checkTimeModeChange();
        if (!followsHostTransport())
            followHostTransport();
        else if (isTransportPlaying (true))
            followHostTransport();
        else if (lastTransportPlaying)
            getEngine().setMeasuring (true); // the timer tick registers the stop
        if (!isTransportPlaying (true))
        {
            // No audio comes to the engine now: a reset just requested shows at once.
            getEngine().serveRequestedResets();
            return;
        }
        sessionJustLoaded = false;
        if (newRunPending.exchange (false) && getTimeMode() != timeModeTimeCode)
            resetRequested = true;
        // A transport start's reset, or a new run's, takes effect before the block that started
        // it.
        processPendingResets (true);

        const int channels =
            juce::jmin (getNumChannels(), buffer.getNumChannels(), preRollBuffer.getNumChannels());
        const int n = buffer.getNumSamples();
        bool discontinuity = false;
        if (processingState == stateReset)
        {
            setProcessingState (statePreBuffer);
            discontinuity = true;
        }

        juce::int64 t = getCurrentTimeSamples();
        int skip = 0;
        const int mode = getTimeMode();
        if (mode == timeModeTimeCode && t != expectedTimeSamples &&
            !placeTimeCodeBlock (t, n, blockLength, skip))
            return;
        if (mode == timeModeSystem)
            placeSystemTime (t, n, blockLength);

        if (preRollBuffer.isEmpty())
            bufferStartSample = t + skip;
        if (n > 0)
        {
            bufferSilent = bufferSilent && buffer.getMagnitude (0, n) <= silenceLevel;
            preRollBuffer.append (buffer, channels, skip);
        }
        analyseBufferedBlocks (t, n, channels, discontinuity);
        writeAutomationLog();
        playedSamples += n;
        elapsedSamples += n;
    }
    catch (...)
    {
        // A failed step measures nothing more for this block; the audio is untouched.
    }
}

bool Lum1770Processor::placeTimeCodeBlock (juce::int64 t, int numSamples, int blockLength,
                                           int& skip)
{
    if (t + numSamples <= 0)
        return false; // wholly before timeline zero
    preRollBuffer.clear();
    bufferSilent = true;
    if (t < 0)
    {
        bufferStartSample = 0;
        skip = (int)-t;
        return true;
    }
    // Buffered audio always starts on a block boundary of the timeline.
    const auto intoBlock = (int)(t % blockLength);
    if (intoBlock != 0)
        skip = blockLength - intoBlock;
    return skip < numSamples;
}

void Lum1770Processor::placeSystemTime (juce::int64& t, int numSamples, int blockLength)
{
    // The history of this mode is one day of wall-clock time: at midnight its timeline wraps
    // with the clock instead of running past the stores' capacity.
    const auto day = (juce::int64) (86400.0 * getSampleRate());
    if (day > 0 && expectedTimeSamples >= day &&
        (preRollBuffer.isEmpty() || bufferStartSample >= day))
    {
        expectedTimeSamples -= day;
        if (!preRollBuffer.isEmpty())
        {
            bufferStartSample -= day;
            lastBlockIndex = bufferStartSample / blockLength - 1;
        }
    }

    // Early blocks, and blocks up to the allowance late, continue the previous one, so that
    // wall-clock jitter does not move the timeline; the distance is taken across midnight.
    const juce::int64 allowance = (juce::int64)maxTimeJumpBlocks * blockLength;
    juce::int64 distance = t - expectedTimeSamples;
    if (day > 0 && distance > day / 2)
        distance -= day;
    else if (day > 0 && distance < -day / 2)
        distance += day;
    // Blocks arrive about one block apart on the wall clock; a longer gap means the stream
    // stood still (a stopped device, a long pause), and the timeline re-anchors on the clock.
    juce::int64 wallGap = t - m_lastSystemWallSamples;
    if (day > 0 && wallGap < -day / 2)
        wallGap += day;
    const bool paused =
        wallGap > (juce::int64)juce::jmax (numSamples, m_lastSystemBlockSamples) + allowance;
    m_lastSystemWallSamples = t;
    m_lastSystemBlockSamples = numSamples;
    if (lastSystemTimeMark != -1 && distance <= allowance && !paused)
    {
        t = expectedTimeSamples;
        lastSystemTimeMark = t;
        return;
    }
    if (lastSystemTimeMark != -1 && t > expectedTimeSamples)
        storedValueTimeline->setRange (expectedTimeSamples / blockLength, (t - 1) / blockLength,
                                       false);
    DBG ("Skipping time - too big a discrepancy (" << (distance - allowance) << ")");
    preRollBuffer.clear();
    bufferSilent = true;
    lastSystemTimeMark = t;
}

void Lum1770Processor::analyseBufferedBlocks (juce::int64 t, int numSamples, int channels,
                                              bool discontinuity)
{
    const int blockLength = getEngine().getBlockLength();
    juce::int64 blockIndex = bufferStartSample / blockLength;
    if (blockIndex != 0 && blockIndex != lastBlockIndex + 1)
        discontinuity = true;

    // During silence about three host blocks stay buffered, so the first sound after silence is
    // analysed together with the silence before it.
    const int need =
        bufferSilent ? juce::jmax (blockLength, silentHoldFactor * hostBlockSize) : blockLength;
    int offset = 0;
    while (preRollBuffer.getNumSamples() - offset >= need)
    {
        if (discontinuity)
        {
            discontinuity = false;
            discontinuityBlock = blockIndex;
        }
        processAnalysisBlock (blockIndex, offset, blockLength, channels);
        ++blockIndex;
        offset += blockLength;
    }

    preRollBuffer.consume (offset);
    bufferStartSample += offset;
    expectedTimeSamples = t + numSamples;
    bufferSilent = bufferSilent || preRollBuffer.getMagnitude() <= silenceLevel;
}

//==============================================================================
void Lum1770Processor::processAnalysisBlock (juce::int64 b, int offset, int blockLength,
                                             int channels)
{
    auto& engine = getEngine();
    const int mode = getTimeMode();
    const int preRollItem =
        juce::jmin (1000, (int)std::lround (getParameterValue (preRollId) * 1000.0f));
    const auto preRollBlocks = (int)(preRollItem * 0.5 * 100.0);

    const float* pointers[SLum1770ChannelMaster::numChannels] = {};
    for (int c = 0; c < juce::jmin (channels, SLum1770ChannelMaster::numChannels); ++c)
        pointers[c] = preRollBuffer.getReadPointer (c, offset);

    const bool integrate =
        mode == timeModeTimeCode || getParameterValue (integrationPlayId) != 0.0f;
    const int window = juce::jmax (shortTermWindowBlocks(), momentaryWindowBlocks());

    // Block 0 starts a measurement, except in "System" mode, where it is merely midnight.
    if (b == 0 && mode != timeModeSystem)
    {
        m_algorithm->requestResetMeasurement (false);
        setProcessingState (stateAnalyse);
        dialogueHoldLimit = 0;
    }
    else if (isTransportPlaying (true) && b != lastBlockIndex + 1)
        restoreEngineFromHistory (b);
    lastBlockIndex = b;

    m_algorithm->processChannels (pointers, blockLength);
    csvSampleCounter += blockLength;
    automationSampleCounter += blockLength;
    alertClockMs += blockLength * 1000.0 / (double)engine.getSampleRate();

    const float momentary = engine.getMomentaryLoudness();
    const float shortTerm = engine.getShortTermLoudness();
    const float integrated = engine.getIntegratedLoudness();
    const float truePeak = engine.getTruePeakLevel();
    const auto blockEnergy = (float)engine.getLastBlockEnergy();
    const auto momentaryEnergy = (float)engine.getLastMomentaryEnergy();

    storedHistoryMatches = compareWithStoredHistory (b, blockEnergy, momentaryEnergy);
    if (storedHistoryMatches)
    {
        if (processingState == statePreBuffer)
            dialogueHoldLimit = b + dialogueDelayBlocks;
        setProcessingState (stateAnalyse);
    }
    else
        markMismatch (b, window, preRollBlocks);

    if (processingState == stateAnalyse)
    {
        const bool tenth = b != 0 && b % blocksPerStep == 0;
        const bool addShortTerm =
            tenth && shortTermCounts (processedBlocks, b, shortTermWarmUpBlocks());
        if (tenth)
            withdrawCountedValues (b, mode != timeModeSystem);
        invalidityTimeline->setAt (b, false);
        momentarySamples.set (b, blockEnergy);
        shortTermSamples.set (b, momentaryEnergy);
        if (mode != timeModeSystem && storedValueTimeline->valueAt (b))
            removeMaxima (b);

        float low = floorDb, high = floorDb;
        engine.getShortTermWindowMinMax (&low, &high);
        truePeakHistory->setValue (b, truePeak);
        momentaryHistory->setValue (b, momentary);
        shortTermHistory->setValue (b, shortTerm);
        minVarianceHistory->setValue (b, low);
        maxVarianceHistory->setValue (b, high);
        integratedValue->setValue (integrated);

        if (b > dialogueDelayBlocks && engine.isDialogueGating() && tenth)
            countDialogueDecision (b);
        if (integrate)
        {
            addMaxima (b);
            blockWeightedSums.set (b, energyLufs (engine.getBlockEnergy()));
            if (tenth && !engine.isDialogueGating())
                countIntegratedValues (b, momentary, shortTerm, addShortTerm);
            averageShortTermValues.set (b, shortTerm);
            averageMomentaryValues.set (b, momentary);
        }
        storedValueTimeline->setAt (b, integrate);
        if (!engine.isSilent())
            widen (nonSilentBlocks, b);
        if (!processedBlocks.empty && b < processedBlocks.first && mode == timeModeTimeCode)
            countEarlyShortTermValues (b);
        widen (processedBlocks, b);
        publishedBlockRanges.publish (processedBlocks, nonSilentBlocks);
    }

    float rangeLow = 0.0f, rangeHigh = 0.0f;
    const float range = shortTermIntegratedStore.loudnessRange (&rangeLow, &rangeHigh);
    updateAlerts (momentary, shortTerm, integrated, range, (juce::int64)alertClockMs);
}

void Lum1770Processor::markMismatch (juce::int64 b, int window, int preRollBlocks)
{
    if (processingState == statePreBuffer)
    {
        if (b > discontinuityBlock + preRollBlocks)
            invalidityTimeline->setRange (
                juce::jmax ((juce::int64)0, discontinuityBlock - dialogueDelayBlocks), b, true);
        return;
    }
    if (processingState != stateAnalyse)
        return;
    invalidityTimeline->setRange (b + 1, b + window, true);
    if (getEngine().isDialogueGating() && b < dialogueHoldLimit)
        invalidityTimeline->setRange (juce::jmax ((juce::int64)0, b - warmUpBlocks), b, true);
}

void Lum1770Processor::withdrawCountedValues (juce::int64 b, bool replay)
{
    // A block written again takes its earlier values back (a replay of the host's timeline, or
    // new "Elapsed" audio over a loaded session), so that the integrated stores count what the
    // history holds. Only a "System" history after midnight keeps its earlier contribution and
    // merely loses its mark: the measurement there spans more than the day the history holds.
    const juce::int64 step = b / blocksPerStep;
    if (momentaryCountedTimeline->valueAt (step))
    {
        if (replay)
            momentaryIntegratedStore.removeValue (averageMomentaryValues.get (b));
        momentaryCountedTimeline->setAt (step, false);
    }
    if (shortTermCountedTimeline->valueAt (step))
    {
        if (replay)
            shortTermIntegratedStore.removeValue (averageShortTermValues.get (b));
        shortTermCountedTimeline->setAt (step, false);
    }
    if (replay && storedValueTimeline->valueAt (b))
        dialogueTimeline->setAt (step, false);
}

void Lum1770Processor::countDialogueDecision (juce::int64 b)
{
    auto& engine = getEngine();
    bool dialogue = false;
    for (int role = 0; role < SLum1770ChannelMaster::numDialogueRoles; ++role)
        dialogue = dialogue || engine.getDialogueDecision (role);

    // The decision belongs to the audio 2 s earlier.
    const juce::int64 p = b - dialogueDelayBlocks;
    dialogueTimeline->setAt (b / blocksPerStep - dialogueDelayBlocks / blocksPerStep, dialogue);
    if (!dialogue || !storedValueTimeline->valueAt (p))
        return;
    const juce::int64 step = p / blocksPerStep;
    if (!momentaryCountedTimeline->valueAt (step))
    {
        momentaryIntegratedStore.addValue (averageMomentaryValues.get (p));
        momentaryCountedTimeline->setAt (step, true);
    }
    if (shortTermCounts (processedBlocks, p, shortTermWarmUpBlocks()) &&
        !shortTermCountedTimeline->valueAt (step))
    {
        shortTermIntegratedStore.addValue (averageShortTermValues.get (p));
        shortTermCountedTimeline->setAt (step, true);
    }
}

void Lum1770Processor::countIntegratedValues (juce::int64 b, float momentary, float shortTerm,
                                              bool addShortTerm)
{
    const juce::int64 step = b / blocksPerStep;
    if (!getEngine().isGatingOn() || momentary > absoluteGateLufs)
    {
        momentaryIntegratedStore.addValue (momentary);
        momentaryCountedTimeline->setAt (step, true);
    }
    if (addShortTerm)
    {
        shortTermIntegratedStore.addValue (shortTerm);
        shortTermCountedTimeline->setAt (step, true);
    }
}

void Lum1770Processor::countEarlyShortTermValues (juce::int64 b)
{
    // The timeline went back before the first processed block: the blocks of the old warm-up
    // now lie far enough after the first one and count, one in ten as on the usual road.
    const juce::int64 first = processedBlocks.first;
    const int warmUp = shortTermWarmUpBlocks();
    for (juce::int64 p = juce::jmax (first, b + warmUp); p < first + warmUp; ++p)
    {
        const juce::int64 step = p / blocksPerStep;
        if (p % blocksPerStep != 0 || !storedValueTimeline->valueAt (p) ||
            shortTermCountedTimeline->valueAt (step))
            continue;
        shortTermIntegratedStore.addValue (averageShortTermValues.get (p));
        shortTermCountedTimeline->setAt (step, true);
    }
}

void Lum1770Processor::addMaxima (juce::int64 b)
{
    // The stored, quantised values, so that a replay removes exactly what was added.
    momentaryMaxHistogram.addValue (momentaryHistory->getValue (b));
    shortTermMaxHistogram.addValue (shortTermHistory->getValue (b));
    truePeakMaxHistogram.addValue (truePeakHistory->getValue (b));
}

void Lum1770Processor::removeMaxima (juce::int64 b)
{
    momentaryMaxHistogram.removeValue (momentaryHistory->getValue (b));
    shortTermMaxHistogram.removeValue (shortTermHistory->getValue (b));
    truePeakMaxHistogram.removeValue (truePeakHistory->getValue (b));
}

//==============================================================================
bool Lum1770Processor::compareWithStoredHistory (juce::int64 b, float blockEnergy,
                                                 float momentaryEnergy)
{
    if (getTimeMode() != timeModeTimeCode || !storedValueTimeline->valueAt (b))
        return true;
    return std::abs (energyLufs (momentarySamples.get (b)) - energyLufs (blockEnergy)) <
               matchTolerance &&
           std::abs (energyLufs (shortTermSamples.get (b)) - energyLufs (momentaryEnergy)) <
               matchTolerance;
}

void Lum1770Processor::restoreEngineFromHistory (juce::int64 b)
{
    if (getTimeMode() != timeModeTimeCode)
        return;
    const int shortTermWindow = shortTermWindowBlocks();
    const int momentaryWindow = momentaryWindowBlocks();
    const juce::int64 lo = juce::jmax ((juce::int64)0, b - shortTermWindow);

    int numShortTerm = 0;
    const auto shortTermRoom = (int)m_shortTermScratch.size();
    bool seen = false, gap = false;
    for (juce::int64 p = b - shortTermWindow; p < b && numShortTerm < shortTermRoom; ++p)
    {
        float energy = 0.0f;
        if (p >= lo && storedValueTimeline->valueAt (p))
        {
            energy = shortTermSamples.get (p);
            seen = true;
        }
        else if (p >= lo && seen)
        {
            gap = true; // a hole in the stored history: nothing pushed for it
            continue;
        }
        m_shortTermScratch[(size_t)numShortTerm++] = energy;
    }
    if (gap)
        invalidityTimeline->setRange (lo, b, true);

    // Block energies as the momentary window saw them: stored ones, zero elsewhere.
    const auto storedEnergy = [this] (juce::int64 p)
    { return p >= 0 && storedValueTimeline->valueAt (p) ? momentarySamples.get (p) : 0.0f; };

    int numMomentary = 0;
    const auto momentaryRoom = (int)m_momentaryScratch.size();
    for (juce::int64 p = b - momentaryWindow; p < b && numMomentary < momentaryRoom; ++p)
        m_momentaryScratch[(size_t)numMomentary++] = storedEnergy (p);

    // The momentary mean at every block of the short-term span, by a sliding sum.
    int numMeans = 0;
    const auto meansRoom = (int)m_meansScratch.size();
    double sum = 0.0;
    for (juce::int64 p = lo - momentaryWindow; p < lo; ++p)
        sum += storedEnergy (p);
    for (juce::int64 q = lo; q < b && numMeans < meansRoom && momentaryWindow > 0; ++q)
    {
        sum += storedEnergy (q) - storedEnergy (q - momentaryWindow);
        m_meansScratch[(size_t)numMeans++] = (float)juce::jmax (0.0, sum / momentaryWindow);
    }

    const float blockEnergy = storedValueTimeline->valueAt (b)
                                  ? std::pow (10.0f, (blockWeightedSums.get (b) + 0.691f) / 10.0f)
                                  : 0.0f;
    auto& engine = getEngine();
    SLum1770ChannelMaster::WindowHistory history;
    history.shortTerm = m_shortTermScratch.data();
    history.numShortTerm = numShortTerm;
    history.momentary = m_momentaryScratch.data();
    history.numMomentary = numMomentary;
    history.momentaryMeans = m_meansScratch.data();
    history.numMomentaryMeans = numMeans;
    engine.rebuildWindows (history, blockEnergy, engine.isDialogueGating());
    setProcessingState (statePreBuffer);
}

int Lum1770Processor::shortTermWindowBlocks() const
{
    const auto& engine = *m_algorithm->getEngine();
    const float blockMs = engine.getBlockMs();
    return blockMs > 0.0f ? (int)(1000.0f / blockMs * engine.getShortTermSeconds()) : 0;
}

int Lum1770Processor::shortTermWarmUpBlocks() const
{
    return juce::jmax (warmUpBlocks, shortTermWindowBlocks());
}

int Lum1770Processor::momentaryWindowBlocks() const
{
    const auto& engine = *m_algorithm->getEngine();
    const float blockMs = engine.getBlockMs();
    return blockMs > 0.0f ? (int)(1000.0f / blockMs * engine.getMomentarySeconds()) : 0;
}

//==============================================================================
void Lum1770Processor::processPendingResets (bool onAudioThread)
{
    if (!resetRequested && !globalResetRequested && alertAcknowledgeRequests.load() == 0)
        return;
    const juce::ScopedLock lock (m_analysisLock);
    const juce::uint32 acknowledged = alertAcknowledgeRequests.exchange (0);
    for (int i = 0; i < numAlerts; ++i)
        if ((acknowledged & (1u << i)) != 0 && m_alerts[i] != nullptr)
            m_alerts[i]->reset();
    if (resetRequested.exchange (false))
    {
        resetHistory();
        const bool global = globalResetRequested.load();
        if (onAudioThread)
            m_algorithm->requestResetMeasurement (global);
        else
            m_algorithm->resetMeasurement (global);
    }
    if (globalResetRequested.exchange (false))
        resetAlerts();
}

void Lum1770Processor::resetHistory()
{
    integratedValue->setValue (floorDb);
    for (int i = 0; i < numHistories; ++i)
        histories (i)->clear (floorDb);
    for (auto* timeline :
         {invalidityTimeline.get(), storedValueTimeline.get(), dialogueTimeline.get(),
          momentaryCountedTimeline.get(), shortTermCountedTimeline.get()})
        timeline->clear();
    momentarySamples.clear();
    shortTermSamples.clear();
    preRollBuffer.clear(); // keeps a channel for every measured channel
    bufferSilent = true;
    blockWeightedSums.clear();
    averageShortTermValues.clear();
    averageMomentaryValues.clear();
    shortTermMaxHistogram.reset();
    momentaryMaxHistogram.reset();
    truePeakMaxHistogram.reset();
    momentaryIntegratedStore.reset();
    shortTermIntegratedStore.reset();
    processingState = stateReset;
    processedBlocks = {};
    nonSilentBlocks = {};
    publishedBlockRanges.publish (processedBlocks, nonSilentBlocks);
    // A "System" history starts again on the wall clock.
    lastSystemTimeMark = -1;
}

void Lum1770Processor::setProcessingState (int state)
{
    if (state == processingState)
        return;
    DBG ("Processor state changed (" << processingStateName (processingState) << " -> "
                                     << processingStateName (state) << ")");
    processingState = state;
}

} // namespace lumox
