// An AAX instance in real time: its parameters as the host sees them, its process procedure, the
// master bypass, and the channel adaptation between host buffers and the processor.

#include "processor/Lum1770ParameterTable.h"
#include "processor/formats/aax/AaxInverseChannelOrder.h"
#include "processor/formats/aax/AaxTestHost.h"
#include "support/TempSettingsRoot.h"

using namespace lumox;
using namespace lumox::aax;
using namespace lumox::testing;

namespace
{
// Drives an instance along both audio paths of a host: real-time blocks through the component's
// process procedure, and render passes through an AudioSuite host processor made from the same
// instance. Each test picks its component by index and reads results from the output buffers, the
// host-side parameter list or the processor behind the glue. The channel tests set the routing
// first, because it decides where left and right sit in a wider layout.
constexpr int stereoComponent = 1;
constexpr int surround51Component = 5;
constexpr int sdds71Component = 8;
// A processor parameter index; the host addresses the same parameter by this number written in
// decimal.
constexpr int gatingModeId = 8;

struct AaxProcessingTest : ::testing::Test
{
    // Construction runs downwards and destruction upwards: the settings folder is in place before
    // the module starts, and the module shuts down while JUCE is still initialised.
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    AaxTestModule module;

    /** The signal through the process procedure in blocks of 512; out receives the last block. */
    static void play (AaxTestInstance& instance, juce::AudioBuffer<float>& signal,
                      juce::AudioBuffer<float>& out)
    {
        // Only whole blocks are played: 10 s at 48 kHz is 480000 samples, which makes 937 blocks
        // and leaves the last 256 samples out.
        for (int start = 0; start + 512 <= signal.getNumSamples(); start += 512)
        {
            // This buffer refers to the signal's own memory at the block's start; nothing is
            // copied.
            const juce::AudioBuffer<float> in (signal.getArrayOfWritePointers(),
                                               signal.getNumChannels(), start, 512);
            instance.process (in, out);
            for (int c = 0; c < out.getNumChannels(); ++c)
                for (int i = 0; i < 512; i += 37)
                    ASSERT_EQ (out.getSample (c, i), in.getSample (c, i)) << c << " " << i;
        }
    }

    static void setRouting (Lum1770Processor& p, int option)
    {
        // The option travels as thousandths of the parameter range, so option 7 is set as 0.007.
        p.setParameterWithUndo (ParameterRoleId::routing, (float)option / 1000.0f, false, false,
                                false);
    }
};
} // namespace

