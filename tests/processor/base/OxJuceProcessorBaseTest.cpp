/*
 * Checks the shared base of the processors through a small product that records what the base
 * calls. Changes enter in three ways: the setter with undo, used for the user and the host; the
 * program's setter, which makes no undo step; and the block's setter, which does not wait for a
 * running edit. The tests then look at the undo steps, stored settings and host calls that follow.
 * Many of them hold one thread inside a callback and ask whether another can go on, since the host
 * must not be told of changes while a lock is held that its other threads need.
 */
#include "processor/base/OxJuceProcessorBase.h"
#include "processor/base/RegistrySettings.h"
#include "support/HangWatch.h"
#include "support/ProcessorDriver.h"
#include "support/RecordingProcessorListener.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

using namespace lumox;

namespace
{
// The ids from 0 on also index the values of a parameter set, so they must stay below the ten
// automatable parameters declared in the constructor. The three ids from 9000 are global settings
// and the two from 9100 are UI parameters, matching the other two counts.
enum TestIds
{
    routingId = 0,
    frameRateId = 1,
    abId = 2,
    atobId = 3,
    presetNextId = 4,
    presetPrevId = 5,
    plainId = 6,
    programId = 7,
    secondProgramId = 8,
    undoId = 9100,
    redoId = 9101,
    defaultRoutingId = 9000,
    defaultRouting71Id = 9001,
    defaultFrameRateId = 9002,
};

/** A product with ten automatable parameters, three global settings and two UI parameters. */
class TestProcessor : public OxJuceProcessorBase
{
public:
    explicit TestProcessor (int wrapperType = 1, int channels = 2)
        : OxJuceProcessorBase (wrapperType, {"TestMeter", "2.0.28"})
    {
        setParameterCounts (10, 3, 2);
        // Option values are stored as index / 1000, so the defaults registered here stand for the
        // options 1, 3 and 6.
        registerGlobalSetting ("DefaultRouting", defaultRoutingId, 0.001f);
        registerGlobalSetting ("DefaultRouting71", defaultRouting71Id, 0.003f);
        registerGlobalSetting ("DefaultFrameRate", defaultFrameRateId, 0.006f);
        registerUiParameter ("Undo", undoId, 0.0f);
        registerUiParameter ("Redo", redoId, 0.0f);
        m_channels = channels;
    }

