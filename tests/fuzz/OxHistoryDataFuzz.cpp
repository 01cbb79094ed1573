// A history series' saved form, loaded into a series set up as the processor's are.

#include "fuzz/FuzzCheck.h"
#include "processor/stores/OxHistoryData.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    lumox::fuzzing::checkLoad (data, size,
                               []
                               {
                                   auto store = std::make_unique<lumox::OxHistoryData> (-100.0f);
                                   store->setRange (-100.0f, 40.0f);
                                   store->setRate (100.0);
                                   for (int i = 0; i < 300; ++i)
                                       store->setValue (i, -20.0f - (float)(i % 7));
                                   return store;
                               });
    return 0;
}