TEST_F (AaxProcessingTest, OnlyExposedParametersRegisterUnderTheirDecimalIndex)
{
    AaxTestInstance instance (module, stereoComponent);
    auto& p = instance.processor();
    const auto& list = instance.glue().Parameters();

    // The bypass has a name as its identifier, not a number, so it is located first and kept out
    // of the loop below, where std::stoi would throw on it.
    const int bypass = list.indexOf ("MasterBypassID");
    ASSERT_GE (bypass, 0);
    EXPECT_EQ (list.info (bypass).type, AaxParameterType::discrete);
    EXPECT_EQ (list.value (bypass), 0.0);

    // Collected in list order and compared as a whole, so a missing, extra or reordered parameter
    // fails the test.
    std::vector<int> registered;
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    for (int i = 0; i < list.size(); ++i)
    {
        if (i == bypass)
            continue;
        const auto& info = list.info (i);
        const int id = std::stoi (info.identifier);
        SCOPED_TRACE (info.identifier);
        // The round trip rejects other spellings of the same number: "08" would parse to 8 but
        // print as "8".
        EXPECT_EQ (info.identifier, std::to_string (id));
        EXPECT_EQ (info.name, p.getParameterName (id).toStdString());
        // The current value can stand for the default because nothing has been changed in this new
        // instance.
        EXPECT_FLOAT_EQ ((float)info.defaultValue, p.getParameter (id));
        EXPECT_EQ (info.minimum, 0.0);
        EXPECT_EQ (info.maximum, 1.0);
        EXPECT_EQ (info.taper, AaxTaper::linear);
        EXPECT_EQ (info.displayDecimals, 3);
        EXPECT_EQ (info.automatable, p.isParameterAutomatable (id));
        EXPECT_EQ (info.numberOfSteps, p.getParameterNumSteps (id));
        EXPECT_EQ (info.type, AaxParameterType::continuous);
        registered.push_back (id);
    }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    std::vector<int> exposed;
    // Walks the indices upwards, so hidden parameters must leave gaps in the registered
    // identifiers instead of shifting the later ones.
    for (int id = 0; id < p.getNumParameters(); ++id)
        if (p.isParameterExposedToHost (id))
            exposed.push_back (id);
    EXPECT_EQ (registered, exposed);
    EXPECT_LT (exposed.size(), (size_t)p.getNumParameters()); // some stay hidden

    // Host automation of a registered parameter reaches the processor.
    ASSERT_TRUE (p.isParameterExposedToHost (gatingModeId));
    EXPECT_EQ (instance.glue().SetParameterValue (std::to_string (gatingModeId), 0.002),
               AAX_SUCCESS);
    EXPECT_FLOAT_EQ (p.getParameterValue (gatingModeId), 0.002f);
    EXPECT_EQ (instance.glue().SetParameterValue ("not a parameter", 1.0), errorInvalidArgument);
}

TEST_F (AaxProcessingTest, RealTimeBuffersPassThroughAndAreMeasured)
{
    AaxTestInstance instance (module, stereoComponent);
    auto& p = instance.processor();
    ASSERT_EQ (p.getTotalNumInputChannels(), 2);
    // Set beforehand so that finding it false after playing shows the real-time path cleared it.
    p.runningUnderAudioSuite = true;

    // The same sine sounds on both channels: one alone would read about -26, and doubling the
    // power adds 3 dB, which gives -23.
    auto signal = makeSignal (2, 10.0, sineSource (-23.0));
    juce::AudioBuffer<float> out (2, 512);
    play (instance, signal, out);

    EXPECT_FALSE (p.runningUnderAudioSuite);
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -23.0f, 0.1f);
}

TEST_F (AaxProcessingTest, MasterBypassPassesAudioThroughWithoutProcessing)
{
    AaxTestInstance instance (module, stereoComponent);
    auto& p = instance.processor();
    ASSERT_EQ (instance.glue().SetParameterValue ("MasterBypassID", 1.0), AAX_SUCCESS);

    auto signal = makeSignal (2, 1.0, sineSource (-20.0));
    juce::AudioBuffer<float> out (2, 512);
    play (instance, signal, out);

    // play has already compared the audio; the counters still at 0 and -1 show that the processor
    // handled no block.
    EXPECT_EQ (p.processedSamples, 0);
    EXPECT_EQ (p.lastBlockIndex, -1);
}