    const juce::String getName() const override { return "Test"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
    // JUCE marks the name lookup by index as deprecated, and overriding it would raise a warning.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getParameterName (int id) override { return "Param " + juce::String (id); }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE
    juce::String getParameterKey (int id) override { return "Param" + juce::String (id); }
    // The id is recorded before the hook runs. If the hook sets another parameter, the list
    // therefore still shows the outer change first.
    void parameterChanged (int id) override
    {
        changes.add (id);
        if (onParameterChanged)
            onParameterChanged (id);
    }
    void processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override
    {
        blockSizes.add (buffer.getNumSamples());
    }
    // Writes -1 into the same list that receives the block sizes, so that one comparison shows how
    // timer work and audio blocks alternate.
    void timerTick() override
    {
        ++timerRuns;
        blockSizes.add (-1);
        if (onTimerTick)
            onTimerTick();
    }
    int getNumChannels() override { return m_channels; }
    int getShowMenuParamId() override { return noParameterId; }
    int getUndoParamId() override { return undoId; }
    int getRedoParamId() override { return redoId; }
    int getABParamId() override { return abId; }
    int getAtoBParamId() override { return atobId; }
    int getPresetNextParamId() override { return presetNextId; }
    int getPresetPrevParamId() override { return presetPrevId; }
    int getProfilingParamId() override { return noParameterId; }
    int getRoutingParamId() override { return routingId; }
    int getDefaultRoutingParamId() override { return defaultRoutingId; }
    int getDefaultRouting71ParamId() override { return defaultRouting71Id; }
    int getFrameRateParamId() override { return frameRateId; }
    int getDefaultFrameRateParamId() override { return defaultFrameRateId; }
    int getParamMapVersionParamId() override { return noParameterId; }
    int getPersistentParamMapVersionParamId() override { return noParameterId; }

    // Counts the actions in the transaction that is open now, not the steps that can be undone.
    // Tests begin a new transaction first, so that they count from zero.
    int undoSteps() const { return getNumActionsInCurrentTransaction(); }

    /** With probeUndoLock, each store also asks whether another thread can take the undo lock
        meanwhile (the probing threads are joined by joinProbes). */
    void storeGlobalSetting (int id, float value) override
    {
        storedIds.push_back (id);
        if (probeUndoLock)
        {
            // The flag is shared with the probing thread because that thread may set it after this
            // call has returned.
            auto taken = std::make_shared<std::atomic<bool>> (false);
            m_probes.emplace_back (
                [this, taken]
                {
                    beginNewParameterTransaction();
                    *taken = true;
                });
            // Waits for at most about a second (200 times 5 ms). The probe is not joined here: if
            // the caller held the undo lock, the probe could not finish and the join would hang.
            // It is kept for joinProbes instead, and the result is just noted.
            for (int i = 0; i < 200 && !*taken; ++i)
                std::this_thread::sleep_for (std::chrono::milliseconds (5));
            undoLockFreeAtStore.push_back (taken->load());
        }
        OxJuceProcessorBase::storeGlobalSetting (id, value);
    }

    // Call this after the setter has returned, when a probe that had to wait for the lock can get
    // it. A thread still joinable when the processor is destroyed would end the program.
    void joinProbes()
    {
        for (auto& probe : m_probes)
            probe.join();
        m_probes.clear();
    }

    std::function<void (int)> onParameterChanged;
    std::function<void()> onTimerTick;
    bool probeUndoLock = false;
    std::vector<int> storedIds;
    std::vector<bool> undoLockFreeAtStore;
    juce::Array<int> changes;
    juce::Array<int> blockSizes;
    int timerRuns = 0;
    int m_channels;

private:
    std::vector<std::thread> m_probes;
};

struct ProcessorBaseTest : ::testing::Test
{
    lumox::testing::TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
};
} // namespace

TEST_F (ProcessorBaseTest, SetterClampsAndSkipsUnchangedValues)
{
    TestProcessor p;
    // Values outside the range are clamped to its nearer end: 1.5 becomes 1 and -0.2 becomes 0.
    p.setParameterWithUndo (plainId, 1.5f, true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 1.0f);
    p.setParameterWithUndo (plainId, -0.2f, true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 0.0f);
    // A NaN must not reach the record. It is unequal even to itself, so a later test for an
    // unchanged value could not recognise it.
    p.setParameterWithUndo (plainId, std::nanf (""), true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 0.0f);

    // The value is 0 already, so setting it again adds no undo action. The current user set holds
    // the same value as the record.
    p.beginNewParameterTransaction();
    p.setParameterWithUndo (plainId, 0.0f, true, false, false);
    EXPECT_EQ (p.undoSteps(), 0);
    EXPECT_EQ (p.getUserSet (0).values[plainId], 0.0f);

    // Unknown ids use the shared spare record and never reach the sets.
    p.setParameterWithUndo (5555, 0.7f, true, false, false);
    EXPECT_EQ (p.getParameterValue (5555), 0.7f);
    EXPECT_EQ (p.getParameterValue (4444), 0.7f);
}

TEST_F (ProcessorBaseTest, UndoAndRedoThroughTheirIds)
{
    TestProcessor p;
    p.beginNewParameterTransaction();
    p.setParameterWithUndo (plainId, 0.3f, true, false, false);
    p.setParameterWithUndo (plainId, 0.6f, true, false, false); // coalesces
    p.beginNewParameterTransaction();

    // The undo id works like a button: 0.5 does nothing and 1.0 triggers it. The two edits above
    // share a transaction, so one undo goes from 0.6 straight to 0 and not to 0.3.
    p.setParameterWithUndo (undoId, 0.5f, true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 0.6f);
    // Cleared first, so that the check below proves that the undo itself asks for the repaint.
    p.guiNeedsUpdate = false;
    p.setParameterWithUndo (undoId, 1.0f, true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 0.0f);
    EXPECT_TRUE (p.guiNeedsUpdate.load());
    p.setParameterWithUndo (redoId, 1.0f, true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 0.6f);
}

TEST_F (ProcessorBaseTest, ABSwapAppliesTheOtherSetAndSurvivesUndo)
{
    TestProcessor p;
    // A is 0.25 when it is copied to B and is then edited to 0.75. The swap therefore makes 0.25
    // current and leaves 0.75 in the alternate set. The category is given to the user set after
    // the copy and has to stay with it, as the swap exchanges values.
    p.setParameterWithUndo (plainId, 0.25f, true, false, false);
    p.setParameterWithUndo (atobId, 1.0f, true, false, false); // B := A
    p.setParameterWithUndo (plainId, 0.75f, true, false, false);
    p.getUserSet (0).category = 7;

    p.beginNewParameterTransaction();
    p.setParameterWithUndo (abId, 1.0f, true, false, false);
    EXPECT_EQ (p.getParameterValue (plainId), 0.25f);
    EXPECT_EQ (p.getAlternateSet().values[plainId], 0.75f);
    EXPECT_EQ (p.getUserSet (0).category, 7u);

    // Undoing the swap re-enters the setter from inside the undo manager: it must still apply.
    p.beginNewParameterTransaction();
    p.undoParameterChange();
    EXPECT_EQ (p.getParameterValue (plainId), 0.75f);
}

TEST_F (ProcessorBaseTest, PresetStepsStayInsideTheUserSets)
{
    TestProcessor p;
    // 45 is the last of the 46 user sets, so the step forward stays there instead of wrapping to
    // 0. At the other end, the value 0.0 is no press of the button, and a real press at set 0
    // stays at 0.
    p.setCurrentProgram (45);
    p.setParameterWithUndo (presetNextId, 1.0f, true, false, false);
    EXPECT_EQ (p.getCurrentProgram(), 45);
    p.setCurrentProgram (0);
    p.setParameterWithUndo (presetPrevId, 0.0f, true, false, false);
    p.setParameterWithUndo (presetPrevId, 1.0f, true, false, false);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    // Index 99 is outside the sets; the new name ends up at set 0, which is also the current one.
    p.changeProgramName (99, "Renamed");
    EXPECT_EQ (p.getProgramName (0), "Renamed");
}

TEST_F (ProcessorBaseTest, RoutingResolution)
{
    // A routing value is the routing index divided by 1000, so 0.005 stands for 5. Each case gives
    // the stored routing and the two defaults, then the index expected and the value that should
    // replace the stored one.
    struct Case
    {
        int wrapperType;
        int channels;
        float routing;
        float defaultRouting;
        float defaultRouting71;
        int expected;
        float writtenBack; // < 0: nothing written back
    };
    const Case cases[] = {
        {5, 6, 0.005f, 0.004f, 0.003f, 1, 0.001f}, // unknown format: default 1
        {4, 6, 0.005f, 0.004f, 0.003f, 0, 0.0f},   // AAX: 0
        {1, 6, 0.002f, 0.004f, 0.003f, 2, -1.0f},  // valid 5.1 routing
        {1, 8, 0.009f, 0.001f, 0.005f, 5, 0.005f}, // default 7.1 routing used
        {1, 8, 0.009f, 0.001f, 0.001f, 3, 0.003f}, // both invalid: 3
        {1, 2, 0.005f, 0.004f, 0.003f, 1, -1.0f},  // stereo: always 1
    };
    for (const auto& c : cases)
    {
        TestProcessor p (c.wrapperType, c.channels);
        p.setParameterWithUndo (routingId, c.routing, false, false, true);
        p.setParameterWithUndo (defaultRoutingId, c.defaultRouting, false, false, true);
        p.setParameterWithUndo (defaultRouting71Id, c.defaultRouting71, false, false, true);
        p.beginNewParameterTransaction();
        bool usesFallback = false;
        // Resolving just computes the index and tells whether it had to fall back;
        // getChannelLayoutIndex also writes the fallback into the parameter. With 8 channels and
        // 0.009, the first call gives 5 and leaves 0.009, and the second stores 0.005. The stereo
        // case gives 1 without counting as a fallback, so its 0.005 stays.
        EXPECT_EQ (p.resolveChannelLayoutIndex (usesFallback), c.expected);
        EXPECT_EQ (usesFallback, c.writtenBack >= 0);
        EXPECT_EQ (p.getParameterValue (routingId), c.routing); // resolving writes nothing
        EXPECT_EQ (p.getChannelLayoutIndex(), c.expected) << c.wrapperType << "/" << c.channels;
        EXPECT_FLOAT_EQ (p.getParameterValue (routingId),
                         c.writtenBack < 0 ? c.routing : c.writtenBack);
        EXPECT_EQ (p.undoSteps(), 0); // the write-back is the program's, not the user's
    }
}

TEST_F (ProcessorBaseTest, FormatNames)
{
    // A type without a name of its own gets a fixed text, not an empty one. The tag is expected to
    // begin with WIN_ whatever platform the test runs on.
    const std::pair<int, const char*> cases[] = {
        {1, "VST"}, {4, "AAX"}, {6, "AS"}, {7, "VST3"}, {5, "UNDEFINED_PLUGIN_TYPE"}};
    for (const auto& [type, name] : cases)
    {
        TestProcessor p (type);
        EXPECT_EQ (p.getPluginFormatName(), name);
        EXPECT_EQ (p.getPlatformFormatTag(), juce::String ("WIN_") + name);
    }
}

TEST_F (ProcessorBaseTest, BypassWithoutLatencyPassesAudioUnchanged)
{
    TestProcessor p;
    // Uses ten channels although the product reports two, so bypass has to leave the extra ones
    // alone as well. Each sample is channel * 100 + index with an index below 64, which makes
    // every value unique and reveals a swapped channel or a shifted sample.
    juce::AudioBuffer<float> buffer (10, 64);
    for (int c = 0; c < 10; ++c)
        for (int i = 0; i < 64; ++i)
            buffer.setSample (c, i, (float)(c * 100 + i));
    const juce::AudioBuffer<float> original (buffer);
    juce::MidiBuffer midi;
    p.processBlockBypassed (buffer, midi);
    for (int c = 0; c < 10; ++c)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ (buffer.getSample (c, i), original.getSample (c, i));
}

TEST_F (ProcessorBaseTest, OfflinePassIsCutIntoChunksWithTimerWorkBeforeEach)
{
    TestProcessor p;
    p.setRateAndBufferSizeDetails (48000.0, 512);
    juce::AudioBuffer<float> buffer (2, 2500);
    juce::MidiBuffer midi;
    p.processRenderPass (buffer, midi);
    // 2500 samples are cut into 1024, 1024 and 452, whatever block size the host announced, and
    // each chunk follows one run of the timer work. The start of the next block then moves on to
    // 2500 / 48000, about 0.052 s.
    EXPECT_EQ (p.blockSizes, juce::Array<int> ({-1, 1024, -1, 1024, -1, 452}));
    EXPECT_EQ (p.processedSamples, 2500);
    EXPECT_NEAR (p.nextBlockStartSeconds, 2500.0 / 48000.0, 1e-9);
}

TEST_F (ProcessorBaseTest, UnknownProcessingModeProcessesNothingButCounts)
{
    TestProcessor p;
    // No mode has this number. Neither the audio work nor the timer work runs, but the samples
    // still count, so the position does not fall behind the host.
    p.processingMode = 103;
    juce::AudioBuffer<float> buffer (2, 300);
    juce::MidiBuffer midi;
    p.processBlock (buffer, midi);
    EXPECT_TRUE (p.blockSizes.isEmpty());
    EXPECT_EQ (p.processedSamples, 300);
}

TEST_F (ProcessorBaseTest, GlobalSettingsAndDefaultsPersistAcrossProcessors)
{
    {
        TestProcessor first;
        // The two values persist differently. The global setting is stored as soon as it is set
        // and read back by the next constructor. The plain parameter is stored by
        // saveCurrentAsDefault, and a new processor starts at 0 until loadDefaultFromSettings
        // brings back 0.4.
        first.setParameterWithUndo (defaultRoutingId, 0.002f, true, false, false);
        first.setParameterWithUndo (plainId, 0.4f, true, false, false);
        first.saveCurrentAsDefault();
    }
    TestProcessor second;
    EXPECT_FLOAT_EQ (second.getParameterValue (defaultRoutingId), 0.002f);
    EXPECT_EQ (second.getParameterValue (plainId), 0.0f);
    EXPECT_TRUE (second.loadDefaultFromSettings());
    EXPECT_FLOAT_EQ (second.getParameterValue (plainId), 0.4f);
}

TEST_F (ProcessorBaseTest, ProcessLogIsOpenedByTheFirstAndClosedByTheLast)
{
    auto first = std::make_unique<TestProcessor>();
    ASSERT_NE (juce::Logger::getCurrentLogger(), nullptr);
    const auto logFile = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    ASSERT_TRUE (logFile.existsAsFile());
    const auto text = logFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("TestMeter v2.0.28 VST Linux RELEASE intel 64bit, host = '"));
    EXPECT_TRUE (text.contains ("', user = '"));

