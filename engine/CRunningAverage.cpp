#include "engine/CRunningAverage.h"

#include <algorithm>

namespace lumox
{

CRunningAverage::CRunningAverage (int length, float initialValue, int capacity)
    : CRunningCalc (std::max (1, length), initialValue), m_capacity (std::max (m_length, capacity)),
      m_means (new double[(size_t)m_capacity]), m_values (new double[(size_t)m_capacity])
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
    CRunningCalc::reset();
    std::fill (m_means.get(), m_means.get() + m_length, (double)m_initialValue);
    std::fill (m_values.get(), m_values.get() + m_length, (double)m_initialValue);
}

void CRunningAverage::push (float value)
{
    const double mean = getAverage();
    const int previousCount = m_count;
    double leaving = m_values[(m_writeIndex - m_count + m_length) % m_length];
    const double v = value;

    m_values[m_writeIndex] = v;
    if (++m_count > m_length)
        m_count = m_length;
    else
        leaving = 0.0;

    m_means[m_writeIndex] = (mean * previousCount - leaving + v) / m_count;
    m_writeIndex = (m_writeIndex + 1) % m_length;
}

void CRunningAverage::getMinMax (float* min, float* max) const
{
    if (m_length < 1 || m_count < 1)
    {
        *min = 0.0f;
        *max = 0.0f;
        return;
    }
    const auto [lo, hi] = std::minmax_element (m_values.get(), m_values.get() + m_count);
    *min = (float)*lo;
    *max = (float)*hi;
}

} // namespace lumox
