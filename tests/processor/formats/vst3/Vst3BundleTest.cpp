// The built VST3 bundle as a host sees it: its factory, and instances through JUCE's VST3 hosting.

#include "processor/formats/vst3/Vst3Sdk.h"
#include "support/ParameterThreads.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace lumox::testing;

namespace
{
const char* const bundleName = "ORVEX Lumox2.vst3";

// The members are built in the order written and destroyed in reverse, so the settings root exists
// before JUCE starts and the format is gone before JUCE shuts down.
struct Vst3BundleTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::VST3PluginFormat format;

    static juce::File bundle() { return juce::File (LUMOX_PLUGIN_DIR).getChildFile (bundleName); }

    // Makes an instance for 48 kHz and blocks of 512, the values the tests later pass to
    // prepareToPlay. Null means that the scan did not find exactly one plug-in or that creation
    // failed, so callers check it before use. The description is filled in once the scan has
    // succeeded, before creation.
    std::unique_ptr<juce::AudioPluginInstance> load (juce::PluginDescription* described = nullptr)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, bundle().getFullPathName());
        if (types.size() != 1)
            return nullptr;
        if (described != nullptr)
            *described = *types[0];
        juce::String error;
        return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    }

    static juce::AudioProcessorParameter* parameterNamed (juce::AudioPluginInstance& instance,
                                                          const juce::String& name)
    {
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (100) == name)
                return parameter;
        return nullptr;
    }

    /** The component state inside JUCE's saved state of an instance. */
    static juce::MemoryBlock componentState (juce::AudioPluginInstance& instance)
    {
        // JUCE saves a hosted VST3 as XML packed in a binary block, with the component's bytes as
        // Base64 text in a child element. Without the XML or the child the result is an empty
        // block.
        juce::MemoryBlock state;
        instance.getStateInformation (state);
        juce::MemoryBlock component;
        if (auto xml =
                juce::AudioProcessor::getXmlFromBinary (state.getData(), (int)state.getSize()))
            if (auto* child = xml->getChildByName ("IComponent"))
                component.fromBase64Encoding (child->getAllSubText());
        return component;
    }

    /** The value of a parameter in the component state the host saves. The module reports
        its own changes to the host as parameter outputs, which JUCE's VST3 hosting hands to
        the controller only, so the instance's parameter objects do not show them. */
    static float savedValue (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        // The ID, not the position in the parameter list, tells where the value lies, and the
        // hosted parameter type gives access to it. An unknown name gives -1, outside the 0..1 of
        // parameter values.
        auto* parameter =
            dynamic_cast<juce::HostedAudioProcessorParameter*> (parameterNamed (instance, name));
        if (parameter == nullptr)
            return -1.0f;
        // The values follow an 8-byte header as 4-byte floats in the order of their IDs: ID 3 lies
        // at 8 + 4 * 3 = 20. The 368-byte state expected further down leaves room for 90 of them.
        const auto offset = (size_t)(8 + 4 * parameter->getParameterID().getIntValue());
        const auto state = componentState (instance);
        float value = -1.0f;
        // A state too short for this ID, or an empty one, leaves -1 in place.
        if (state.getSize() >= offset + sizeof (value))
            std::memcpy (&value, (const char*)state.getData() + offset, sizeof (value));
        return value;
    }

    /** The level an automation output holds: -100..0 dB on 0..1. */
    static float reportedLevel (juce::AudioPluginInstance& instance, const juce::String& name)
    {
        // A saved 0.77 reads as -23 dB. The -1 of a failed lookup becomes -200, too far off to
        // pass for a level.
        return savedValue (instance, name) * 100.0f - 100.0f;
    }

    /** Plays seconds of a sine at the level; the output must equal the input. */
    static void play (juce::AudioPluginInstance& instance, TestPlayHead& head, double seconds,
                      double levelDb)
    {
        // One count serves for inputs and outputs, so both must be equal. A failed assertion ends
        // this helper but not the test that called it.
        const int channels = instance.getTotalNumInputChannels();
        ASSERT_TRUE (
            playUnchanged (instance, head, channels, channels, seconds, sineSource (levelDb)));
    }
};
} // namespace

