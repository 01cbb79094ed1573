#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    A held peak (or trough) of a meter: a pushed value beyond the held one replaces it and
    restarts the hold; after the hold time the value falls at its rate, by the time since the
    previous read at every read. Used by one thread (a meter's frames); the times are given by
    the caller.
*/
class PeakHold
{
public:
    /** Holds peaks for 2 s, falling 20 dB in 1.5 s, reset. */
    PeakHold();

    /** Falling from -1000 dB (peaks) or +1000 dB (troughs), so the next push takes over. */
    void reset (juce::Time now);

    /** rate := 20 dB per that time; 0 falls at once (1e6 dB/s). */
    void setFallTime (float seconds);

    /** Seconds; -1 holds for ever. */
    void setHoldTime (float seconds) { m_hold = seconds; }
    float getHoldTime() const { return m_hold; }

    /** +1 holds peaks, -1 troughs. */
    void setDirection (float direction) { m_direction = direction; }

    /** A value beyond the held one replaces it and restarts the hold. */
    void push (float value, juce::Time now);

    /** The held value, fallen by the time since the previous read once the hold has passed. */
    float getValue (juce::Time now);

    /** The held value as it is, without falling. */
    float getCurrentValue() const { return m_value; }
    float getRate() const { return m_rate; }
    bool isFalling() const { return m_falling; }

private:
    float m_value = -1000.0f;
    juce::Time m_time;
    bool m_falling = true;
    float m_rate = 0.0f;
    float m_direction = 1.0f;
    float m_hold = 2.0f;
};

} // namespace lumox
