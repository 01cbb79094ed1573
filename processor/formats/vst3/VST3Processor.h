#pragma once

#include "processor/formats/vst3/SharedFilterHolder.h"
#include "processor/formats/vst3/Vst3AudioEffect.h"

#include <memory>

namespace lumox
{
class OxJuceProcessorBase;

/**
    The VST3 audio component: owns the meter's processor, gives it the host's buses, blocks,
    parameter changes and transport, and keeps the parameter values as the component state.

    Set-up calls on the host's message thread; `process` and the play head on its audio thread.
*/
class VST3Processor : public Vst3AudioEffect, public juce::AudioPlayHead
{
public:
    /** The message this component sends its controller once the host connected them. */
    static constexpr const char* pairMessageId = "LumoxProcessor";

    VST3Processor();
    ~VST3Processor() override;

    OxJuceProcessorBase& getProcessor() { return *m_processor; }
    int getProcessorId() const { return m_processorId; }

    /** The speaker arrangement name of a channel count ("Mono" .. "13.1"; empty for others). */
    static juce::String speakerArrangementName (int channels);

    //==============================================================================
    Steinberg::tresult PLUGIN_API initialize (Steinberg::FUnknown* context) override;
    Steinberg::tresult PLUGIN_API terminate() override;
    Steinberg::tresult PLUGIN_API setActive (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
                                                      Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs,
                                                      Steinberg::int32 numOuts) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override;
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData& data) override;
    /** Writes the component state (the set index twice, then every automatable value) at the
        stream's current position. Host's message thread. */
    Steinberg::tresult PLUGIN_API getState (Steinberg::IBStream* state) override;
    /** Reads the component state from the stream's current position, applying each field as it
        is read; false at the first short read. Host's message thread. */
    Steinberg::tresult PLUGIN_API setState (Steinberg::IBStream* state) override;
    Steinberg::tresult PLUGIN_API activateBus (Steinberg::Vst::MediaType type,
                                               Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 index,
                                               Steinberg::TBool state) override;
    Steinberg::tresult PLUGIN_API connect (Steinberg::Vst::IConnectionPoint* other) override;

    /** The transport of the last process context. Audio thread. */
    juce::Optional<PositionInfo> getPosition() const override;

private:
    void prepare (int inputs, int outputs, double sampleRate, int blockSize);
    bool replaceBuses (const Steinberg::Vst::TChar* inName, const Steinberg::Vst::TChar* outName,
                       Steinberg::Vst::SpeakerArrangement in,
                       Steinberg::Vst::SpeakerArrangement out);
    void applyParameterChanges (Steinberg::Vst::IParameterChanges* changes);

    /** Hands the host the changes the processor queued for it, as parameter outputs of the
        block. Audio thread. */
    static bool hasEveryChannel (const Steinberg::Vst::AudioBusBuffers& bus, int channels);
    void reportOutputParameterChanges (Steinberg::Vst::IParameterChanges* changes);

    SharedJuceGui m_gui;
    bool m_active = false;
    int m_inputChannels = 2;
    int m_outputChannels = 2;
    std::unique_ptr<OxJuceProcessorBase> m_processor;
    int m_processorId = 0;
    Steinberg::Vst::ProcessContext m_context{};
    std::uint64_t m_previousBlockStart = 0; // the processor's edit clock as the last block began
    juce::MidiBuffer m_midi;
};

/** The VST3 class ID of the component and of the controller. */
const Steinberg::FUID& vst3ProcessorClassId();
const Steinberg::FUID& vst3ControllerClassId();

} // namespace lumox
