#pragma once

// The entry points through which an AAX host reaches a plug-in module. The module defines and
// exports them; the host calls them on its own thread, ACFStartup first and ACFShutdown last.

#include "platform/aax/AaxCollection.h"

#define LUMOX_AAX_ENTRY __attribute__ ((visibility ("default")))

extern "C"
{
    /** The module's start, before any other call: reads the module-wide settings. */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result ACFStartup();

    /** The module's end, after every object is gone. */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result ACFShutdown();

    /** Writes the version of the layer the module was built against. */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result ACFGetSDKVersion (std::uint64_t* version);

    /** Describes the module's effects into the host's collection (replacing what it held). */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result
    ACFRegisterPlugin (lumox::aax::AaxCollection* collection);

    /** The component at index (all effects' components counted in order) of a collection that
        ACFRegisterPlugin filled; the pointer stays valid while the collection is unchanged. */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result
    ACFRegisterComponent (const lumox::aax::AaxCollection* collection, std::int32_t index,
                          const lumox::aax::AaxComponentDescriptor** component);

    /** The creator of the module's procedure of that kind. */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result ACFGetClassFactory (std::int32_t procedureKind,
                                                               lumox::aax::AaxCreateProc* create);

    /** Success when no object of the module is alive, so that the host may unload it. */
    LUMOX_AAX_ENTRY lumox::aax::AAX_Result ACFCanUnloadNow();
}
