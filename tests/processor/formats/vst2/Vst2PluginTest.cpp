// The built plug-in files loaded as a VST2 host loads them, through JUCE's VST2 hosting.

#include "processor/base/StandaloneWrapperProtocol.h"
#include "support/ParameterThreads.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <utility>

namespace Vst2
{
#include "pluginterfaces/vst2.x/aeffect.h"
#include "pluginterfaces/vst2.x/aeffectx.h"
} // namespace Vst2

using namespace lumox;
using namespace lumox::testing;
namespace Protocol = lumox::StandaloneWrapperProtocol;

namespace
{
// Loads the three built plug-in files through JUCE's VST2 hosting and tests them at two levels:
// the hosted instance, which plays audio, saves state and lists parameters, and the raw effect
// beneath it, which answers dispatcher opcodes directly. The fixture turns a file name into an
// instance, reaches its effect and wraps the opcode calls. File names, channel counts and
// identities come from one table. Tests that measure attach a play head first, because the meter
// runs only while the transport plays, and then read the result from a parameter or from the saved
// state.
struct Layout
{
    const char* fileName;
    int channels;
    int uniqueId;
};

// Tests pick entries by position, index 0 for stereo and 1 for 5.1, so the order must stay.
const Layout layouts[] = {
    {"ORVEX Lumox2.so", 2, 0x4C565832},
    {"ORVEX Lumox2_5.1.so", 6, 0x4C569832},
    {"ORVEX Lumox2_7.1.so", 8, 0x4C56D832},
};

struct Vst2PluginTest : ::testing::Test
{
    // Instances are locals of the tests, so they are gone before the format, JUCE and the settings
    // folder are destroyed in that order.
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::VSTPluginFormat format;

    // Scans the file and creates its one plug-in at 48 kHz with blocks of 512. Answers null when
    // the scan does not find exactly one type or when creation fails, so callers assert on the
    // result before using it.
    std::unique_ptr<juce::AudioPluginInstance> load (const char* fileName,
                                                     juce::PluginDescription* described = nullptr)
    {
        const auto path = juce::File (LUMOX_PLUGIN_DIR).getChildFile (fileName).getFullPathName();
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, path);
        if (types.size() != 1)
            return nullptr;
        // Copied before the instance is created, because the scanned list dies with this call.
        // When the scan fails the caller's description stays untouched.
        if (described != nullptr)
            *described = *types[0];
        juce::String error;
        return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    }

    // Gets at the effect structure inside a hosted instance. The reference is valid only as long
    // as the instance lives, and the instance must be a VST2 plug-in, since otherwise the visitor
    // finds nothing and the pointer stays null.
    static Vst2::AEffect& effectOf (juce::AudioPluginInstance& instance)
    {
        Vst2::AEffect* effect = nullptr;
        struct Visitor : juce::ExtensionsVisitor
        {
            explicit Visitor (Vst2::AEffect*& e) : effect (e) {}
            void visitVSTClient (const VSTClient& client) override
            {
                // JUCE's pointer has a type from outside the Vst2 namespace, so a cast is needed
                // to read it through the declaration included above.
                effect = reinterpret_cast<Vst2::AEffect*> (client.getAEffectPtr());
            }
            // A reference to the local pointer of effectOf, so what the visitor finds is still
            // there after getExtensions returns.
            Vst2::AEffect*& effect;
        } visitor (effect);
        instance.getExtensions (visitor);
        return *effect;
    }

    // The defaults fill the arguments an opcode does not use with zero, so a call names only what
    // matters to it.
    static Vst2::VstIntPtr dispatch (Vst2::AEffect& effect, int opcode, int index = 0,
                                     Vst2::VstIntPtr value = 0, void* ptr = nullptr,
                                     float opt = 0.0f)
    {
        return effect.dispatcher (&effect, opcode, index, value, ptr, opt);
    }

    static juce::String text (Vst2::AEffect& effect, int opcode)
    {
        // Zeroed first, so an opcode that writes nothing yields an empty string.
        char buffer[256] = {};
        dispatch (effect, opcode, 0, 0, buffer);
        return buffer;
    }

    static Vst2::VstSpeakerArrangement arrangement (int type, int channels)
    {
        // Only the type and the count are set; the entries for the single speakers remain zero.
        Vst2::VstSpeakerArrangement result{};
        result.type = type;
        result.numChannels = channels;
        return result;
    }

    static Vst2::VstIntPtr setArrangement (Vst2::AEffect& effect, Vst2::VstSpeakerArrangement in,
                                           Vst2::VstSpeakerArrangement out)
    {
        // This opcode takes two pointers: the input arrangement goes as an integer in the value
        // argument, the output arrangement in the pointer argument.
        return dispatch (effect, Vst2::effSetSpeakerArrangement, 0, (Vst2::VstIntPtr)&in, &out);
    }

