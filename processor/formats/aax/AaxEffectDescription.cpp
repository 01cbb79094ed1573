/*
 * Builds the description from which a host learns the plug-in's identity, its procedures and its
 * channel configurations. readAudioSuiteSetting must run before describeEffect, since the stored
 * flags are sampled once there and passed to describeComponent for each configuration; a later
 * change does not reach a collection already filled. aaxProcedureCreator serves both the
 * description and direct lookups by kind, so the two hand out the same creators.
 */
#include "processor/formats/aax/AaxEffectDescription.h"

#include "processor/base/MakerName.h"
#include "processor/base/RegistrySettings.h"
#include "processor/formats/aax/AAX_AudiosuiteProcessor.h"
#include "processor/formats/aax/AaxStemFormats.h"
#include "processor/formats/aax/LumoxAaxGui.h"
#include "processor/formats/aax/LumoxAaxProcessor.h"

#include <atomic>
#include <cstring>

namespace lumox
{

using namespace aax;

namespace
{
constexpr const char* productName = "ORVEX Lumox2";
constexpr std::uint32_t packageVersion = 0x02000112;
constexpr AAX_CTypeID manufacturerId = fourCharCode ("ORVX");
constexpr AAX_CTypeID productId = fourCharCode ("LUX2");
constexpr AAX_CTypeID audioSuiteId = fourCharCode ("LVX2");
// The two id ranges lie 0x10000 apart while the configuration index adds at most 8, so native and
// AudioSuite ids cannot collide.
static_assert (audioSuiteId == productId + 0x10000);

// Atomic because the setting is written at module start and may be read from another thread.
std::atomic<int> audioSuiteDescriptionFlags{0};

AaxComponentDescriptor describeComponent (int index, int flags)
{
    // One stem format serves input and output alike, so a component never changes the channel
    // count.
    const auto stemFormat = aaxChannelConfigurations[index].stemFormat;
    AaxComponentDescriptor component;
    component.addField (0, AAX_eField_AudioInput);
    component.addField (1, AAX_eField_AudioOutput);
    component.addField (2, AAX_eField_BufferLength);
    component.addField (3, AAX_eField_PrivateData, 8);
    component.processProc = &LumoxAaxProcessor::algorithmProcess;
    component.addProperty (AAX_eProperty_ManufacturerID, manufacturerId);
    component.addProperty (AAX_eProperty_ProductID, productId);
    component.addProperty (AAX_eProperty_CanBypass, 1);
    component.addProperty (AAX_eProperty_InputStemFormat, stemFormat);
    component.addProperty (AAX_eProperty_OutputStemFormat, stemFormat);
    // The id follows the position in aaxChannelConfigurations: index 0 (mono) gets productId
    // itself and index 8 gets productId + 8. Reordering that table would give existing ids to
    // other formats.
    component.addProperty (AAX_eProperty_PlugInID_Native, productId + (AAX_CTypeID)index);
    component.addProperty (AAX_eProperty_PlugInID_AudioSuite, audioSuiteId + (AAX_CTypeID)index);
    if ((flags & audioSuiteButtonsFlag) != 0)
        component.addProperty (AAX_eProperty_AnalyseAndRenderButtons, 1);
    return component;
}
} // namespace

void readAudioSuiteSetting()
{
    const auto stored = readProductValue ("AudioSuiteAnalyseAndRender");
    float value = 0.0f;
    // The size is checked before copying, so a value of another length leaves the 0 that clears
    // the flag. Copying the bytes avoids reading a float through a pointer of unknown alignment.
    if (stored && stored->getSize() == sizeof (value))
        std::memcpy (&value, stored->getData(), sizeof (value));
    audioSuiteDescriptionFlags = value != 0.0f ? audioSuiteButtonsFlag : 0;
}

int getAudioSuiteDescriptionFlags()
{
    return audioSuiteDescriptionFlags.load();
}

AaxCreateProc aaxProcedureCreator (std::int32_t kind)
{
    switch (kind)
    {
    case AAX_eProcedure_EffectParameters:
        return &LumoxAaxProcessor::create;
    case AAX_eProcedure_EffectGUI:
        return &LumoxAaxGui::create;
    case AAX_eProcedure_HostProcessor:
        return &AAX_AudiosuiteProcessor::Create;
    default:
        // ACFGetClassFactory turns this null into errorUnknownProcedure.
        return nullptr;
    }
}

void describeEffect (AaxCollection& collection)
{
    collection.manufacturerName = makerName;
    collection.packageNames = {productName, productName};
    collection.packageVersion = packageVersion;

    AaxEffectDescriptor effect;
    effect.identifier = "com.orvexaudio.lumox2";
    effect.names = {productName, productName};
    effect.category = AAX_eCategory_SoundField;
    effect.hasPageTable = true;
    effect.pageTableFile = "";
    for (auto kind :
         {AAX_eProcedure_EffectGUI, AAX_eProcedure_EffectParameters, AAX_eProcedure_HostProcessor})
        effect.procedures.push_back ({kind, aaxProcedureCreator (kind)});

    const int flags = getAudioSuiteDescriptionFlags();
    for (int i = 0; i < numAaxChannelConfigurations; ++i)
        effect.components.push_back (describeComponent (i, flags));
    // The effect is appended, not assigned, so filling the same collection twice would list it
    // twice; ACFRegisterPlugin empties the collection first.
    collection.effects.push_back (std::move (effect));
}

} // namespace lumox
