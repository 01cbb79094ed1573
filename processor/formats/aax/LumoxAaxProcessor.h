#pragma once

#include "platform/aax/AAX_CEffectParameters.h"
#include "platform/aax/AaxAlgorithmContext.h"
#include "processor/base/OxJuceProcessorBase.h"

#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace lumox
{

/**
    The effect parameters of one AAX instance: owns the meter's processor (made through
    createPluginFilter with the AAX wrapper type), prepares it for the host's stem formats,
    registers its parameters, keeps the processor's session and parameter values in the host's
    session chunks and carries audio between the host's buffers and the processor in three
    modes: real time, AudioSuite analysis and AudioSuite render.
*/
class LumoxAaxProcessor : public aax::AAX_CEffectParameters
{
public:
    enum class ProcessMode
    {
        realTime,
        analysis,
        render,
    };

    /** Makes the processor; null when it cannot be made. */
    using ProcessorFactory = std::function<OxJuceProcessorBase*()>;

    /** The host's bypass switch, registered beside the processor's parameters. */
    static constexpr const char* bypassIdentifier = "MasterBypassID";

    /** The session chunk that carries the processor's state block. */
    static constexpr aax::AAX_CTypeID stateChunkId = aax::fourCharCode ("juce");

    /** The factory defaults to the product's, with the AAX wrapper type. Host's thread. */
    explicit LumoxAaxProcessor (ProcessorFactory factory = {});
    ~LumoxAaxProcessor() override;

    /** The effect-parameters procedure. Host's thread. */
    static aax::AaxObject* create();

    /** The algorithm process procedure: each instance's buffers in real-time mode, bypassed
        while "MasterBypassID" is set. Audio thread. */
    static void algorithmProcess (aax::AaxAlgorithmContext* const instances[], std::int32_t count);

    /** Field 3 (private data, at least a pointer's size) receives this object. Host's thread. */
    aax::AAX_Result ResetFieldData (std::int32_t fieldIndex, void* data,
                                    std::uint32_t size) override;

    /** Stores the value; a processor parameter (decimal identifier) also goes to the processor
        as host automation. Host's thread. */
    aax::AAX_Result SetParameterValue (const std::string& identifier, double value) override;

    /** The parameter chunk, then the state chunk. Host's thread. */
    aax::AAX_Result GetNumberOfChunks (std::int32_t* numChunks) const override;
    aax::AAX_Result GetChunkIDFromIndex (std::int32_t index,
                                         aax::AAX_CTypeID* chunkID) const override;

    /** For the state chunk: makes the state block, kept for the chunk call that follows. The
        parameter chunk first takes the processor's current values, whoever changed them.
        Host's thread. */
    aax::AAX_Result GetChunkSize (aax::AAX_CTypeID chunkID, std::uint32_t* size) override;
    aax::AAX_Result GetChunk (aax::AAX_CTypeID chunkID, aax::AAX_SPlugInChunk* chunk) override;

    /** The state chunk is loaded as the processor's session; a block the processor refuses
        changes nothing and answers errorDamagedChunk. Host's thread. */
    aax::AAX_Result SetChunk (aax::AAX_CTypeID chunkID,
                              const aax::AAX_SPlugInChunk* chunk) override;

    /** Adapts numInputs input channels to numOutputs output channels, then processes:
        equal counts are copied through; more inputs fill the outputs with the first ones and the
        processor also sees the remaining inputs; fewer inputs are spread (mono into every
        output, stereo at the left and right positions of the routing option, others in order)
        with silence elsewhere. The counts are those of the buffers passed; outputs must not
        share buffers with inputs of another index. Audio thread or the thread of a pass. */
    void processWithMode (const float* const* inputs, int numInputs, float* const* outputs,
                          int numOutputs, int numSamples, bool bypass, ProcessMode mode);

    /** Processes the channels in place under the processor's callback lock: bypassed, as one
        real-time block, or as an offline pass cut into chunks. Audio thread or the thread of a
        pass. */
    void processInner (float* const* channels, int numChannels, int numSamples, bool bypass,
                       ProcessMode mode);

    /** The owned processor; null before Initialize or when it could not be made. Any thread. */
    OxJuceProcessorBase* getProcessor() const { return m_processor.get(); }

protected:
    /** Makes and prepares the processor, then registers the parameters. */
    aax::AAX_Result EffectInit() override;

private:
    void registerParameters();
    void takeProcessorValues();
    aax::AAX_Result getStateChunk (aax::AAX_SPlugInChunk* chunk);
    aax::AAX_Result setStateChunk (const aax::AAX_SPlugInChunk* chunk);
    void processMoreInputs (const float* const* inputs, int numInputs, float* const* outputs,
                            int numOutputs, int numSamples, bool bypass, ProcessMode mode);
    void spreadFewerInputs (const float* const* inputs, int numInputs, float* const* outputs,
                            int numOutputs, int numSamples);
    void stereoPositions (int numOutputs, int& left, int& right);

    ProcessorFactory m_factory;
    std::unique_ptr<OxJuceProcessorBase> m_processor;
    int m_bypassIndex = -1;
    std::vector<std::pair<int, int>> m_registered; // (list index, processor index)
    std::mutex m_stateChunkLock;                   // the host may ask on two threads
    juce::MemoryBlock m_stateChunk;
    bool m_hasStateChunk = false;
    juce::MidiBuffer m_midi;
    juce::Array<float*> m_channelList;
};

} // namespace lumox
