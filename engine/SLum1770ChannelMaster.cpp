/*
 * Measures the loudness of multichannel audio. process cuts the input into fixed blocks, sums each
 * block's weighted channel energies and pushes the sum into a momentary and a short-term sliding
 * window. At every tenth measured block the window readings go on towards two histograms, from
 * which integrated loudness and loudness range are computed. A configure call with unusable values
 * leaves the engine idle. Settings and the wider resets claim the engine through
 * ScopedConfiguration, while the request methods only set atomic bits that the next process call
 * serves first.
 */
#include "engine/SLum1770ChannelMasterPrivate.h"

#include "engine/ChannelOrder.h"
#include "engine/LoudnessConversions.h"

#include <algorithm>
#include <cmath>

namespace lumox
{

namespace
{
constexpr float silenceThresholdLufs = -70.0f;
constexpr float floorLufs = -100.0f;
constexpr float surroundWeight = 1.41f;
// Histogram values are taken once in this many blocks: with 10 ms blocks every 100 ms, so
// successive 400 ms momentary windows overlap by 75 %.
constexpr int stepBlocks = 10;
constexpr float denormalFloor = 1.0e-20f;
constexpr float defaultBlockMs = 10.0f;
constexpr float defaultMomentarySeconds = 0.4f;

// Number of whole blocks in a window, rounded down: 10 ms and 0.4 s give 40, 30 ms and 0.4 s give
// 13. The block length must not be 0.
int windowLength (float blockMs, float seconds)
{
    return (int)((1000.0f / blockMs) * seconds);
}
} // namespace

//==============================================================================
SLum1770ChannelMaster::SLum1770ChannelMaster()
    : m_momentaryAverage (std::make_unique<CRunningAverage> (
          windowLength (defaultBlockMs, defaultMomentarySeconds), 0.0f)),
      m_shortTermAverage (std::make_unique<CRunningAverage> (
          1, 0.0f, windowLength (defaultBlockMs, maxShortTermSeconds))),
      m_shortTermMomentaryMeans (std::make_unique<CRunningAverage> (
          1, 0.0f, windowLength (defaultBlockMs, maxShortTermSeconds)))
{
    for (auto& slots : m_readerSlots)
        for (auto& slot : slots)
            slot = floorLufs;
    for (auto& decision : m_decisions)
        decision = false;
    for (auto& average : m_roleAverages)
        average = std::make_unique<CRunningAverage> (m_momentaryAverage->getLength(), 0.0f);
    for (auto& line : m_delayLines)
        line = std::make_unique<CDelayFilter<float>> (dialogueDelaySteps, true);
    std::fill (std::begin (m_heldRangeValues), std::end (m_heldRangeValues), floorLufs);

    // Instant fall makes the holders return the written loudness itself; the sliding windows
    // already do the smoothing.
    m_momentaryHolder.setFallTime (0.0f);
    m_shortTermHolder.setFallTime (0.0f);
    resetMeasurement();
}

SLum1770ChannelMaster::~SLum1770ChannelMaster() = default;

//==============================================================================
void SLum1770ChannelMaster::configure (float sampleRate, float momentarySeconds,
                                       float shortTermSeconds, float blockMs)
{
    const int blockLength = (int)((double)sampleRate * (double)blockMs * 0.001);
    const int momentaryLength = blockMs > 0.0f ? windowLength (blockMs, momentarySeconds) : 0;
    if (!(sampleRate > 0.0f) || blockLength < 1 || momentaryLength < 1)
    {
        // Unusable settings idle the engine instead of leaving the old ones active: a block length
        // of 0 makes process consume no samples, and a block duration of 0 makes the loudness
        // readers return the floor.
        const ScopedConfiguration claim (*this);
        m_sampleRate = 0.0f;
        m_blockMs = 0.0f;
        m_blockLength = 0;
        return;
    }

    // What it replaces is freed when `prepared` goes, after the engine is free again.
    Preparation prepared = prepare (sampleRate, blockLength, momentaryLength,
                                    windowLength (blockMs, maxShortTermSeconds));
    // The claim must be declared after `prepared`: locals are destroyed in reverse order, so the
    // claim is released first and the replaced buffers are freed afterwards.
    const ScopedConfiguration claim (*this);
    m_sampleRate = sampleRate;
    m_blockMs = blockMs;
    m_blockLength = blockLength;
    for (int i = 0; i < numChannels; ++i)
    {
        m_analysers[i].configure (sampleRate, blockMs);
        if (i == roleLeftSurround || i == roleRightSurround)
            m_analysers[i].setWeight (surroundWeight);
        else if (i == roleLfe)
            m_analysers[i].setWeight (0.0f);
    }
    installWindows (prepared, momentaryLength);
    m_momentarySeconds = momentarySeconds;
    // No normal window length equals -1, so the call below gets past its unchanged-value check,
    // sizes the window for the new block length and resets the measurement. It relies on m_blockMs
    // and the new windows being in place already.
    m_shortTermSeconds = -1.0f;
    setShortTermWindow (shortTermSeconds);

    m_silent = true;
    m_momentaryGated = false;
    m_momentaryMax = floorLufs;
    m_shortTermMax = floorLufs;
    for (auto& slots : m_readerSlots)
        for (auto& slot : slots)
            slot = floorLufs;
    m_gatingOn = true;
    m_overload = false;

    installDialogueDetectors (prepared);
}

// Does the allocating part of configure before the engine is claimed. Members left null in the
// result mean that the present object is large enough and stays in use.
SLum1770ChannelMaster::Preparation SLum1770ChannelMaster::prepare (float sampleRate,
                                                                   int blockLength,
                                                                   int momentaryLength,
                                                                   int shortTermCapacity) const
{
    Preparation prepared;
    // Windows are reallocated only for a block length other than the usual 10 ms, so readers on
    // other threads keep valid windows.
    if (momentaryLength > m_momentaryAverage->getCapacity())
    {
        prepared.momentaryAverage = std::make_unique<CRunningAverage> (momentaryLength, 0.0f);
        for (auto& average : prepared.roleAverages)
            average = std::make_unique<CRunningAverage> (momentaryLength, 0.0f);
    }
    // The capacity covers the longest short-term window allowed, so setShortTermWindow can later
    // change the length without allocating.
    if (shortTermCapacity > m_shortTermAverage->getCapacity())
    {
        prepared.shortTermAverage = std::make_unique<CRunningAverage> (1, 0.0f, shortTermCapacity);
        prepared.shortTermMomentaryMeans =
            std::make_unique<CRunningAverage> (1, 0.0f, shortTermCapacity);
    }
    if (m_sumBufferCapacity < blockLength)
    {
        prepared.sumBuffer.reset (new float[(size_t)blockLength]);
        prepared.sumBufferCapacity = blockLength;
    }
    if (isDialogueRate (sampleRate) && !detectorsPrimedFor (sampleRate))
    {
        prepared.detectors = primeDialogueDetectors (sampleRate);
        prepared.detectorRate = sampleRate;
    }
    return prepared;
}

void SLum1770ChannelMaster::installWindows (Preparation& prepared, int momentaryLength)
{
    // Swapping hands the old windows to `prepared`, which outlives the claim, so nothing is freed
    // here.
    if (prepared.momentaryAverage != nullptr)
    {
        std::swap (m_momentaryAverage, prepared.momentaryAverage);
        for (int k = 0; k < numDialogueRoles; ++k)
            std::swap (m_roleAverages[k], prepared.roleAverages[k]);
    }
    // Set even when nothing was swapped, as a shorter window reuses the larger capacity. The role
    // windows always get the same length as the momentary one.
    m_momentaryAverage->setLength (momentaryLength);
    for (auto& average : m_roleAverages)
        average->setLength (momentaryLength);

    if (prepared.shortTermAverage != nullptr)
    {
        std::swap (m_shortTermAverage, prepared.shortTermAverage);
        std::swap (m_shortTermMomentaryMeans, prepared.shortTermMomentaryMeans);
    }
    if (prepared.sumBuffer != nullptr)
    {
        std::swap (m_sumBuffer, prepared.sumBuffer);
        std::swap (m_sumBufferCapacity, prepared.sumBufferCapacity);
    }
}

// Changing the window discards the whole measurement, histograms included; asking for the length
// already set returns early and keeps it. Claims nest here, since configure calls this while
// holding its own.
void SLum1770ChannelMaster::setShortTermWindow (float seconds)
{
    const ScopedConfiguration claim (*this);
    if (m_blockMs <= 0.0f || seconds == m_shortTermSeconds)
        return;

    // At 10 ms blocks 3 s becomes 300 entries. The clamp keeps at least one entry and never
    // exceeds what was allocated.
    const int length =
        std::clamp (windowLength (m_blockMs, seconds), 1, m_shortTermAverage->getCapacity());
    m_shortTermAverage->setLength (length);
    m_shortTermMomentaryMeans->setLength (length);
    m_shortTermSeconds = seconds;
    doResetMeasurement();
}

void SLum1770ChannelMaster::setGatingMode (int mode)
{
    bool unprimed = false;
    {
        const ScopedConfiguration claim (*this);
        switch (mode)
        {
        case 1:
            setRelativeGate (true, 8.0f);
            break;
        case 2:
        case 3:
            setRelativeGate (true, 10.0f);
            break;
        case 4:
            // A gate of 100 LU counts as no gate in setRelativeGate, so this mode ends with
            // m_gatingOn false, just as the default case does, and differs from it only in the
            // dialogue gating below.
            setRelativeGate (true, 100.0f);
            break;
        default:
            setRelativeGate (false, 100.0f);
            break;
        }
        unprimed = applyDialogueGating (mode == 4);
    }
    // Logged after the inner scope has released the claim, so that the engine is not held
    // meanwhile.
    if (unprimed)
        logUnprimedDetectors();
}

void SLum1770ChannelMaster::setRelativeGate (bool enabled, float gateLu)
{
    const ScopedConfiguration claim (*this);
    const bool on = enabled && gateLu != 100.0f;
    // This flag also switches the absolute gate at -70 LUFS, which addIntegratedValue and
    // storeRangeValue apply before a value reaches its histogram.
    m_gatingOn = on;
    m_integratedHistogram.setRelativeGate (on ? gateLu : 100.0f);
}

void SLum1770ChannelMaster::setChannelLayout (int routingOption)
{
    const ScopedConfiguration claim (*this);
    // An option out of range becomes 1, so applyWeights only ever looks up roles for a valid one.
    m_routingOption = routingOption >= 0 && routingOption < numRoutingOptions ? routingOption : 1;
    applyWeights();
}

void SLum1770ChannelMaster::setRearSurroundWeightDb (float db)
{
    const ScopedConfiguration claim (*this);
    // The same as 10^(db / 10), a factor for energies rather than amplitudes: 1.5 dB gives about
    // 1.41.
    m_rearSurroundWeight = std::exp (db * 2.0f * std::log (10.0f) / 20.0f);
    applyWeights();
}

void SLum1770ChannelMaster::applyWeights()
{
    for (int i = 0; i < numChannels; ++i)
    {
        float weight = 1.0f;
        switch (channelRoleOf (m_routingOption, i))
        {
        case roleLfe:
            // A weight of 0 takes the channel out of the energy sum while its analyser keeps
            // running.
            weight = 0.0f;
            break;
        case roleLeftSurround:
        case roleRightSurround:
            weight = surroundWeight;
            break;
        case roleRearLeft:
        case roleRearRight:
            weight = m_rearSurroundWeight;
            break;
        default:
            break;
        }
        m_analysers[i].setWeight (weight);
    }
}

void SLum1770ChannelMaster::setMeasuring (bool measuring)
{
    const ScopedConfiguration claim (*this);
    // Stops only the histogram part of processFullBlock; the windows, holders and maxima go on
    // following the audio.
    m_measuring = measuring;
}

void SLum1770ChannelMaster::setIncludeLeadingSilence (bool include)
{
    const ScopedConfiguration claim (*this);
    m_includeLeadingSilence = include;
    // A running measurement keeps its present state; for it the new choice takes effect at the
    // next measurement reset.
    if (!m_measuring)
        m_awaitingSound = !include;
}

void SLum1770ChannelMaster::setIncludeTrailingSilence (bool include)
{
    const ScopedConfiguration claim (*this);
    m_includeTrailingSilence = include;
    m_heldSilentSteps = 0;
}

void SLum1770ChannelMaster::setTruePeakClipLevel (float dbtp)
{
    const ScopedConfiguration claim (*this);
    for (auto& analyser : m_analysers)
        analyser.setClipLevel (dbtp);
}

//==============================================================================
void SLum1770ChannelMaster::resetMeasurement()
{
    const ScopedConfiguration claim (*this);
    doResetMeasurement();
}

// The narrowest of three nested resets: it clears windows, histograms and counters but keeps the
// maxima. doResetInternal adds the maxima and the analysers, and doResetAll also the holders and
// the overload flag. The caller must already hold the engine.
void SLum1770ChannelMaster::doResetMeasurement()
{
    m_blockEnergy = 0.0f;
    m_integratedHistogram.reset();
    m_rangeHistogram.reset();
    m_integratedStepCounter = 0;
    m_rangeStepCounter = 0;
    m_momentaryAverage->reset();
    m_shortTermAverage->reset();
    m_shortTermMomentaryMeans->reset();
    for (auto& average : m_roleAverages)
        average->reset();
    for (auto& analyser : m_analysers)
        analyser.clearBlock();
    m_heldSilentSteps = 0;
    m_blocksMeasured = 0;
    m_momentaryBlocksHeld = 0;
    m_heldRangeCount = 0;
    m_awaitingSound = !m_includeLeadingSilence;
    std::fill (std::begin (m_heldRangeValues), std::end (m_heldRangeValues), floorLufs);
    m_heldRangeSilentSteps = 0;
    resetDialogueDetectors();
}

void SLum1770ChannelMaster::resetAll()
{
    const ScopedConfiguration claim (*this);
    doResetAll();
}

void SLum1770ChannelMaster::doResetAll()
{
    m_shortTermAverage->reset();
    m_momentaryHolder.reset();
    m_shortTermHolder.reset();
    doResetMeasurement();
    m_momentaryMax = floorLufs;
    m_shortTermMax = floorLufs;
    m_overload = false;
    for (auto& analyser : m_analysers)
        analyser.reset();
}

void SLum1770ChannelMaster::resetAnalysers()
{
    const ScopedConfiguration claim (*this);
    for (auto& analyser : m_analysers)
        analyser.reset();
}

void SLum1770ChannelMaster::resetInternal()
{
    const ScopedConfiguration claim (*this);
    doResetInternal();
}

void SLum1770ChannelMaster::doResetInternal()
{
    doResetMeasurement();
    m_momentaryMax = floorLufs;
    m_shortTermMax = floorLufs;
    for (auto& analyser : m_analysers)
        analyser.reset();
}

// Takes no claim because the maximum is a single atomic; updateMax replaces the floor with the
// next reading.
void SLum1770ChannelMaster::resetMomentaryMax()
{
    m_momentaryMax = floorLufs;
}

void SLum1770ChannelMaster::resetShortTermMax()
{
    m_shortTermMax = floorLufs;
}

// Bits accumulate, so several requests made before the next block are served together, and the
// caller never waits for the engine.
void SLum1770ChannelMaster::requestResetMeasurement()
{
    m_requests.fetch_or (requestMeasurementReset);
}

void SLum1770ChannelMaster::requestResetAll()
{
    m_requests.fetch_or (requestFullReset);
}

void SLum1770ChannelMaster::requestInternalReset()
{
    m_requests.fetch_or (requestInternalResetBit);
}

void SLum1770ChannelMaster::serveRequestedResets()
{
    const ScopedBlock block (*this);
    serveRequests();
}

void SLum1770ChannelMaster::serveRequests()
{
    // Taking and clearing the bits in one step keeps a request that arrives during the reset for
    // the next call. Only the widest reset asked for runs, since it includes the narrower ones.
    const juce::uint32 requests = m_requests.exchange (0);
    if ((requests & requestFullReset) != 0)
    {
        doResetAll();
        return;
    }
    if ((requests & requestInternalResetBit) != 0)
        doResetInternal();
    else if ((requests & requestMeasurementReset) != 0)
        doResetMeasurement();
}

void SLum1770ChannelMaster::rebuildWindows (const WindowHistory& history, float blockEnergy,
                                            bool restoreDialogueDetectors)
{
    const ScopedBlock block (*this);
    // Pending resets go first; served later, they would wipe the windows rebuilt below.
    serveRequests();
    if (m_blockMs > 0.0f)
    {
        for (int i = 0; i < history.numShortTerm; ++i)
            pushShortTermValue (history.shortTerm[i]);
        // These pushes do not advance m_momentaryBlocksHeld, so restored entries do not count
        // towards the full window that integrated loudness waits for.
        for (int i = 0; i < history.numMomentary; ++i)
            pushMomentaryValue (history.momentary[i]);
        // The means of the whole span, so the lowest and highest show no audio from before.
        m_shortTermMomentaryMeans->reset();
        for (int i = 0; i < history.numMomentaryMeans; ++i)
            m_shortTermMomentaryMeans->push (history.momentaryMeans[i]);
    }
    m_blockEnergy = blockEnergy;
    if (restoreDialogueDetectors)
        resetDialogueDetectors();
}

//==============================================================================
void SLum1770ChannelMaster::processBuffer (juce::AudioSampleBuffer& buffer)
{
    // Entries past the buffer's channels stay null, which is how process finds the channel count.
    const float* channels[numChannels] = {};
    const int count = std::min (numChannels, buffer.getNumChannels());
    for (int i = 0; i < count; ++i)
        channels[i] = buffer.getReadPointer (i);
    process (channels, buffer.getNumSamples());
}

void SLum1770ChannelMaster::process (const float* const* channels, int numSamples)
{
    const ScopedBlock block (*this);
    serveRequests();
    if (m_dialogueGating && !m_detectorsInUse)
        ensureDialogueDetectorsRestored();

    int numCounted = 0;
    // Counting stops at the first null pointer, so any channel after a gap is ignored.
    while (numCounted < numChannels && channels != nullptr && channels[numCounted] != nullptr)
        ++numCounted;
    // Channels fed by the previous call but absent from this one are told so, once, as m_numFed
    // then takes the new count.
    for (int i = numCounted; i < m_numFed; ++i)
        m_analysers[i].stopFeeding();
    m_numFed = numCounted;

    const float* positions[numChannels] = {};
    std::copy (channels, channels + numCounted, positions);

    int remaining = m_blockLength > 0 ? numSamples : 0;
    while (remaining > 0)
    {
        // A chunk never crosses a block boundary, and the first analyser's fill level stands for
        // every channel. With 480-sample blocks, 100 samples already held and 512 arriving, the
        // chunks are 380, which completes a block, and then 132.
        const int chunk = std::min (remaining, m_blockLength - m_analysers[0].getSamplesInBlock());
        feedDialogueDetectors (positions, numCounted, chunk);
        ChannelLoudnessAnalyser::processChannels (m_analysers, positions, numCounted, chunk);
        for (int i = 0; i < numCounted; ++i)
            positions[i] += chunk;
        remaining -= chunk;

        if (m_analysers[0].getSamplesInBlock() >= m_blockLength)
        {
            sumBlockEnergies (numCounted);
            processFullBlock (numCounted);
        }
    }
}

void SLum1770ChannelMaster::sumBlockEnergies (int numCounted)
{
    // The analysers' energies are sums over a block, so this limit corresponds to a mean of 100
    // per sample.
    const float limit = 100.0f * (float)m_blockLength;
    float sum = 0.0f;
    for (int i = 0; i < numCounted; ++i)
    {
        auto& analyser = m_analysers[i];
        const float e = analyser.getBlockEnergy();
        analyser.clearBlock();

        // A blown-up filter: non-finite on any channel, or out of range beyond the front pair.
        // Only the filters are poisoned; the peaks and overs measured meanwhile stand.
        const bool blownUp = !std::isfinite (e) || (i > 1 && !(e > -limit && e < limit));
        if (blownUp)
        {
            analyser.resetFilters();
            // The channel adds nothing to this block, so one bad value cannot spread into the
            // sliding windows; the other channels still count.
            continue;
        }

        // Dividing by the block length makes this a mean, comparable between sample rates and
        // block lengths.
        const float weighted = e * analyser.getWeight() / (float)m_blockLength;
        sum += weighted;
        if (m_dialogueGating && numCounted >= 3)
            pushRoleEnergy (i, weighted);
    }
    // Flushes tiny sums, and any negative one, to exact zero so that denormals do not enter the
    // windows.
    m_blockEnergy = sum < denormalFloor ? 0.0f : sum;
}

// Besides the block energy, this records the momentary mean after each block, the series from
// which getShortTermWindowMinMax finds its extremes. The held count stops at the window length, 40
// for 400 ms of 10 ms blocks.
void SLum1770ChannelMaster::pushMomentaryWindow (float energy)
{
    m_momentaryAverage->push (energy);
    m_shortTermMomentaryMeans->push ((float)m_momentaryAverage->getAverage());
    if (m_momentaryBlocksHeld < m_momentaryAverage->getLength())
        ++m_momentaryBlocksHeld;
}

void SLum1770ChannelMaster::processFullBlock (int numCounted)
{
    const float energy = m_blockEnergy;
    pushMomentaryWindow (energy);
    m_shortTermAverage->push (energy);

    // These getters also update the maxima and reader slots, so every block reaches them even if
    // no other thread reads in the meantime.
    float momentary = getMomentaryLoudness();
    // Written as an amplitude because the holder converts back with 20 * log10: -20 LUFS is stored
    // as 0.1 and read as -20.
    m_momentaryHolder.writePeak (std::pow (10.0f, momentary / 20.0f));
    const bool silent = momentary <= silenceThresholdLufs;
    m_silent = silent;

    const float shortTerm = getShortTermLoudness();
    m_shortTermHolder.writePeak (std::pow (10.0f, shortTerm / 20.0f));

    if (m_measuring)
    {
        // Leading silence returns before any counter moves, so it neither enters the histograms
        // nor uses up the waiting time in storeRangeValue. The first block above -70 LUFS ends the
        // wait until the next reset.
        if (m_awaitingSound && silent)
        {
            m_momentaryGated = true;
            return;
        }
        ++m_blocksMeasured;
        m_awaitingSound = false;

        if (++m_integratedStepCounter >= stepBlocks)
        {
            m_integratedStepCounter = 0;
            // A gating block is 400 ms of audio: a window still partly filled by its reset is not.
            bool include = m_momentaryBlocksHeld >= m_momentaryAverage->getLength();
            dialogueStep (numCounted, include, momentary);
            addIntegratedValue (include, momentary);
        }
        if (++m_rangeStepCounter >= stepBlocks)
        {
            m_rangeStepCounter = 0;
            storeRangeValue (momentary, shortTerm);
        }
    }

    // With a gate of 8 LU and a short-term loudness of -23, a momentary value below -31 is
    // flagged. The flag does not decide what enters the histogram, whose own gate works from its
    // ungated mean.
    m_momentaryGated = silent || momentary < shortTerm - m_integratedHistogram.getRelativeGate();
}

// With trailing silence excluded, steps at the floor are only counted. They enter the histogram
// when a louder value follows, so a pause of 30 steps inside a programme adds 30 values while
// silence at the end never enters. With gating on, silent steps are dropped before that.
void SLum1770ChannelMaster::addIntegratedValue (bool include, float momentary)
{
    if (m_silent && m_gatingOn)
        include = false;

    if (include && m_includeTrailingSilence)
    {
        m_integratedHistogram.addValue (momentary);
        return;
    }
    if (include && momentary <= floorLufs)
    {
        ++m_heldSilentSteps;
        include = false;
    }
    if (!include)
        return;

    // Held silence enters in one step, however long it lasted.
    m_integratedHistogram.addValues (floorLufs, m_heldSilentSteps);
    m_heldSilentSteps = 0;
    m_integratedHistogram.addValue (momentary);
}

void SLum1770ChannelMaster::storeRangeValue (float momentary, float shortTerm)
{
    // The first 3 s after a reset, and until the window holds only measured blocks: before, it
    // still holds the zeros of its reset.
    const juce::int64 measured = m_blocksMeasured;
    // With 10 ms blocks, 299 blocks give 2990 ms and are refused, while 300 give 3000 ms and pass.
    // The limit just below 3000 lets through a product that rounding made slightly too small.
    if ((float)measured * m_blockMs < 2999.0f || measured < m_shortTermAverage->getLength())
        return;
    // In the gated modes short-term values pass the -70 LUFS absolute gate first.
    if (m_gatingOn && shortTerm <= silenceThresholdLufs)
        return;

    // After sound stops, the short-term window still falls for a while. Those values wait in the
    // buffer, and once the reading is at the floor a count is enough. Both are stored if sound
    // returns and dropped by a reset.
    if (!m_includeTrailingSilence && momentary <= floorLufs)
    {
        if (shortTerm == floorLufs)
        {
            ++m_heldRangeSilentSteps;
            return;
        }
        if (m_heldRangeCount < maxHeldRangeValues)
        {
            m_heldRangeValues[m_heldRangeCount++] = shortTerm;
            return;
        }
        // With the buffer full the values can no longer be withheld: the held ones and this one go
        // into the histogram even if no sound follows.
        m_rangeBufferFilled = true;
    }

    flushHeldRangeValues();
    m_rangeHistogram.addValue (shortTerm);
}

void SLum1770ChannelMaster::flushHeldRangeValues()
{
    for (int i = 0; i < m_heldRangeCount; ++i)
        m_rangeHistogram.addValue (m_heldRangeValues[i]);
    // The silent steps can be added last, whatever their place in time, because a histogram keeps
    // no order.
    m_rangeHistogram.addValues (floorLufs, m_heldRangeSilentSteps);
    m_heldRangeCount = 0;
    m_heldRangeSilentSteps = 0;
}

//==============================================================================
// Readers on three threads update the same slots: a compare-and-swap keeps a reading that
// another thread stored meanwhile from being overwritten by an older one.
void SLum1770ChannelMaster::updateMax (std::atomic<float>& slot, float value)
{
    float held = slot.load (std::memory_order_relaxed);
    // A failed exchange reloads the held value, so the loop compares again with what the other
    // thread stored and ends once that is at least as high.
    while ((held == floorLufs || value > held) &&
           !slot.compare_exchange_weak (held, value, std::memory_order_relaxed))
    {
    }
}

void SLum1770ChannelMaster::updateMin (std::atomic<float>& slot, float value)
{
    float held = slot.load (std::memory_order_relaxed);
    // The floor marks an empty slot. Without that test the initial -100 would be below every
    // reading and no minimum would ever be stored; with it, readings of -30, -25 and -28 leave
    // -30.
    while ((held == floorLufs || value < held) &&
           !slot.compare_exchange_weak (held, value, std::memory_order_relaxed))
    {
    }
}

float SLum1770ChannelMaster::readLoudness (const CRunningAverage& window,
                                           std::atomic<float>& maximum, ReaderSlot maxSlot,
                                           ReaderSlot minSlot)
{
    if (m_blockMs <= 0.0f)
        return floorLufs;
    const float value = (float)energyToLufs (window.getAverage());
    updateMax (maximum, value); // values are never below the floor: a plain maximum
    // Each reader has its own pair of slots, so one that takes and clears its extremes does not
    // affect the others.
    for (int r = 0; r < numReaders; ++r)
    {
        updateMax (m_readerSlots[maxSlot][r], value);
        updateMin (m_readerSlots[minSlot][r], value);
    }
    return value;
}

float SLum1770ChannelMaster::getMomentaryLoudness()
{
    const ScopedRead read (*this);
    return readLoudness (*m_momentaryAverage, m_momentaryMax, momentaryMaxSlot, momentaryMinSlot);
}

float SLum1770ChannelMaster::getShortTermLoudness()
{
    const ScopedRead read (*this);
    return readLoudness (*m_shortTermAverage, m_shortTermMax, shortTermMaxSlot, shortTermMinSlot);
}

// Gives the lowest and highest momentary loudness within the short-term window, not of single
// blocks. Both pointers are written without a check and must not be null.
void SLum1770ChannelMaster::getShortTermWindowMinMax (float* min, float* max) const
{
    const ScopedRead read (*this);
    if (m_blockMs <= 0.0f)
    {
        *min = floorLufs;
        *max = floorLufs;
        return;
    }
    float lo = 0.0f, hi = 0.0f;
    m_shortTermMomentaryMeans->getMinMax (&lo, &hi);
    *min = energyToLufs (lo);
    *max = energyToLufs (hi);
}

float SLum1770ChannelMaster::getIntegratedLoudness() const
{
    // Without a relative gate, or with dialogue gating on, the result is the plain mean of all
    // values admitted to the histogram. No ScopedRead is needed, as the histogram has its own
    // lock.
    if (m_gatingOn && !m_dialogueGating)
        return m_integratedHistogram.gatedLoudness();
    return m_integratedHistogram.ungatedLoudness();
}

float SLum1770ChannelMaster::getLoudnessRange() const
{
    return m_rangeHistogram.loudnessRange (nullptr, nullptr);
}

float SLum1770ChannelMaster::getTruePeakLevel()
{
    float level = floorLufs;
    for (auto& analyser : m_analysers)
        level = std::max (level, analyser.readAnalysisTruePeakDb());
    return level;
}

float SLum1770ChannelMaster::takeTruePeakMaxDb()
{
    float peak = 0.0f;
    for (auto& analyser : m_analysers)
        peak = std::max (peak, analyser.takeReaderTruePeak (0));
    // 0.0001 is -80 dB; anything lower, including 0, is reported as -100, so the result jumps
    // between the two.
    return peak >= 0.0001f ? 20.0f * std::log10 (peak) : floorLufs;
}

bool SLum1770ChannelMaster::pollOverload()
{
    bool clipped = false;
    // The flag is consumed on the left of the ||, so every channel's flag is cleared even after
    // one has been found set. m_overload stays set until a full reset or configure.
    for (auto& analyser : m_analysers)
        clipped = analyser.consumeClipFlag() || clipped;
    if (clipped)
        m_overload = true;
    return clipped;
}

juce::uint32 SLum1770ChannelMaster::takeClipMask (int reader)
{
    juce::uint32 mask = 0;
    for (int i = 0; i < numChannels; ++i)
        if (m_analysers[i].consumeReaderClipFlag (reader))
            mask |= 1u << i;
    return mask;
}

float SLum1770ChannelMaster::getReaderSlot (ReaderSlot slot, int reader) const
{
    return m_readerSlots[slot][reader].load (std::memory_order_relaxed);
}

float SLum1770ChannelMaster::takeReaderSlot (ReaderSlot slot, int reader)
{
    // Reading and emptying in one step loses no extreme that another thread stores in between.
    return m_readerSlots[slot][reader].exchange (floorLufs);
}

double SLum1770ChannelMaster::getLastBlockEnergy() const
{
    const ScopedRead read (*this);
    // -1000 marks an engine that is not configured.
    return m_blockMs > 0.0f ? m_momentaryAverage->getLastValue() : -1000.0;
}

double SLum1770ChannelMaster::getLastMomentaryEnergy() const
{
    const ScopedRead read (*this);
    // The newest entry of the short-term window, which is a block energy and not a momentary mean.
    return m_blockMs > 0.0f ? m_shortTermAverage->getLastValue() : -1000.0;
}

void SLum1770ChannelMaster::pushMomentaryValue (float energy)
{
    // A non-finite entry would spoil the window's average, so it is skipped and the window stays
    // as it was.
    if (m_blockMs <= 0.0f || !std::isfinite (energy))
        return;
    m_momentaryAverage->push (energy);
}

void SLum1770ChannelMaster::pushShortTermValue (float energy)
{
    if (m_blockMs <= 0.0f || !std::isfinite (energy))
        return;
    m_shortTermAverage->push (energy);
}

} // namespace lumox