    // The second processor has another format, yet it must not write a header of its own: the log
    // text stays as it was.
    auto second = std::make_unique<TestProcessor> (7);
    EXPECT_EQ (logFile.loadFileAsString(), text);
    // The processor that opened the log goes first, and the log has to stay open for the other
    // one. This shows that it belongs to the last user and not to its creator.
    first.reset();
    EXPECT_NE (juce::Logger::getCurrentLogger(), nullptr);
    second.reset();
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}

namespace
{
struct ThreadRecordingTimer : juce::Timer
{
    void timerCallback() override { threads.add (std::this_thread::get_id()); }
    juce::Array<std::thread::id> threads;
};
} // namespace

TEST_F (ProcessorBaseTest, DueTimersAreNeverRunOnTheAudioThread)
{
    TestProcessor p;
    ThreadRecordingTimer timer;
    timer.startTimer (1);
    // The message thread is blocked in join while the audio thread works, so it cannot run the
    // timer itself. Any callback recorded here would have been run by the audio thread.
    std::thread audio (
        [&]
        {
            std::this_thread::sleep_for (std::chrono::milliseconds (20)); // the timer is now due
            juce::AudioBuffer<float> buffer (2, 64);
            juce::MidiBuffer midi;
            p.processBlock (buffer, midi);
            p.processRenderPass (buffer, midi);
        });
    audio.join();
    timer.stopTimer();
    EXPECT_TRUE (timer.threads.isEmpty());
}