TEST_F (AaxProcessingTest, FewerInputsSpreadOverTheOutputs)
{
    AaxTestInstance instance (module, surround51Component);
    auto& p = instance.processor();
    ASSERT_EQ (p.getTotalNumOutputChannels(), 6);
    setRouting (p, 0);
    // Row 0 belongs to routing option 0 set above; it maps a speaker role to its channel position.
    const auto& film = inverseChannelOrderTable()[0];

    struct Case
    {
        int inputs;
        std::vector<int> sourceOfOutput; // the input each output carries, -1 for silence
    };
    // Two inputs go to the positions of the left and right speakers in the chosen order, and the
    // other four outputs stay silent.
    std::vector<int> stereo (6, -1);
    stereo[(size_t)film[roleLeft]] = 0;
    stereo[(size_t)film[roleRight]] = 1;
    ASSERT_NE (film[roleRight], 1); // the stereo case would not tell positions from order
    // A single input is copied to all six outputs, while three inputs keep their order and leave
    // the rest silent.
    const Case cases[] = {
        {1, {0, 0, 0, 0, 0, 0}},
        {2, stereo},
        {3, {0, 1, 2, -1, -1, -1}},
    };

    auto host = instance.createHostProcessor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.inputs);
        juce::AudioBuffer<float> in (c.inputs, 256);
        // Each input holds its own constant, 0.1, 0.2 or 0.3, so an output's value tells which
        // input it came from.
        for (int ch = 0; ch < c.inputs; ++ch)
            juce::FloatVectorOperations::fill (in.getWritePointer (ch), 0.1f * (float)(ch + 1),
                                               256);
        juce::AudioBuffer<float> out (6, 256);
        // Prefilled with 9 so that silence has to be written; an output the pass skipped would
        // still show 9.
        juce::FloatVectorOperations::fill (out.getWritePointer (0), 9.0f, 256);
        for (int ch = 1; ch < 6; ++ch)
            out.copyFrom (ch, 0, out, 0, 0, 256);

        render (*host, in, out, 256);
        for (int ch = 0; ch < 6; ++ch)
        {
            const int source = c.sourceOfOutput[(size_t)ch];
            // The same float expression as in the fill above, so exact comparison is valid: source
            // 1 gives 0.1 times 2.
            const float expected = source < 0 ? 0.0f : 0.1f * (float)(source + 1);
            EXPECT_EQ (out.getSample (ch, 0), expected) << ch;
            EXPECT_EQ (out.getSample (ch, 255), expected) << ch;
        }
    }
}

TEST_F (AaxProcessingTest, StereoBeyondThePassOutputsKeepsToTheFirstTwo)
{
    AaxTestInstance instance (module, sdds71Component);
    setRouting (instance.processor(), 7); // "SDDS1" places the right channel at position 4
    auto host = instance.createHostProcessor();

    // With eight outputs position 4 exists and takes the right input. With three it does not, so
    // the pair falls back to outputs 0 and 1.
    const std::pair<int, int> cases[] = {{8, 4}, {3, 1}}; // outputs, position of the right input
    for (const auto& [outputs, right] : cases)
    {
        SCOPED_TRACE (outputs);
        juce::AudioBuffer<float> in (2, 64);
        in.clear();
        // Only the right input sounds, so exactly one output may carry 0.5.
        juce::FloatVectorOperations::fill (in.getWritePointer (1), 0.5f, 64);
        juce::AudioBuffer<float> out (outputs, 64);
        render (*host, in, out, 64);
        for (int ch = 0; ch < outputs; ++ch)
            EXPECT_EQ (out.getSample (ch, 63), ch == right ? 0.5f : 0.0f) << ch;
    }
}

TEST_F (AaxProcessingTest, MoreInputsFillTheOutputsAndAllReachTheMeter)
{
    AaxTestInstance instance (module, surround51Component);
    auto& p = instance.processor();
    setRouting (p, 0); // "Film": input 3 is the left surround, weighted +1.5 dB

    // Left and left surround sound; only left and the silent centre reach the two outputs.
    const auto signal = makeSignal (6, 10.0, sineSource (-23.0), {0, 3});
    juce::AudioBuffer<float> out (2, signal.getNumSamples());
    auto host = instance.createHostProcessor();
    // The meter must take all six inputs though only two outputs exist. A weight of +1.5 dB is a
    // factor of about 1.41, so both channels together have 2.41 times the power of one, about 3.8
    // dB above -26.
    render (*host, signal, out, 4096);

    for (int i = 0; i < signal.getNumSamples(); i += 101)
    {
        ASSERT_EQ (out.getSample (0, i), signal.getSample (0, i)) << i;
        ASSERT_EQ (out.getSample (1, i), 0.0f) << i;
    }
    // One channel alone reads -26; with the weighted surround channel the sum reads -22.2.
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -22.2f, 0.15f);
}
