/*
 * Carries audio, time and stored choices between a JUCE host and the product that derives from
 * this class. A real-time block reads the play head, runs due timers when on the message thread,
 * goes to the handler of the processing mode and then advances the sample count. An offline pass
 * takes its time from that count instead, so renderPassStarting or analysisPassStarting has to
 * come before its first buffer. Preparation, offline chunks and the timer share one lock, which
 * keeps the timer's work on one thread at a time. Choices kept as parameters are resolved on
 * reading, and meaningless ones are overwritten.
 */
#include "processor/base/OxJuceProcessorBase.h"

#include "platform/ModuleInfo.h"
#include "processor/base/MakerName.h"
#include "processor/base/RegistrySettings.h"

#include <cmath>

namespace lumox
{

namespace
{
// Shared by all processors of the process and changed without a lock, which is why construction
// and destruction belong to the message thread.
int processorInstanceCount = 0;
std::unique_ptr<juce::FileLogger> processLogger;

juce::String formatNameFor (int wrapperType)
{
    switch (wrapperType)
    {
    case 1:
        return "VST";
    case 2:
        return "AU";
    case 3:
        return "RTAS";
    case 4:
        return "AAX";
    case 6:
        return "AS";
    case 7:
        return "VST3";
    default:
        return "UNDEFINED_PLUGIN_TYPE";
    }
}

juce::String hostNameWithoutExtension()
{
    // Only the last extension is cut: "Host.10.exe" gives "Host.10".
    const juce::String name = platform::hostExecutableName();
    return name.containsChar ('.') ? name.upToLastOccurrenceOf (".", false, false) : name;
}

/** round(value x 1000) capped at 1000, as the choice-like parameters store an index. */
int choiceIndexOf (float value)
{
    // Adding a half before the cast rounds to nearest, so a stored 0.006 that comes out as 5.9999
    // still gives 6.
    const float scaled = value * 1000.0f + 0.5f;
    // Written as a negated test so that a value that is not a number, which fails every
    // comparison, also gives -1 and never reaches the cast.
    if (!(scaled >= 0.0f))
        return -1;
    return juce::jmin (1000, (int)scaled);
}

// Valid codes are 0 to 12; the host's own rates map only to 0 to 6.
constexpr int numFrameRateCodes = 13;
constexpr int defaultFrameRateCode = 6; // 30 fps

/** The 5.1 routing option a format starts from when no default routing was chosen. */
int defaultRoutingOptionFor (int wrapperType)
{
    // Every answer lies in 0..2, so it fits a layout of three to six channels but not a larger
    // one.
    switch (wrapperType)
    {
    case 3: // RTAS
    case 4: // AAX
    case 6: // AudioSuite
        return 0;
    case 2: // AU
        return 2;
    default:
        return 1;
    }
}

/** Whether a routing option belongs to a layout of n channels: 0..2 up to six, 3..8 above. */
bool routingFits (int n, int option)
{
    // The two ranges do not overlap: option 2 fits 6 channels but not 8, and option 3 fits 8 but
    // not 6.
    return n <= 6 ? option >= 0 && option <= 2 : option >= 3 && option <= 8;
}

/** The own code of a host frame rate, or -1. */
int frameRateCodeOf (const juce::AudioPlayHead::FrameRate& rate)
{
    using Type = juce::AudioPlayHead::FrameRateType;
    // The codes are stored in the frame-rate parameter, so their numbers must stay as they are. A
    // rate without a case here counts as unknown and leaves the stored choice alone.
    switch (rate.getType())
    {
    case Type::fps23976:
        return 0;
    case Type::fps24:
        return 1;
    case Type::fps25:
        return 2;
    case Type::fps2997drop:
        return 3;
    case Type::fps2997:
        return 4;
    case Type::fps30drop:
        return 5;
    case Type::fps30:
        return 6;
    default:
        return -1;
    }
}
} // namespace

//==============================================================================
OxJuceProcessorBase::OxJuceProcessorBase (int wrapperType, const ProductIdentity& product)
    : juce::UndoManager (30000, 30), m_wrapperType (wrapperType),
      m_pluginFormatName (formatNameFor (wrapperType)), m_product (product)
{
    // The lines are created here at their full length, so the bypass path on the audio thread only
    // has to change their delay.
    for (auto& line : m_bypassLines)
        line = std::make_unique<CDelayFilter<float>> (maxBypassDelay, false);
    // A virtual call in a constructor reaches this class's own version, not the product's. The
    // product's latency is picked up by the comparison in the first bypassed block.
    m_appliedBypassDelay = getLatency();
    for (auto& line : m_bypassLines)
        line->setDelay (m_appliedBypassDelay);

    // The count is tested before it is raised, so only the first processor opens the log; later
    // ones make the existing log current again.
    if (processorInstanceCount++ == 0)
        openProcessLog (product);
    else if (processLogger != nullptr)
        juce::Logger::setCurrentLogger (processLogger.get());

    const auto stored = readProductFloat ("PersistentParamMapVersion");
    // Stays false when nothing is stored and when exactly 1.0 is stored; a stored 0.002 makes it
    // true.
    persistentParamMapVersionKnown = stored.has_value() && !(*stored == 1.0f);
}

OxJuceProcessorBase::~OxJuceProcessorBase()
{
    if (--processorInstanceCount == 0)
    {
        // JUCE keeps a plain pointer to the current logger, so it is cleared before the logger is
        // deleted.
        juce::Logger::setCurrentLogger (nullptr);
        processLogger.reset();
    }
}

void OxJuceProcessorBase::openProcessLog (const ProductIdentity& product)
{
    const juce::String welcome = product.name + " v" + product.version + " " + m_pluginFormatName +
                                 " Linux" + " RELEASE" + " intel" + " 64bit" + ", host = '" +
                                 hostNameWithoutExtension() + "'" + ", user = '" +
                                 platform::computerName() + "'";
    // The size limit of 0 makes JUCE delete an earlier log file, so the log starts empty.
    if (processLogger == nullptr)
        processLogger.reset (
            juce::FileLogger::createDefaultAppLogger (makerName, "OxLog.log", welcome, 0));
    juce::Logger::setCurrentLogger (processLogger.get());
}

bool OxJuceProcessorBase::isHostProTools()
{
    const juce::String name = platform::hostExecutableName();
    return name.containsIgnoreCase ("Pro Tools") || name.containsIgnoreCase ("ProTools");
}

bool OxJuceProcessorBase::isProToolsHost() const
{
    // The format is asked first; the executable's name decides only for formats that other hosts
    // load too.
    switch (m_wrapperType)
    {
    case 3: // RTAS
    case 4: // AAX
    case 6: // AudioSuite
        return true;
    default:
        return isHostProTools();
    }
}

//==============================================================================
/** Holds the timer-work lock: waiting for it, or only if it is free. What the work tells the host
    waits in the queue until the lock is let go, as a thread of the host may be the one that waits
    for it. */
class OxJuceProcessorBase::TimerWorkScope
{
public:
    // With waitForIt the try is skipped and the lock is taken in the body, so it is entered once
    // either way.
    TimerWorkScope (OxJuceProcessorBase& processor, bool waitForIt)
        : m_processor (processor), m_held (waitForIt || processor.m_timerWorkLock.tryEnter())
    {
        if (waitForIt)
            m_processor.m_timerWorkLock.enter();
        if (m_held)
            m_processor.m_timerWorkOwner = std::this_thread::get_id();
    }

