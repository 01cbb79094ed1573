/*
 * Tracks the most extreme value pushed and lets it sink with time. Reading through getValue()
 * changes state: it spends the time since m_time, then moves m_time on.
 */
#include "widgets/meters/PeakHold.h"

namespace lumox
{

namespace
{
constexpr float instantRate = 1.0e6f;
}

PeakHold::PeakHold()
{
    setFallTime (1.5f);
    reset (juce::Time::getCurrentTime());
}

void PeakHold::reset (juce::Time now)
{
    m_time = now;
    m_falling = true;
    m_value = m_direction > 0.0f ? -1000.0f : 1000.0f;
}

void PeakHold::setFallTime (float seconds)
{
    m_rate = seconds > 0.0f ? 20.0f / seconds : instantRate;
}

void PeakHold::push (float value, juce::Time now)
{
    // Negated so that a NaN, for which every comparison is false, is dropped too.
    if (!(m_direction * value > m_direction * m_value))
        return;
    m_value = value;
    m_time = now;
    m_falling = false;
}

float PeakHold::getValue (juce::Time now)
{
    // A wall clock set backwards must not raise the held value.
    double elapsedMs = juce::jmax (0.0, (double)(now - m_time).inMilliseconds());
    if (!m_falling)
    {
        const double holdMs = (double)m_hold * 1000.0;
        if (m_hold == -1.0f || elapsedMs < holdMs)
            return m_value;
        m_falling = true;
        // Only time past the hold counts: 2.3 s after a push, 300 ms are left, 4 dB at the default
        // rate.
        elapsedMs -= holdMs;
    }
    m_value -= (float)(elapsedMs * m_direction * m_rate / 1000.0);
    m_time = now;
    return m_value;
}

} // namespace lumox
