// The audio path must never allocate: global operator new is counted while a test arms it.

#include "support/CountedAllocations.h"
#include "support/EngineDriver.h"

#include <gtest/gtest.h>

using namespace lumox;
using namespace lumox::testing;

TEST (EngineAllocation, ProcessAllocatesNothingInAnyGatingMode)
{
    for (int mode : {0, 2, 4})
    {
        for (int channels : {1, 2, 6})
        {
            auto engine = makeEngine (48000.0, mode);
            const Signal s = programme (channels, 6.0, 48000.0, 3);
            // Eight entries whatever the channel count: those past the last channel stay null,
            // which is how a channel that is not fed is passed to process().
            std::vector<const float*> ptrs (8, nullptr);
            for (int c = 0; c < channels; ++c)
                ptrs[(size_t)c] = s.channels[(size_t)c].data();

            // The engine, the signal and the pointer table are built before the count is armed, so
            // their own allocations stay out of it.
            startCountingAllocations();
            // Whole buffers only: a rest shorter than 512 samples is dropped, since process()
            // would read past the end of the channel data.
            for (int pos = 0; pos + 512 <= s.numSamples(); pos += 512)
            {
                engine->process (ptrs.data(), 512);
                for (int c = 0; c < channels; ++c)
                    ptrs[(size_t)c] += 512;
                engine->getMomentaryLoudness();
                engine->getShortTermLoudness();
                engine->takeTruePeakMaxDb();
                engine->getIntegratedLoudness();
                engine->getLoudnessRange();
                if (pos == 48000 * 3)
                    engine->requestResetAll();
            }
            EXPECT_EQ (stopCountingAllocations(), 0)
                << "mode " << mode << ", " << channels << " ch";
        }
    }
}