    ~TimerWorkScope()
    {
        if (!m_held)
            return;
        // Cleared while the lock is still held; done after the exit, it could wipe out the id of
        // the next owner.
        m_processor.m_timerWorkOwner = std::thread::id();
        m_processor.m_timerWorkLock.exit();
        m_processor.sendQueuedHostNotifications();
    }

    TimerWorkScope (const TimerWorkScope&) = delete;
    TimerWorkScope& operator= (const TimerWorkScope&) = delete;

    bool isHeld() const { return m_held; }

private:
    OxJuceProcessorBase& m_processor;
    const bool m_held;
};

bool OxJuceProcessorBase::holdsTimerWork() const
{
    // Reading without the lock is enough: a thread finds its own id here only if it wrote it
    // itself, whatever other threads do meanwhile.
    return m_timerWorkOwner.load() == std::this_thread::get_id();
}

void OxJuceProcessorBase::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Comes before the lock is taken, so a host thread that gets involved is not left waiting for
    // it.
    sendParametersToHost();
    // Hosts prepare on a thread of their choosing while the processor timer ticks on the message
    // thread: the tick stays out of the whole preparation, not only of its timer run.
    const TimerWorkScope timerWork (*this, true);
    // The rate is set first so that the timer work that follows already runs with the new one.
    setSampleRate (sampleRate, maximumExpectedSamplesPerBlock);
    runTimerWork();
}

