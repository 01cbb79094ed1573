// The module as an AAX host sees it before any instance: entry points, the effect's description
// with its nine channel configurations, the AudioSuite option and the channel tables.

#include "processor/base/RegistrySettings.h"
#include "processor/formats/aax/AaxInverseChannelOrder.h"
#include "processor/formats/aax/AaxStemFormats.h"
#include "processor/formats/aax/AaxTestHost.h"
#include "support/TempSettingsRoot.h"

using namespace lumox;
using namespace lumox::aax;
using namespace lumox::testing;

namespace
{
// Holds no module, because the stored settings are read while a module is built; a test creates
// its own once the settings are as it needs them.
struct AaxDescriptionTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

TEST_F (AaxDescriptionTest, EntryPointsDescribeTheEffectAndItsNineConfigurations)
{
    AaxTestModule module;
    std::uint64_t version = 0;
    EXPECT_EQ (ACFGetSDKVersion (&version), AAX_SUCCESS);
    EXPECT_EQ (version, layerVersion);

    const auto& collection = module.collection;
    EXPECT_EQ (collection.manufacturerName, "ORVEX Audio");
    EXPECT_EQ (collection.packageNames, (std::vector<std::string>{"ORVEX Lumox2", "ORVEX Lumox2"}));
    EXPECT_EQ (collection.packageVersion, 0x02000112u);
    ASSERT_EQ (collection.effects.size(), 1u);

    const auto& effect = module.effect();
    EXPECT_FALSE (effect.identifier.empty());
    EXPECT_EQ (effect.names, (std::vector<std::string>{"ORVEX Lumox2", "ORVEX Lumox2"}));
    EXPECT_EQ (effect.category, 512u);
    EXPECT_TRUE (effect.hasPageTable);
    EXPECT_EQ (effect.pageTableFile, "");
    ASSERT_EQ (effect.procedures.size(), 3u);
    // The order matters: the descriptions are compared by position.
    const AAX_EProcedureKind kinds[] = {AAX_eProcedure_EffectGUI, AAX_eProcedure_EffectParameters,
                                        AAX_eProcedure_HostProcessor};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (effect.procedures[i].kind, kinds[i]);
        AaxCreateProc factory = nullptr;
        EXPECT_EQ (ACFGetClassFactory (kinds[i], &factory), AAX_SUCCESS);
        // The entry point and the description must hand out the same function for a kind, or the
        // host would get different objects depending on which one it asked.
        EXPECT_EQ (factory, effect.procedures[i].create);
    }

    struct Expected
    {
        int channels;
        std::uint32_t stemFormat;
    };
    // In these formats the lower 16 bits hold the channel count: 0x00010002 has two channels. The
    // last two both have eight and differ only in the upper half, so the whole value is needed to
    // tell them apart.
    const Expected expected[] = {{1, 0x00000001}, {2, 0x00010002}, {3, 0x00020003},
                                 {4, 0x00040004}, {5, 0x00050005}, {6, 0x00060006},
                                 {7, 0x00080007}, {8, 0x000C0008}, {8, 0x000A0008}};
    ASSERT_EQ (effect.components.size(), 9u);
    for (int i = 0; i < 9; ++i)
    {
        SCOPED_TRACE (i);
        const auto& c = effect.components[(size_t)i];
        const AaxComponentDescriptor* registered = nullptr;
        EXPECT_EQ (ACFRegisterComponent (&collection, i, &registered), AAX_SUCCESS);
        // Compares addresses: the entry point gives the descriptor inside the collection, not a
        // copy.
        EXPECT_EQ (registered, &c);

        EXPECT_EQ (c.property (AAX_eProperty_InputStemFormat), expected[i].stemFormat);
        EXPECT_EQ (c.property (AAX_eProperty_OutputStemFormat), expected[i].stemFormat);
        EXPECT_EQ (channelCountOfStemFormat (expected[i].stemFormat), expected[i].channels);
        EXPECT_EQ (c.property (AAX_eProperty_ManufacturerID), 0x4F525658u); // "ORVX"
        EXPECT_EQ (c.property (AAX_eProperty_ProductID), 0x4C555832u);      // "LUX2"
        // The index is added so that each configuration has an ID of its own: the last one gets
        // 0x4C55583A. The AudioSuite IDs start from another base, so the two ranges do not meet.
        EXPECT_EQ (c.property (AAX_eProperty_PlugInID_Native), 0x4C555832u + (unsigned)i);
        EXPECT_EQ (c.property (AAX_eProperty_PlugInID_AudioSuite), 0x4C565832u + (unsigned)i);
        EXPECT_EQ (c.property (AAX_eProperty_CanBypass), 1u);
        // The option is not stored in the fresh settings, and then the property is left out
        // altogether instead of being set to 0.
        EXPECT_FALSE (c.hasProperty (AAX_eProperty_AnalyseAndRenderButtons));
        // These are the seven properties checked above, so the count catches an additional one.
        EXPECT_EQ (c.properties.size(), 7u);

        ASSERT_EQ (c.fields.size(), 4u);
        const AAX_EFieldKind fieldKinds[] = {AAX_eField_AudioInput, AAX_eField_AudioOutput,
                                             AAX_eField_BufferLength, AAX_eField_PrivateData};
        for (int f = 0; f < 4; ++f)
        {
            EXPECT_EQ (c.fields[(size_t)f].index, f);
            EXPECT_EQ (c.fields[(size_t)f].kind, fieldKinds[f]);
        }
        EXPECT_EQ (c.fields[3].size, 8u);
        EXPECT_EQ (c.processProc, &LumoxAaxProcessor::algorithmProcess);
    }
}

