#pragma once

#include "engine/OxJuceObserver.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>

namespace lumox
{

/**
    Holds one level for a meter. A producer writes linear peak amplitudes; a reader takes the level
    in dB with fall-off ballistics applied since its previous read.

    Each read consumes the peak: a reader sees the highest peak written since its previous read,
    or, when nothing new came, the level falling from its previous value towards the last latched
    peak, never below it. Two readers of one holder share the fall-off.

    The producer writes on the audio thread without a lock, and a read takes the peak in one
    atomic step, so no peak is lost. The reading state (displayed level, last read time) belongs
    to the readers, which take turns on a spin lock; a reset from any thread is handed to the next
    read, which applies it before anything else, so no reset is lost either.
*/
class OxJuceObserverLevelMeter : public OxJuceObserverTimeDomainLevelSingleChannel
{
public:
    /** Ballistics type 1 (1.5 s fall), then reset. Any thread. */
    OxJuceObserverLevelMeter();

    /** Peaks of the observed channel; with no channel set, nothing. Audio thread. */
    virtual void observe (const juce::AudioSampleBuffer& buffer);

    /** The level in dB with ballistics applied since the previous read. Message or render
        thread. */
    virtual float getLevelDb();

    /** The same, with the current time given by the caller. Message or render thread. */
    float getLevelDbAt (juce::Time now);

    /** The level a read at that time would give, consuming nothing and changing no reading
        state. Message or render thread. */
    float peekLevelDbAt (juce::Time now);

    /** Displayed level -1000, peak and latched peak 0; the next read starts from there. Any
        thread; lock-free. */
    virtual void reset();

    /** The latched peak in dB plus the offset, -1e10 (plus offset) below 1e-10; no side effects.
        Any thread. */
    virtual float getPeakDb();

    /** Fall time by ballistics type: 1 → 1.5 s, 2 and 3 → 1.7 s, 4 → 2.3 s, others 0.2 s.
        Any thread. */
    void setBallistics (int type);
    int getBallistics() const { return m_ballisticsType.load(); }

    /** 0 s: instant; 1e6 s: hold; otherwise 20 dB in the given time. Any thread. */
    void setFallTime (float seconds);

    /** peak := max(peak, amplitude). Audio thread. */
    void writePeak (float amplitude)
    {
        if (amplitude > m_peak.load (std::memory_order_relaxed))
            m_peak.store (amplitude, std::memory_order_relaxed);
    }

    /** The raw peak field (the nothing-new marker after a read). Any thread. */
    float getPeak() const { return m_peak.load (std::memory_order_relaxed); }

    static constexpr float nothingNewMarker = -1000.0f;
    static constexpr float instantRate = 1.0e6f;

private:
    /** The displayed level a reset starts from, below any level a peak shows. */
    static constexpr float resetDisplayedLevel = -1000.0f;

    /** The displayed level after a read at that time finding that peak: the peak's level, or
        the displayed one fallen since the last read when that is higher. Under the read lock. */
    float displayedLevelAt (juce::Time now, float peak, float displayed) const;

    std::atomic<float> m_peak{0.0f};
    std::atomic<bool> m_resetPending{false};
    juce::SpinLock m_readLock; // the readers' turns on the reading state
    juce::Time m_lastReadTime;
    float m_displayedLevel = resetDisplayedLevel;
    const float m_resetPeak = 0.0f;
    std::atomic<float> m_latchedPeak{0.0f};
    std::atomic<float> m_fallRate{0.0f};
    const float m_direction = 1.0f;
    std::atomic<int> m_ballisticsType{1};
};

} // namespace lumox
