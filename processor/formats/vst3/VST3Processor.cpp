/*
 * Wraps the JUCE processor as a VST3 audio component and serves as its play head. The constructor
 * creates and registers the processor, bus and setup calls prepare it, and each process call
 * stores the transport, applies the host's parameter values, runs the audio in place and reports
 * the processor's own changes. The stored context and m_active feed getPosition, which the
 * processor can query while it renders. Saving and restoring use one fixed stream layout, and
 * connect tells the controller which processor to work with.
 */
#include "processor/formats/vst3/VST3Processor.h"

#include "processor/Lum1770Processor.h"

#include <cstring>

namespace lumox
{

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr uint32 orvx = 0x4F525658; // 'ORVX'
constexpr uint32 lux2 = 0x4C555832; // 'LUX2'
constexpr int maxProcessedChannels = 10;
constexpr int vst3WrapperType = 7;

// An arrangement is a bit mask with one bit per speaker, so stereo counts as 2 and 5.1 as 6.
int channelCount (SpeakerArrangement arrangement)
{
    return SpeakerArr::getChannelCount (arrangement);
}

/** The four-character parameter ids some hosts send for bypass and presets. */
constexpr ParamID fourCharId (char a, char b, char c, char d)
{
    // The first character lands in the highest byte: 'b', 'p', 'a', 's' gives 0x62706173.
    return ((ParamID)a << 24) | ((ParamID)b << 16) | ((ParamID)c << 8) | (ParamID)d;
}
} // namespace

// Hosts store this id in their sessions to find the plug-in again, so it must stay the same
// between builds. The controller's id differs from it in the last digit of the first word.
const FUID& vst3ProcessorClassId()
{
    static const FUID id (0x0CDBB669, 0x85D548A9, orvx, lux2);
    return id;
}

const FUID& vst3ControllerClassId()
{
    static const FUID id (0x0CDBB66A, 0x85D548A9, orvx, lux2);
    return id;
}

VST3Processor::VST3Processor()
{
    const juce::MessageManagerLock lock;
    // The result is null if the created processor is not an OxJuceProcessorBase, which is why the
    // methods below test m_processor before using it.
    m_processor.reset (dynamic_cast<OxJuceProcessorBase*> (createPluginFilter (vst3WrapperType)));
    if (m_processor != nullptr)
    {
        m_processor->setPlayHead (this);
        // Registered at construction, so a controller created next can take this processor before
        // the host connects the two.
        m_processorId = SharedFilterHolder::getInstance().addProcessor (m_processor.get());
    }
    setControllerClass (vst3ControllerClassId());
}

VST3Processor::~VST3Processor()
{
    // Held until the processor is deleted: withProcessor callers hold the same lock, so none of
    // them can be in the middle of using it.
    const juce::MessageManagerLock lock;
    // An open view holds the processor's editor: it lets go of it first.
    SharedFilterHolder::getInstance().removeProcessor (m_processorId);
    // This object is the play head, so the processor lets go of it before its own teardown.
    if (m_processor != nullptr)
        m_processor->setPlayHead (nullptr);
    m_processor.reset();
}

// The channel count is the index into the table: 2 gives Stereo, 6 gives 5.1 and 8 gives 7.1 Cine.
// Zero, negative counts and counts above 14 give an empty string.
juce::String VST3Processor::speakerArrangementName (int channels)
{
    static const juce::StringArray table{"",    "Mono", "Stereo",   "LRC",      "LRCS",
                                         "5.0", "5.1",  "6.1 Cine", "7.1 Cine", "8.1 Cine",
                                         "9.1", "10.1", "11.1",     "13.0",     "13.1"};
    return channels > 0 && channels < table.size() ? table[channels] : juce::String();
}

//==============================================================================
tresult PLUGIN_API VST3Processor::initialize (FUnknown* context)
{
    // These default buses must exist before an arrangement can be negotiated, because replaceBuses
    // refuses when there is no input bus.
    addAudioInput (STR16 ("Stereo In"), SpeakerArr::kStereo);
    addAudioOutput (STR16 ("Stereo Out"), SpeakerArr::kStereo);
    return Vst3AudioEffect::initialize (context);
}

tresult PLUGIN_API VST3Processor::terminate()
{
    const juce::MessageManagerLock lock; // JUCE may run its own message thread
    if (m_processor != nullptr)
        m_processor->releaseResources();
    return Vst3AudioEffect::terminate();
}

