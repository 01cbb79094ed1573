#pragma once

#include "processor/formats/vst3/Vst3Sdk.h"

namespace lumox
{

/**
    A VST3 audio component with the audio-processor interface: audio buses, the processing set-up
    of the host, and plain answers for everything a component without events needs. The meter's
    component derives from it.

    Host threads as the VST3 interfaces give them: set-up calls on the message thread, `process`
    on the audio thread.
*/
class Vst3AudioEffect : public Steinberg::Vst::Component, public Steinberg::Vst::IAudioProcessor
{
public:
    Vst3AudioEffect();

    /** Adds a main audio bus, active by default. */
    void addAudioInput (const Steinberg::Vst::TChar* name, Steinberg::Vst::SpeakerArrangement arr);
    void addAudioOutput (const Steinberg::Vst::TChar* name, Steinberg::Vst::SpeakerArrangement arr);

    /** The first bus of a side, or null. */
    Steinberg::Vst::AudioBus* getAudioInput (int index);
    Steinberg::Vst::AudioBus* getAudioOutput (int index);

    //==============================================================================
    Steinberg::tresult PLUGIN_API setBusArrangements (Steinberg::Vst::SpeakerArrangement* inputs,
                                                      Steinberg::int32 numIns,
                                                      Steinberg::Vst::SpeakerArrangement* outputs,
                                                      Steinberg::int32 numOuts) override;
    Steinberg::tresult PLUGIN_API
    getBusArrangement (Steinberg::Vst::BusDirection dir, Steinberg::int32 index,
                       Steinberg::Vst::SpeakerArrangement& arr) override;
    Steinberg::tresult PLUGIN_API
    canProcessSampleSize (Steinberg::int32 symbolicSampleSize) override;
    Steinberg::uint32 PLUGIN_API getLatencySamples() override { return 0; }
    Steinberg::tresult PLUGIN_API setupProcessing (Steinberg::Vst::ProcessSetup& setup) override;
    Steinberg::tresult PLUGIN_API setProcessing (Steinberg::TBool) override;
    Steinberg::tresult PLUGIN_API process (Steinberg::Vst::ProcessData&) override;
    Steinberg::uint32 PLUGIN_API getTailSamples() override { return Steinberg::Vst::kNoTail; }

    //==============================================================================
    Steinberg::tresult PLUGIN_API queryInterface (const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return Component::addRef(); }
    Steinberg::uint32 PLUGIN_API release() override { return Component::release(); }

protected:
    Steinberg::Vst::ProcessSetup processSetup{};
};

} // namespace lumox
