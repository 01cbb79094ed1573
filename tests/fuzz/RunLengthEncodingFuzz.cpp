// A timeline's saved form, loaded into a timeline with a few changes, for both defaults.

#include "fuzz/FuzzCheck.h"
#include "processor/stores/RunLengthEncoding.h"

#include <memory>

// Gives each input to checkLoad twice, once for timelines that default to false and once for those
// that default to true.
extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    for (const bool defaultValue : {false, true})
        lumox::fuzzing::checkLoad (data, size,
                                   [defaultValue]
                                   {
                                       auto timeline = std::make_unique<lumox::RunLengthEncoding> (
                                           defaultValue);
                                       // Writes the opposite of the default, since the default
                                       // itself would leave the timeline no different from a fresh
                                       // one.
                                       timeline->setRange (10, 400, !defaultValue);
                                       timeline->setAt (600, !defaultValue);
                                       return timeline;
                                   });
    return 0;
}
