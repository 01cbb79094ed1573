// The processor's audio path allocates nothing once prepared and warmed up.

#include "processor/Lum1770Processor.h"
#include "support/CountedAllocations.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <thread>

using namespace lumox;
using namespace lumox::testing;

TEST (Lum1770ProcessorAllocation, SteadyStateBlocksAllocateNothing)
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    for (int mode : {0, 1, 2}) // System, Elapsed, Time Code
    {
        Lum1770Processor p (1);
        p.setParameterWithUndo (78, (float)mode / 1000.0f, true, false, false);
        // The automation log on (its default), reporting every 0.1 s.
        p.setParameterWithUndo (9029, 0.0f, true, false, false);
        ProcessorDriver host (p, 8);
        host.head.frameRate = juce::AudioPlayHead::fps25;
        host.prepare();
        const auto source = sineSource (-23.0);

        // Off the message thread, as a host's audio thread, so no timer runs inside a block.
        std::thread audio ([&] { host.play (2.0, source); });
        audio.join();
        p.timerTick(); // tops up the stores' spare room
        long allocations = 0;
        std::thread steady (
            [&]
            {
                startCountingAllocations();
                host.play (10.0, source);
                allocations = stopCountingAllocations();
            });
        steady.join();
        EXPECT_EQ (allocations, 0) << "time mode " << mode;
        EXPECT_GT (p.lastBlockIndex, 1000);
        EXPECT_GT (p.getParameterValue (75), 0.0f) << "the automation log reported";
    }
}

TEST (Lum1770ProcessorAllocation, ResetsServedOnTheAudioThreadAllocateAndFreeNothing)
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    Lum1770Processor p (1);
    p.setParameterWithUndo (9028, 0.0f, true, false, false);
    ProcessorDriver host (p, 8);
    host.prepare();
    const auto source = sineSource (-23.0);
    std::thread audio ([&] { host.play (30.0, source); }); // pages in every store
    audio.join();
    p.timerTick();
    ASSERT_GT (p.momentarySamples.getNumPages(), 1);

    long allocations = 0, frees = 0;
    std::thread reset (
        [&]
        {
            startCountingAllocations();
            // "Int Reset", served at the next block; twice before the timer sets its room free.
            for (int i = 0; i < 2; ++i)
            {
                p.resetRequested = true;
                host.play (0.1, source);
            }
            allocations = stopCountingAllocations();
            frees = countedFrees.load();
        });
    reset.join();
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);
    EXPECT_EQ (p.momentarySamples.getNumPages(), 1); // the history started afresh

    p.timerTick(); // the message thread frees what the reset set aside
    EXPECT_EQ (p.momentarySamples.getNumSparePages(), PagedValueStore::sparePageCount);
}

TEST (Lum1770ProcessorAllocation, HostAutomationInABlockAllocatesNothingAndUndoesOnceRecorded)
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    Lum1770Processor p (7);
    ProcessorDriver host (p, 2);
    host.prepare();
    p.beginNewParameterTransaction();
    constexpr int split = 12; // its neighbours above follow it, so the block makes more changes
    const float before = p.getParameterValue (split);
    const float automated = before < 0.5f ? 0.9f : 0.1f;
    long allocations = 0, frees = 0;
    std::thread audio (
        [&]
        {
            startCountingAllocations();
            p.setParameterFromBlock (split, automated, p.getEditClock());
            allocations = stopCountingAllocations();
            frees = countedFrees.load();
        });
    audio.join();
    EXPECT_EQ (allocations, 0);
    EXPECT_EQ (frees, 0);
    EXPECT_FLOAT_EQ (p.getParameterValue (split), automated);

    // The message thread records the step; Undo then goes back to the value before the block.
    p.timerCallback();
    p.beginNewParameterTransaction();
    EXPECT_TRUE (p.undoParameterChange());
    EXPECT_FLOAT_EQ (p.getParameterValue (split), before);
}
