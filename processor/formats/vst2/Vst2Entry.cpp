// The module's VST2 entry points. JUCE's VST2 wrapper builds the effect; these entry points then
// give it this module's identity and layout, and put a dispatcher in front of JUCE's that answers
// the calls this product handles itself: pin properties and speaker arrangements by the layout,
// the private command set, the end of a program change, the can-do table and whether a chunk
// was taken.

#include "processor/formats/vst2/Vst2Entry.h"

#include "processor/Lum1770Processor.h"
#include "processor/formats/PluginModule.h"

#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

// JUCE's own entry point, renamed in its wrapper's object.
extern "C" Vst2::AEffect* lumoxJuceVSTPluginMain (Vst2::audioMasterCallback audioMaster);

namespace lumox
{

int vst2UniqueId (int layoutChannelCount)
{
    constexpr int base = ('L' << 24) | ('V' << 16) | ('X' << 8) | '2';
    if (layoutChannelCount == 6)
        return base + 0x4000;
    if (layoutChannelCount == 8)
        return base + 0x8000;
    return base;
}

namespace
{
// The processor that JUCE's entry point is creating on this thread.
thread_local OxJuceProcessorBase* processorBeingCreated = nullptr;

/** What the module keeps per effect beside JUCE's wrapper. */
struct EffectRecord
{
    OxJuceProcessorBase* processor = nullptr;
    // The speaker arrangement type the host set, per side (0 inputs, 1 outputs).
    bool hasArrangement[2] = {false, false};
    int arrangementType[2] = {0, 0};
};

std::mutex recordsLock;
std::map<Vst2::AEffect*, EffectRecord> records;

// JUCE's wrapper gives every effect the same dispatcher; calls the module does not answer go
// straight there, so the audio thread's dispatcher calls never take the records' lock.
std::atomic<Vst2::AEffectDispatcherProc> juceDispatcher{nullptr};

bool findRecord (Vst2::AEffect* effect, EffectRecord& record)
{
    const std::lock_guard<std::mutex> lock (recordsLock);
    const auto found = records.find (effect);
    if (found == records.end())
        return false;
    record = found->second;
    return true;
}

void storeRecord (Vst2::AEffect* effect, const EffectRecord& record)
{
    const std::lock_guard<std::mutex> lock (recordsLock);
    records[effect] = record;
}

void forgetRecord (Vst2::AEffect* effect)
{
    const std::lock_guard<std::mutex> lock (recordsLock);
    records.erase (effect);
}

JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
Vst2::VstIntPtr pinProperties (const EffectRecord& record, bool input, int index, void* ptr)
{
    if (record.processor == nullptr || ptr == nullptr || index < 0 ||
        index >= getLayoutChannelCount())
        return 0;
    auto& pin = *static_cast<Vst2::VstPinProperties*> (ptr);
    auto& processor = *record.processor;
    const auto name =
        input ? processor.getInputChannelName (index) : processor.getOutputChannelName (index);
    name.copyToUTF8 (pin.label, Vst2::kVstMaxLabelLen);
    name.copyToUTF8 (pin.shortLabel, Vst2::kVstMaxShortLabelLen);
    const int side = input ? 0 : 1;
    if (!record.hasArrangement[side])
    {
        const bool stereo = input ? processor.isInputChannelStereoPair (index)
                                  : processor.isOutputChannelStereoPair (index);
        pin.flags = Vst2::kVstPinIsActive | (stereo ? Vst2::kVstPinIsStereo : 0);
        pin.arrangementType = 0;
        return 1;
    }
    pin.flags = Vst2::kVstPinUseSpeaker;
    pin.arrangementType = record.arrangementType[side];
    return 1;
}
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

Vst2::VstIntPtr canDo (const char* text)
{
    if (text == nullptr)
        return 0;
    for (const char* yes : {"receiveVstTimeInfo", "conformsToWindowRules", "bypass"})
        if (std::strcmp (text, yes) == 0)
            return 1;
    for (const char* no :
         {"receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents", "sendVstEvents",
          "sendVstMidiEvent", "sendVstMidiEvents", "openCloseAnyThread"})
        if (std::strcmp (text, no) == 0)
            return -1;
    return 0;
}

void noteArrangement (Vst2::AEffect* effect, Vst2::VstIntPtr inputs, void* outputs)
{
    const std::lock_guard<std::mutex> lock (recordsLock);
    const auto found = records.find (effect);
    if (found == records.end())
        return;
    const Vst2::VstSpeakerArrangement* arrangements[2] = {
        reinterpret_cast<const Vst2::VstSpeakerArrangement*> (inputs),
        static_cast<const Vst2::VstSpeakerArrangement*> (outputs)};
    for (int side = 0; side < 2; ++side)
    {
        if (arrangements[side] == nullptr)
            continue;
        found->second.hasArrangement[side] = true;
        found->second.arrangementType[side] = arrangements[side]->type;
    }
}

/** One module file is one layout: JUCE's wrapper would take any arrangement and then process
    the host's buffers with the processor's other channel count. A side the host leaves out
    stays as it is. */
bool fitsLayout (const void* arrangement)
{
    const auto* given = static_cast<const Vst2::VstSpeakerArrangement*> (arrangement);
    return given == nullptr || given->numChannels == getLayoutChannelCount();
}

Vst2::VstIntPtr VSTCALLBACK dispatcher (Vst2::AEffect* effect, Vst2::VstInt32 opcode,
                                        Vst2::VstInt32 index, Vst2::VstIntPtr value, void* ptr,
                                        float opt)
{
    const auto forward = juceDispatcher.load();
    EffectRecord record;
    switch (opcode)
    {
    case Vst2::effGetInputProperties:
    case Vst2::effGetOutputProperties:
        if (!findRecord (effect, record))
            return 0;
        return pinProperties (record, opcode == Vst2::effGetInputProperties, index, ptr);
    case Vst2::effVendorSpecific:
        if (!findRecord (effect, record) || record.processor == nullptr)
            return 0;
        // The command set answers 32 bits; the host gets them sign-extended.
        return (Vst2::VstIntPtr) (juce::int32)record.processor->vendorSpecificVST2 (index, value,
                                                                                    ptr, opt);
    case Vst2::effEndSetProgram:
        if (findRecord (effect, record) && record.processor != nullptr)
            record.processor->endSetProgram();
        return 0;
    case Vst2::effCanDo:
        return canDo (static_cast<const char*> (ptr));
    case Vst2::effSetSpeakerArrangement:
        if (!fitsLayout (reinterpret_cast<const void*> (value)) || !fitsLayout (ptr))
            return 0;
        break;
    case Vst2::effClose:
        // Forgotten first: once JUCE has deleted the effect, a new one may take its address.
        forgetRecord (effect);
        return forward (effect, opcode, index, value, ptr, opt);
    default:
        break;
    }
    const auto result = forward (effect, opcode, index, value, ptr, opt);
    if (opcode == Vst2::effSetSpeakerArrangement && result != 0)
        noteArrangement (effect, value, ptr);
    // JUCE's wrapper answers 0 whatever the processor did with the chunk; the standalone host
    // reads 1 as taken and -1 as refused.
    if (opcode == Vst2::effSetChunk && findRecord (effect, record) && record.processor != nullptr)
        return record.processor->wasLastStateTaken() ? 1 : -1;
    return result;
}

/** Gives the effect JUCE built this module's identity and layout, and the dispatcher above. */
Vst2::AEffect* adoptEffect (Vst2::AEffect* effect, OxJuceProcessorBase* processor)
{
    if (effect == nullptr)
        return nullptr;
    const int channels = getLayoutChannelCount();
    if (processor != nullptr)
        processor->setPlayConfigDetails (channels, channels, 0.0, 0);
    effect->numInputs = channels;
    effect->numOutputs = channels;
    effect->uniqueID = vst2UniqueId (channels);
    effect->version = vst2Version;

    juceDispatcher = effect->dispatcher;
    EffectRecord record;
    record.processor = processor;
    storeRecord (effect, record);
    effect->dispatcher = dispatcher;
    return effect;
}

Vst2::AEffect* entry (Vst2::audioMasterCallback audioMaster)
{
    processorBeingCreated = nullptr;
    auto* effect = lumoxJuceVSTPluginMain (audioMaster);
    auto* processor = processorBeingCreated;
    processorBeingCreated = nullptr;
    return adoptEffect (effect, processor);
}
} // namespace
} // namespace lumox

/** The factory JUCE's wrapper calls; VST2 is the only interface built on JUCE's wrapper. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    auto* processor = lumox::createPluginFilter (1);
    lumox::processorBeingCreated = dynamic_cast<lumox::OxJuceProcessorBase*> (processor);
    return processor;
}

extern "C" __attribute__ ((visibility ("default"))) Vst2::AEffect*
VSTPluginMain (Vst2::audioMasterCallback audioMaster)
{
    return lumox::entry (audioMaster);
}

// The entry point older hosts look up under the name "main".
extern "C" __attribute__ ((visibility ("default"))) Vst2::AEffect*
lumoxVst2LegacyMain (Vst2::audioMasterCallback audioMaster) __asm__("main");

extern "C" Vst2::AEffect* lumoxVst2LegacyMain (Vst2::audioMasterCallback audioMaster)
{
    return lumox::entry (audioMaster);
}