tresult PLUGIN_API VST3Processor::setActive (TBool state)
{
    const juce::MessageManagerLock lock; // JUCE may run its own message thread
    // This flag decides whether getPosition reports a transport at all.
    m_active = true;
    if (!state)
    {
        m_active = false;
        if (m_processor != nullptr)
        {
            m_processor->releaseResources();
            // No transport without blocks: the host's values reach the component directly.
            m_processor->playHeadState = OxJuceProcessorBase::playHeadUnknown;
        }
    }
    return Vst3AudioEffect::setActive (state);
}

// Input and output are swapped as a pair, so the component is left with one bus each way. Without
// an input bus it returns false and touches nothing.
bool VST3Processor::replaceBuses (const TChar* inName, const TChar* outName, SpeakerArrangement in,
                                  SpeakerArrangement out)
{
    if (getAudioInput (0) == nullptr)
        return false;
    removeAudioBusses();
    addAudioInput (inName, in);
    addAudioOutput (outName, out);
    return true;
}

tresult PLUGIN_API VST3Processor::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                      SpeakerArrangement* outputs, int32 numOuts)
{
    if (numIns != 1 || numOuts != 1 || inputs == nullptr || outputs == nullptr)
        return kResultFalse;
    const juce::MessageManagerLock lock;
    // The choice below goes by channel count, not by layout: a six-channel arrangement gets the
    // 5.1 bus names but keeps its own speaker mask.
    const int in = channelCount (inputs[0]);
    const int out = channelCount (outputs[0]);
    bool accepted = false;
    if (in == 1 && out == 1)
    {
        auto* bus = getAudioInput (0);
        accepted = bus != nullptr;
        // A matching mono bus is accepted as it stands; the buses are rebuilt only when the
        // arrangement differs.
        if (bus != nullptr && bus->getArrangement() != inputs[0])
            replaceBuses (STR16 ("Mono In"), STR16 ("Mono Out"), inputs[0], inputs[0]);
    }
    else if (in == out && in == 2)
        accepted = replaceBuses (STR16 ("Stereo In"), STR16 ("Stereo Out"), inputs[0], outputs[0]);
    else if (in == out && in == 6)
        accepted = replaceBuses (STR16 ("5.1 In"), STR16 ("5.1 Out"), inputs[0], outputs[0]);
    else if (in == out && in == 8)
        accepted = replaceBuses (STR16 ("7.1 In"), STR16 ("7.1 Out"), inputs[0], outputs[0]);
    else
    {
        // Other pairs of counts, such as 3 and 3, fall back to stereo buses, but only while the
        // input bus is not stereo already. If it is, the request is refused.
        auto* bus = getAudioInput (0);
        accepted = bus != nullptr && bus->getArrangement() != SpeakerArr::kStereo &&
                   replaceBuses (STR16 ("Stereo In"), STR16 ("Stereo Out"), SpeakerArr::kStereo,
                                 SpeakerArr::kStereo);
    }
    // A refused arrangement leaves the processor as it was prepared.
    if (!accepted)
        return kResultFalse;
    m_inputChannels = in;
    m_outputChannels = out;
    // This updates the processor's channel layout, rate and block size; prepareToPlay is left to
    // setupProcessing, which reuses the channel counts kept above.
    prepare (in, out, processSetup.sampleRate, processSetup.maxSamplesPerBlock);
    return kResultTrue;
}

void VST3Processor::prepare (int inputs, int outputs, double sampleRate, int blockSize)
{
    if (m_processor == nullptr)
        return;
    // A rate of zero or less would break time calculations, so 44100 stands in for it.
    m_processor->setPlayConfigDetails (inputs, outputs, sampleRate > 0.0 ? sampleRate : 44100.0,
                                       blockSize);
    m_processor->inputSpeakerArrangement = speakerArrangementName (inputs);
    m_processor->outputSpeakerArrangement = speakerArrangementName (outputs);
}

uint32 PLUGIN_API VST3Processor::getLatencySamples()
{
    return m_processor != nullptr ? (uint32)m_processor->getLatencySamples() : 0;
}