TEST_F (Vst3BundleTest, TheFactoryOffersTheComponentAndControllerClasses)
{
    // The library must stay loaded until both factory references are released below, since release
    // runs code inside it.
    juce::DynamicLibrary module;
    ASSERT_TRUE (module.open (
        bundle().getChildFile ("Contents/x86_64-linux/ORVEX Lumox2.so").getFullPathName()));
    using GetFactory = Steinberg::IPluginFactory* (*)();
    auto getFactory = (GetFactory)module.getFunction ("GetPluginFactory");
    ASSERT_NE (getFactory, nullptr);
    auto* factory = getFactory();
    Steinberg::IPluginFactory2* factory2 = nullptr;
    // A successful query adds a reference of its own, so factory and factory2 are released
    // separately at the end.
    ASSERT_EQ (factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**)&factory2),
               Steinberg::kResultOk);

    Steinberg::PFactoryInfo info;
    factory->getFactoryInfo (&info);
    EXPECT_STREQ (info.vendor, "ORVEX Audio");
    EXPECT_EQ (info.flags, 16);
    ASSERT_EQ (factory->countClasses(), 2);

    // The rows stand in the order of the class indexes, component before controller. The two class
    // IDs differ in the first word; the other three are shared and written out in the loop.
    struct Expected
    {
        Steinberg::uint32 firstWord;
        const char* category;
        const char* subCategories;
    };
    const Expected expected[] = {{0x0CDBB669, "Audio Module Class", "Fx|Sound Field"},
                                 {0x0CDBB66A, "Component Controller Class", ""}};
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo2 classInfo;
        ASSERT_EQ (factory2->getClassInfo2 (i, &classInfo), Steinberg::kResultOk);
        const Steinberg::FUID id (expected[i].firstWord, 0x85D548A9, 0x4F525658, 0x4C555832);
        EXPECT_TRUE (id == Steinberg::FUID::fromTUID (classInfo.cid)) << i;
        EXPECT_STREQ (classInfo.category, expected[i].category);
        EXPECT_STREQ (classInfo.name, "ORVEX Lumox2");
        EXPECT_STREQ (classInfo.subCategories, expected[i].subCategories);
        EXPECT_STREQ (classInfo.version, "2.0.1.18");
        EXPECT_STREQ (classInfo.sdkVersion, "VST 3.5.2");
        EXPECT_EQ (classInfo.cardinality, 2147483647);
    }
    factory2->release();
    factory->release();
}

TEST_F (Vst3BundleTest, AnInstancePassesAudioMeasuresItAndKeepsItsParameters)
{
    juce::PluginDescription description;
    auto instance = load (&description);
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (description.name, "ORVEX Lumox2");
    EXPECT_EQ (description.manufacturerName, "ORVEX Audio");

    // The layout is a local copy: changing its first buses has no effect until setBusesLayout
    // accepts it. Going to 5.1 and back leaves the instance in stereo for the playback below.
    auto layout = instance->getBusesLayout();
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::create5point1();
    ASSERT_TRUE (instance->setBusesLayout (layout));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 6);
    layout.inputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();
    ASSERT_TRUE (instance->setBusesLayout (layout));
    EXPECT_EQ (instance->getTotalNumInputChannels(), 2);

    TestPlayHead head;
    instance->setPlayHead (&head);
    instance->prepareToPlay (48000.0, 512);
    play (*instance, head, 21.0, -23.0);
    // The automation outputs report the measurement to the host: levels -100..0 on 0..1.
    EXPECT_NEAR (reportedLevel (*instance, "AUTO Integrated Loudness"), -23.0f, 0.1f);

    const auto state = componentState (*instance);
    EXPECT_EQ (state.getSize(), 368u);
    // The copy is neither prepared nor played, so what its state holds comes from the restore.
    // Comparing the whole block covers the measured outputs as well as the settings.
    auto copy = load();
    ASSERT_NE (copy, nullptr);
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    copy->setStateInformation (saved.getData(), (int)saved.getSize());
    EXPECT_EQ (componentState (*copy), state);
}

