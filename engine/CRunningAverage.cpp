/*
 * Keeps a ring of the latest values beside their exact sum, and publishes the mean after each
 * change. Every push swaps one value for another in both, so the sum always matches the ring.
 */
#include "engine/CRunningAverage.h"

#include <algorithm>

namespace lumox
{

CRunningAverage::CRunningAverage (int length, float initialValue, int capacity)
    : CRunningCalc (std::max (1, length), initialValue), m_capacity (std::max (m_length, capacity)),
      m_values (new std::atomic<float>[(size_t)m_capacity])
{
    reset();
}

void CRunningAverage::setLength (int length)
{
    m_length = std::clamp (length, 1, m_capacity);
    reset();
}

void CRunningAverage::reset()
{
    // Must come first: it sets m_count, the divisor of the mean below.
    CRunningCalc::reset();
    m_sum.clear();
    for (int i = 0; i < m_length; ++i)
    {
        m_values[i].store (m_initialValue, std::memory_order_relaxed);
        m_sum.add (m_initialValue);
    }
    m_mean.store (m_sum.get() / m_count, std::memory_order_relaxed);
    m_lastValue.store (m_initialValue, std::memory_order_relaxed);
}

void CRunningAverage::push (float value)
{
    // Windows start full and stay full: the value this push replaces is the one leaving.
    m_sum.subtract (valueAt (m_writeIndex));
    // With a length of 4 full of zeros, pushing 8 gives a mean of 2. A NaN adds nothing and takes
    // nothing away when it leaves, yet still counts in the divisor.
    m_sum.add (value);
    m_values[m_writeIndex].store (value, std::memory_order_relaxed);
    m_writeIndex = (m_writeIndex + 1) % m_length;
    m_mean.store (m_sum.get() / m_count, std::memory_order_relaxed);
    m_lastValue.store (value, std::memory_order_relaxed);
}

void CRunningAverage::getMinMax (float* min, float* max) const
{
    float lo = valueAt (0), hi = lo;
    for (int i = 1; i < m_length; ++i)
    {
        const float v = valueAt (i);
        lo = std::min (lo, v);
        hi = std::max (hi, v);
    }
    *min = lo;
    *max = hi;
}

} // namespace lumox
