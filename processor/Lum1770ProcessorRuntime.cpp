// The meter processor's run-time set-up: preparation, offline passes, the timer work, the history
// time modes and the following of the host transport.

#include "processor/Lum1770Processor.h"

#include <cmath>

namespace lumox
{

namespace
{
constexpr int integrationPlayId = 7;
constexpr int integrationResetId = 64;
constexpr int historyTimeModeId = 78;
constexpr int timecodeOffsetHoursId = 9007;
constexpr int timecodeOffsetMinutesId = 9008;
constexpr int timecodeOffsetSecondsId = 9009;
constexpr int integratingAutoTransportId = 9030;
constexpr size_t spareTimelinePoints = 1024;
const char* const rangeBufferFilledLine = "SLum1770ChannelMaster::processIn_fullBlockStored_"
                                          "maybeStoreLRA: Filled ignore trailing silence LRA "
                                          "measurements buffer";
} // namespace

void Lum1770Processor::setSampleRate (double sampleRate, int blockSize)
{
    // Standalone runs leave time code mode for system time, and AudioSuite runs are forced into
    // time code mode. In other hosts the chosen mode stays as it is.
    if (runningInStandaloneHost && getTimeMode() == timeModeTimeCode)
        requestTimeModeSwitch (timeModeSystem);
    if (runningUnderAudioSuite && getTimeMode() != timeModeTimeCode)
        requestTimeModeSwitch (timeModeTimeCode);

    playedSamples = 0;
    elapsedSamples = 0;
    hostBlockSize = juce::jmax (0, blockSize);
    juce::Logger::writeToLog ("Lum1770Processor::setSampleRate " + juce::String (sampleRate));
    m_algorithm->configureWindows (sampleRate);

    // Room for the silent hold plus one host block or offline chunk, so that the audio thread
    // never grows the buffer for a host that keeps to its announced block size.
    const int blockLength = getEngine().getBlockLength();
    // The larger of one analysis block and the silent hold is kept, then one more host block or
    // offline chunk and one more analysis block are added on top. With a block length of 0 the
    // capacity is 0 too.
    const int held = juce::jmax (blockLength, silentHoldFactor * hostBlockSize);
    const int capacity =
        blockLength > 0 ? held + juce::jmax (hostBlockSize, offlineChunkSamples) + blockLength : 0;
    preRollBuffer.prepare (juce::jmin (getNumChannels(), SLum1770ChannelMaster::numChannels),
                           capacity);
    bufferSilent = true;

    const float blockMs = getEngine().getBlockMs();
    // Values per second times the longest short-term window: 100 ms blocks give 10 per second, so
    // a 3 second window would take 30 entries. The cast drops any fraction, which the extra entry
    // covers. A block time of 0 gives empty scratch arrays instead of a division by zero.
    const auto windowCapacity =
        blockMs > 0.0f
            ? (size_t)(1000.0f / blockMs * SLum1770ChannelMaster::maxShortTermSeconds) + 1
            : 0;
    m_shortTermScratch.assign (windowCapacity, 0.0f);
    m_momentaryScratch.assign (windowCapacity, 0.0f);
    m_meansScratch.assign (windowCapacity, 0.0f);

    refreshAllParameters();
    if (getParameterValue (integratingAutoTransportId) != 0.0f)
        resetRequested = true;
    // A session loaded just before this preparation is itself the measurement, so it must not be
    // treated as the start of a new run.
    newRunPending = !sessionJustLoaded;
}

void Lum1770Processor::renderPassStarting()
{
    ExportableProcessorBase::renderPassStarting();
    DBG ("Starting offline render - resetting internal data");
    refreshAllParameters();
    m_algorithm->reset();
    // Drops the block size announced to setSampleRate, so the pass does not carry on with the live
    // value.
    hostBlockSize = 0;
    elapsedSamples = 0;
    if (getParameterValue (integratingAutoTransportId) != 0.0f)
        resetRequested = true;
}

void Lum1770Processor::renderPassFinished()
{
    DBG ("Offline render complete");
}

void Lum1770Processor::timerTick()
{
    // Ticks that come before initialisation has finished do nothing at all.
    if (!m_initialised)
        return;
    followHostTransport();
    writeCsvRow();
    reportEngineWarnings();
    reserveStoreSpares();
}

void Lum1770Processor::reportEngineWarnings()
{
    // The audio thread never writes the log: the engine leaves its warnings for this tick.
    if (getEngine().consumeRangeBufferFilledWarning())
        juce::Logger::writeToLog (rangeBufferFilledLine);
}

void Lum1770Processor::reserveStoreSpares()
{
    for (int i = 0; i < numHistories; ++i)
        histories (i)->reserveSpareChunks();
    for (int i = 0; i < numPagedStores; ++i)
        pagedStore (i).reserveSparePages();
    for (auto* timeline :
         {invalidityTimeline.get(), storedValueTimeline.get(), dialogueTimeline.get(),
          momentaryCountedTimeline.get(), shortTermCountedTimeline.get()})
        timeline->reserveSpare (spareTimelinePoints);
}

//==============================================================================
const char* Lum1770Processor::timeModeName (int mode)
{
    switch (mode)
    {
    case timeModeSystem:
        return "System";
    case timeModeElapsed:
        return "Elapsed";
    case timeModeTimeCode:
        return "Time Code";
    default:
        return "Invalid";
    }
}

int Lum1770Processor::getTimeMode()
{
    // The parameter holds the mode number divided by 1000, so 0.002 gives 2. Rounding rather than
    // truncating matters because the float product can land just below the whole number. The clamp
    // keeps the result a valid mode, whatever the parameter holds.
    const int item = (int)std::lround (getParameterValue (historyTimeModeId) * 1000.0f);
    return juce::jlimit (0, (int)timeModeTimeCode, item);
}

void Lum1770Processor::requestTimeModeSwitch (int mode)
{
    const int old = getTimeMode();
    // Clamped before the comparison, so an out-of-range request that ends up at the current mode
    // leaves the parameter alone.
    mode = juce::jlimit (0, (int)timeModeTimeCode, mode);
    if (mode == old)
        return;
    DBG (getCurrentTimeSamples() << ": Requesting a time mode switch from " << timeModeName (old)
                                 << " to " << timeModeName (mode));
    // Only the parameter changes here, in the same thousandths that getTimeMode reads. The history
    // is reset later, when checkTimeModeChange sees the new value.
    setParameterWithUndo (historyTimeModeId, (float)mode / 1000.0f, true, false, false);
}

void Lum1770Processor::checkTimeModeChange()
{
    const int mode = getTimeMode();
    // While lastTimeMode is still timeModeInvalid the mode is only recorded, so the first check
    // never wipes a measurement. A later change resets everything, because positions counted on
    // the old clock do not fit the new one.
    if (lastTimeMode != timeModeInvalid && lastTimeMode != mode)
    {
        DBG (getCurrentTimeSamples()
             << ": History Time mode changed from " << timeModeName (lastTimeMode) << " to "
             << timeModeName (mode));
        getEngine().requestResetMeasurement();
        elapsedSamples = 0;
        resetHistory();
    }
    lastTimeMode = mode;
}

juce::int64 Lum1770Processor::getTimeOfDayMs()
{
    const auto now = juce::Time::getCurrentTime();
    // Milliseconds since local midnight: 01:02:03.004 gives 3723004. The value falls back to 0 at
    // midnight.
    return ((juce::int64) (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds()) * 1000 +
           now.getMilliseconds();
}

juce::int64 Lum1770Processor::getCurrentTimeSamples()
{
    switch (getTimeMode())
    {
    case timeModeSystem:
        // The clock moves in whole milliseconds, so at 48 kHz this position advances in steps of
        // 48 samples.
        return (juce::int64) ((double)getTimeOfDayMs() * getSampleRate() / 1000.0);
    case timeModeElapsed:
        return elapsedSamples;
    default:
        return hostPositionSamples;
    }
}

double Lum1770Processor::getElapsedSeconds()
{
    const double rate = getSampleRate();
    // Follows the selected time mode, so in system mode this is the number of seconds since
    // midnight, not since a start. A sample rate of 0 gives 0 instead of a division by zero.
    return rate > 0.0 ? (double)getCurrentTimeSamples() / rate : 0.0;
}

//==============================================================================
bool Lum1770Processor::isTransportPlaying (bool fallback)
{
    if (processingMode != realTime)
        return fallback;
    // Read once, so both comparisons below judge the same state even if another thread changes it
    // in between.
    const int state = playHeadState.load();
    return state == playHeadUnknown ? fallback : state == playHeadPlaying;
}

bool Lum1770Processor::followsHostTransport()
{
    return getParameterValue (integratingAutoTransportId) != 0.0f && !runningInStandaloneHost;
}

void Lum1770Processor::followHostTransport()
{
    bool last = lastTransportPlaying.load();
    // The last known state is also the fallback, so an unknown play head or an offline pass reads
    // as no change.
    const bool now = isTransportPlaying (last);
    // The timer and the audio thread both follow the transport: one of them takes a change.
    if (now == last || !lastTransportPlaying.compare_exchange_strong (last, now))
        return;
    // The change has already been taken by this point, even when following is off. Switching the
    // option on during playback therefore acts only from the next start or stop.
    if (followsHostTransport())
    {
        if (now)
        {
            // Reset is pulsed to 1 and back before play is set, so a start asks for a fresh
            // measurement first. A stop skips the pulse and only sets play to 0.
            setParameterFromProgram (integrationResetId, 1.0f, false);
            setParameterFromProgram (integrationResetId, 0.0f, false);
        }
        setParameterFromProgram (integrationPlayId, now ? 1.0f : 0.0f, false);
    }
}

int Lum1770Processor::getTimecodeOffsetSeconds()
{
    // Each parameter runs from 0 to 1 over its full range of hours, minutes or seconds. For
    // example 1.0, 0.5 and 0.0 give 23 h, 30 min (29.5 rounded up) and 0 s, which makes 84600
    // seconds.
    const int hours = (int)std::lround (getParameterValue (timecodeOffsetHoursId) * 23.0f);
    const int minutes = (int)std::lround (getParameterValue (timecodeOffsetMinutesId) * 59.0f);
    const int seconds = (int)std::lround (getParameterValue (timecodeOffsetSecondsId) * 59.0f);
    return (hours * 60 + minutes) * 60 + seconds;
}

} // namespace lumox
