// The built plug-in module exports the AAX entry points a host looks up.

#include "platform/aax/AaxEntryPoints.h"
#include "support/TempSettingsRoot.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

// Loads the built module as a host would, knowing it only by file name and symbol names. The seven
// exports are looked up first; six of them are then called through casts to matching signatures,
// and ACFGetClassFactory is only looked up. The calls follow a host's order: start-up, version,
// registration, component query, unload query, shutdown.
TEST (AaxModuleExports, TheModuleAnswersAHostThroughItsExportedEntryPoints)
{
    // Declared before the module, so the temporary settings outlive the loaded library.
    lumox::testing::TempSettingsRoot settings;
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (
        juce::File (LUMOX_PLUGIN_DIR).getChildFile ("ORVEX Lumox2.so").getFullPathName()));
    for (const char* name : {"ACFRegisterPlugin", "ACFRegisterComponent", "ACFGetClassFactory",
                             "ACFCanUnloadNow", "ACFStartup", "ACFShutdown", "ACFGetSDKVersion"})
        EXPECT_NE (module.getFunction (name), nullptr) << name;

    using Plain = lumox::aax::AAX_Result (*)();
    using Version = lumox::aax::AAX_Result (*) (std::uint64_t*);
    using Register = lumox::aax::AAX_Result (*) (lumox::aax::AaxCollection*);
    using Component = lumox::aax::AAX_Result (*) (const lumox::aax::AaxCollection*, std::int32_t,
                                                  const lumox::aax::AaxComponentDescriptor**);
    ASSERT_EQ (((Plain)module.getFunction ("ACFStartup"))(), lumox::aax::AAX_SUCCESS);
    std::uint64_t version = 0;
    EXPECT_EQ (((Version)module.getFunction ("ACFGetSDKVersion")) (&version),
               lumox::aax::AAX_SUCCESS);
    EXPECT_NE (version, 0u);
    {
        // The inner scope destroys the collection before the unload query and the shutdown.
        lumox::aax::AaxCollection collection;
        EXPECT_EQ (((Register)module.getFunction ("ACFRegisterPlugin")) (&collection),
                   lumox::aax::AAX_SUCCESS);
        // Starts as null, so the check below proves that the call wrote a descriptor.
        const lumox::aax::AaxComponentDescriptor* last = nullptr;
        EXPECT_EQ (((Component)module.getFunction ("ACFRegisterComponent")) (&collection, 8, &last),
                   lumox::aax::AAX_SUCCESS);
        EXPECT_NE (last, nullptr);
    }
    EXPECT_EQ (((Plain)module.getFunction ("ACFCanUnloadNow"))(), lumox::aax::AAX_SUCCESS);
    EXPECT_EQ (((Plain)module.getFunction ("ACFShutdown"))(), lumox::aax::AAX_SUCCESS);
}
