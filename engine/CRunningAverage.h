#pragma once

#include "engine/CExactSum.h"
#include "engine/CRunningCalc.h"

#include <atomic>
#include <memory>

namespace lumox
{

/**
    The running mean over the last N values of a series.

    The window starts full of the initial value, so after a reset the mean moves from it towards
    the signal as values enter: the mean of a steady series reaches its level after N pushes.
    The sum of the window is exact (CExactSum), so the mean is the true mean of the values held,
    rounded once, however many values came and went and however large they were.
    Both rings are allocated at construction for a capacity; the length can then change within it
    without allocating.

    One thread pushes; others may read the mean, the last value and the spread meanwhile: each
    reads a value the pusher published whole (the spread is read value by value, so it may mix
    values of two consecutive windows).
*/
class CRunningAverage : public CRunningCalc
{
public:
    /** Allocates the ring for max(length, capacity) values and resets. Not the audio thread. */
    CRunningAverage (int length, float initialValue, int capacity = 0);

    /** Changes the window length (clamped to 1..capacity) and resets. Never while pushing or
        reading. */
    void setLength (int length);

    int getCapacity() const { return m_capacity; }

    /** Fills the ring with the initial value; the window counts as full. Owner's thread, never
        while reading. */
    void reset() override;

    /** Adds one value and updates the mean. Audio thread; no allocation. */
    void push (float value);

    /** The mean after the latest push (the initial value before any). Any thread. */
    double getAverage() const { return m_mean.load (std::memory_order_relaxed); }

    /** The value pushed most recently. Any thread. */
    double getLastValue() const { return m_lastValue.load (std::memory_order_relaxed); }

    /** The smallest and largest value held; both 0 for a window shorter than 1. Any thread. */
    void getMinMax (float* min, float* max) const;

private:
    float valueAt (int index) const { return m_values[index].load (std::memory_order_relaxed); }

    int m_capacity;
    std::unique_ptr<std::atomic<float>[]> m_values;
    CExactSum m_sum;
    std::atomic<double> m_mean{0.0};
    std::atomic<float> m_lastValue{0.0f};
};

} // namespace lumox