tresult PLUGIN_API VST3Processor::setupProcessing (ProcessSetup& setup)
{
    const juce::MessageManagerLock lock; // JUCE may run its own message thread
    if (m_processor == nullptr)
        return kNotInitialized;
    // Set before prepareToPlay, so the processor can already tell offline rendering from live
    // playing when it prepares.
    m_processor->setNonRealtime (setup.processMode == kOffline);
    const double rate = setup.sampleRate > 0.0 ? setup.sampleRate : 44100.0;
    const int block = setup.maxSamplesPerBlock;
    prepare (m_inputChannels, m_outputChannels, rate, block);
    m_processor->prepareToPlay (rate, block);
    // Listeners are told once the processor is prepared. The controller answers by asking the host
    // for a restart, or leaves that waiting if this is not the host's thread.
    m_processor->updateHostDisplay();
    const auto result = Vst3AudioEffect::setupProcessing (setup);
    // Written after the base call, which stores the host's setup as given and would bring an
    // unusable rate back. getPosition and setBusArrangements read this copy.
    processSetup.sampleRate = rate;
    return result;
}

tresult PLUGIN_API VST3Processor::setProcessing (TBool state)
{
    // Hosts may call this on their audio thread: it takes no lock.
    if (state || m_processor == nullptr)
        return kNotImplemented;
    // Only a stop gets this far; a start needs no work here, as process picks up the transport
    // from the context the host passes.
    m_processor->reset();
    // No block comes until processing starts again: the transport the last block told of no
    // longer plays, and the host's values reach the component directly.
    m_context.state &= ~ProcessContext::kPlaying;
    m_processor->playHeadState = OxJuceProcessorBase::playHeadUnknown;
    return kNotImplemented;
}

void VST3Processor::applyParameterChanges (IParameterChanges* changes)
{
    // Placed before the null test, so it runs in every block, including those that bring no
    // parameter changes.
    m_processor->retryWaitingBlockEdits();
    if (changes == nullptr)
        return;
    const ParamID ignored[] = {fourCharId ('b', 'p', 'a', 's'), fourCharId ('p', 'r', 's', 't')};
    const auto automatable = (ParamID)m_processor->getAutomatableCount();
    // A value queued before an edit made since the previous block began is older than it.
    const auto since = m_previousBlockStart;
    // The old mark must be read before it is replaced. If the clock stood at 40 when the previous
    // block began and stands at 47 now, since is 40 and 47 is kept for the next block, so an edit
    // made at 43 counts as newer than the values handled here.
    m_previousBlockStart = m_processor->getEditClock();
    for (int32 q = 0; q < changes->getParameterCount(); ++q)
    {
        auto* queue = changes->getParameterData (q);
        if (queue == nullptr || queue->getPointCount() <= 0)
            continue;
        const ParamID id = queue->getParameterId();
        // Only the automatable parameters are the host's to write.
        if (id == ignored[0] || id == ignored[1] || id >= automatable)
            continue;
        int32 offset = 0;
        ParamValue value = 0.0;
        // The last point of a queue sets the value for the whole block. With 0.2 at sample 0 and
        // 0.8 at sample 256, the processor gets 0.8 from the start, and the offset is not used.
        if (queue->getPoint (queue->getPointCount() - 1, offset, value) != kResultTrue)
            continue;
        m_processor->setParameterFromBlock ((int)id, (float)value, since);
    }
}

tresult PLUGIN_API VST3Processor::process (ProcessData& data)
{
    if (m_processor == nullptr)
        return kNotInitialized;
    // Copied before any processing, so getPosition describes this block. A block without a context
    // keeps the previous one.
    if (data.processContext != nullptr)
        m_context = *data.processContext;
    // Done before the audio, so this block already sounds with the new values, and done outside
    // the buffer checks, so a block without audio still delivers its parameters.
    applyParameterChanges (data.inputParameterChanges);

    if (data.numInputs > 0 && data.numOutputs > 0 && data.inputs != nullptr &&
        data.outputs != nullptr)
    {
        auto& input = data.inputs[0];
        auto& output = data.outputs[0];
        // The smaller side wins, up to 10 channels: 2 inputs and 6 outputs give 2 processed
        // channels.
        const int n = juce::jmin (input.numChannels, output.numChannels, maxProcessedChannels);
        if (data.numSamples > 0 && n > 0 && hasEveryChannel (input, n) &&
            hasEveryChannel (output, n))
        {
            // A set bit would tell the host that a channel is silent, and it could then ignore
            // what is written below.
            for (int32 b = 0; b < data.numOutputs; ++b)
                data.outputs[b].silenceFlags = 0;
            // The processor works in place on the output buffers, so the input is copied there
            // first. Hosts may pass the same buffer for both, and memcpy must not be given
            // overlapping memory.
            for (int c = 0; c < n; ++c)
                if (input.channelBuffers32[c] != output.channelBuffers32[c])
                    std::memcpy (output.channelBuffers32[c], input.channelBuffers32[c],
                                 sizeof (float) * (size_t)data.numSamples);
            // The buffer refers to the host's memory and copies no samples, so what processBlock
            // writes is the output itself.
            juce::AudioBuffer<float> buffer (output.channelBuffers32, n, data.numSamples);
            m_processor->processBlock (buffer, m_midi);
        }
    }
    // Comes after the audio, so changes made while rendering can leave with the same block, and it
    // also runs for blocks without audio.
    reportOutputParameterChanges (data.outputParameterChanges);
    // A processed block counts as activation, so from here on getPosition answers even if the host
    // never called setActive.
    m_active = true;
    return kResultTrue;
}