TEST_F (ProcessorBaseTest, SetterFromTwoThreadsKeepsTheUndoHistoryConsistent)
{
    // VST3 automation reaches the setter on the audio thread while the user edits and undoes.
    TestProcessor p;
    std::thread automation (
        [&]
        {
            for (int i = 0; i < 2000; ++i)
                p.setParameterWithUndo (plainId, (float)(i % 100) / 100.0f, false, false, true);
        });
    for (int i = 0; i < 2000; ++i)
    {
        // This is id 7, not the one the automation writes, so the two threads share the undo
        // history but not a parameter.
        p.setParameterWithUndo (routingId + 7, (float)(i % 50) / 50.0f, true, false, false);
        if (i % 10 == 0)
        {
            p.beginNewParameterTransaction();
            p.setParameterWithUndo (undoId, 1.0f, true, false, false);
        }
    }
    automation.join();
    // The final value depends on how the threads interleave, since an undo may also take back
    // automation. The test can therefore check the range, but not an exact value.
    const float v = p.getParameterValue (plainId);
    EXPECT_TRUE (v >= 0.0f && v <= 1.0f);
}

TEST_F (ProcessorBaseTest, FrameRateWriteBacksMakeNoUndoStep)
{
    TestProcessor p;
    lumox::testing::TestPlayHead head;
    head.frameRate = juce::AudioPlayHead::fps25;
    p.setPlayHead (&head);
    // 0.006 is option 6. The play head reports 25 fps, which is option 2, so reading it replaces
    // the value with 0.002 without leaving anything to undo.
    p.setParameterWithUndo (frameRateId, 0.006f, false, false, true); // 30 fps
    p.beginNewParameterTransaction();
    p.readPlayHead (nullptr);
    EXPECT_EQ (p.getParameterValue (frameRateId), 0.002f);
    EXPECT_TRUE (p.frameRateKnown);
    EXPECT_EQ (p.undoSteps(), 0);

    // A stored code without meaning resolves to the default setting's, written back.
    p.setPlayHead (nullptr);
    // Written straight into the record, past the setter, to imitate a code that came from storage.
    // 0.02 would be option 20, which has no meaning, so option 4 of the default setting is used.
    // Resolving leaves the parameter alone, and the getter then writes 0.004 into it.
    p.getParameterRecord (frameRateId).value = 0.02f;
    p.getParameterRecord (defaultFrameRateId).value = 0.004f;
    bool usesFallback = false;
    EXPECT_EQ (p.resolveTimecodeFrameRateIndex (usesFallback), 4);
    EXPECT_TRUE (usesFallback);
    EXPECT_EQ (p.getParameterValue (frameRateId), 0.02f);
    EXPECT_EQ (p.getTimecodeFrameRateIndex(), 4);
    EXPECT_EQ (p.getParameterValue (frameRateId), 0.004f);
    // Now the default has no meaning either, and the answer is the fixed option 6.
    p.getParameterRecord (defaultFrameRateId).value = 0.5f;
    p.getParameterRecord (frameRateId).value = 0.02f;
    EXPECT_EQ (p.getTimecodeFrameRateIndex(), 6);
    EXPECT_EQ (p.undoSteps(), 0);
}

