// AudioSuite passes through the host processor: measurement over a known signal, windows cut
// into chunks with the timer work before each, the channel count of the pass, the processing
// mode after a pass, and a host processor that cannot reach the product's processor.

#include "platform/aax/AAX_CEffectGUI.h"
#include "processor/formats/aax/AaxTestHost.h"
#include "support/TempSettingsRoot.h"

using namespace lumox;
using namespace lumox::aax;
using namespace lumox::testing;

namespace
{
// Both are indices into the effect's component list: entry 1 has two channels, entry 5 has six.
constexpr int stereoComponent = 1;
constexpr int surround51Component = 5;

/** A processor that records its pass chunks and the timer runs between them. */
class ChunkRecordingProcessor : public Lum1770Processor
{
public:
    ChunkRecordingProcessor() : Lum1770Processor (4)
    {
        stopTimer(); // only the passes' own timer runs are counted
    }

    // Like the two overrides below, this notes the call first and then runs the real work, so the
    // order is recorded while the measurement goes on as usual.
    void timerTick() override
    {
        events.push_back ("timer");
        Lum1770Processor::timerTick();
    }

    void processAnalysisPassBlock (juce::AudioBuffer<float>& buffer,
                                   juce::MidiBuffer& midi) override
    {
        events.push_back ("analyse " + std::to_string (buffer.getNumSamples()));
        Lum1770Processor::processAnalysisPassBlock (buffer, midi);
    }

    void processRenderPassBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        events.push_back ("render " + std::to_string (buffer.getNumSamples()));
        Lum1770Processor::processRenderPassBlock (buffer, midi);
    }

    // Calls in the order they came since the test last cleared the list, such as "timer", "analyse
    // 1024", "timer", "analyse 452".
    std::vector<std::string> events;
};

// Members are built in this order and destroyed in reverse: the temporary settings are in place
// before the module reads them, and JUCE is still running while the module goes.
struct AaxAudioSuiteTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    AaxTestModule module;

    // Demands exact equality, as a render hands the audio through unchanged. It looks at every
    // 13th sample; 13 shares no factor with the chunk length of 1024, so successive chunks are
    // sampled at different offsets.
    static void expectSame (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
    {
        ASSERT_EQ (a.getNumChannels(), b.getNumChannels());
        for (int c = 0; c < a.getNumChannels(); ++c)
            for (int i = 0; i < a.getNumSamples(); i += 13)
                ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << c << " " << i;
    }
};
} // namespace

TEST_F (AaxAudioSuiteTest, AnalysisAndRenderPassesMeasureTheReferenceSine)
{
    AaxTestInstance instance (module, stereoComponent);
    auto& p = instance.processor();
    auto host = instance.createHostProcessor();
    EXPECT_TRUE (p.runningUnderAudioSuite);

    // The tone is steady, so the integrated and the momentary loudness both end at its level.
    const auto signal = makeSignal (2, 20.0, sineSource (-23.0));
    // 3000 is no multiple of 1024, so each full window is cut into chunks of 1024, 1024 and 952.
    analyse (*host, signal, 3000);
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -23.0f, 0.1f);
    EXPECT_NEAR (p.getEngine().getMomentaryLoudness(), -23.0f, 0.1f);

    juce::AudioBuffer<float> out (2, signal.getNumSamples());
    // A new buffer has undefined contents; cleared, it can match the signal only if the render
    // wrote it.
    out.clear();
    render (*host, signal, out, 3000);
    expectSame (out, signal);
    // A count that ran on from the analysis would be twice the signal's length here.
    EXPECT_EQ (p.processedSamples, signal.getNumSamples()); // measured afresh from the start
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -23.0f, 0.1f);
    EXPECT_TRUE (p.runningUnderAudioSuite);
}