    /** The input pin's flags and arrangement type. */
    static std::pair<int, int> inputPin (Vst2::AEffect& effect)
    {
        Vst2::VstPinProperties pin{};
        dispatch (effect, Vst2::effGetInputProperties, 0, 0, &pin);
        return {pin.flags, pin.arrangementType};
    }

    /** Seconds of a -23 dBFS sine on the first two channels, silence on the others; the audio
        must pass unchanged. Answers the integrated loudness the automation output reports. */
    static float playTone (juce::AudioPluginInstance& instance, int channels, double seconds)
    {
        TestPlayHead head;
        instance.setPlayHead (&head);
        // The tone sounds on two channels in every layout, so the expected loudness is -23 for 5.1
        // as well as for stereo.
        const bool unchanged =
            playUnchanged (instance, head, channels, 2, seconds, sineSource (-23.0));
        // The play head is a local, so the instance must let go of it before this method returns
        // by any path.
        instance.setPlayHead (nullptr);
        // Both failures answer a number far from any real loudness, so the caller's single
        // comparison fails and the value tells the cause: 1000 for altered audio, -1000 for a
        // missing parameter.
        if (!unchanged)
            return 1000.0f;
        // The parameter maps -100 to 0 onto the range 0 to 1, so a value of 0.77 reads as 77 - 100
        // = -23.
        for (auto* parameter : instance.getParameters())
            if (parameter->getName (100) == "AUTO Integrated Loudness")
                return parameter->getValue() * 100.0f - 100.0f;
        return -1000.0f;
    }

    // Private commands share one vendor opcode: the marker goes in the index and the command
    // number in the value.
    static Vst2::VstIntPtr command (Vst2::AEffect& effect, int command, void* ptr = nullptr,
                                    float opt = 0.0f)
    {
        return dispatch (effect, Vst2::effVendorSpecific, Protocol::marker, command, ptr, opt);
    }
};
} // namespace

TEST_F (Vst2PluginTest, EachFileIsItsLayoutWithTheProductsIdentity)
{
    for (const auto& layout : layouts)
    {
        juce::PluginDescription description;
        auto instance = load (layout.fileName, &description);
        ASSERT_NE (instance, nullptr) << layout.fileName;
        EXPECT_EQ (description.fileOrIdentifier.endsWith (layout.fileName), true);
        EXPECT_EQ (description.manufacturerName, "ORVEX Audio");
        EXPECT_EQ (description.numInputChannels, layout.channels);
        EXPECT_EQ (description.numOutputChannels, layout.channels);

        // What JUCE reports about the plug-in was checked above; from here on the effect's own
        // fields and answers are read.
        auto& effect = effectOf (*instance);
        EXPECT_EQ (effect.uniqueID, layout.uniqueId) << layout.fileName;
        EXPECT_EQ (effect.version, 2028);
        EXPECT_EQ (effect.numInputs, layout.channels);
        EXPECT_EQ (effect.numOutputs, layout.channels);
        EXPECT_EQ (effect.numParams, 90);
        EXPECT_NE (effect.flags & Vst2::effFlagsHasEditor, 0);
        EXPECT_NE (effect.flags & Vst2::effFlagsCanReplacing, 0);
        EXPECT_NE (effect.flags & Vst2::effFlagsProgramChunks, 0);
        EXPECT_EQ (effect.flags & Vst2::effFlagsIsSynth, 0);
        EXPECT_EQ (dispatch (effect, Vst2::effGetVendorVersion), 2028);
        EXPECT_EQ (text (effect, Vst2::effGetEffectName), "ORVEX Lumox2");
        EXPECT_EQ (text (effect, Vst2::effGetProductString), "ORVEX Lumox2");
        EXPECT_EQ (text (effect, Vst2::effGetVendorString), "ORVEX Audio");

        // Pins up to the layout: the channel number as label, active stereo pins.
        Vst2::VstPinProperties pin{};
        for (int opcode : {Vst2::effGetInputProperties, Vst2::effGetOutputProperties})
        {
            // Pins count from 0 and labels from 1, so the last pin of the stereo file has index 1
            // and label "2". The index one past it must be refused with 0.
            EXPECT_EQ (dispatch (effect, opcode, layout.channels - 1, 0, &pin), 1);
            EXPECT_STREQ (pin.label, juce::String (layout.channels).toRawUTF8());
            EXPECT_STREQ (pin.shortLabel, juce::String (layout.channels).toRawUTF8());
            EXPECT_EQ (pin.flags, Vst2::kVstPinIsActive | Vst2::kVstPinIsStereo);
            EXPECT_EQ (pin.arrangementType, 0);
            EXPECT_EQ (dispatch (effect, opcode, layout.channels, 0, &pin), 0);
        }

        // The answers follow the VST2 convention: 1 for yes, -1 for no and 0 for not known.
        const struct
        {
            const char* name;
            int answer;
        } canDos[] = {{"receiveVstTimeInfo", 1},
                      {"bypass", 1},
                      {"receiveVstMidiEvents", -1},
                      {"openCloseAnyThread", -1},
                      {"supportsViewDpiScaling", 0}};
        for (const auto& canDo : canDos)
            EXPECT_EQ (dispatch (effect, Vst2::effCanDo, 0, 0, (void*)canDo.name), canDo.answer)
                << canDo.name;
    }
}