TEST_F (ProcessorBaseTest, ProgramChangesMakeNoUndoStepOrGestureAndReachTheHostInOrder)
{
    TestProcessor p;
    lumox::testing::RecordingProcessorListener host;
    p.addListener (&host);
    // The user drags another parameter: changes through the setter would open side gestures.
    p.getParameterRecord (plainId).inGesture = true;
    p.setParameterWithUndo (plainId, 0.5f, true, false, false);
    p.beginNewParameterTransaction();
    host.changes.clear();
    host.gestureBegins.clear();

    // A change by the program updates the record and the current user set, calls the product's
    // hook and tells the host. The same value again is skipped unless forced, so the three calls
    // tell the host twice.
    p.setParameterFromProgram (programId, 0.25f, false);
    EXPECT_EQ (p.getParameterValue (programId), 0.25f);
    EXPECT_EQ (p.getUserSet (0).values[programId], 0.25f);
    EXPECT_TRUE (p.changes.contains (programId));
    p.setParameterFromProgram (programId, 0.25f, false); // unchanged: nothing
    p.setParameterFromProgram (programId, 0.25f, true);  // forced: told again
    const std::vector<std::pair<int, float>> toldAtOnce{{programId, 0.25f}, {programId, 0.25f}};
    EXPECT_EQ (host.changes, toldAtOnce);
    EXPECT_TRUE (host.gestureBegins.empty());
    EXPECT_EQ (p.undoSteps(), 0);

    // From another thread the host hears of them on the message thread, in their order, and
    // before a later change of the user.
    host.changes.clear();
    // On another thread the values are applied at once, with 1.5 clamped to 1, but the host hears
    // nothing until the timer runs on the message thread. Both values of programId are delivered,
    // since the host has to see each change in its order.
    std::thread audio (
        [&]
        {
            p.setParameterFromProgram (programId, 0.5f, false);
            p.setParameterFromProgram (secondProgramId, 1.5f, false);
            p.setParameterFromProgram (programId, 0.75f, false);
        });
    audio.join();
    EXPECT_EQ (p.getParameterValue (programId), 0.75f);
    EXPECT_EQ (p.getParameterValue (secondProgramId), 1.0f);
    EXPECT_TRUE (host.changes.empty());
    p.timerCallback();
    const std::vector<std::pair<int, float>> queued{
        {programId, 0.5f}, {secondProgramId, 1.0f}, {programId, 0.75f}};
    EXPECT_EQ (host.changes, queued);

    host.changes.clear();
    // This change is still queued when the user edits. The edit has to send the queue first, or
    // the host would hear the two changes in the wrong order.
    std::thread later ([&] { p.setParameterFromProgram (programId, 0.1f, false); });
    later.join();
    p.setParameterWithUndo (secondProgramId, 0.3f, true, false, false);
    const std::vector<std::pair<int, float>> ordered{{programId, 0.1f}, {secondProgramId, 0.3f}};
    EXPECT_EQ (host.changes, ordered);
    EXPECT_FALSE (host.calledOffTheMessageThread);

    // Ends the drag that was simulated by setting the flag above, before the listener goes out of
    // scope.
    p.getParameterRecord (plainId).inGesture = false;
    p.endParameterGesture (plainId);
    p.removeListener (&host);
}

TEST_F (ProcessorBaseTest, GlobalSettingsAreStoredOnceTheUndoLockIsFree)
{
    TestProcessor p;
    p.probeUndoLock = true;
    p.beginNewParameterTransaction();
    // The first edit stores the setting, the unchanged one stores nothing, and the undo stores it
    // again: two stores in all. The last one writes back the registered default of 0.001. For
    // both, the probing thread must have got the undo lock while the store was still running.
    p.setParameterWithUndo (defaultRoutingId, 0.002f, true, false, false);
    p.setParameterWithUndo (defaultRoutingId, 0.002f, true, false, false); // unchanged
    p.undoParameterChange();
    p.joinProbes();
    EXPECT_EQ (p.storedIds, std::vector<int> ({defaultRoutingId, defaultRoutingId}));
    EXPECT_EQ (p.undoLockFreeAtStore, std::vector<bool> ({true, true}));
    EXPECT_EQ (readProductFloat ("DefaultRouting"), std::optional<float> (0.001f));
}

namespace
{
/** A product whose timer work and rate setting note whether two of them ever run at once. */
class OverlapProcessor : public TestProcessor
{
public:
    void timerTick() override { occupy(); }
    void setSampleRate (double, int) override { occupy(); }

    std::atomic<int> overlaps{0};
    std::atomic<int> runs{0};

private:
    // Whoever finds the flag already set has entered while the other call was inside, and that
    // counts as an overlap. The short sleep keeps the flag up long enough for a collision to be
    // likely.
    void occupy()
    {
        if (m_busy.exchange (true))
            ++overlaps;
        std::this_thread::sleep_for (std::chrono::microseconds (200));
        m_busy = false;
        ++runs;
    }

    std::atomic<bool> m_busy{false};
};
} // namespace

TEST_F (ProcessorBaseTest, TheTimerWorkNeverRunsBesideAPreparationOnAnotherThread)
{
    // A VST2 host prepares on a thread of its own while the module's message thread ticks.
    OverlapProcessor p;
    std::atomic<bool> prepared{false};
    std::thread host (
        [&]
        {
            for (int i = 0; i < 100; ++i)
                p.prepareToPlay (48000.0, 512);
            prepared = true;
        });
    // Ticks on the message thread for as long as the preparations go on. A tick may give way to a
    // preparation, so just the work of the preparations is certain: 100 rate settings and 100 runs
    // of the timer work make the 200 expected below.
    while (!prepared)
        p.timerCallback();
    host.join();
    EXPECT_EQ (p.overlaps.load(), 0);
    EXPECT_GE (p.runs.load(), 200) << "each preparation sets the rate and runs the timer work";
    const int runs = p.runs.load();
    p.timerCallback();
    EXPECT_EQ (p.runs.load(), runs + 1) << "the tick works again once no preparation holds it";
}

namespace
{
/** A product in which a change of the trigger, as its reaction, sets the plain parameter and
    starts a new undo step, after waiting for the test's go. */
class ReactingProcessor : public TestProcessor
{
public:
    void parameterChanged (int id) override
    {
        TestProcessor::parameterChanged (id);
        // Reacts to the trigger alone. Without this check the reaction's own change of the plain
        // parameter would come back here and wait again.
        if (id != programId || getParameterValue (id) != 1.0f)
            return;
        // Tells the test that the setter is now inside its reaction, then holds it there until the
        // test lets go, for at most 2 s.
        reacting.signal();
        go.wait (2000);
        setParameterWithUndo (plainId, 0.5f, true, false, false);
        beginNewParameterTransaction();
    }

    juce::WaitableEvent reacting, go;
};
} // namespace

