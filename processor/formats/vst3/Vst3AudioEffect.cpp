/*
 * Supplies the base behaviour of an audio component: the audio buses live in the lists inherited
 * from Component, and the host's questions about them are answered by index. Buses have to be
 * added before the host arranges them, since an arrangement request must match the number of buses
 * in those lists. The host's processing set-up is stored for derived classes to read, and the
 * block call here leaves the audio untouched.
 */
#include "processor/formats/vst3/Vst3AudioEffect.h"

namespace lumox
{

using namespace Steinberg;
using namespace Steinberg::Vst;

Vst3AudioEffect::Vst3AudioEffect()
{
    // These values stand until setupProcessing replaces the whole structure with the host's.
    processSetup.maxSamplesPerBlock = 1024;
    processSetup.processMode = kRealtime;
    processSetup.sampleRate = 44100.0;
    processSetup.symbolicSampleSize = kSample32;
}

void Vst3AudioEffect::addAudioInput (const TChar* name, SpeakerArrangement arr)
{
    // The new bus starts with one reference, which owned takes over without adding another.
    audioInputs.push_back (owned (new AudioBus (name, kMain, BusInfo::kDefaultActive, arr)));
}

void Vst3AudioEffect::addAudioOutput (const TChar* name, SpeakerArrangement arr)
{
    audioOutputs.push_back (owned (new AudioBus (name, kMain, BusInfo::kDefaultActive, arr)));
}

AudioBus* Vst3AudioEffect::getAudioInput (int index)
{
    return index >= 0 && index < (int)audioInputs.size()
               ? static_cast<AudioBus*> (audioInputs[(size_t)index].get())
               : nullptr;
}

AudioBus* Vst3AudioEffect::getAudioOutput (int index)
{
    return index >= 0 && index < (int)audioOutputs.size()
               ? static_cast<AudioBus*> (audioOutputs[(size_t)index].get())
               : nullptr;
}

tresult PLUGIN_API Vst3AudioEffect::setBusArrangements (SpeakerArrangement* inputs, int32 numIns,
                                                        SpeakerArrangement* outputs, int32 numOuts)
{
    // Both counts are checked before a bus is changed, so a refused call leaves the arrangements
    // as they were: with one input and one output added, a request for two inputs ends here.
    if (numIns != (int32)audioInputs.size() || numOuts != (int32)audioOutputs.size())
        return kResultFalse;
    for (int32 i = 0; i < numIns; ++i)
        getAudioInput (i)->setArrangement (inputs[i]);
    for (int32 i = 0; i < numOuts; ++i)
        getAudioOutput (i)->setArrangement (outputs[i]);
    return kResultTrue;
}

tresult PLUGIN_API Vst3AudioEffect::getBusArrangement (BusDirection dir, int32 index,
                                                       SpeakerArrangement& arr)
{
    auto* bus = dir == kInput ? getAudioInput (index) : getAudioOutput (index);
    if (bus == nullptr)
        return kInvalidArgument;
    arr = bus->getArrangement();
    return kResultTrue;
}

tresult PLUGIN_API Vst3AudioEffect::canProcessSampleSize (int32 symbolicSampleSize)
{
    return symbolicSampleSize == kSample32 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API Vst3AudioEffect::setupProcessing (ProcessSetup& setup)
{
    processSetup = setup;
    return kResultOk;
}

tresult PLUGIN_API Vst3AudioEffect::setProcessing (TBool)
{
    return kNotImplemented;
}

tresult PLUGIN_API Vst3AudioEffect::process (ProcessData&)
{
    return kResultTrue;
}

tresult PLUGIN_API Vst3AudioEffect::queryInterface (const TUID iid, void** obj)
{
    if (FUnknownPrivate::iidEqual (iid, IAudioProcessor::iid))
    {
        // The caller gets a reference of its own to release. The cast selects the IAudioProcessor
        // base, whose address differs from that of the Component base.
        addRef();
        *obj = static_cast<IAudioProcessor*> (this);
        return kResultOk;
    }
    return Component::queryInterface (iid, obj);
}

} // namespace lumox
