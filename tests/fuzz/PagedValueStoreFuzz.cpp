// A paged store's saved form, loaded into a store indexed for a day as the processor's are.

#include "fuzz/FuzzCheck.h"
#include "processor/stores/PagedValueStore.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    lumox::fuzzing::checkLoad (data, size,
                               []
                               {
                                   auto store = std::make_unique<lumox::PagedValueStore>();
                                   store->reindex (lumox::PagedValueStore::dayCapacity, -100.0f);
                                   for (int i = 0; i < 300; ++i)
                                       store->set (i, -23.0f + 0.01f * (float)i);
                                   return store;
                               });
    return 0;
}
