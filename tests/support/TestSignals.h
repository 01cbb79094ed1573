#pragma once

// Signal builders shared by the engine tests and benchmarks: tones and noise in segments at given
// levels, interleaved per channel, with fixed seeds.

#include <cmath>
#include <cstdint>
#include <vector>

namespace lumox::testing
{

/** Planar multichannel audio. */
struct Signal
{
    double sampleRate = 48000.0;
    std::vector<std::vector<float>> channels;

    int numChannels() const { return (int)channels.size(); }
    int numSamples() const { return channels.empty() ? 0 : (int)channels[0].size(); }
};

inline double dbToGain (double db)
{
    return std::pow (10.0, db / 20.0);
}

/** Appends a sine of the given per-channel levels (dBFS peak; -inf or below -300 is silence). */
inline void appendSine (Signal& s, double seconds, const std::vector<double>& levelsDb,
                        double frequency = 1000.0, double phaseDegrees = 0.0)
{
    if (s.channels.empty())
        s.channels.resize (levelsDb.size());
    const int n = (int)std::lround (seconds * s.sampleRate);
    const int start = s.numSamples();
    for (size_t c = 0; c < s.channels.size(); ++c)
    {
        const double amplitude = levelsDb[c] < -300.0 ? 0.0 : dbToGain (levelsDb[c]);
        auto& ch = s.channels[c];
        ch.reserve ((size_t)(start + n));
        for (int i = 0; i < n; ++i)
            ch.push_back (
                (float)(amplitude * std::sin (2.0 * M_PI * frequency * (start + i) / s.sampleRate +
                                              phaseDegrees * M_PI / 180.0)));
    }
}

/** Appends the same sine level on every one of numChannels channels. */
inline void appendSineAll (Signal& s, int numChannels, double seconds, double levelDb,
                           double frequency = 1000.0)
{
    appendSine (s, seconds, std::vector<double> ((size_t)numChannels, levelDb), frequency);
}

/** A signal of the same sine on every one of numChannels channels. */
inline Signal sineSignal (int numChannels, double seconds, double levelDb,
                          double frequency = 1000.0)
{
    Signal s;
    appendSineAll (s, numChannels, seconds, levelDb, frequency);
    return s;
}

/** Deterministic white noise source (xorshift). */
class Noise
{
public:
    explicit Noise (uint32_t seed) : m_state (seed == 0 ? 1u : seed) {}

    /** Uniform in -1..1. */
    float next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return (float)((double)m_state / 2147483648.0 - 1.0);
    }

private:
    uint32_t m_state;
};

/** Programme-like material: noise on every channel whose level glides between random targets
    from about -45 to -10 dBFS, its spectrum falling towards high frequencies as programme's
    does, channels independent. */
inline Signal programme (int numChannels, double seconds, double sampleRate, uint32_t seed)
{
    Signal s;
    s.sampleRate = sampleRate;
    s.channels.resize ((size_t)numChannels);
    Noise noise (seed);
    const int n = (int)std::lround (seconds * sampleRate);
    double level = -25.0, target = -25.0;
    std::vector<float> lowpass ((size_t)numChannels, 0.0f);
    for (auto& ch : s.channels)
        ch.resize ((size_t)n);
    for (int i = 0; i < n; ++i)
    {
        if (i % (int)(sampleRate * 0.7) == 0)
            target = -45.0 + 35.0 * (noise.next() * 0.5 + 0.5);
        level += (target - level) * (4.0 / sampleRate);
        const double gain = dbToGain (level) * 2.0;
        for (int c = 0; c < numChannels; ++c)
        {
            const float w = noise.next();
            lowpass[(size_t)c] += 0.2f * (w - lowpass[(size_t)c]);
            s.channels[(size_t)c][(size_t)i] =
                (float)(gain * (0.15f * w + 0.9f * lowpass[(size_t)c])) * (1.0f - 0.1f * (float)c);
        }
    }
    return s;
}

} // namespace lumox::testing