TEST_F (AaxAudioSuiteTest, WindowsReachTheProcessorInChunksWithOneTimerRunBeforeEach)
{
    struct Case
    {
        int window;
        std::vector<int> chunks;
    };
    // Full chunks come first and the remainder last. 2048 must not be followed by an empty third
    // chunk, and 1000 goes through in one piece.
    const Case cases[] = {{2500, {1024, 1024, 452}}, {2048, {1024, 1024}}, {1000, {1000}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.window);
        AaxTestInstance instance (module, stereoComponent,
                                  [] { return new ChunkRecordingProcessor(); });
        // The cast to a reference throws if the module did not use the factory given above, so the
        // test cannot go on with a processor that records nothing.
        auto& p = dynamic_cast<ChunkRecordingProcessor&> (instance.processor());
        auto host = instance.createHostProcessor();
        // The length is given in seconds; dividing by the sample rate makes the signal exactly one
        // window long, so a pass has a single window.
        const auto signal = makeSignal (2, (double)c.window / 48000.0, sineSource (-23.0));
        juce::AudioBuffer<float> out (2, c.window);

        for (const char* pass : {"analyse", "render"})
        {
            std::vector<std::string> expected;
            for (int chunk : c.chunks)
            {
                expected.push_back ("timer");
                expected.push_back (std::string (pass) + " " + std::to_string (chunk));
            }
            // Removes what the previous pass recorded, so the list compared below belongs to this
            // pass alone.
            p.events.clear();
            if (std::string (pass) == "analyse")
                analyse (*host, signal, c.window);
            else
                render (*host, signal, out, c.window);
            EXPECT_EQ (p.events, expected);
            // Holds after the render as well, because each pass starts its count at zero.
            EXPECT_EQ (p.processedSamples, c.window);
        }
    }
}

TEST_F (AaxAudioSuiteTest, PassesUseTheChannelCountOfTheirWindows)
{
    // A stereo selection processed by a 5.1 instance: the host gives two channels, not six.
    AaxTestInstance instance (module, surround51Component);
    auto& p = instance.processor();
    ASSERT_EQ (p.getTotalNumInputChannels(), 6);
    auto host = instance.createHostProcessor();

    const auto signal = makeSignal (2, 20.0, sineSource (-23.0));
    analyse (*host, signal, 4096);
    // The reading is the same as in a stereo instance, so the four channels that the host did not
    // give add nothing.
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -23.0f, 0.1f);

    juce::AudioBuffer<float> out (2, signal.getNumSamples());
    out.clear();
    render (*host, signal, out, 4096);
    expectSame (out, signal);
    EXPECT_NEAR (p.getEngine().getIntegratedLoudness(), -23.0f, 0.1f);
}

TEST_F (AaxAudioSuiteTest, ProcessingReturnsToRealTimeAfterAPass)
{
    TestPlayHead transport; // AudioSuite passes run while the host transport stands still
    transport.playing = false;
    AaxTestInstance instance (module, stereoComponent);
    auto& p = instance.processor();
    // The processor keeps a pointer to the transport, so it is cleared at the end of the test,
    // before the transport goes.
    p.setPlayHead (&transport);
    auto host = instance.createHostProcessor();

    const auto signal = makeSignal (2, 5.0, sineSource (-23.0));
    analyse (*host, signal, 4096);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::realTime);
    const auto analysed = p.lastBlockIndex;
    // Five seconds are 240000 samples, or 500 blocks of 480; the index counts from 0, so the last
    // one is 499.
    EXPECT_EQ (analysed, signal.getNumSamples() / 480 - 1); // the pass measured every block

    // Real-time blocks follow the stopped transport again: nothing more is measured.
    juce::AudioBuffer<float> block (2, 512);
    // Refers to the first 512 samples of the signal without copying them. The constructor takes
    // only non-const pointers, hence the cast; the buffer itself is const, so nothing writes
    // through it.
    const juce::AudioBuffer<float> in (const_cast<float* const*> (signal.getArrayOfReadPointers()),
                                       2, 0, 512);
    instance.process (in, block);
    // 512 samples would have completed another block of 480, so an unchanged index means that they
    // were not measured.
    EXPECT_EQ (p.lastBlockIndex, analysed);

    juce::AudioBuffer<float> rendered (2, signal.getNumSamples());
    render (*host, signal, rendered, 4096);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::realTime);

    // A pass the host never finishes ends at the next real-time block.
    std::int32_t window = 512;
    auto inputs = readPointers (signal, 0);
    auto outputs = writePointers (block, 0);
    // PreRender and one window without PostRender leave the processor in the render mode.
    ASSERT_EQ (host->PreRender(), AAX_SUCCESS);
    ASSERT_EQ (host->RenderAudio (inputs.data(), 2, outputs.data(), 2, &window), AAX_SUCCESS);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::renderPass);
    instance.process (in, block);
    EXPECT_EQ (p.processingMode, OxJuceProcessorBase::realTime);
    p.setPlayHead (nullptr);
}

