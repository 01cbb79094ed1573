// The session state block and the clipboard between instances.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

namespace
{
struct Lum1770ProcessorStateTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;

    static juce::MemoryBlock stateOf (Lum1770Processor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    /** A processor with a few seconds of measured history in "Time Code" mode. */
    static void measure (Lum1770Processor& p, double seconds)
    {
        p.setParameterWithUndo (78, 2.0f / 1000.0f, true, false, false);
        ProcessorDriver host (p, 2);
        host.prepare();
        host.play (seconds, sineSource (-20.0));
    }

    juce::String processLog() const
    {
        return settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log").loadFileAsString();
    }
};
} // namespace

TEST_F (Lum1770ProcessorStateTest, ASessionTravelsWholeToAnotherInstance)
{
    Lum1770Processor source (1);
    const auto empty = stateOf (source);
    EXPECT_FALSE (source.hasHistoryData());
    EXPECT_TRUE (Lum1770Processor (1).loadState (empty.getData(), (int)empty.getSize()));

    measure (source, 5.0);
    const auto block = stateOf (source);
    EXPECT_GT (block.getSize(), empty.getSize());

    Lum1770Processor target (1);
    ASSERT_TRUE (target.loadState (block.getData(), (int)block.getSize()));
    EXPECT_EQ (stateOf (target), block);
    EXPECT_TRUE (target.hasHistoryData());
    EXPECT_EQ (target.processedBlocks.last, source.processedBlocks.last);
    EXPECT_EQ (target.momentaryIntegratedStore.getCount(),
               source.momentaryIntegratedStore.getCount());
}

TEST_F (Lum1770ProcessorStateTest, ABlockThatFailsPartWayChangesNothing)
{
    Lum1770Processor other (1);
    measure (other, 5.0);
    auto block = stateOf (other);

    Lum1770Processor live (1);
    measure (live, 2.0);
    const auto before = stateOf (live);

    // Cut at several places (every part lies somewhere in between), then a wrong version.
    for (int eighth = 1; eighth < 8; ++eighth)
    {
        const auto cut = (int)(block.getSize() * (size_t)eighth / 8);
        EXPECT_FALSE (live.loadState (block.getData(), cut)) << eighth;
        EXPECT_EQ (stateOf (live), before) << eighth;
    }
    EXPECT_TRUE (processLog().contains ("Session state not loaded: part "));
    block[0] = 10;
    EXPECT_FALSE (live.loadState (block.getData(), (int)block.getSize()));
    EXPECT_EQ (stateOf (live), before);
    EXPECT_FALSE (live.resetRequested.load()); // the live session is kept, not reset
}

TEST_F (Lum1770ProcessorStateTest, TheClipboardCarriesOneSessionOnce)
{
    Lum1770Processor source (1), target (1);
    measure (source, 3.0);
    Lum1770Processor::clearStoredHistory();
    EXPECT_FALSE (Lum1770Processor::hasStoredHistory());
    source.saveCurrentHistory();
    ASSERT_TRUE (Lum1770Processor::hasStoredHistory());

    // The editor's load button loads, then empties the clipboard.
    target.loadCurrentHistory();
    Lum1770Processor::clearStoredHistory();
    EXPECT_EQ (stateOf (target), stateOf (source));
    EXPECT_FALSE (Lum1770Processor::hasStoredHistory());
}

TEST_F (Lum1770ProcessorStateTest, ALoadedSessionReplaysWithoutCountingTwice)
{
    Lum1770Processor source (1);
    measure (source, 6.0);
    const auto block = stateOf (source);

    Lum1770Processor target (1);
    target.setParameterWithUndo (78, 2.0f / 1000.0f, true, false, false);
    ProcessorDriver host (target, 2);
    host.prepare();
    host.processBlock (sineSource (-20.0)); // serves the start-up resets
    ASSERT_TRUE (target.loadState (block.getData(), (int)block.getSize()));
    const int count = target.momentaryIntegratedStore.getCount();

    host.head.position = 2 * 48000;
    host.play (3.0, sineSource (-20.0));
    EXPECT_EQ (target.momentaryIntegratedStore.getCount(), count);
}
