#pragma once

// Feeds test signals to the loudness engine in host-sized buffers and tracks what a reader would
// see: the maxima of momentary and short-term loudness read once per 10 ms block.

#include "engine/SLum1770ChannelMaster.h"
#include "support/TestSignals.h"

#include <algorithm>
#include <functional>

namespace lumox::testing
{

struct EngineReadings
{
    float maxMomentary = -100.0f;
    float maxShortTerm = -100.0f;
};

/** A configured engine that measures (integration on), EBU-style by default (mode 2: G10). */
inline SLum1770ChannelMaster::Ptr makeEngine (double sampleRate, int gatingMode = 2)
{
    SLum1770ChannelMaster::Ptr engine (new SLum1770ChannelMaster());
    engine->configure ((float)sampleRate, 0.4f, 3.0f, 10.0f);
    engine->setGatingMode (gatingMode);
    engine->setChannelLayout (1);
    engine->setMeasuring (true);
    engine->resetAll();
    return engine;
}

/** Feeds the signal from sample `from` in buffers of bufferSize; afterEachBlock runs whenever a
    10 ms block completed within a buffer (once per buffer, with buffers of at most one block). */
inline EngineReadings feed (SLum1770ChannelMaster& engine, const Signal& s, int bufferSize = 480,
                            const std::function<void (int samplePos)>& afterBuffer = {})
{
    EngineReadings readings;
    const int n = s.numSamples();
    std::vector<const float*> ptrs (8, nullptr);
    for (int pos = 0; pos < n; pos += bufferSize)
    {
        const int count = std::min (bufferSize, n - pos);
        for (int c = 0; c < s.numChannels(); ++c)
            ptrs[(size_t)c] = s.channels[(size_t)c].data() + pos;
        engine.process (ptrs.data(), count);
        readings.maxMomentary = std::max (readings.maxMomentary, engine.getMomentaryLoudness());
        readings.maxShortTerm = std::max (readings.maxShortTerm, engine.getShortTermLoudness());
        if (afterBuffer)
            afterBuffer (pos + count);
    }
    return readings;
}

} // namespace lumox::testing
