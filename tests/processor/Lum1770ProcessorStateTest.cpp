// The session state block and the clipboard between instances.

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <optional>
#include <thread>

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

    /** A processor with a few seconds of measured history in "Time Code" mode, from the
        timeline position given. */
    static void measure (Lum1770Processor& p, double seconds, juce::int64 fromSample = 0)
    {
        p.setParameterWithUndo (78, 2.0f / 1000.0f, true, false, false);
        ProcessorDriver host (p, 2);
        host.prepare();
        host.head.position = fromSample;
        host.play (seconds, sineSource (-20.0));
    }

    /** Where the processed-blocks range lies in a block: before the non-silent range and the
        three maximum histograms, which end it. */
    static size_t processedRangeOffset (const juce::MemoryBlock& block)
    {
        return block.getSize() - 3 * ValueHistogram::savedSize - 2 * 17;
    }

    /** The block with its processed-blocks (or, with part 1, non-silent) range replaced. */
    static juce::MemoryBlock withRange (juce::MemoryBlock block, int part, bool empty,
                                        juce::int64 first, juce::int64 last)
    {
        const size_t at = processedRangeOffset (block) + (size_t)part * 17;
        block[at] = empty ? 1 : 0;
        const juce::int64 le[] = {juce::ByteOrder::swapIfBigEndian (first),
                                  juce::ByteOrder::swapIfBigEndian (last)};
        block.copyFrom (le, (int)at + 1, sizeof (le));
        return block;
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
    // Whatever block the session starts on (a tenth block too), a replay takes back each value
    // it counted before it counts it again.
    const struct
    {
        juce::int64 firstBlock, replayBlock;
        double replaySeconds;
    } cases[] = {{0, 200, 3.0}, {0, 0, 6.0},   {60, 60, 6.0},     {61, 61, 6.0},
                 {69, 69, 6.0}, {70, 70, 6.0}, {1000, 1000, 6.0}, {60, 300, 2.0}};
    for (const auto& c : cases)
    {
        Lum1770Processor source (1);
        measure (source, 6.0, c.firstBlock * 480);
        ASSERT_EQ (source.processedBlocks.first, c.firstBlock);
        const auto block = stateOf (source);

        Lum1770Processor target (1);
        target.setParameterWithUndo (78, 2.0f / 1000.0f, true, false, false);
        ProcessorDriver host (target, 2);
        host.prepare();
        host.processBlock (sineSource (-20.0)); // serves the start-up resets
        ASSERT_TRUE (target.loadState (block.getData(), (int)block.getSize()));
        const int count = target.momentaryIntegratedStore.getCount();
        const int rangeCount = target.shortTermIntegratedStore.getCount();

        host.head.position = c.replayBlock * 480;
        host.play (c.replaySeconds, sineSource (-20.0));
        EXPECT_EQ (target.processingState, ExportableProcessorBase::stateAnalyse) << c.firstBlock;
        EXPECT_EQ (target.momentaryIntegratedStore.getCount(), count) << c.firstBlock;
        EXPECT_EQ (target.shortTermIntegratedStore.getCount(), rangeCount) << c.firstBlock;
    }
}

TEST_F (Lum1770ProcessorStateTest, ABlockRangeTheProcessorCannotHaveSavedChangesNothing)
{
    Lum1770Processor other (1);
    measure (other, 5.0);
    const auto genuine = stateOf (other);
    ASSERT_EQ (genuine[processedRangeOffset (genuine)], 0); // a non-empty range sits there

    Lum1770Processor live (1);
    ProcessorDriver host (live, 2);
    host.prepare();
    host.play (2.0, sineSource (-23.0));
    const auto before = stateOf (live);

    constexpr auto minimum = std::numeric_limits<juce::int64>::min();
    constexpr auto maximum = std::numeric_limits<juce::int64>::max();
    constexpr juce::int64 capacity = ExportableProcessorBase::storeCapacity;
    const struct
    {
        juce::int64 first, last;
    } crafted[] = {
        {minimum, maximum},          // the span overflows
        {maximum - 5, maximum},      // the first tenth block overflows
        {0, 1000000000},             // a billion blocks to count
        {0, juce::int64{1} << 62},   // never ends
        {maximum - 300, maximum},    // the analysis step adds to the first
        {-10, 100},                  // before the timeline
        {10, 5},                     // backwards
        {0, capacity},               // one past the stores
        {capacity, capacity + 1000}, // wholly past them
    };
    for (int part = 0; part < 2; ++part)
        for (const auto& range : crafted)
        {
            const auto block = withRange (genuine, part, false, range.first, range.last);
            live.setStateInformation (block.getData(), (int)block.getSize());
            EXPECT_EQ (stateOf (live), before) << part << ": " << range.first << ".." << range.last;
            EXPECT_FALSE (live.resetRequested.load());
        }

    // Ranges it does save: the widest one, and an empty one whatever its indexes say.
    const auto widest = withRange (genuine, 0, false, 0, capacity - 1);
    EXPECT_TRUE (live.loadState (widest.getData(), (int)widest.getSize()));
    EXPECT_EQ (live.processedBlocks.last, capacity - 1);
    const auto empty = withRange (genuine, 1, true, maximum, minimum);
    EXPECT_TRUE (live.loadState (empty.getData(), (int)empty.getSize()));
    EXPECT_TRUE (live.nonSilentBlocks.empty);
    EXPECT_EQ (live.nonSilentBlocks.first, 0);

    // And a genuine session loads whole, and the processor plays on from it.
    live.setStateInformation (genuine.getData(), (int)genuine.getSize());
    EXPECT_EQ (stateOf (live), genuine);
    host.play (1.0, sineSource (-23.0));
    EXPECT_FALSE (live.processedBlocks.empty);
}

