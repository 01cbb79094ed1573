// The module's VST3 entry points: the factory with the component and controller classes, and
// the module entry and exit of this platform.

#include "processor/Lum1770ProductInfo.h"
#include "processor/base/MakerName.h"
#include "processor/formats/vst3/VST3Controller.h"
#include "processor/formats/vst3/VST3Processor.h"
#include "processor/formats/vst3/Vst3PluginFactory.h"

namespace lumox
{

using namespace Steinberg;

namespace
{
FUnknown* createVst3ProcessorInstance (void*)
{
    return static_cast<Vst::IAudioProcessor*> (new VST3Processor());
}

FUnknown* createVst3ControllerInstance (void*)
{
    return static_cast<Vst::IEditController*> (new VST3Controller());
}

PClassInfo2 classInfo (const FUID& id, const char* category, const char* subCategories)
{
    TUID cid;
    id.toTUID (cid);
    return PClassInfo2 (cid, PClassInfo::kManyInstances, category, "ORVEX Lumox2", 0, subCategories,
                        makerName, getVersionString().toRawUTF8(), "VST 3.5.2");
}

/** The factory with both classes registered; the module's static instance keeps one reference
    of its own, so no release by a host ever deletes it. */
Vst3PluginFactory& moduleFactory()
{
    static Vst3PluginFactory factory (PFactoryInfo (makerName, "https://orvex-audio.example",
                                                    "support@orvex-audio.example",
                                                    PFactoryInfo::kUnicode));
    static const bool registered = [&]
    {
        factory.registerClass (
            classInfo (vst3ProcessorClassId(), kVstAudioEffectClass, "Fx|Sound Field"),
            createVst3ProcessorInstance);
        factory.registerClass (
            classInfo (vst3ControllerClassId(), kVstComponentControllerClass, ""),
            createVst3ControllerInstance);
        return true;
    }();
    juce::ignoreUnused (registered);
    return factory;
}
} // namespace
} // namespace lumox

/** The module's factory: built on the first call; every call adds a reference. */
extern "C" __attribute__ ((visibility ("default"))) Steinberg::IPluginFactory* GetPluginFactory()
{
    lumox::SharedJuceGui::useOwnMessageThread();
    auto& factory = lumox::moduleFactory();
    factory.addRef();
    return &factory;
}

extern "C" __attribute__ ((visibility ("default"))) bool ModuleEntry (void*)
{
    return true;
}

extern "C" __attribute__ ((visibility ("default"))) bool ModuleExit()
{
    return true;
}
