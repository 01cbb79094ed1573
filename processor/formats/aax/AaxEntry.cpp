// The module's AAX entry points: module start and end, the description of the effect, its
// components and the creators of its procedures.

#include "platform/aax/AaxEntryPoints.h"
#include "processor/formats/aax/AaxEffectDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

using namespace lumox::aax;

namespace
{
// JUCE lives from the module's start to its end, as the host's calls need it in between.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceLifetime;
} // namespace

AAX_Result ACFStartup()
{
    if (juceLifetime == nullptr)
        juceLifetime = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    lumox::readAudioSuiteSetting();
    return AAX_SUCCESS;
}

AAX_Result ACFShutdown()
{
    juceLifetime.reset();
    return AAX_SUCCESS;
}

AAX_Result ACFGetSDKVersion (std::uint64_t* version)
{
    if (version == nullptr)
        return errorInvalidArgument;
    *version = layerVersion;
    return AAX_SUCCESS;
}

AAX_Result ACFRegisterPlugin (AaxCollection* collection)
{
    if (collection == nullptr)
        return errorInvalidArgument;
    *collection = AaxCollection();
    lumox::describeEffect (*collection);
    return AAX_SUCCESS;
}

AAX_Result ACFRegisterComponent (const AaxCollection* collection, std::int32_t index,
                                 const AaxComponentDescriptor** component)
{
    if (collection == nullptr || component == nullptr || index < 0)
        return errorInvalidArgument;
    size_t remaining = (size_t)index;
    for (const auto& effect : collection->effects)
    {
        if (remaining < effect.components.size())
        {
            *component = &effect.components[remaining];
            return AAX_SUCCESS;
        }
        remaining -= effect.components.size();
    }
    return errorInvalidArgument;
}

AAX_Result ACFGetClassFactory (std::int32_t procedureKind, AaxCreateProc* create)
{
    if (create == nullptr)
        return errorInvalidArgument;
    *create = lumox::aaxProcedureCreator (procedureKind);
    return *create != nullptr ? AAX_SUCCESS : errorUnknownProcedure;
}

AAX_Result ACFCanUnloadNow()
{
    return AaxObject::liveObjectCount() == 0 ? AAX_SUCCESS : errorObjectsAlive;
}
