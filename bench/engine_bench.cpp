// Throughput of the loudness engine beside the engine of an earlier commit (the reference, see
// CMakeLists.txt) and libebur128 on the same signal: 8 channels of programme, every measure and
// true peak on, in buffers of one 10 ms block, momentary and short-term loudness read after every
// block. Loads: each gating mode at 48 kHz, dialogue gating (mode 4) also at 44.1 kHz; one
// dialogue detector alone (dialogue gating runs three) at both rates.
// Counters: samples per second (per channel frame), times faster than real time and, on the
// current engine, how many times faster than the reference on the same load ("x_reference",
// present when the reference ran first in the same run).

#include "engine/DialogueDetector.h"
#include "engine/SLum1770ChannelMaster.h"
#include "support/TestSignals.h"

#if LUMOX_BENCH_REFERENCE
#include "ReferenceEngine.h"
#endif

#include <benchmark/benchmark.h>
#include <ebur128.h>

#include <ctime>
#include <map>
#include <memory>
#include <utility>

namespace
{
constexpr int numChannels = 8;

const lumox::testing::Signal& signalAt (double sampleRate)
{
    static std::map<double, lumox::testing::Signal> signals;
    auto found = signals.find (sampleRate);
    if (found == signals.end())
        found =
            signals
                .emplace (sampleRate, lumox::testing::programme (numChannels, 10.0, sampleRate, 7))
                .first;
    return found->second;
}

int blockLengthAt (double sampleRate)
{
    return (int)(sampleRate * 0.01);
}

void setCounters (benchmark::State& state, int64_t frames, double sampleRate)
{
    state.counters["samples_per_s"] =
        benchmark::Counter ((double)frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] =
        benchmark::Counter ((double)frames / sampleRate, benchmark::Counter::kIsRate);
}

/** Seconds per frame of the reference on each load (rate, gating mode), for the factor. */
std::map<std::pair<int, int>, double>& referenceSecondsPerFrame()
{
    static std::map<std::pair<int, int>, double> seconds;
    return seconds;
}

/** Feeds the programme block by block, reading M and S after each; returns processor seconds per
    frame. */
template <typename Engine>
double runEngine (benchmark::State& state, Engine& engine, double sampleRate, int gatingMode)
{
    const auto& s = signalAt (sampleRate);
    engine.configure ((float)sampleRate, 0.4f, 3.0f, 10.0f);
    engine.setGatingMode (gatingMode);
    engine.setChannelLayout (1);
    engine.setMeasuring (true);
    const int bufferSize = blockLengthAt (sampleRate);
    const float* ptrs[numChannels];
    int64_t frames = 0;
    int pos = 0;
    // Processor time, as the counters use, so that other load on the machine does not skew it.
    const std::clock_t start = std::clock();
    for (auto _ : state)
    {
        if (pos + bufferSize > s.numSamples())
            pos = 0;
        for (int c = 0; c < numChannels; ++c)
            ptrs[c] = s.channels[(size_t)c].data() + pos;
        engine.process (ptrs, bufferSize);
        benchmark::DoNotOptimize (engine.getMomentaryLoudness());
        benchmark::DoNotOptimize (engine.getShortTermLoudness());
        pos += bufferSize;
        frames += bufferSize;
    }
    const double elapsed = (double)(std::clock() - start) / CLOCKS_PER_SEC;
    benchmark::DoNotOptimize (engine.getIntegratedLoudness());
    benchmark::DoNotOptimize (engine.getLoudnessRange());
    benchmark::DoNotOptimize (engine.getTruePeakLevel());
    setCounters (state, frames, sampleRate);
    return frames > 0 ? elapsed / (double)frames : 0.0;
}

void BM_Engine (benchmark::State& state)
{
    const double rate = (double)state.range (0);
    const int mode = (int)state.range (1);
    auto engine = std::make_unique<lumox::SLum1770ChannelMaster>();
    const double seconds = runEngine (state, *engine, rate, mode);
    const auto reference = referenceSecondsPerFrame().find ({(int)rate, mode});
    if (reference != referenceSecondsPerFrame().end() && seconds > 0.0)
        state.counters["x_reference"] = reference->second / seconds;
}

#if LUMOX_BENCH_REFERENCE
void BM_ReferenceEngine (benchmark::State& state)
{
    const double rate = (double)state.range (0);
    const int mode = (int)state.range (1);
    lumox_bench::ReferenceEngine engine;
    referenceSecondsPerFrame()[{(int)rate, mode}] = runEngine (state, engine, rate, mode);
}
#endif

/** Runs one dialogue detector (stateSize, init, process) on channel 0 in 10 ms calls. */
template <typename Size, typename Init, typename Process>
double runDialogueDetector (benchmark::State& state, Size stateSize, Init init, Process process)
{
    const double rate = (double)state.range (0);
    const auto& s = signalAt (rate);
    const size_t size = stateSize ((int)rate);
    std::unique_ptr<double[]> block (new double[size / sizeof (double) + 1]);
    init (block.get(), size, (int)rate);
    const int bufferSize = blockLengthAt (rate);
    int64_t frames = 0;
    int pos = 0;
    const std::clock_t start = std::clock();
    for (auto _ : state)
    {
        if (pos + bufferSize > s.numSamples())
            pos = 0;
        benchmark::DoNotOptimize (
            process (block.get(), s.channels[0].data() + pos, (unsigned)bufferSize));
        pos += bufferSize;
        frames += bufferSize;
    }
    const double elapsed = (double)(std::clock() - start) / CLOCKS_PER_SEC;
    setCounters (state, frames, rate);
    return frames > 0 ? elapsed / (double)frames : 0.0;
}

/** Seconds per frame of the reference's detector at each rate. */
std::map<int, double>& referenceDetectorSecondsPerFrame()
{
    static std::map<int, double> seconds;
    return seconds;
}

void BM_DialogueDetector (benchmark::State& state)
{
    const double seconds =
        runDialogueDetector (state, lumox::DialogueDetector::stateSize,
                             lumox::DialogueDetector::init, lumox::DialogueDetector::process);
    const auto reference = referenceDetectorSecondsPerFrame().find ((int)state.range (0));
    if (reference != referenceDetectorSecondsPerFrame().end() && seconds > 0.0)
        state.counters["x_reference"] = reference->second / seconds;
}

#if LUMOX_BENCH_REFERENCE
void BM_ReferenceDialogueDetector (benchmark::State& state)
{
    using lumox_bench::ReferenceEngine;
    referenceDetectorSecondsPerFrame()[(int)state.range (0)] =
        runDialogueDetector (state, ReferenceEngine::dialogueStateSize,
                             ReferenceEngine::initDialogue, ReferenceEngine::processDialogue);
}
#endif

void BM_Libebur128 (benchmark::State& state)
{
    const double sampleRate = (double)state.range (0);
    const auto& s = signalAt (sampleRate);
    ebur128_state* st = ebur128_init (numChannels, (unsigned long)sampleRate,
                                      EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I |
                                          EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
    std::vector<float> interleaved ((size_t)(s.numSamples() * numChannels));
    for (int i = 0; i < s.numSamples(); ++i)
        for (int c = 0; c < numChannels; ++c)
            interleaved[(size_t)(i * numChannels + c)] = s.channels[(size_t)c][(size_t)i];
    const int bufferSize = blockLengthAt (sampleRate);
    int64_t frames = 0;
    int pos = 0;
    for (auto _ : state)
    {
        if (pos + bufferSize > s.numSamples())
            pos = 0;
        ebur128_add_frames_float (st, interleaved.data() + (size_t)(pos * numChannels),
                                  (size_t)bufferSize);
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
    benchmark::DoNotOptimize (range);
    ebur128_destroy (&st);
    setCounters (state, frames, sampleRate);
}

/** Every gating mode at 48 kHz, then dialogue gating at 44.1 kHz. */
void loads (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({"rate", "mode"});
    for (int mode = 0; mode <= 4; ++mode)
        b->Args ({48000, mode});
    b->Args ({44100, 4});
}
} // namespace

#if LUMOX_BENCH_REFERENCE
BENCHMARK (BM_ReferenceEngine)->Apply (loads);
#endif
BENCHMARK (BM_Engine)->Apply (loads);
#if LUMOX_BENCH_REFERENCE
BENCHMARK (BM_ReferenceDialogueDetector)->ArgName ("rate")->Arg (48000)->Arg (44100);
#endif
BENCHMARK (BM_DialogueDetector)->ArgName ("rate")->Arg (48000)->Arg (44100);
BENCHMARK (BM_Libebur128)->ArgName ("rate")->Arg (48000);
BENCHMARK_MAIN();
