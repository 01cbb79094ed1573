// Changes the meter makes itself (automation-log outputs, transport pulses, the routing and
// frame-rate write-backs) stay out of the user's undo history and still reach the host; a text
// request changes nothing.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/RecordingProcessorListener.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int routingId = 0;
constexpr int frameRateId = 1;
constexpr int offsetId = 4;
constexpr int integrationPlayId = 7;
constexpr int integrationResetId = 64;
constexpr int firstAutomationId = 66;
constexpr int lastAutomationId = 77;
constexpr int automationIntervalId = 9029;
constexpr int defaultFrameRateId = 9002;
constexpr int undoId = 9101;

struct ProgramChangesTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    /** Every value of the three ranges by id. */
    static std::map<int, float> allValues (Lum1770Processor& p)
    {
        std::map<int, float> values;
        for (int id = 0; id < p.getAutomatableCount(); ++id)
            values[id] = p.getParameterValue (id);
        for (int i = 0; i < p.getGlobalSettingCount(); ++i)
            values[9000 + i] = p.getParameterValue (9000 + i);
        for (int i = 0; i < p.getUiParameterCount(); ++i)
            values[9100 + i] = p.getParameterValue (9100 + i);
        return values;
    }
};
} // namespace

TEST_F (ProgramChangesTest, AMinuteOfAutomationLeavesTheUsersUndoHistoryAndReachesTheHost)
{
    Lum1770Processor p (1);
    RecordingProcessorListener host;
    p.addListener (&host);
    p.setParameterWithUndo (automationIntervalId, 0.0f, true, false, false); // every 0.1 s
    p.setParameterWithUndo (integrationPlayId, 0.0f, true, false, false);    // until a start
    ProcessorDriver driver (p, 2);
    driver.head.frameRate = juce::AudioPlayHead::fps25; // the parameter holds 30 fps
    driver.prepare();

    p.beginNewParameterTransaction();
    const float userBefore = p.getParameterValue (offsetId);
    p.setParameterWithUndo (offsetId, 47.0f / 190.0f, true, false, false); // the user's change
    host.changes.clear();

    // A host's audio thread, and the message thread's timer between its seconds.
    const auto source = sineSource (-23.0);
    for (int second = 0; second < 60; ++second)
    {
        std::thread audio ([&] { driver.play (1.0, source); });
        audio.join();
        p.timerCallback();
    }

    EXPECT_EQ (p.getNumActionsInCurrentTransaction(), 1);
    EXPECT_FALSE (host.calledOffTheMessageThread);
    for (int id = firstAutomationId; id <= lastAutomationId; ++id)
    {
        EXPECT_GE (host.countOf (id), 599) << id; // forced: every report, also unchanged values
        EXPECT_EQ (host.lastOf (id), p.getParameterValue (id)) << id;
    }
    EXPECT_NEAR (host.lastOf (75), 0.77f, 0.01f); // -23 LUFS momentary
    // The transport start's pulse reached the host in its order.
    const int resetOn = host.indexOf (integrationResetId, 1.0f);
    EXPECT_GE (resetOn, 0);
    EXPECT_GT (host.indexOf (integrationResetId, 0.0f), resetOn);
    EXPECT_EQ (host.lastOf (integrationPlayId), 1.0f);
    EXPECT_EQ (p.getParameterValue (frameRateId), 0.002f); // 25 fps written back

    auto programValues = allValues (p);
    programValues.erase (offsetId);
    host.changes.clear();
    p.setParameterWithUndo (undoId, 1.0f, true, false, false);
    EXPECT_EQ (p.getParameterValue (offsetId), userBefore);
    auto afterUndo = allValues (p);
    afterUndo.erase (offsetId);
    EXPECT_EQ (afterUndo, programValues);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].first, offsetId);
    p.removeListener (&host);
}

TEST_F (ProgramChangesTest, ATextRequestChangesNothing)
{
    Lum1770Processor p (1);
    p.setPlayConfigDetails (6, 6, 48000.0, 512);
    // Stored values without meaning, which only the write-backs of processing replace.
    p.getParameterRecord (routingId).value = 0.005f;
    p.getParameterRecord (frameRateId).value = 0.02f;
    p.getParameterRecord (defaultFrameRateId).value = 0.002f; // 25 fps
    RecordingProcessorListener host;
    p.addListener (&host);
    p.beginNewParameterTransaction();

    const auto before = allValues (p);
    for (const auto& [id, value] : before)
        p.getParameterText (id);
    EXPECT_EQ (allValues (p), before);
    EXPECT_EQ (p.getNumActionsInCurrentTransaction(), 0);
    EXPECT_TRUE (host.changes.empty());

    // The routing and frame-rate texts still show what the processor resolves.
    EXPECT_EQ (p.getParameterText (routingId), "ITU");
    EXPECT_EQ (p.getParameterText (9000), "ITU");
    EXPECT_EQ (p.getParameterText (9001), "");
    EXPECT_EQ (p.getParameterText (frameRateId), "25 fps");
    EXPECT_EQ (p.getParameterText (defaultFrameRateId), "25 fps");
    EXPECT_EQ (p.getParameterRecord (routingId).value, 0.005f);
    p.removeListener (&host);
}