void OxJuceProcessorBase::serviceTimersIfOnMessageThread()
{
    // JUCE runs due timers on whichever thread calls this; only the message thread may.
    if (juce::MessageManager::existsAndIsCurrentThread())
        juce::Timer::callPendingTimersSynchronously();
}

void OxJuceProcessorBase::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const double rate = getSampleRate();
    // The second argument is the block's duration in milliseconds: 512 samples at 48000 Hz give
    // about 10.67. Without a rate it is 0, which avoids a division by zero.
    const OxJuceProfilerScope scope (m_profiler.getItem (OxJuceProfiler::processBlockItem),
                                     rate > 0.0 ? buffer.getNumSamples() / rate * 1000.0 : 0.0);
    // Read first, so that both the timers and the processing below see this block's time.
    readPlayHead (&buffer);
    serviceTimersIfOnMessageThread();
    switch (processingMode)
    {
    case realTime:
        processAudioBlock (buffer, midi);
        break;
    case analysisPass:
        processAnalysisPassBlock (buffer, midi);
        break;
    case renderPass:
        processRenderPassBlock (buffer, midi);
        break;
    // An unknown mode leaves the buffer as it came, yet its samples are still counted below.
    default:
        break;
    }
    processedSamples += buffer.getNumSamples();
}

void OxJuceProcessorBase::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    if (isSuspended())
        return;
    const int latency = getLatency();
    // The uncapped latency is remembered while the lines get the capped one. With a latency of
    // 20000 the lines are set to 16383 once, not again in every block.
    if (latency != m_appliedBypassDelay)
    {
        m_appliedBypassDelay = latency;
        for (auto& line : m_bypassLines)
            line->setDelay (juce::jmin (latency, maxBypassDelay));
    }
    // Channels beyond the eighth have no delay line and are left untouched.
    const int channels = juce::jmin (buffer.getNumChannels(), numBypassLines);
    for (int c = 0; c < channels; ++c)
    {
        float* data = buffer.getWritePointer (c);
        auto& line = *m_bypassLines[c];
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            data[i] = line.process (data[i]);
    }
}

const juce::String OxJuceProcessorBase::getInputChannelName (int index) const
{
    return juce::String (index + 1);
}

const juce::String OxJuceProcessorBase::getOutputChannelName (int index) const
{
    return juce::String (index + 1);
}

float OxJuceProcessorBase::getParameter (int index)
{
    // The bound is the number of registered parameters, not the size of the record array; other
    // indexes read as 0.
    if (index < 0 || index >= m_automatableCount)
        return 0.0f;
    return m_automatableRecords[index].value;
}

void OxJuceProcessorBase::setParameter (int index, float value)
{
    if (index < 0 || index >= m_automatableCount)
        return;
    // The host made this change itself, so it is not told of it again; the last flag asks for no
    // side gesture.
    setParameterWithUndo (index, value, false, false, true);
}

void OxJuceProcessorBase::setCurrentProgram (int index)
{
    selectUserParameterSet (index);
    guiNeedsUpdate = true;
}

const juce::String OxJuceProcessorBase::getProgramName (int index)
{
    // The bound is the size of the array, not the number of programs reported to the host; an
    // index outside it answers with the name of set 0.
    return getParameterSetName (m_userSets[index >= 0 && index < numUserSets ? index : 0]);
}

void OxJuceProcessorBase::changeProgramName (int index, const juce::String& name)
{
    {
        // The lock is let go before the flag is raised, so a window that reacts to the flag finds
        // the new name and need not wait for it.
        const juce::ScopedLock sl (m_setNameLock);
        m_userSets[index >= 0 && index < numUserSets ? index : 0].name = name;
    }
    guiNeedsUpdate = true;
}

juce::String OxJuceProcessorBase::getParameterSetName (const ParameterSet& set) const
{
    const juce::ScopedLock sl (m_setNameLock);
    // The copy is made before the lock is released, so a rename on another thread cannot touch the
    // string halfway.
    return set.name;
}

//==============================================================================
int OxJuceProcessorBase::getNumChannels()
{
    return juce::jmax (getTotalNumInputChannels(), getTotalNumOutputChannels());
}

void OxJuceProcessorBase::setFileDetails (juce::XmlElement element)
{
    if (element.hasTagName ("FILEDETAILS"))
        sourceFilePath = element.getStringAttribute ("FULLPATHNAME");
}

