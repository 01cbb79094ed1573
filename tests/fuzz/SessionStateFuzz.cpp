// The session block through the state call of a prepared processor that measured a tone: a
// refused block changes nothing; an accepted one is measured on, then the genuine session must
// load back whole.

#include "fuzz/FuzzCheck.h"
#include "fuzz/GenuineSession.h"

using namespace lumox::fuzzing;

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    static auto* session = new GenuineSession(); // lives for the whole run
    static SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    auto& processor = session->processor();
    // The state call forwards to loadState, which also says whether the block was taken.
    if (!processor.loadState (data, (int)size))
    {
        check (sameBytes (session->currentState(), session->genuineState()),
               "a refused session block changed the processor");
        return 0;
    }
    session->playOn (0.1);
    const auto& genuine = session->genuineState();
    check (processor.loadState (genuine.getData(), (int)genuine.getSize()),
           "the genuine session block no longer loads");
    check (sameBytes (session->currentState(), genuine),
           "the genuine session block loads as another");
    return 0;
}