TEST_F (ProcessorBaseTest, AnUndoStepGoesBackToWhatAnotherSetterLeft)
{
    ReactingProcessor p;
    p.beginNewParameterTransaction();
    // The plain parameter starts at 0. The reaction sets it to 0.5 and the second setter, which
    // had to wait, then sets it to 0.7. Its undo step must go back to 0.5, so the setter has to
    // read the old value after it got the lock. Read while waiting, it would be 0 and the undo
    // would wipe out the reaction's change.
    std::thread first ([&] { p.setParameterWithUndo (programId, 1.0f, true, false, false); });
    ASSERT_TRUE (p.reacting.wait (2000));
    // A second setter (the user while VST3 automation is applied, say) comes in meanwhile.
    std::thread second ([&] { p.setParameterWithUndo (plainId, 0.7f, true, false, false); });
    // Gives the second setter time to reach the lock while the first one still holds it.
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    p.go.signal();
    first.join();
    second.join();
    // Makes sure that the second setter came last; the undo below says nothing otherwise.
    ASSERT_EQ (p.getParameterValue (plainId), 0.7f);
    p.undoParameterChange();
    EXPECT_EQ (p.getParameterValue (plainId), 0.5f);
}

namespace
{
/** Waits, for at most 10 s, until the flag is set; answers whether it was. */
bool waitFor (const std::atomic<bool>& flag)
{
    // Uses the steady clock, so a change of the system time can neither shorten nor lengthen the
    // wait.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (10);
    while (!flag && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    // Reads the flag once more, so that one set during the last sleep still counts.
    return flag;
}

/** A host that answers each change it hears of with an edit of its own from another thread,
    and waits for that edit before it returns. */
struct AnsweringHost : juce::AudioProcessorListener
{
    explicit AnsweringHost (TestProcessor& p) : processor (p) {}

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // The answer changes another parameter, and its own notice must not start a further
        // answer.
        if (index != plainId)
            return;
        std::atomic<bool> done{false};
        std::thread answer (
            [&]
            {
                processor.setParameterWithUndo (secondProgramId, 0.5f, false, false, false);
                done = true;
            });
        // The result is noted before the join. If the setter still held its lock, the wait would
        // run out, and the join after it could not finish, as the answering thread would need that
        // lock.
        answeredWhileTold = waitFor (done);
        answer.join();
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    TestProcessor& processor;
    bool answeredWhileTold = false;
};
} // namespace

TEST_F (ProcessorBaseTest, TheHostHearsOfAChangeWithNoLockHeldThatItsOtherThreadsWaitFor)
{
    TestProcessor p;
    AnsweringHost host (p);
    p.addListener (&host);
    {
        // Guards the join inside the host's callback, which has no time limit of its own.
        const lumox::testing::HangWatch watch ("a change that the host answers from another thread",
                                               std::chrono::seconds (30));
        p.setParameterWithUndo (plainId, 0.25f, true, false, false);
    }
    EXPECT_TRUE (host.answeredWhileTold) << "the host's other thread waited for the change's lock";
    EXPECT_EQ (p.getParameterValue (secondProgramId), 0.5f);
    p.removeListener (&host);
}

namespace
{
/** A host that, whenever it hears of anything, has another thread of its own take the undo lock
    (as a host's thread that edits would) and waits for it, for 10 s at most. After the first
    wait that ran out it only records. */
struct LockProbingHost : juce::AudioProcessorListener
{
    using Call = std::pair<char, int>; // 'v'alue, gesture 'b'egin or 'e'nd, 'd'isplay; the id

    explicit LockProbingHost (TestProcessor& p) : processor (p) {}
    // Threads still waiting for the lock have to be joined before the host is destroyed, because
    // they use its processor.
    ~LockProbingHost() override { joinProbes(); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        probe ({'v', index});
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override
    {
        probe ({'d', -1});
    }
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        probe ({'b', index});
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        probe ({'e', index});
    }

    void joinProbes()
    {
        for (auto& thread : probes)
            thread.join();
        probes.clear();
    }

    TestProcessor& processor;
    std::vector<Call> calls, waitedFor;

private:
    void probe (Call call)
    {
        calls.push_back (call);
        // One failed wait proves the fault. Waiting 10 s for each further call would just slow the
        // test down, but the calls are still listed so that their order can be compared.
        if (!waitedFor.empty())
            return;
        // Shared with the thread, which may set the flag after the wait here has run out.
        auto taken = std::make_shared<std::atomic<bool>> (false);
        probes.emplace_back (
            [this, taken]
            {
                // Takes the undo lock just as an edit would, but changes no parameter, so the
                // probe adds no calls of its own to the list.
                processor.beginNewParameterTransaction();
                *taken = true;
            });
        if (!waitFor (*taken))
            waitedFor.push_back (call);
    }

