// Costs of the history store: one setValue on the audio thread (alone, with two observers, and
// while another thread saves), and saving, loading and down-sampling a full day of 8,640,512
// values at 100 per second.

#include "processor/stores/OxHistoryData.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using lumox::OxHistoryData;

constexpr juce::int64 day = 8640512;

float valueAt (juce::int64 index)
{
    return (float)(index % 1400) * 0.1f - 100.0f;
}

OxHistoryData::Ptr makeDayStore()
{
    OxHistoryData::Ptr store (new OxHistoryData (-100.0f));
    store->setRange (-100.0f, 40.0f);
    store->setRate (100.0);
    return store;
}

/** A day store with every value written, so every chunk exists. */
OxHistoryData::Ptr makeFullDay()
{
    auto store = makeDayStore();
    for (juce::int64 i = 0; i < day; ++i)
        store->setValue (i, valueAt (i));
    return store;
}

/** Records the dirty range under a spin lock, as a history graph does. */
class DirtyRange : public OxHistoryData::Observer
{
public:
    void historyDataChanged (OxHistoryData*, juce::int64 first, juce::int64 count) override
    {
        const juce::SpinLock::ScopedLockType lock (m_lock);
        m_first = std::min (m_first, first);
        m_end = std::max (m_end, first + count);
    }
    void historyDataDestroyed (OxHistoryData*) override {}
    void historyRangeChanged (OxHistoryData*) override {}
    void historyRateChanged (OxHistoryData*) override {}
    void historyDataCleared (OxHistoryData*) override {}

private:
    juce::SpinLock m_lock;
    juce::int64 m_first = day;
    juce::int64 m_end = 0;
};

void BM_SetValue (benchmark::State& state)
{
    auto store = makeFullDay();
    juce::int64 index = 0;
    for (auto _ : state)
    {
        store->setValue (index, -23.0f);
        if (++index == day)
            index = 0;
    }
    state.SetItemsProcessed (state.iterations());
}

void BM_SetValueWithTwoObservers (benchmark::State& state)
{
    auto store = makeFullDay();
    DirtyRange graph, macroGraph;
    store->addObserver (&graph);
    store->addObserver (&macroGraph);
    juce::int64 index = 0;
    for (auto _ : state)
    {
        store->setValue (index, -23.0f);
        if (++index == day)
            index = 0;
    }
    store->removeObserver (&graph);
    store->removeObserver (&macroGraph);
    state.SetItemsProcessed (state.iterations());
}

// The longest single setValue and the number of calls above 10 us, with argument 1 while another
// thread saves the full day again and again (argument 0: the same without the saver, to show
// what the machine's own scheduling adds).
void BM_SetValueLongest (benchmark::State& state)
{
    auto store = makeFullDay();
    const bool saving = state.range (0) != 0;
    std::atomic<bool> done{!saving};
    std::atomic<int> saves{0};
    std::thread saver (
        [&]
        {
            while (!done.load())
            {
                juce::MemoryBlock block;
                store->save (block);
                ++saves;
            }
        });
    while (saving && saves.load() == 0)
        std::this_thread::yield();

    using Clock = std::chrono::steady_clock;
    const auto slow = std::chrono::microseconds (10);
    Clock::duration longest{};
    int64_t slowCalls = 0;
    juce::int64 index = 0;
    for (auto _ : state)
    {
        const auto start = Clock::now();
        store->setValue (index, -23.0f);
        const auto took = Clock::now() - start;
        longest = std::max (longest, took);
        slowCalls += took > slow ? 1 : 0;
        if (++index == day)
            index = 0;
    }
    done = true;
    saver.join();
    state.counters["longest_us"] =
        (double)std::chrono::duration_cast<std::chrono::nanoseconds> (longest).count() / 1000.0;
    state.counters["over_10us"] = (double)slowCalls;
    state.counters["saves"] = (double)saves.load();
    state.SetItemsProcessed (state.iterations());
}

void BM_SaveFullDay (benchmark::State& state)
{
    auto store = makeFullDay();
    size_t bytes = 0;
    for (auto _ : state)
    {
        juce::MemoryBlock block;
        store->save (block);
        bytes = block.getSize();
        benchmark::DoNotOptimize (block.getData());
    }
    state.counters["form_bytes"] = (double)bytes;
    state.SetBytesProcessed ((int64_t)(state.iterations() * bytes));
}

void BM_LoadFullDay (benchmark::State& state)
{
    juce::MemoryBlock block;
    makeFullDay()->save (block);
    OxHistoryData target (-100.0f);
    for (auto _ : state)
    {
        juce::uint64 position = 0;
        if (!target.load (block, position))
            state.SkipWithError ("load failed");
    }
    state.SetBytesProcessed ((int64_t)(state.iterations() * block.getSize()));
}

// A history graph's rebuild: the whole day squeezed into 1000 columns.
void BM_CopyFullDayToColumns (benchmark::State& state)
{
    auto store = makeFullDay();
    OxHistoryData columns (-100.0f);
    for (auto _ : state)
    {
        columns.copyFrom (*store, 1000.0 / 86400.0, OxHistoryData::maximumMode);
        benchmark::DoNotOptimize (columns.getCode (500));
    }
    state.SetItemsProcessed (state.iterations() * day);
}
} // namespace

BENCHMARK (BM_SetValue);
BENCHMARK (BM_SetValueWithTwoObservers);
BENCHMARK (BM_SetValueLongest)->Arg (0)->Arg (1)->UseRealTime();
BENCHMARK (BM_SaveFullDay)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LoadFullDay)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CopyFullDayToColumns)->Unit (benchmark::kMillisecond);

BENCHMARK_MAIN();
