// The VST2 chunk through the built module, as a host restores a bank and a program: the module
// measured a tone first, measures on after each chunk, then takes its genuine chunk back.

#include "fuzz/Vst2Module.h"
#include "support/TempSettingsRoot.h"

using namespace lumox::fuzzing;

namespace
{
struct Instance
{
    lumox::testing::TempSettingsRoot settings;
    Vst2Module module;
    juce::MemoryBlock genuine;

    Instance()
    {
        module.play (2.0);
        genuine = module.getChunk (0);
        check (!genuine.isEmpty(), "the module gives no chunk");
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    static auto* instance = new Instance(); // lives for the whole run
    auto& module = instance->module;
    for (const int index : {0, 1})
    {
        module.setChunk (index, data, size);
        module.play (0.05);
    }
    module.setChunk (0, instance->genuine.getData(), instance->genuine.getSize());
    check (sameBytes (module.getChunk (0), instance->genuine),
           "the genuine chunk loads as another");
    return 0;
}