TEST_F (Vst2PluginTest, AudioPassesThroughAndTheChunkCarriesTheSession)
{
    auto instance = load (layouts[0].fileName);
    ASSERT_NE (instance, nullptr);
    TestPlayHead head; // the meter measures while the transport plays
    instance->setPlayHead (&head);
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // 300 blocks of 512 are 153600 samples, 3.2 s at 48 kHz.
    for (int block = 0; block < 300; ++block)
    {
        // The phase counts samples across blocks, so the sine runs on without a jump at block
        // borders.
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (c, i, 0.1f * std::sin (0.13f * (float)(block * 512 + i)));
        // processBlock works in place, so the input has to be copied first to have something to
        // compare with.
        juce::AudioBuffer<float> input (buffer);
        instance->processBlock (buffer, midi);
        // Moves the transport on by the block just played.
        head.position += 512;
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 512; ++i)
                ASSERT_EQ (buffer.getSample (c, i), input.getSample (c, i));
    }

    juce::MemoryBlock state;
    instance->getStateInformation (state);
    auto other = load (layouts[0].fileName);
    ASSERT_NE (other, nullptr);
    // The state of an instance that has played nothing; without this comparison the round trip
    // below could pass on a state that holds no measurement.
    juce::MemoryBlock empty;
    other->getStateInformation (empty);
    EXPECT_NE (empty, state); // three seconds of history are in the first
    other->setStateInformation (state.getData(), (int)state.getSize());
    juce::MemoryBlock copied;
    // Saving again after the load must give the same bytes, which shows that nothing was lost or
    // altered on the way in.
    other->getStateInformation (copied);
    EXPECT_EQ (copied, state);
}

TEST_F (Vst2PluginTest, ThePrivateCommandsReachTheProcessor)
{
    auto instance = load (layouts[1].fileName);
    ASSERT_NE (instance, nullptr);
    auto& effect = effectOf (*instance);

    // A wrong marker and unknown commands answer 0 and change nothing.
    EXPECT_EQ (dispatch (effect, Vst2::effVendorSpecific, Protocol::marker + 1,
                         Protocol::hostCmdSetFullScreen, nullptr, 1.0f),
               0);
    EXPECT_EQ (command (effect, 299), 0);

    // A placeholder that shows whether the command wrote through the pointer.
    juce::String answer ("unset");
    command (effect, Protocol::hostCmdQueryRenderBypassed, &answer);
    EXPECT_EQ (answer, "unset"); // the host has not identified itself yet
    // Changes what the instance answers: the query that left the text alone before this call now
    // writes "False".
    EXPECT_EQ (command (effect, Protocol::hostCmdHostIsStandalone), 0);
    command (effect, Protocol::hostCmdQueryRenderBypassed, &answer);
    EXPECT_EQ (answer, "False");
    // Identification also leaves a line in the log, found below the temporary settings folder.
    const auto log = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    EXPECT_TRUE (log.loadFileAsString().contains ("Host is ORVEX stand-alone wrapper"));

    // The answer is the resulting state, 1 after switching on and 0 after switching off, so both
    // directions are tried.
    EXPECT_EQ (command (effect, Protocol::hostCmdSetFullScreen, nullptr, 1.0f), 1);
    EXPECT_EQ (command (effect, Protocol::hostCmdSetFullScreen, nullptr, 0.0f), 0);
    // This test opens no editor, so its width and height are answered as 0.
    EXPECT_EQ (command (effect, Protocol::hostCmdQueryEditorWidth), 0);
    EXPECT_EQ (command (effect, Protocol::hostCmdQueryEditorHeight), 0);
    EXPECT_EQ (command (effect, Protocol::hostCmdQueryAlwaysOnTop), 0);
    EXPECT_EQ (command (effect, Protocol::hostCmdQueryChannelOrder), 1); // ITU for 5.1
}