bool VST3Processor::hasEveryChannel (const AudioBusBuffers& bus, int channels)
{
    // A host may hand a bus without buffers; such a block passes no audio.
    if (bus.channelBuffers32 == nullptr)
        return false;
    for (int c = 0; c < channels; ++c)
        if (bus.channelBuffers32[c] == nullptr)
            return false;
    return true;
}

void VST3Processor::reportOutputParameterChanges (IParameterChanges* changes)
{
    if (changes == nullptr)
        return;
    HostNotificationQueue::Entry change;
    // The bound keeps the loop finite on the audio thread, even if other threads add changes as
    // fast as they are taken out.
    for (size_t n = 0; n < HostNotificationQueue::capacity + HostNotificationQueue::maxIds &&
                       m_processor->takeOutputParameterChange (change);
         ++n)
    {
        int32 queueIndex = 0;
        int32 pointIndex = 0;
        // Each change is reported at sample offset 0, the start of the block.
        if (auto* queue = changes->addParameterData ((ParamID)change.id, queueIndex))
            queue->addPoint (0, change.value, pointIndex);
    }
}

//==============================================================================
tresult PLUGIN_API VST3Processor::getState (IBStream* state)
{
    const juce::MessageManagerLock lock; // JUCE may run its own message thread
    if (state == nullptr)
        return kInvalidArgument;
    if (m_processor == nullptr)
        return kNotInitialized;
    // Written where the stream stands: hosts keep their own header and chunks around it. A
    // write the stream does not take whole fails the save, so the host keeps no broken session.
    const auto write = [state] (auto value)
    {
        // The type of the argument fixes the number of bytes written, so passing another type
        // would change the stored format.
        int32 written = 0;
        return state->write (&value, (int32)sizeof (value), &written) == kResultOk &&
               written == (int32)sizeof (value);
    };
    const int32 program = m_processor->getCurrentProgram();
    // The layout is two 32-bit integers, then one float per automatable parameter: 3 parameters
    // take 8 + 12 = 20 bytes. setState and the controller's setComponentState read the same order,
    // so a change here must be made in both and would affect saved sessions.
    if (!write (program) || !write (program))
        return kResultFalse;
    // JUCE marks its index-based parameter calls as deprecated, so the warning is silenced around
    // this loop.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < m_processor->getAutomatableCount(); ++i)
        if (!write (m_processor->getParameter (i)))
            return kResultFalse;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    return kResultTrue;
}

tresult PLUGIN_API VST3Processor::setState (IBStream* state)
{
    const juce::MessageManagerLock lock; // JUCE may run its own message thread
    // Read from where the stream stands: the host has positioned it at this component's chunk.
    if (state == nullptr || m_processor == nullptr)
        return kResultFalse;
    const auto readInt = [state] (int32& value)
    {
        int32 read = 0;
        return state->read (&value, sizeof (value), &read) == kResultOk &&
               read == (int32)sizeof (value);
    };
    int32 program = 0;
    // The guard below is set up after this first read, so a stream that yields nothing leaves both
    // the processor and its history alone.
    if (!readInt (program))
        return kResultFalse;
    // However far it gets from here, the restore is a new session, not edits to undo.
    const juce::ScopeGuard newSession{[this] { m_processor->clearParameterHistory(); }};
    // The program and the user set are chosen before the parameter loop, so the stored values come
    // last and override whatever those two calls load.
    m_processor->setCurrentProgram (program);
    int32 userSet = 0;
    if (!readInt (userSet))
        return kResultFalse;
    m_processor->selectUserParameterSet (userSet);
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < m_processor->getAutomatableCount(); ++i)
    {
        // If the stream ends early, the parameters read so far keep their restored values and the
        // rest stay as they are.
        float value = 0.0f;
        int32 read = 0;
        if (state->read (&value, sizeof (value), &read) != kResultOk ||
            read != (int32)sizeof (value))
            return kResultFalse;
        m_processor->setParameter (i, value);
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    return kResultTrue;
}

