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
    float p = m_peak.load (std::memory_order_relaxed);
    if (p == nothingNewMarker)
        p = m_latchedPeak;
    else
        m_latchedPeak = p;

    const float level = (float)amplitudeToDb (p);
    if (m_fallRate == instantRate)
    {
        m_displayedLevel = level;
    }
    else
    {
        // A wall clock set backwards must not make the level jump up.
        const double elapsedMs = juce::jmax (0.0, (double)(now - m_lastReadTime).inMilliseconds());
        const float fallen =
            (float)(m_displayedLevel - elapsedMs * m_direction * m_fallRate / 1000.0);
        m_displayedLevel = m_direction * fallen > m_direction * level ? fallen : level;
    }

    m_lastReadTime = now;
    m_peak.store (nothingNewMarker, std::memory_order_relaxed);
    return m_displayedLevel + m_levelOffset;
}

void OxJuceObserverLevelMeter::reset()
{
    m_displayedLevel = -1000.0f;
    m_peak.store (m_resetPeak, std::memory_order_relaxed);
    m_latchedPeak = m_resetPeak;
}

float OxJuceObserverLevelMeter::getPeakDb()
{
    if (m_latchedPeak < (float)silentAmplitude)
        return silentDb + m_levelOffset;
    return 20.0f * std::log10 (m_latchedPeak) + m_levelOffset;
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
    m_ballisticsType = type;
}

void OxJuceObserverLevelMeter::setFallTime (float seconds)
{
    if (seconds == 1.0e6f)
        m_fallRate = 0.0f;
    else if (seconds == 0.0f)
        m_fallRate = instantRate;
    else
        m_fallRate = 20.0f / seconds;
}

} // namespace lumox