TEST_F (Vst2PluginTest, EachCopyKeepsItsLayoutAgainstArrangementsOfOtherChannelCounts)
{
    struct Case
    {
        const Layout& layout;
        Vst2::VstSpeakerArrangement other, own;
    };
    // The stereo file is offered more channels than it has and the 5.1 file fewer, so refusal is
    // tried in both directions.
    const Case cases[] = {
        {layouts[0], arrangement (Vst2::kSpeakerArr71Cine, 8),
         arrangement (Vst2::kSpeakerArrStereo, 2)},
        {layouts[1], arrangement (Vst2::kSpeakerArrStereo, 2),
         arrangement (Vst2::kSpeakerArr51, 6)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.layout.fileName);
        const int channels = c.layout.channels;
        auto instance = load (c.layout.fileName);
        ASSERT_NE (instance, nullptr);
        auto& effect = effectOf (*instance);
        instance->prepareToPlay (48000.0, 512);

        // Refused: the effect, its pins and the processor stay as they were.
        const auto pinBefore = inputPin (effect);
        // Asserted, because the checks that follow make sense only if the arrangement was refused.
        ASSERT_EQ (setArrangement (effect, c.other, c.other), 0);
        Vst2::VstSpeakerArrangement* in = nullptr;
        Vst2::VstSpeakerArrangement* out = nullptr;
        // The effect hands back pointers to its own arrangements instead of filling structures of
        // the caller, so the addresses of two pointers are passed.
        ASSERT_EQ (dispatch (effect, Vst2::effGetSpeakerArrangement, 0, (Vst2::VstIntPtr)&in, &out),
                   1);
        EXPECT_EQ (in->numChannels, channels);
        EXPECT_EQ (out->numChannels, channels);
        EXPECT_EQ (effect.numInputs, channels);
        EXPECT_EQ (effect.numOutputs, channels);
        EXPECT_EQ (inputPin (effect), pinBefore);
        // Playing after the refusal shows that processing too still runs with the file's own
        // channel count.
        EXPECT_NEAR (playTone (*instance, channels, 12.0), -23.0f, 0.1f);

        // The layout's own count is taken, and the pins then name its speakers.
        EXPECT_EQ (setArrangement (effect, c.own, c.own), 1);
        // The flags must now be exactly the speaker flag, with the arrangement type just accepted.
        EXPECT_EQ (inputPin (effect), std::make_pair ((int)Vst2::kVstPinUseSpeaker, c.own.type));
        EXPECT_NEAR (playTone (*instance, channels, 1.0), -23.0f, 0.1f);
    }
}

// JUCE's VST2 wrapper keeps a message thread of its own inside the module: the processor's timer
// work runs with no window open while the host runs no messages at all.
TEST_F (Vst2PluginTest, TheTimerWorkRunsWithoutAnOpenWindow)
{
    auto instance = load (layouts[0].fileName);
    ASSERT_NE (instance, nullptr);
    juce::AudioProcessorParameter* integrationPlay = nullptr;
    // Looked up by its displayed name, so the test does not depend on the parameter's position.
    for (auto* parameter : instance->getParameters())
        if (parameter->getName (100) == "Int Play")
            integrationPlay = parameter;
    ASSERT_NE (integrationPlay, nullptr);
    TestPlayHead head;
    instance->setPlayHead (&head);
    instance->prepareToPlay (48000.0, 512);
    ASSERT_TRUE (playUnchanged (*instance, head, 2, 2, 1.0, sineSource (-23.0)));
    // Playing must have switched the parameter on first; otherwise finding it off at the end would
    // prove nothing.
    ASSERT_EQ (integrationPlay->getValue(), 1.0f);

    // The stop of the transport is noticed by the processor's timer, which sets "Int Play" off.
    head.playing = false;
    ASSERT_TRUE (playUnchanged (*instance, head, 2, 2, 0.2, sineSource (-23.0)));
    // Polls up to 250 times with 20 ms between, 5 s in all, and stops as soon as the value
    // changes. Sleeping here delivers no messages on this thread, so the change has to come from
    // the module's own thread.
    for (int attempt = 0; attempt < 250 && integrationPlay->getValue() != 0.0f; ++attempt)
        juce::Thread::sleep (20);
    EXPECT_EQ (integrationPlay->getValue(), 0.0f) << "within 5 s";
    // The play head is destroyed before the instance, being declared later, so it is detached
    // first.
    instance->setPlayHead (nullptr);
}

TEST_F (Vst2PluginTest, ParametersSetFromSeveralThreadsAtOnceKeepTheInstanceWhole)
{
    auto instance = load (layouts[0].fileName);
    ASSERT_NE (instance, nullptr);
    // The writes go through the hosted instance, so they cross the plug-in boundary as a host's
    // own would.
    EXPECT_TRUE (setParametersFromThreads (*instance, 4, 20));
}
