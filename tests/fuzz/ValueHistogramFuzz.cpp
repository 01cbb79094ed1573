// A maximum histogram's saved form, loaded into a histogram of the processor's span.

#include "engine/ValueHistogram.h"
#include "fuzz/FuzzCheck.h"

#include <memory>

// Offers each input to checkLoad with a factory whose histogram already holds values, so that a
// load meets existing content.
extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    lumox::fuzzing::checkLoad (data, size,
                               []
                               {
                                   auto histogram =
                                       std::make_unique<lumox::ValueHistogram> (-100.0f, 20.0f);
                                   // 300 additions run six times through fifty levels, from -10.0
                                   // down to -14.9.
                                   for (int i = 0; i < 300; ++i)
                                       histogram->addValue (-10.0f - 0.1f * (float)(i % 50));
                                   return histogram;
                               });
    return 0;
}
