#pragma once

#include "engine/CRunningCalc.h"

#include <memory>

namespace lumox
{

/**
    The running mean over the last N values of a series, in double precision.

    The window starts full of the initial value, so after a reset the mean moves from it towards
    the signal as values enter: the mean of a steady series reaches its level after N pushes.
    Both rings are allocated at construction for a capacity; the length can then change within it
    without allocating.
*/
class CRunningAverage : public CRunningCalc
{
public:
    /** Allocates both rings for max(length, capacity) values and resets. Not the audio thread. */
    CRunningAverage (int length, float initialValue, int capacity = 0);

    /** Changes the window length (clamped to 1..capacity) and resets. Never while pushing. */
    void setLength (int length);

    int getCapacity() const { return m_capacity; }

    /** Fills both rings with the initial value; the window counts as full. Owner's thread. */
    void reset() override;

    /** Adds one value and updates the mean. Audio thread; no allocation. */
    void push (float value);

    /** The mean after the latest push (the initial value before any). Any thread. */
    double getAverage() const { return m_means[previousIndex()]; }

    /** The value pushed most recently. Any thread. */
    double getLastValue() const { return m_values[previousIndex()]; }

    /** The smallest and largest value held; both 0 for a window shorter than 1. Any thread. */
    void getMinMax (float* min, float* max) const;

private:
    int previousIndex() const { return (m_writeIndex + m_length - 1) % m_length; }

    int m_capacity;
    std::unique_ptr<double[]> m_means;
    std::unique_ptr<double[]> m_values;
};

} // namespace lumox