// Only kResultFalse from the base class reaches the host unchanged; other answers, kNotImplemented
// included, become kResultTrue.
tresult PLUGIN_API VST3Processor::activateBus (MediaType type, BusDirection dir, int32 index,
                                               TBool state)
{
    return Vst3AudioEffect::activateBus (type, dir, index, state) == kResultFalse ? kResultFalse
                                                                                  : kResultTrue;
}

tresult PLUGIN_API VST3Processor::connect (IConnectionPoint* other)
{
    // The base class has to store the peer first, because sendMessage delivers to the connected
    // object.
    const auto result = Vst3AudioEffect::connect (other);
    if (result != kResultTrue)
        return result;
    // Tells the controller which processor is this component's.
    if (auto* message = allocateMessage())
    {
        // The controller's notify compares this message id and reads the attribute named "id", so
        // both names must match there. It then gives up the processor it took when it was created,
        // if that was a different one.
        message->setMessageID (pairMessageId);
        if (auto* attributes = message->getAttributes())
            attributes->setInt ("id", m_processorId);
        sendMessage (message);
        // allocateMessage hands over a reference, which is given back after sending.
        message->release();
    }
    return result;
}

//==============================================================================
juce::Optional<juce::AudioPlayHead::PositionInfo> VST3Processor::getPosition() const
{
    if (!m_active)
        return {}; // no transport before activation and after deactivation
    PositionInfo info;
    const auto& c = m_context;
    const double rate = processSetup.sampleRate > 0.0 ? processSetup.sampleRate : 44100.0;
    // Hosts can report a negative position during pre-roll: -512 becomes 0 here, while the musical
    // position below is passed on as it came.
    const auto samples = juce::jmax ((int64)0, c.projectTimeSamples);
    info.setTimeInSamples (samples);
    info.setTimeInSeconds ((double)samples / rate);
    info.setPpqPosition (c.projectTimeMusic);
    info.setPpqPositionOfLastBarStart (c.barPositionMusic);
    // A context that was never filled can hold zeros. The tempo is raised to at least 1 and a 0/0
    // time signature becomes 1/1, so code that divides by them stays defined.
    info.setBpm (juce::jmax (1.0, c.tempo));
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature{
        juce::jmax (1, (int)c.timeSigNumerator), juce::jmax (1, (int)c.timeSigDenominator)});
    info.setLoopPoints (juce::AudioPlayHead::LoopPoints{c.cycleStartMusic, c.cycleEndMusic});
    info.setIsPlaying ((c.state & ProcessContext::kPlaying) != 0);
    info.setIsRecording ((c.state & ProcessContext::kRecording) != 0);
    info.setIsLooping ((c.state & ProcessContext::kCycleActive) != 0);
    info.setEditOriginTime (0.0);
    // The frame rate is read only when the host marks it as valid; otherwise the field stays
    // unset.
    if ((c.state & ProcessContext::kSmpteValid) != 0)
    {
        const bool pullDown = (c.frameRate.flags & Steinberg::Vst::FrameRate::kPullDownRate) != 0;
        const bool drop = (c.frameRate.flags & Steinberg::Vst::FrameRate::kDropRate) != 0;
        juce::AudioPlayHead::FrameRate rateOut;
        switch (c.frameRate.framesPerSecond)
        {
        case 24:
            // Pull-down divides the rate by 1.001, so 24 becomes about 23.976.
            rateOut = rateOut.withBaseRate (24).withPullDown (pullDown);
            info.setFrameRate (rateOut);
            break;
        case 25:
            info.setFrameRate (rateOut.withBaseRate (25));
            break;
        case 29:
            // A reported 29 is always treated as drop frame on a base of 30, whatever the drop
            // flag says.
            info.setFrameRate (rateOut.withBaseRate (30).withDrop().withPullDown (pullDown));
            break;
        case 30:
            // 29.97 fps is 30 with the pull-down flag, with or without drop frame.
            info.setFrameRate (rateOut.withBaseRate (30).withDrop (drop).withPullDown (pullDown));
            break;
        default:
            // Any other rate leaves the frame rate unset instead of reporting a wrong one.
            break;
        }
    }
    return info;
}

} // namespace lumox