void OxJuceProcessorBase::renderPassStarting()
{
    // Later chunks are timed from this count and start. A transport playing at 12.5 s makes the
    // pass start at 12.5, while a stopped or missing one makes it start at 0, as readPlayHead then
    // clears the block time.
    processedSamples = 0;
    readPlayHead (nullptr);
    passStartSeconds = blockStartSeconds;
}

void OxJuceProcessorBase::analysisPassStarting()
{
    renderPassStarting();
}

void OxJuceProcessorBase::processRenderPassBlock (juce::AudioBuffer<float>& buffer,
                                                  juce::MidiBuffer& midi)
{
    processAudioBlock (buffer, midi);
}

void OxJuceProcessorBase::processAnalysisPassBlock (juce::AudioBuffer<float>& buffer,
                                                    juce::MidiBuffer& midi)
{
    processAudioBlock (buffer, midi);
}

void OxJuceProcessorBase::timerCallback()
{
    // A preparation or an offline chunk on another thread holds the work: this tick is skipped
    // rather than keep the message thread waiting, and the next one comes 50 ms later.
    const TimerWorkScope timerWork (*this, false);
    if (timerWork.isHeld())
        runTimerWork();
}

void OxJuceProcessorBase::runTimerWork()
{
    const OxJuceProfilerScope scope (m_profiler.getItem (OxJuceProfiler::timerItem), 0.0);
    // Changes made by the blocks enter the undo history before the product's tick runs.
    recordBlockUndoSteps();
    timerTick();
}

//==============================================================================
void OxJuceProcessorBase::processRenderPass (juce::AudioBuffer<float>& buffer,
                                             juce::MidiBuffer& midi)
{
    runOfflinePass (buffer, midi, true);
}

void OxJuceProcessorBase::processAnalysisPass (juce::AudioBuffer<float>& buffer,
                                               juce::MidiBuffer& midi)
{
    runOfflinePass (buffer, midi, false);
}

void OxJuceProcessorBase::runOfflinePass (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi,
                                          bool render)
{
    const int total = buffer.getNumSamples();
    // A buffer of 2500 samples becomes chunks of 1024, 1024 and 452; an empty one does nothing,
    // not even the timer work.
    for (int start = 0; start < total; start += offlineChunkSamples)
    {
        const int length = juce::jmin (offlineChunkSamples, total - start);
        // Refers to the caller's samples from start onwards without copying, so the results land
        // directly in the buffer.
        juce::AudioBuffer<float> chunk (buffer.getArrayOfWritePointers(), buffer.getNumChannels(),
                                        start, length);
        // Set before the timer work so that the work already sees the time of this chunk.
        setBlockTime (&chunk);
        {
            // The inner scope frees the lock before the audio is processed, so ticks on the
            // message thread are skipped only while the work itself runs.
            const TimerWorkScope timerWork (*this, true);
            runTimerWork();
        }
        serviceTimersIfOnMessageThread();
        if (render)
            processRenderPassBlock (chunk, midi);
        else
            processAnalysisPassBlock (chunk, midi);
        // Added last, because setBlockTime takes the start of the chunk from this count. It is not
        // reset here, so the next buffer continues the pass.
        processedSamples += length;
    }
}

void OxJuceProcessorBase::setBlockTime (const juce::AudioBuffer<float>* buffer)
{
    const double rate = getSampleRate();
    blockLengthSamples = buffer != nullptr ? buffer->getNumSamples() : 0;
    hostPositionSamples = processedSamples;
    // With 96000 samples done at 48000 Hz and a pass start of 10 s, the chunk starts at 12 s, and
    // 1024 samples later the next one at about 12.021 s. Without a rate both stay at the pass
    // start.
    const double start =
        rate > 0.0 ? (double)processedSamples / rate + passStartSeconds : passStartSeconds;
    blockStartSeconds = start;
    nextBlockStartSeconds = start + (rate > 0.0 ? (double)blockLengthSamples / rate : 0.0);
}

