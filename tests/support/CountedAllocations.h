#pragma once

// Counts every global operator new and every delete of memory while armed, on every thread.
// Replaces the global allocation operators: include it in exactly one source file of a test
// program.

#include <atomic>
#include <cstdlib>
#include <new>

namespace lumox::testing
{
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> countedAllocations{0};
inline std::atomic<long> countedFrees{0};

inline void startCountingAllocations()
{
    countedAllocations = 0;
    countedFrees = 0;
    countingAllocations = true;
}

/** Stops counting and returns the number of allocations since the start. */
inline long stopCountingAllocations()
{
    countingAllocations = false;
    return countedAllocations.load();
}

inline void* countedAlloc (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
        countedAllocations.fetch_add (1, std::memory_order_relaxed);
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

inline void countedFree (void* p)
{
    if (p != nullptr && countingAllocations.load (std::memory_order_relaxed))
        countedFrees.fetch_add (1, std::memory_order_relaxed);
    std::free (p);
}
} // namespace lumox::testing

void* operator new (std::size_t size)
{
    return lumox::testing::countedAlloc (size);
}
void* operator new[] (std::size_t size)
{
    return lumox::testing::countedAlloc (size);
}
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try
    {
        return lumox::testing::countedAlloc (size);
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
    lumox::testing::countedFree (p);
}
void operator delete[] (void* p) noexcept
{
    lumox::testing::countedFree (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    lumox::testing::countedFree (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    lumox::testing::countedFree (p);
}
