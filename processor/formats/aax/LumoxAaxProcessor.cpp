/*
 * Carries one AAX instance's parameters, session chunks and audio between the host and one owned
 * processor. EffectInit comes first: until it has made the processor, state chunk calls answer an
 * error and audio calls do nothing. Parameter values live both in the base class's list and in the
 * processor; SetParameterValue sends them down, and takeProcessorValues brings them back before
 * the parameter chunk is measured or written. Audio enters through algorithmProcess or
 * processWithMode, is fitted to the output channels and ends in processInner, which calls the
 * processor under its callback lock.
 */
#include "processor/formats/aax/LumoxAaxProcessor.h"

#include "processor/Lum1770Processor.h"
#include "processor/formats/aax/AaxInverseChannelOrder.h"
#include "processor/formats/aax/AaxStemFormats.h"

#include <cstring>
#include <limits>

namespace lumox
{

using namespace aax;

namespace
{
constexpr int aaxWrapperType = 4;
constexpr std::int32_t privateDataField = 3;
constexpr std::int32_t stateChunkVersion = 1;

// The caller owns the result. The smart pointer gives up the object only after the cast succeeds,
// so a processor of another type is deleted here and null is returned.
OxJuceProcessorBase* createProductProcessor()
{
    std::unique_ptr<juce::AudioProcessor> created (createPluginFilter (aaxWrapperType));
    auto* processor = dynamic_cast<OxJuceProcessorBase*> (created.get());
    if (processor != nullptr)
        created.release();
    return processor;
}

void copyChannel (float* destination, const float* source, int numSamples)
{
    // A host that processes in place passes the same buffer on both sides, and then there is
    // nothing to move.
    if (destination != source)
        juce::FloatVectorOperations::copy (destination, source, numSamples);
}

// Tells processor parameters such as "17" from "MasterBypassID". Empty or signed text is refused
// too, so std::stoi is given digits only.
bool isDecimalIdentifier (const std::string& identifier)
{
    return !identifier.empty() && identifier.find_first_not_of ("0123456789") == std::string::npos;
}
} // namespace

LumoxAaxProcessor::LumoxAaxProcessor (ProcessorFactory factory)
    : m_factory (factory ? std::move (factory) : ProcessorFactory (&createProductProcessor))
{
    // Room is reserved here so that processMoreInputs can fill the list on the audio thread
    // without allocating, as long as the channels fit this size.
    m_channelList.ensureStorageAllocated (2 * maxOrderedChannels);
}

LumoxAaxProcessor::~LumoxAaxProcessor() = default;

AaxObject* LumoxAaxProcessor::create()
{
    return new (std::nothrow) LumoxAaxProcessor();
}

AAX_Result LumoxAaxProcessor::EffectInit()
{
    m_processor.reset (m_factory());
    if (m_processor == nullptr)
        return errorOutOfMemory;

    const auto& controller = *Controller();
    const int block = juce::jmax (0, (int)controller.maxBufferLength);
    // Channel counts, rate and block size must be in place before prepareToPlay. Registration
    // comes last because it reads names, defaults and step counts from the processor.
    m_processor->setPlayConfigDetails (channelCountOfStemFormat (controller.inputStemFormat),
                                       channelCountOfStemFormat (controller.outputStemFormat),
                                       controller.sampleRate, block);
    m_processor->prepareToPlay (controller.sampleRate, block);
    registerParameters();
    return AAX_SUCCESS;
}

void LumoxAaxProcessor::registerParameters()
{
    AaxParameterInfo bypass;
    bypass.identifier = bypassIdentifier;
    bypass.name = "Master Bypass";
    bypass.displayDecimals = 0;
    bypass.numberOfSteps = 2;
    bypass.type = AaxParameterType::discrete;
    // The index is kept so that the audio thread can read the switch without searching for its
    // identifier.
    m_bypassIndex = Parameters().add (bypass);

    auto& p = *m_processor;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < p.getNumParameters(); ++i)
    {
        if (!p.isParameterExposedToHost (i))
            continue;
        AaxParameterInfo info;
        // The identifier is the processor's own index, gaps included: if parameter 1 of three is
        // hidden, the host sees "0" and "2". SetParameterValue turns the text straight back into
        // that index.
        info.identifier = std::to_string (i);
        info.name = p.getParameterName (i).toStdString();
        info.defaultValue = p.getParameter (i);
        info.automatable = p.isParameterAutomatable (i);
        info.numberOfSteps = p.getParameterNumSteps (i);
        info.type =
            p.isParameterDiscrete (i) ? AaxParameterType::discrete : AaxParameterType::continuous;
        // Hidden parameters and the bypass switch can make list positions differ from processor
        // indices, so both are kept for takeProcessorValues.
        m_registered.emplace_back (Parameters().add (info), i);
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

AAX_Result LumoxAaxProcessor::ResetFieldData (std::int32_t fieldIndex, void* data,
                                              std::uint32_t size)
{
    if (fieldIndex != privateDataField)
        return AAX_CEffectParameters::ResetFieldData (fieldIndex, data, size);
    // The field must have room for a whole pointer; a smaller one is refused before anything is
    // written.
    if (data == nullptr || size < sizeof (LumoxAaxProcessor*))
        return errorInvalidArgument;
    LumoxAaxProcessor* self = this;
    // Copies the address of this object, not its contents. A byte copy asks no particular
    // alignment of the host's field.
    std::memcpy (data, &self, sizeof (self));
    return AAX_SUCCESS;
}

AAX_Result LumoxAaxProcessor::SetParameterValue (const std::string& identifier, double value)
{
    const AAX_Result result = AAX_CEffectParameters::SetParameterValue (identifier, value);
    // The bypass switch stops here: it lives only in the list, where algorithmProcess reads it for
    // each block.
    if (result != AAX_SUCCESS || m_processor == nullptr || !isDecimalIdentifier (identifier))
        return result;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    m_processor->setParameter (std::stoi (identifier), (float)GetParameterValue (identifier));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    return AAX_SUCCESS;
}

//==============================================================================
AAX_Result LumoxAaxProcessor::GetNumberOfChunks (std::int32_t* numChunks) const
{
    const AAX_Result result = AAX_CEffectParameters::GetNumberOfChunks (numChunks);
    if (result == AAX_SUCCESS)
        ++*numChunks;
    return result;
}

AAX_Result LumoxAaxProcessor::GetChunkIDFromIndex (std::int32_t index, AAX_CTypeID* chunkID) const
{
    // The state chunk sits just past the base class's chunks. If those number one, index 0 goes to
    // the base class and index 1 is the state chunk; other indices, and a null chunkID, are left
    // to the base class to answer.
    std::int32_t own = 0;
    AAX_CEffectParameters::GetNumberOfChunks (&own);
    if (chunkID == nullptr || index != own)
        return AAX_CEffectParameters::GetChunkIDFromIndex (index, chunkID);
    *chunkID = stateChunkId;
    return AAX_SUCCESS;
}

AAX_Result LumoxAaxProcessor::GetChunkSize (AAX_CTypeID chunkID, std::uint32_t* size)
{
    if (chunkID != stateChunkId)
    {
        takeProcessorValues();
        return AAX_CEffectParameters::GetChunkSize (chunkID, size);
    }
    if (size == nullptr)
        return errorInvalidArgument;
    if (m_processor == nullptr)
        return errorNoProcessor;
    // Guards the block and its flag together, since GetChunk may run on another thread.
    const std::lock_guard<std::mutex> lock (m_stateChunkLock);
    m_stateChunk.reset();
    m_processor->getStateInformation (m_stateChunk);
    // Tells getStateChunk to hand out this very block, so the data matches the size just reported
    // even if the state has moved on.
    m_hasStateChunk = true;
    *size = (std::uint32_t)m_stateChunk.getSize();
    return AAX_SUCCESS;
}

AAX_Result LumoxAaxProcessor::GetChunk (AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk)
{
    if (chunkID == stateChunkId)
        return getStateChunk (chunk);
    takeProcessorValues();
    return AAX_CEffectParameters::GetChunk (chunkID, chunk);
}

AAX_Result LumoxAaxProcessor::getStateChunk (AAX_SPlugInChunk* chunk)
{
    if (m_processor == nullptr)
        return errorNoProcessor;
    const std::lock_guard<std::mutex> lock (m_stateChunkLock);
    // The block the size was given for; measuring may have gone on since.
    if (!m_hasStateChunk)
        m_processor->getStateInformation (m_stateChunk);
    const AAX_Result result = fillChunk (chunk, stateChunkId, stateChunkVersion,
                                         m_stateChunk.getData(), m_stateChunk.getSize());
    // The block is dropped whether or not the fill succeeded, so a later GetChunk without a size
    // call takes a fresh state.
    m_stateChunk.reset();
    m_hasStateChunk = false;
    return result;
}

AAX_Result LumoxAaxProcessor::SetChunk (AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
    if (chunkID == stateChunkId)
        return setStateChunk (chunk);
    const AAX_Result result = AAX_CEffectParameters::SetChunk (chunkID, chunk);
    // The restored values are a new session, not edits to undo.
    if (result == AAX_SUCCESS && m_processor != nullptr)
        m_processor->clearParameterHistory();
    return result;
}

AAX_Result LumoxAaxProcessor::setStateChunk (const AAX_SPlugInChunk* chunk)
{
    // Null data is accepted only with a size of zero.
    if (chunk == nullptr || (chunk->fData == nullptr && chunk->fSize > 0))
        return errorInvalidArgument;
    if (m_processor == nullptr)
        return errorNoProcessor;
    // The processor takes the size as an int, so anything above 2147483647 would turn negative in
    // the cast.
    if (chunk->fSize > (std::uint32_t)std::numeric_limits<int>::max())
        return errorDamagedChunk;
    // Only this type reports whether it accepted the block. For other processors
    // setStateInformation returns nothing, so success is answered whatever they did with it.
    auto* meter = dynamic_cast<Lum1770Processor*> (m_processor.get());
    if (meter == nullptr)
    {
        m_processor->setStateInformation (chunk->fData, (int)chunk->fSize);
        return AAX_SUCCESS;
    }
    return meter->loadState (chunk->fData, (int)chunk->fSize) ? AAX_SUCCESS : errorDamagedChunk;
}

// Writes to the list directly instead of through SetParameterValue, so the values are not sent
// back to the processor they came from. The bypass switch is not in m_registered and keeps the
// host's value.
void LumoxAaxProcessor::takeProcessorValues()
{
    if (m_processor == nullptr)
        return;
    // The window and the program change values without the host: the chunk keeps them too.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (const auto& [listIndex, processorIndex] : m_registered)
        Parameters().setValue (listIndex, m_processor->getParameter (processorIndex));
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
}

//==============================================================================
void LumoxAaxProcessor::algorithmProcess (AaxAlgorithmContext* const instances[],
                                          std::int32_t count)
{
    if (instances == nullptr)
        return;
    for (std::int32_t i = 0; i < count; ++i)
    {
        const auto* context = instances[i];
        // An incomplete context skips that instance only; the others in the batch are still
        // processed.
        if (context == nullptr || context->privateData == nullptr ||
            context->bufferLength == nullptr)
            continue;
        auto& self = *static_cast<LumoxAaxProcessor*> (context->privateData);
        if (self.m_processor == nullptr)
            continue;
        const bool bypass = self.Parameters().value (self.m_bypassIndex) != 0.0;
        // The context carries no channel counts here; they come from the processor, which
        // EffectInit set up from the host's stem formats.
        self.processWithMode (context->audioInputs, self.m_processor->getTotalNumInputChannels(),
                              context->audioOutputs, self.m_processor->getTotalNumOutputChannels(),
                              *context->bufferLength, bypass, ProcessMode::realTime);
    }
}

void LumoxAaxProcessor::processWithMode (const float* const* inputs, int numInputs,
                                         float* const* outputs, int numOutputs, int numSamples,
                                         bool bypass, ProcessMode mode)
{
    // Null pointers are allowed for a side with no channels: 0 inputs into 2 outputs passes and
    // leaves both outputs silent before processing.
    if (m_processor == nullptr || numSamples <= 0 || numInputs < 0 || numOutputs < 0 ||
        (numInputs > 0 && inputs == nullptr) || (numOutputs > 0 && outputs == nullptr))
        return;
    if (numInputs > numOutputs)
    {
        // With 6 inputs and 2 outputs, for example, the processor sees 6 channels: the 2 outputs,
        // then inputs 2 to 5.
        processMoreInputs (inputs, numInputs, outputs, numOutputs, numSamples, bypass, mode);
        return;
    }
    if (numInputs == numOutputs)
        for (int c = 0; c < numOutputs; ++c)
            copyChannel (outputs[c], inputs[c], numSamples);
    else
        spreadFewerInputs (inputs, numInputs, outputs, numOutputs, numSamples);
    // The outputs now hold the input audio, so the processor works on them in place.
    processInner (outputs, numOutputs, numSamples, bypass, mode);
}

void LumoxAaxProcessor::processMoreInputs (const float* const* inputs, int numInputs,
                                           float* const* outputs, int numOutputs, int numSamples,
                                           bool bypass, ProcessMode mode)
{
    // clearQuick keeps the storage reserved in the constructor.
    m_channelList.clearQuick();
    for (int c = 0; c < numOutputs; ++c)
    {
        copyChannel (outputs[c], inputs[c], numSamples);
        m_channelList.add (outputs[c]);
    }
    // Bypass runs the delay lines, which write: only over the outputs, never the host's inputs.
    if (bypass)
    {
        processInner (outputs, numOutputs, numSamples, bypass, mode);
        return;
    }
    // The meter only reads the inputs beyond the outputs; they join the channel list unchanged.
    for (int c = numOutputs; c < numInputs; ++c)
        m_channelList.add (const_cast<float*> (inputs[c]));
    processInner (m_channelList.getRawDataPointer(), numInputs, numSamples, bypass, mode);
}

void LumoxAaxProcessor::spreadFewerInputs (const float* const* inputs, int numInputs,
                                           float* const* outputs, int numOutputs, int numSamples)
{
    if (numInputs == 1)
    {
        // If output 0 shares the input's buffer its copy is skipped, so the source stays intact
        // for the other outputs.
        for (int c = 0; c < numOutputs; ++c)
            copyChannel (outputs[c], inputs[0], numSamples);
        return;
    }
    if (numInputs == 2)
    {
        // These stand when stereoPositions finds no usable row. There are at least 3 outputs here,
        // so both are in range.
        int left = 0;
        int right = 1;
        stereoPositions (numOutputs, left, right);
        // Both inputs are placed before any output is silenced, so in-place buffers survive.
        copyChannel (outputs[left], inputs[0], numSamples);
        copyChannel (outputs[right], inputs[1], numSamples);
        for (int c = 0; c < numOutputs; ++c)
            if (c != left && c != right)
                juce::FloatVectorOperations::clear (outputs[c], numSamples);
        return;
    }
    // Three or more inputs keep their order: 4 into 6 fills outputs 0 to 3 and silences 4 and 5.
    for (int c = 0; c < numOutputs; ++c)
    {
        if (c < numInputs)
            copyChannel (outputs[c], inputs[c], numSamples);
        else
            juce::FloatVectorOperations::clear (outputs[c], numSamples);
    }
}

// Changes both positions or neither. If a row put right at 6 and there were 6 outputs, the range
// check would fail and left would keep the caller's value too.
void LumoxAaxProcessor::stereoPositions (int numOutputs, int& left, int& right)
{
    const int row = m_processor->getChannelLayoutIndex();
    if (row < 0 || row >= numRoutingOptions)
        return;
    const auto& inverse = inverseChannelOrderTable()[(size_t)row];
    // The routing option follows the processor's layout; a pass with fewer outputs than the
    // option places left and right in keeps them at the first two outputs.
    if (inverse[roleLeft] >= numOutputs || inverse[roleRight] >= numOutputs)
        return;
    left = inverse[roleLeft];
    right = inverse[roleRight];
}

void LumoxAaxProcessor::processInner (float* const* channels, int numChannels, int numSamples,
                                      bool bypass, ProcessMode mode)
{
    if (m_processor == nullptr || numChannels <= 0 || numSamples <= 0)
        return;
    auto& p = *m_processor;
    // The buffer refers to the caller's channels without copying, so what the processor writes
    // lands in them directly.
    juce::AudioBuffer<float> buffer (channels, numChannels, numSamples);
    m_midi.clear();
    const juce::ScopedLock lock (p.getCallbackLock());
    // Bypass wins over the mode, and processingMode keeps its earlier value.
    if (bypass)
    {
        p.processBlockBypassed (buffer, m_midi);
        return;
    }
    switch (mode)
    {
    case ProcessMode::realTime:
        p.processingMode = OxJuceProcessorBase::realTime; // a pass left unfinished is over
        p.processBlock (buffer, m_midi);
        p.runningUnderAudioSuite = false;
        break;
    // In a pass mode the meter measures whatever the host transport says: AudioSuite hosts run
    // their passes with the transport stopped.
    case ProcessMode::analysis:
        // Set before the call and left set afterwards; the next pass or unbypassed real-time block
        // replaces it.
        p.processingMode = OxJuceProcessorBase::analysisPass;
        p.processAnalysisPass (buffer, m_midi);
        break;
    case ProcessMode::render:
        p.processingMode = OxJuceProcessorBase::renderPass;
        p.processRenderPass (buffer, m_midi);
        break;
    }
}

} // namespace lumox