TEST_F (AaxDescriptionTest, EntryPointsRefuseWhatTheyCannotAnswer)
{
    AaxTestModule module;
    const AaxComponentDescriptor* component = nullptr;
    // Valid indices run from 0 to 8; these are the nearest ones on either side.
    for (int index : {-1, 9})
        EXPECT_EQ (ACFRegisterComponent (&module.collection, index, &component),
                   errorInvalidArgument);
    EXPECT_EQ (ACFRegisterComponent (nullptr, 0, &component), errorInvalidArgument);
    EXPECT_EQ (ACFRegisterPlugin (nullptr), errorInvalidArgument);
    EXPECT_EQ (ACFGetSDKVersion (nullptr), errorInvalidArgument);

    AaxCreateProc factory = nullptr;
    EXPECT_EQ (ACFGetClassFactory (2, &factory), errorUnknownProcedure);
    // A refused call must not leave a function pointer that the caller could use.
    EXPECT_EQ (factory, nullptr);

    // The module exists already, so it does not count as a live object by itself. The instance and
    // its host processor do, and the braces destroy them before the last check.
    EXPECT_EQ (ACFCanUnloadNow(), AAX_SUCCESS);
    {
        AaxTestInstance instance (module, 1);
        auto host = instance.createHostProcessor();
        EXPECT_EQ (ACFCanUnloadNow(), errorObjectsAlive);
    }
    EXPECT_EQ (ACFCanUnloadNow(), AAX_SUCCESS);
}

TEST_F (AaxDescriptionTest, StoredAudioSuiteOptionDecidesTheAnalyseAndRenderProperty)
{
    const juce::String key = "ORVEX Audio\\" + getProductSettingsKey();
    const juce::String name = "AudioSuiteAnalyseAndRender";
    const float one = 1.0f;
    const float zero = 0.0f;
    // Half the length of a float, so the typed read gives no value and the option counts as off
    // although the bytes are not zero.
    const char twoBytes[2] = {1, 1};
    struct Case
    {
        const char* what;
        const void* bytes;
        size_t size;
        bool flagged;
    };
    const Case cases[] = {
        {"1.0", &one, sizeof (one), true},
        {"0.0", &zero, sizeof (zero), false},
        {"two bytes", twoBytes, sizeof (twoBytes), false},
        {"absent", nullptr, 0, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A new root for each case, in place of the fixture's, so that "absent" does not find the
        // value stored by an earlier case.
        TempSettingsRoot fresh;
        if (c.bytes != nullptr)
        {
            ASSERT_TRUE (writeRegistrySetting (key, name, c.bytes, c.size,
                                               platform::SettingsStore::Kind::binary));
        }
        // Must come after the write: the option is taken into the component descriptions when the
        // module is built.
        AaxTestModule module;
        for (const auto& component : module.effect().components)
        {
            EXPECT_EQ (component.hasProperty (AAX_eProperty_AnalyseAndRenderButtons), c.flagged);
            // property answers 0 for an entry that is not there, so this value alone could not
            // show whether the property is absent; hasProperty above does.
            EXPECT_EQ (component.property (AAX_eProperty_AnalyseAndRenderButtons),
                       c.flagged ? 1u : 0u);
        }
    }
}

TEST_F (AaxDescriptionTest, StemFormatsOutsideTheTableHaveNoChannels)
{
    // The count comes from a table of known formats, not from the lower 16 bits: 0x00030003 and
    // 0x000C0009 would otherwise give 3 and 9 instead of 0.
    const std::pair<std::uint32_t, int> cases[] = {
        {0xFF9C0000, 0},
        {AAX_eStemFormat_7_0_SDDS, 7},
        {AAX_eStemFormat_7_0_DTS, 7},
        {0x00000000, 0},
        {0x00030003, 0},
        {0x000C0009, 0},
    };
    EXPECT_EQ ((std::uint32_t)AAX_eStemFormat_None, 0xFF9C0000u);
    for (const auto& [format, channels] : cases)
        EXPECT_EQ (channelCountOfStemFormat (format), channels) << std::hex << format;
}

TEST_F (AaxDescriptionTest, InverseChannelOrderFindsEveryRoleWhereItsRowPlacesIt)
{
    // channelOrderTable gives the role at a position and the inverse gives the position of a role,
    // so going there and back must end at the start. This can hold only while no role occurs twice
    // in a row of the table, since two positions would then need the same entry.
    const auto& inverse = inverseChannelOrderTable();
    for (int row = 0; row < numRoutingOptions; ++row)
        for (int position = 0; position < maxOrderedChannels; ++position)
            EXPECT_EQ (inverse[(size_t)row][(size_t)channelOrderTable[row][position]], position)
                << row << " " << position;
    EXPECT_EQ (inverse[0][roleRight], 2); // "Film": L, C, R, ...
    EXPECT_EQ (inverse[7][roleRight], 4); // "SDDS1"
}