    std::vector<std::thread> probes;
};

/** The user drags id with the mouse: the gesture, the value and the end, as the window does. */
void dragInWindow (TestProcessor& p, int id, float value)
{
    // The flag is set before the gesture begins and cleared before it ends, so the setter in
    // between sees an open drag. A reaction to that drag then opens a side gesture for the
    // parameter it moves.
    p.getParameterRecord (id).inGesture = true;
    p.beginParameterGesture (id, false);
    p.setParameterWithUndo (id, value, true, false, false);
    p.getParameterRecord (id).inGesture = false;
    p.endParameterGesture (id);
}
} // namespace

TEST_F (ProcessorBaseTest, TheHostHearsOfSideGesturesAndDisplayChangesWithNoLockHeld)
{
    using Call = LockProbingHost::Call;
    struct Edit
    {
        const char* name;
        std::function<void (TestProcessor&)> make;
        std::vector<Call> told; // what the host hears, in order; unchecked when empty
    };
    const Edit edits[] = {
        {"a reaction that moves another parameter during a drag",
         [] (TestProcessor& p)
         {
             // As the product keeps its splits in order.
             p.onParameterChanged = [&p] (int id)
             {
                 // The reaction runs inside the edit, before the edit's own value is told. This is
                 // why the list below has the value of programId ahead of that of plainId.
                 if (id == plainId)
                     p.setParameterWithUndo (programId, p.getParameterValue (plainId), true, false,
                                             false);
             };
             dragInWindow (p, plainId, 0.25f);
         },
         // The side gesture begins before its value, and both come in the order made.
         {{'b', plainId},
          {'b', programId},
          {'v', programId},
          {'v', plainId},
          {'e', plainId},
          {'e', programId}}},
        {"an A/B switch that applies the other set",
         [] (TestProcessor& p)
         {
             // Makes the current set differ from the alternate one; otherwise the switch would
             // change no value and the host would hear less.
             p.setParameterWithUndo (plainId, 0.75f, true, false, false);
             dragInWindow (p, abId, 1.0f);
         },
         {}},
        {"a step to the next preset",
         [] (TestProcessor& p) { p.setParameterWithUndo (presetNextId, 1.0f, true, false, false); },
         {}},
    };
    for (const auto& edit : edits)
    {
        SCOPED_TRACE (edit.name);
        // Each edit gets a fresh processor, so neither the hook nor an open gesture of one edit
        // reaches the next.
        TestProcessor p;
        LockProbingHost host (p);
        p.addListener (&host);
        {
            const lumox::testing::HangWatch watch (edit.name, std::chrono::seconds (60));
            edit.make (p);
        }
        host.joinProbes();
        p.removeListener (&host);
        EXPECT_TRUE (host.waitedFor.empty())
            << "the host's other thread waited for the undo lock while the host heard of '"
            << host.waitedFor[0].first << "' " << host.waitedFor[0].second;
        EXPECT_FALSE (host.calls.empty());
        if (!edit.told.empty())
        {
            EXPECT_EQ (host.calls, edit.told);
        }
        // A gesture left open would make a host believe that the user still holds the control.
        // This holds for the parameter dragged and also for those moved by a reaction, a switch or
        // a preset.
        for (int id = 0; id < p.getAutomatableCount(); ++id)
            EXPECT_EQ (std::count (host.calls.begin(), host.calls.end(), Call{'b', id}),
                       std::count (host.calls.begin(), host.calls.end(), Call{'e', id}))
                << "gestures of id " << id << " begun and ended";
    }
}

namespace
{
/** A host that answers the first value of one id it hears of by setting another id itself. */
struct OvertakingHost : lumox::testing::RecordingProcessorListener
{
    OvertakingHost (TestProcessor& p, int heard, int set, float value)
        : processor (p), heardId (heard), setId (set), setValue (value)
    {
    }

    void audioProcessorParameterChanged (juce::AudioProcessor* changed, int index,
                                         float value) override
    {
        RecordingProcessorListener::audioProcessorParameterChanged (changed, index, value);
        // The flag is raised by the first matching notice and not by others, because the second
        // test runs only when the id matches. The host answers once.
        if (index != heardId || std::exchange (answered, true))
            return;
        // Sets the parameter from inside the callback, while the processor still has later notices
        // to send.
        processor.setParameterWithUndo (setId, setValue, false, false, true);
    }

    TestProcessor& processor;
    const int heardId, setId;
    const float setValue;
    bool answered = false;
};
} // namespace

TEST_F (ProcessorBaseTest, AChangeTheHostOvertookWhileHearingAnEarlierOneIsNotToldAfterIt)
{
    TestProcessor p;
    // The reaction's change waits with the edit's own until the lock is let go, and goes first.
    p.onParameterChanged = [&p] (int id)
    {
        if (id == plainId)
            p.setParameterWithUndo (programId, 0.5f, true, false, false);
    };
    OvertakingHost host (p, programId, plainId, 0.9f);
    p.addListener (&host);
    // The edit sets 0.25 and its reaction sets programId to 0.5, which the host hears first. The
    // host then sets plainId to 0.9, so the waiting notice of 0.25 is out of date and has to be
    // dropped. Sent late, it would pull the host's control back to an old value. The host is not
    // told of its own 0.9 either, which leaves one entry.
    p.setParameterWithUndo (plainId, 0.25f, true, false, false);
    ASSERT_EQ (p.getParameterValue (plainId), 0.9f);
    EXPECT_EQ (host.indexOf (plainId, 0.25f), -1)
        << "the host heard the edit's value after it had set a newer one";
    EXPECT_EQ (host.changes, (std::vector<std::pair<int, float>>{{programId, 0.5f}}));
    p.removeListener (&host);
}

TEST_F (ProcessorBaseTest, MoreChangesUnderOneLockThanItsListHoldsStillEndOnTheNewest)
{
    constexpr int reactionChanges = 600; // more than the deferred list holds
    // Both kinds of thread are tried because they deliver differently: on the message thread the
    // host can be told right after the edit, while from elsewhere the changes wait for the timer.
    for (const bool onMessageThread : {true, false})
    {
        SCOPED_TRACE (onMessageThread ? "message thread" : "another thread");
        TestProcessor p;
        lumox::testing::RecordingProcessorListener host;
        p.addListener (&host);
        p.onParameterChanged = [&p] (int id)
        {
            // The changes made in the loop call this hook again, and this check ends those inner
            // calls at once.
            if (id != plainId)
                return;
            // Even steps go to programId and end on 600 / 600 = 1, odd ones to secondProgramId and
            // end on 599 / 600. Notices in between may be lost when the list is full, but the
            // host's last value for each id must match the parameter.
            for (int i = 1; i <= reactionChanges; ++i)
                p.setParameterWithUndo (i % 2 == 0 ? programId : secondProgramId,
                                        (float)i / reactionChanges, true, false, false);
        };
        const auto edit = [&p] { p.setParameterWithUndo (plainId, 0.25f, true, false, false); };
        if (onMessageThread)
            edit();
        else
            std::thread (edit).join();
        p.timerCallback(); // what waits in the processor's queue
        for (const int id : {plainId, programId, secondProgramId})
            EXPECT_EQ (host.lastOf (id), p.getParameterValue (id)) << "id " << id;
        EXPECT_EQ (p.getParameterValue (secondProgramId),
                   (float)(reactionChanges - 1) / reactionChanges);
        p.removeListener (&host);
    }
}

namespace
{
/** A host that, hearing of a change of the id on the message thread, prepares the processor on a
    thread of its own and waits for that, for 10 s at most. */
struct PreparingHost : juce::AudioProcessorListener
{
    PreparingHost (TestProcessor& p, int id) : processor (p), heardId (id) {}
    ~PreparingHost() override { joinPreparation(); }

    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        // The order of the conditions matters: the flag is raised when the id fits and the call
        // comes on the message thread, so a notice from another thread does not use up the one
        // attempt.
        if (index != heardId || !juce::MessageManager::existsAndIsCurrentThread() ||
            std::exchange (heard, true))
            return;
        preparation = std::thread (
            [this]
            {
                processor.prepareToPlay (48000.0, 512);
                prepared = true;
            });
        // Holds the timer inside the notice while the other thread prepares. The preparation needs
        // the lock of the timer's work, so it finishes in time only if that lock was let go before
        // the host was told.
        preparedWhileTold = waitFor (prepared);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    void joinPreparation()
    {
        // There is no thread to join if the host never heard of the change.
        if (preparation.joinable())
            preparation.join();
    }