TEST_F (Vst3BundleTest, TwoInstancesMeasureTheirOwnInput)
{
    auto loud = load();
    auto quiet = load();
    ASSERT_NE (loud, nullptr);
    ASSERT_NE (quiet, nullptr);
    TestPlayHead loudHead, quietHead;
    loud->setPlayHead (&loudHead);
    quiet->setPlayHead (&quietHead);
    loud->prepareToPlay (48000.0, 512);
    quiet->prepareToPlay (48000.0, 512);
    // The instances take turns second by second in one process, so any measurement state they
    // shared would mix the two levels. They lie 10 dB apart, against a tolerance of 0.1 dB.
    for (int second = 0; second < 11; ++second)
    {
        play (*loud, loudHead, 1.0, -23.0);
        play (*quiet, quietHead, 1.0, -33.0);
    }
    EXPECT_NEAR (reportedLevel (*loud, "AUTO Integrated Loudness"), -23.0f, 0.1f);
    EXPECT_NEAR (reportedLevel (*quiet, "AUTO Integrated Loudness"), -33.0f, 0.1f);
}

TEST_F (Vst3BundleTest, TheTimerWorkRunsWithoutAnOpenWindow)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    TestPlayHead head;
    instance->setPlayHead (&head);
    instance->prepareToPlay (48000.0, 512);
    play (*instance, head, 1.0, -23.0);

    // The stop of the transport is noticed by the processor's timer, which sets "Int Play" off.
    head.playing = false;
    play (*instance, head, 0.2, -23.0);
    float integrationPlay = savedValue (*instance, "Int Play");
    // JUCE timers call back on the message thread, which is this one, so they need the dispatch
    // loop to run. The wait gives up after 250 * 20 ms = 5 s. A missing parameter reads -1 and
    // therefore fails.
    for (int attempt = 0; attempt < 250 && integrationPlay != 0.0f; ++attempt)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        integrationPlay = savedValue (*instance, "Int Play");
    }
    EXPECT_EQ (integrationPlay, 0.0f);
}

TEST_F (Vst3BundleTest, ValuesSetWhileNoBlockRunsAreSavedAndRestored)
{
    // JUCE's hosting gives the controller a value on the message thread at once and the
    // component only with the next block; here no block runs at all.
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    juce::Random random (34);
    // Both calls draw from one generator, so the second gives a new set of values, while the fixed
    // seed repeats them from run to run.
    const auto setEvery = [&]
    {
        for (auto* parameter : instance->getParameters())
            if (parameter->isAutomatable())
                parameter->setValue (random.nextFloat());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    };
    const auto values = [&]
    {
        std::vector<float> all;
        for (auto* parameter : instance->getParameters())
            all.push_back (parameter->getValue());
        return all;
    };

    setEvery();
    const auto set = values(); // the meter keeps some values apart: what it ended on
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    for (auto* parameter : instance->getParameters())
        if (parameter->isAutomatable())
            EXPECT_EQ (savedValue (*instance, parameter->getName (100)), parameter->getValue())
                << parameter->getName (100).toStdString();

    setEvery();
    instance->setStateInformation (saved.getData(), (int)saved.getSize());
    EXPECT_EQ (values(), set);

    // The values queued for a block before the restore never reach the component after it.
    instance->prepareToPlay (48000.0, 512);
    // One silent block is enough for values still queued to be handed to the component, which the
    // check below would show as a difference from set.
    juce::AudioBuffer<float> buffer (instance->getTotalNumInputChannels(), 512);
    buffer.clear();
    juce::MidiBuffer midi;
    instance->processBlock (buffer, midi);
    const auto& parameters = instance->getParameters();
    for (int i = 0; i < parameters.size(); ++i)
        if (parameters[i]->isAutomatable())
            EXPECT_EQ (savedValue (*instance, parameters[i]->getName (100)), set[(size_t)i])
                << parameters[i]->getName (100).toStdString();
}

TEST_F (Vst3BundleTest, ParametersSetFromSeveralThreadsAtOnceKeepTheInstanceWhole)
{
    auto instance = load();
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (setParametersFromThreads (*instance, 4, 20));
}
