/*
 * Turns linear peaks into a decibel reading that rises at once and falls at a set rate. The audio
 * side only raises an atomic peak; a reader swaps it for the nothing-new marker, keeps it as the
 * latched peak and lets the displayed level fall towards it. A reset leaves the displayed level
 * alone and sets a flag for the next read.
 */
#include "engine/OxJuceObserverLevelMeter.h"

#include <cmath>

namespace lumox
{

namespace
{
constexpr float silentDb = -1.0e10f;
constexpr double silentAmplitude = 1.0e-10;

double amplitudeToDb (double amplitude)
{
    // Equals 20 * log10 (amplitude), so 0.5 gives about -6.02 dB; the threshold keeps zero away
    // from the logarithm.
    return amplitude < silentAmplitude ? (double)silentDb
                                       : std::log (amplitude) / (std::log (10.0) / 20.0);
}
} // namespace

OxJuceObserverLevelMeter::OxJuceObserverLevelMeter() : m_lastReadTime (juce::Time::getCurrentTime())
{
    setBallistics (1);
    reset();
}

void OxJuceObserverLevelMeter::observe (const juce::AudioSampleBuffer& buffer)
{
    if (m_channel < 0 || m_channel >= buffer.getNumChannels())
        return;
    writePeak (buffer.getMagnitude (m_channel, 0, buffer.getNumSamples()));
}

float OxJuceObserverLevelMeter::getLevelDb()
{
    return getLevelDbAt (juce::Time::getCurrentTime());
}

float OxJuceObserverLevelMeter::getLevelDbAt (juce::Time now)
{
    const juce::SpinLock::ScopedLockType lock (m_readLock);
    if (m_resetPending.exchange (false))
    {
        m_displayedLevel = resetDisplayedLevel;
        // Stored again because a read under way during reset may have latched its older peak after
        // reset cleared the field.
        m_latchedPeak.store (m_resetPeak);
    }
    float p = m_peak.exchange (nothingNewMarker);
    if (p == nothingNewMarker)
        p = m_latchedPeak.load();
    else
        m_latchedPeak.store (p);
    m_displayedLevel = displayedLevelAt (now, p, m_displayedLevel);
    m_lastReadTime = now;
    return m_displayedLevel + m_levelOffset;
}

float OxJuceObserverLevelMeter::peekLevelDbAt (juce::Time now)
{
    const juce::SpinLock::ScopedLockType lock (m_readLock);
    // A pending reset shapes only the result here; the flag stays set for the next getLevelDbAt to
    // apply.
    const bool reset = m_resetPending.load();
    float p = m_peak.load();
    if (p == nothingNewMarker)
        p = reset ? m_resetPeak : m_latchedPeak.load();
    return displayedLevelAt (now, p, reset ? resetDisplayedLevel : m_displayedLevel) +
           m_levelOffset;
}

float OxJuceObserverLevelMeter::displayedLevelAt (juce::Time now, float peak, float displayed) const
{
    const float level = (float)amplitudeToDb (peak);
    const float fallRate = m_fallRate.load();
    if (fallRate == instantRate)
        return level;
    // A wall clock set backwards must not make the level jump up.
    const double elapsedMs = juce::jmax (0.0, (double)(now - m_lastReadTime).inMilliseconds());
    // With a 1.5 s fall time the rate is 20 / 1.5 = 13.3 dB per second: 300 ms after showing -10
    // dB the level is down to -14 dB, which stands unless the peak's own level is higher.
    const float fallen = (float)(displayed - elapsedMs * m_direction * fallRate / 1000.0);
    return m_direction * fallen > m_direction * level ? fallen : level;
}

void OxJuceObserverLevelMeter::reset()
{
    // The peak first: a read that finds the reset request also finds this peak or a newer one.
    m_peak.store (m_resetPeak);
    m_latchedPeak.store (m_resetPeak);
    m_resetPending.store (true);
}

float OxJuceObserverLevelMeter::getPeakDb()
{
    const float latched = m_latchedPeak.load();
    if (latched < (float)silentAmplitude)
        return silentDb + m_levelOffset;
    return 20.0f * std::log10 (latched) + m_levelOffset;
}

void OxJuceObserverLevelMeter::setBallistics (int type)
{
    float seconds = 0.2f;
    if (type == 1)
        seconds = 1.5f;
    else if (type == 2 || type == 3)
        seconds = 1.7f;
    else if (type == 4)
        seconds = 2.3f;
    setFallTime (seconds);
    m_ballisticsType.store (type);
}

void OxJuceObserverLevelMeter::setFallTime (float seconds)
{
    // Rate 0 keeps the displayed level until a higher peak comes, and instantRate skips the fall
    // calculation. Taking 0 s out first also avoids a division by zero.
    if (seconds == 1.0e6f)
        m_fallRate.store (0.0f);
    else if (seconds == 0.0f)
        m_fallRate.store (instantRate);
    else
        m_fallRate.store (20.0f / seconds);
}

} // namespace lumox
