/*
 * Runs a thread that adds and removes values against one that resets, reads and saves the same
 * histogram, and checks that readings stay in range and saved forms load.
 */
#include "processor/stores/SharedValueHistogram.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;

TEST (SharedValueHistogram, ResetsAndSavesRacingTheAudioThreadKeepItConsistent)
{
    SharedValueHistogram histogram (-100.0f, 20.0f);
    std::atomic<bool> done{false};
    std::thread audio (
        [&]
        {
            for (int i = 0; !done.load(); ++i)
            {
                // Cycles through the whole numbers from -100 to 19, inside the histogram's range.
                const float value = (float)(i % 120) - 100.0f;
                histogram.addValue (value);
                // A reset can fall between the add and this removal.
                if (i % 3 == 0)
                    histogram.removeValue (value);
            }
        });
    for (int round = 0; round < 2000; ++round)
    {
        if (round % 10 == 0)
            histogram.reset();
        const float highest = histogram.getHighestValue();
        EXPECT_GE (highest, -100.0f);
        EXPECT_LE (highest, 20.0f);

        // A saved form checks that the total is the sum of the bins.
        juce::MemoryBlock block;
        histogram.save (block);
        SharedValueHistogram copy (-100.0f, 20.0f);
        juce::uint64 position = 0;
        ASSERT_TRUE (copy.load (block, position)) << round;
    }
    // Ends the audio loop; without it the join would wait forever.
    done = true;
    audio.join();
}