TEST_F (AaxAudioSuiteTest, ForeignEffectParametersAnswerNoProcessorAndLogTheWarning)
{
    AaxTestInstance instance (module, stereoComponent); // opens the process log
    AaxController controller;
    // A plain parameters object of the library's own class, with no product processor behind it.
    AAX_CEffectParameters foreign;
    ASSERT_EQ (foreign.Initialize (&controller), AAX_SUCCESS);

    auto host = AaxTestModule::create<AAX_CHostProcessor> (AAX_eProcedure_HostProcessor);
    std::int32_t window = 64;
    juce::AudioBuffer<float> buffer (2, 64);
    const auto inputs = readPointers (buffer, 0);
    const auto outputs = writePointers (buffer, 0);
    // Nothing stops a host from calling on after a failed Initialize, so every entry below has to
    // notice the missing processor itself and answer with the same error.
    EXPECT_EQ (host->Initialize (&foreign), errorNoProcessor);
    EXPECT_EQ (host->PreAnalyze(), errorNoProcessor);
    EXPECT_EQ (host->AnalyzeAudio (inputs.data(), 2, &window), errorNoProcessor);
    EXPECT_EQ (host->PostAnalyze(), errorNoProcessor);
    EXPECT_EQ (host->PreRender(), errorNoProcessor);
    EXPECT_EQ (host->RenderAudio (inputs.data(), 2, outputs.data(), 2, &window), errorNoProcessor);
    EXPECT_EQ (host->PostRender(), errorNoProcessor);
    EXPECT_EQ (host->Initialize (nullptr), errorNoProcessor);
    // Creating a host processor for an instance is what sets this flag; the failed attempts above
    // must not reach an instance they were not given.
    EXPECT_FALSE (instance.processor().runningUnderAudioSuite);

    auto* log = dynamic_cast<juce::FileLogger*> (juce::Logger::getCurrentLogger());
    ASSERT_NE (log, nullptr);
    const auto text = log->getLogFile().loadFileAsString();
    EXPECT_TRUE (text.contains ("Warning: Could not instantiate AudioSuite processor.")) << text;

    // The window finds the processor the same way.
    auto gui = AaxTestModule::create<AAX_CEffectGUI> (AAX_eProcedure_EffectGUI);
    // Unlike the host processor, the window accepts foreign parameters at first and reports the
    // missing processor only when the view is created. The same object works once it is
    // initialised with a real instance.
    ASSERT_EQ (gui->Initialize (&foreign), AAX_SUCCESS);
    EXPECT_EQ (gui->CreateViewContents(), errorNoProcessor);
    ASSERT_EQ (gui->Initialize (&instance.glue()), AAX_SUCCESS);
    EXPECT_EQ (gui->CreateViewContents(), AAX_SUCCESS);
    EXPECT_EQ (gui->DeleteViewContents(), AAX_SUCCESS);
}
