// A gating histogram's saved form, loaded into a histogram holding a few levels.

#include "engine/LoudnessHistogram.h"
#include "fuzz/FuzzCheck.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    lumox::fuzzing::checkLoad (data, size,
                               []
                               {
                                   auto histogram = std::make_unique<lumox::LoudnessHistogram>();
                                   for (int i = 0; i < 300; ++i)
                                       histogram->addValue (-23.0f - 0.05f * (float)(i % 40));
                                   return histogram;
                               });
    return 0;
}
