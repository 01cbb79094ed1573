// The meter processor's block handler as a host runs it: 8 channels at 48 kHz in 512-sample
// blocks with a playing transport, every store written. Counter: the fraction of real time one
// core spends (the goal is below 0.01).

#include "processor/Lum1770Processor.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int numChannels = 8;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void BM_ProcessorBlock (benchmark::State& state)
{
    lumox::testing::TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    lumox::Lum1770Processor processor (1);
    lumox::testing::ProcessorDriver host (processor, numChannels, sampleRate, blockSize);
    host.prepare();
    const auto source = lumox::testing::sineSource (-23.0, sampleRate);
    host.play (1.0, source);

    // The audio is rendered once; the loop measures the processor alone.
    juce::AudioBuffer<float> buffer (numChannels, blockSize);
    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < blockSize; ++i)
            buffer.setSample (c, i, source (i, c));
    juce::MidiBuffer midi;
    int64_t frames = 0;
    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        host.head.position += blockSize;
        frames += blockSize;
        if (frames % (int64_t)(sampleRate * 10) < blockSize)
            processor.timerTick(); // spare room for the stores, as the message thread gives it
    }
    state.counters["realtime_fraction"] = benchmark::Counter (
        (double)frames / sampleRate, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_ProcessorBlock)->Unit (benchmark::kMicrosecond);

BENCHMARK_MAIN();