void OxJuceProcessorBase::readPlayHead (const juce::AudioBuffer<float>* buffer)
{
    auto* head = getPlayHead();
    const auto position =
        head != nullptr ? head->getPosition() : juce::Optional<juce::AudioPlayHead::PositionInfo>();
    playHeadState = !position.hasValue()       ? playHeadUnknown
                    : position->getIsPlaying() ? playHeadPlaying
                                               : playHeadStopped;
    // Renewed only while playing, so its age shows when a host stopped sending blocks without
    // reporting a stop.
    if (position.hasValue() && position->getIsPlaying())
        m_lastPlayingBlockMs = juce::Time::getMillisecondCounter();
    // Only the times are cleared; the position, the block length and the known-rate flag keep what
    // the last playing block left.
    if (!position.hasValue() || !position->getIsPlaying())
    {
        blockStartSeconds = 0.0;
        nextBlockStartSeconds = 0.0;
        return;
    }

    hostPositionSamples = position->getTimeInSamples().orFallback (0);
    const double start = position->getTimeInSeconds().orFallback (0.0);
    blockStartSeconds = start;
    blockLengthSamples = buffer != nullptr ? buffer->getNumSamples() : 0;

    const auto rate = position->getFrameRate();
    const int code = rate.hasValue() ? frameRateCodeOf (*rate) : -1;
    const bool known = code >= 0;
    // The window lets the host's rate rule its frame-rate choice: it learns of every switch.
    if (frameRateKnown.exchange (known) != known)
        guiNeedsUpdate = true;
    // Written only on a difference, so a steady host rate does not set the parameter in every
    // block.
    if (known && code != getTimecodeFrameRateIndex())
        setTimecodeFrameRateIndex (code);

    const double sampleRate = getSampleRate();
    nextBlockStartSeconds = (sampleRate > 0.0 ? blockLengthSamples / sampleRate : 0.0) + start;
}

//==============================================================================
int OxJuceProcessorBase::resolveTimecodeFrameRateIndex (bool& usesFallback)
{
    // A stored 0.002 gives code 2. A stored 0.5 gives 500, outside 0..12, so the default parameter
    // is tried next, and code 6 is used if that is out of range too.
    const int code = choiceIndexOf (getParameterValue (getFrameRateParamId()));
    usesFallback = !(code >= 0 && code < numFrameRateCodes);
    if (!usesFallback)
        return code;
    const int fallback = choiceIndexOf (getParameterValue (getDefaultFrameRateParamId()));
    return fallback >= 0 && fallback < numFrameRateCodes ? fallback : defaultFrameRateCode;
}

int OxJuceProcessorBase::getTimecodeFrameRateIndex()
{
    bool usesFallback = false;
    const int code = resolveTimecodeFrameRateIndex (usesFallback);
    return keepResolvedChoice (getFrameRateParamId(), code, usesFallback);
}

void OxJuceProcessorBase::setTimecodeFrameRateIndex (int code)
{
    // The inverse of choiceIndexOf: code 3 is stored as 0.003 and reads back as 3.
    setParameterFromProgram (getFrameRateParamId(), (float)juce::jmin (code, 1000) / 1000.0f,
                             false);
}

int OxJuceProcessorBase::resolveChannelLayoutIndex (bool& usesFallback)
{
    const int n = getNumChannels();
    const int stored = choiceIndexOf (getParameterValue (getRoutingParamId()));
    // Mono and stereo always answer 1 and never count as a fallback, so a surround choice stored
    // earlier is not overwritten while few channels are in use.
    usesFallback = n > 2 && !routingFits (n, stored);
    if (n <= 2)
        return 1;
    if (!usesFallback)
        return stored;
    if (n > 6)
    {
        const int d = choiceIndexOf (getParameterValue (getDefaultRouting71ParamId()));
        return routingFits (n, d) ? d : 3;
    }
    int d = choiceIndexOf (getParameterValue (getDefaultRoutingParamId()));
    // A default of 3 or more means none was chosen for this layout. For six channels in AAX with
    // 0.005 stored and a default of 1.0, 5 does not fit, the default reads as 1000, and the
    // format's option 0 is taken. A negative default skips this step and ends as 0 below.
    if (d >= 3)
        d = defaultRoutingOptionFor (m_wrapperType);
    return routingFits (n, d) ? d : 0;
}

int OxJuceProcessorBase::getChannelLayoutIndex()
{
    bool usesFallback = false;
    const int option = resolveChannelLayoutIndex (usesFallback);
    return keepResolvedChoice (getRoutingParamId(), option, usesFallback);
}

int OxJuceProcessorBase::keepResolvedChoice (int id, int option, bool usesFallback)
{
    // Once written, the choice is valid on the next reading, so the write does not repeat until
    // the layout or the stored value changes.
    if (usesFallback)
        setParameterFromProgram (id, (float)option / 1000.0f, false);
    return option;
}

} // namespace lumox
