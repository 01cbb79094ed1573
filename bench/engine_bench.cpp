// Throughput of the loudness engine beside libebur128 on the same signal: 8 channels at 48 kHz in
// 512-sample buffers, every measure and true peak on. Counters: samples per second (per channel
// frame) and how many times faster than real time.

#include "engine/SLum1770ChannelMaster.h"
#include "support/TestSignals.h"

#include <benchmark/benchmark.h>
#include <ebur128.h>

namespace
{
constexpr int numChannels = 8;
constexpr double sampleRate = 48000.0;
constexpr int bufferSize = 512;

const lumox::testing::Signal& signal()
{
    static const auto s = lumox::testing::programme (numChannels, 10.0, sampleRate, 7);
    return s;
}

void setCounters (benchmark::State& state, int64_t frames)
{
    state.counters["samples_per_s"] =
        benchmark::Counter ((double)frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter ((double)frames / sampleRate, benchmark::Counter::kIsRate);
}

void BM_Engine (benchmark::State& state)
{
    const auto& s = signal();
    lumox::SLum1770ChannelMaster::Ptr engine (new lumox::SLum1770ChannelMaster());
    engine->configure ((float)sampleRate, 0.4f, 3.0f, 10.0f);
    engine->setGatingMode (2);
    engine->setMeasuring (true);
    const float* ptrs[numChannels];
    int64_t frames = 0;
    int pos = 0;
    for (auto _ : state)
    {
        if (pos + bufferSize > s.numSamples())
            pos = 0;
        for (int c = 0; c < numChannels; ++c)
            ptrs[c] = s.channels[(size_t)c].data() + pos;
        engine->process (ptrs, bufferSize);
        benchmark::DoNotOptimize (engine->getMomentaryLoudness());
        benchmark::DoNotOptimize (engine->getShortTermLoudness());
        pos += bufferSize;
        frames += bufferSize;
    }
    benchmark::DoNotOptimize (engine->getIntegratedLoudness());
    benchmark::DoNotOptimize (engine->getLoudnessRange());
    setCounters (state, frames);
}

void BM_Libebur128 (benchmark::State& state)
{
    const auto& s = signal();
    ebur128_state* st = ebur128_init (numChannels, (unsigned long)sampleRate,
                                      EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I |
                                          EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> interleaved ((size_t)(s.numSamples() * numChannels));
    for (int i = 0; i < s.numSamples(); ++i)
        for (int c = 0; c < numChannels; ++c)
            interleaved[(size_t)(i * numChannels + c)] = s.channels[(size_t)c][(size_t)i];
    int64_t frames = 0;
    int pos = 0;
    for (auto _ : state)
    {
        if (pos + bufferSize > s.numSamples())
            pos = 0;
        ebur128_add_frames_float (st, interleaved.data() + (size_t)(pos * numChannels), bufferSize);
        double m = 0, sh = 0;
        ebur128_loudness_momentary (st, &m);
        ebur128_loudness_shortterm (st, &sh);
        benchmark::DoNotOptimize (m);
        benchmark::DoNotOptimize (sh);
        pos += bufferSize;
        frames += bufferSize;
    }
    double integrated = 0, range = 0;
    ebur128_loudness_global (st, &integrated);
    ebur128_loudness_range (st, &range);
    benchmark::DoNotOptimize (integrated);
    ebur128_destroy (&st);
    setCounters (state, frames);
}
} // namespace

BENCHMARK (BM_Engine);
BENCHMARK (BM_Libebur128);
BENCHMARK_MAIN();