    TestProcessor& processor;
    const int heardId;
    bool heard = false, preparedWhileTold = false;
    std::atomic<bool> prepared{false};
    std::thread preparation;
};
} // namespace

TEST_F (ProcessorBaseTest, TheTimerTellsTheHostOfChangesOnlyOnceItsWorkHasLetGoOfItsLock)
{
    struct Change
    {
        const char* name;
        std::function<void (TestProcessor&)> make;
    };
    // The first change is already queued when the timer starts, as its thread is joined at once.
    // The second is made while the timer's own work runs. Both have to be told after that work has
    // ended.
    const Change changes[] = {
        {"a program change queued on another thread", [] (TestProcessor& p)
         { std::thread ([&p] { p.setParameterFromProgram (programId, 0.5f, false); }).join(); }},
        {"a program change of the timer's own work", [] (TestProcessor& p)
         { p.onTimerTick = [&p] { p.setParameterFromProgram (programId, 0.5f, false); }; }},
    };
    for (const auto& change : changes)
    {
        SCOPED_TRACE (change.name);
        TestProcessor p;
        change.make (p);
        PreparingHost host (p, programId);
        // The listener is added after the change was made, so the first notice it can hear comes
        // from the timer.
        p.addListener (&host);
        {
            const lumox::testing::HangWatch watch (change.name, std::chrono::seconds (30));
            p.timerCallback();
        }
        host.joinPreparation();
        p.removeListener (&host);
        ASSERT_TRUE (host.heard) << "the timer told the host of the change";
        EXPECT_TRUE (host.preparedWhileTold)
            << "the host's preparation waited for the timer's work";
    }
}

TEST_F (ProcessorBaseTest, ABlockNeverWaitsForAnEditAndItsValueFollowsInALaterBlock)
{
    TestProcessor p;
    std::atomic<bool> editing{false}, blockDone{false}, sawBlockDone{false};
    p.onParameterChanged = [&] (int id)
    {
        // Holds the first edit of plainId inside the setter, with its lock taken, until the block
        // has made its call. Later changes of that id pass through.
        if (id != plainId || editing.exchange (true))
            return;
        sawBlockDone = waitFor (blockDone);
    };
    std::thread edit ([&] { p.setParameterWithUndo (plainId, 0.25f, true, false, false); });
    ASSERT_TRUE (waitFor (editing));
    // Called while the edit is stuck in its hook. It has to return without the lock and leave the
    // value waiting; if it waited, blockDone would be set too late and the hook's wait would run
    // out.
    p.setParameterFromBlock (programId, 0.75f, p.getEditClock());
    blockDone = true;
    edit.join();
    EXPECT_TRUE (sawBlockDone) << "the block waited until the edit let go of its lock";
    EXPECT_EQ (p.getParameterValue (programId), 0.0f) << "applied while the edit ran";

    // The edit is over, so the waiting value can be applied now, as a later block would do.
    p.retryWaitingBlockEdits();
    EXPECT_EQ (p.getParameterValue (programId), 0.75f);
    // Once applied it is not applied again over a later edit.
    p.setParameterWithUndo (programId, 0.5f, true, false, false);
    // With nothing left waiting, the user's 0.5 stays. A value kept after its first use would
    // bring back 0.75 here.
    p.retryWaitingBlockEdits();
    EXPECT_EQ (p.getParameterValue (programId), 0.5f);
}

TEST_F (ProcessorBaseTest, ABlocksChangeRecordedAfterAnEditOfItsIdIsNeverRedoneOverIt)
{
    TestProcessor p;
    // Host automation with a block; the user's edit comes before the timer records its step.
    p.setParameterFromBlock (plainId, 0.3f, p.getEditClock());
    p.beginNewParameterTransaction();
    p.setParameterWithUndo (plainId, 0.8f, true, false, false);
    p.timerCallback();
    p.undoParameterChange();
    EXPECT_EQ (p.getParameterValue (plainId), 0.3f) << "undone to what the block left";
    p.redoParameterChange();
    EXPECT_EQ (p.getParameterValue (plainId), 0.8f) << "redone to the user's value";

    // A block's change recorded before any later edit stays a step of its own.
    p.beginNewParameterTransaction();
    // Here the timer records the step with no edit in between, so the undo goes from 0.5 back to
    // the user's 0.8.
    p.setParameterFromBlock (plainId, 0.5f, p.getEditClock());
    p.timerCallback();
    p.undoParameterChange();
    EXPECT_EQ (p.getParameterValue (plainId), 0.8f);
}
