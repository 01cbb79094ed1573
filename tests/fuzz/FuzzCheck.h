#pragma once

// What the fuzz programs share: a finding stops the run (libFuzzer then keeps the input), and
// every store's load is checked the same way.

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lumox::fuzzing
{

/** Stops the run with a finding. */
[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "FINDING: %s\n", what);
    std::abort();
}

inline void check (bool condition, const char* what)
{
    if (!condition)
        fail (what);
}

/** Same bytes; unlike MemoryBlock's own comparison, never hands memcmp a null pointer. */
inline bool sameBytes (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    return a.getSize() == b.getSize() &&
           (a.isEmpty() || std::memcmp (a.getData(), b.getData(), a.getSize()) == 0);
}

/** What the store saves into a fresh block. */
template <typename Store> juce::MemoryBlock savedForm (Store& store)
{
    juce::MemoryBlock block;
    store.save (block);
    return block;
}

/**
    Loads the input into a store that `make` sets up as its owner does. A refused load must leave
    the store and the position as they were; an accepted one must end inside the input and
    leave content whose saved form loads back into a second store as the same content.
*/
template <typename Make> void checkLoad (const juce::uint8* data, size_t size, Make&& make)
{
    auto store = make();
    const auto before = savedForm (*store);
    const juce::MemoryBlock input (data, size);
    juce::uint64 position = 0;
    if (!store->load (input, position))
    {
        check (position == 0, "a refused load moved the position");
        check (sameBytes (savedForm (*store), before), "a refused load changed the store");
        return;
    }
    check (position > 0 && position <= size, "a load ended outside its input");
    const auto again = savedForm (*store);
    auto copy = make();
    juce::uint64 copyPosition = 0;
    check (copy->load (again, copyPosition) && copyPosition == again.getSize(),
           "the saved form of loaded content does not load");
    check (sameBytes (savedForm (*copy), again),
           "the saved form of loaded content loads as other content");
}

/** A logger that drops every line: refused loads report themselves, and the runs need quiet. */
struct SilentLogger : juce::Logger
{
    void logMessage (const juce::String&) override {}
};

} // namespace lumox::fuzzing
