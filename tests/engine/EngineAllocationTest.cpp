// The audio path must never allocate: global operator new is counted while a test arms it.

#include "support/EngineDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* countedAlloc (std::size_t size)
{
    if (g_counting.load (std::memory_order_relaxed))
        g_allocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size)
{
    return countedAlloc (size);
}
void* operator new[] (std::size_t size)
{
    return countedAlloc (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return countedAlloc (size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new (size, tag);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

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
            std::vector<const float*> ptrs (8, nullptr);
            for (int c = 0; c < channels; ++c)
                ptrs[(size_t)c] = s.channels[(size_t)c].data();

            g_allocations = 0;
            g_counting = true;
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
            g_counting = false;
            EXPECT_EQ (g_allocations.load(), 0) << "mode " << mode << ", " << channels << " ch";
        }
    }
}