// A block whose histories have a rate or a range this processor never saves (a foreign or
// damaged one) is refused whole.
TEST_F (Lum1770ProcessorStateTest, AHistoryOfAnotherRateOrRangeChangesNothing)
{
    Lum1770Processor live (1);
    measure (live, 2.0);
    const auto before = stateOf (live);
    const auto withScale = [] (juce::MemoryBlock block, float scale)
    {
        // The first history's header: version 4, then its rate.
        const juce::int32 version = juce::ByteOrder::swapIfBigEndian ((juce::int32)4);
        const double rate = ExportableProcessorBase::historyRate;
        char header[12];
        std::memcpy (header, &version, 4);
        std::memcpy (header + 4, &rate, 8);
        const auto* bytes = static_cast<const char*> (block.getData());
        const auto* at = std::search (bytes, bytes + block.getSize(), header, header + 12);
        if (at != bytes + block.getSize())
            block.copyFrom (&scale, (int)(at - bytes) + 20, sizeof (scale));
        return block;
    };
    const struct
    {
        const char* name;
        std::optional<double> rate;
        std::optional<float> scale;
    } cases[] = {{"rate 0", 0.0, {}}, {"another rate", 50.0, {}}, {"scale 0", {}, 0.0f}};
    for (const auto& c : cases)
    {
        Lum1770Processor source (1);
        measure (source, 3.0);
        if (c.rate)
        {
            ASSERT_TRUE (source.histories (0)->setRate (*c.rate)) << c.name;
        }
        auto block = stateOf (source);
        if (c.scale)
        {
            const auto patched = withScale (block, *c.scale);
            ASSERT_NE (patched, block) << c.name;
            block = patched;
        }
        EXPECT_FALSE (live.loadState (block.getData(), (int)block.getSize())) << c.name;
        EXPECT_EQ (stateOf (live), before) << c.name;
    }
}

// Sessions saved while the audio thread measures its first blocks after resets, when the saved
// block ranges begin: every one of them loads.
TEST_F (Lum1770ProcessorStateTest, ASessionSavedWhileBlocksRunLoadsAgain)
{
    Lum1770Processor live (1);
    ProcessorDriver host (live, 2);
    host.prepare();
    std::atomic<bool> stop{false};
    std::thread audio (
        [&]
        {
            while (!stop)
            {
                live.resetRequested = true;
                host.play (0.05, sineSource (-20.0));
            }
        });
    Lum1770Processor other (1);
    int refused = 0;
    for (int i = 0; i < 300; ++i)
    {
        const auto block = stateOf (live);
        refused += other.loadState (block.getData(), (int)block.getSize()) ? 0 : 1;
    }
    stop = true;
    audio.join();
    EXPECT_EQ (refused, 0);
}

TEST_F (Lum1770ProcessorStateTest, ATimelinePastTheStoresSavesASessionThatLoadsAgain)
{
    // "Time Code" beyond a day analyses blocks that the stores cannot hold; the saved range
    // keeps to what they hold.
    constexpr juce::int64 capacity = ExportableProcessorBase::storeCapacity;
    Lum1770Processor source (1);
    measure (source, 1.0, (capacity - 50) * 480);
    ASSERT_GT (source.processedBlocks.last, capacity);
    const auto block = stateOf (source);

    Lum1770Processor target (1);
    ASSERT_TRUE (target.loadState (block.getData(), (int)block.getSize()));
    EXPECT_EQ (target.processedBlocks.first, capacity - 50);
    EXPECT_EQ (target.processedBlocks.last, capacity - 1);

    Lum1770Processor beyond (1);
    measure (beyond, 1.0, (capacity + 1000) * 480);
    ASSERT_FALSE (beyond.processedBlocks.empty);
    const auto past = stateOf (beyond);
    ASSERT_TRUE (target.loadState (past.getData(), (int)past.getSize()));
    EXPECT_TRUE (target.processedBlocks.empty);
}
