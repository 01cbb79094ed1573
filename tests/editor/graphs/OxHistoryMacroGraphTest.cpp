// The overview strip with its update thread, without a display: the columns it publishes for
// long histories, the threshold of its over points, drops on clears and resizes, and its
// callbacks and setters beside the thread and beside a frame's lock.

#include "editor/graphs/OxHistoryMacroGraph.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

namespace lumox
{

namespace
{
constexpr juce::int64 hour = 360000;

OxHistoryData::Ptr makeStore()
{
    OxHistoryData::Ptr store (new OxHistoryData (-100.0f));
    store->setRange (-100.0f, 40.0f);
    store->setRate (100.0);
    return store;
}

/** Waits until the published columns satisfy the condition. */
template <typename Condition>
bool waitForColumns (const OxHistoryMacroGraph& graph, Condition&& condition, int timeoutMs = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (juce::Time::getMillisecondCounter() < end)
    {
        if (condition (graph.getColumns()))
            return true;
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return false;
}

/** Every column computed, and `width` of them over the store's written values. */
bool complete (const std::vector<MacroColumn>& columns, const OxHistoryData& store, int width)
{
    if ((int)columns.size() != width || columns.front().first != store.getFirstWritten() ||
        columns.back().end != store.getLastWritten() + 1)
        return false;
    return std::none_of (columns.begin(), columns.end(), [] (const auto& c) { return c.dirty; });
}

class OxHistoryMacroGraphTest : public ::testing::Test
{
protected:
    /** An hour of -23 LUFS in a strip 400 pixels wide, every column computed. */
    void showHour()
    {
        for (juce::int64 i = 0; i < hour; ++i)
            source->setValue (i, -23.0f);
        graph.setSource (source.get());
        graph.setBounds (0, 0, 400, 40);
        ASSERT_TRUE (
            waitForColumns (graph, [&] (const auto& c) { return complete (c, *source, 400); }));
    }

    juce::ScopedJuceInitialiser_GUI juce;
    OxHistoryData::Ptr source = makeStore();
    OxHistoryData::Ptr truePeak = makeStore();
    OxHistoryMacroGraph graph{"Macro graph"};
};
} // namespace

TEST_F (OxHistoryMacroGraphTest, OneHourInA400PixelStripGives900ValuesPerColumn)
{
    ASSERT_NO_FATAL_FAILURE (showHour());
    for (const auto& column : graph.getColumns())
        ASSERT_EQ (column.end - column.first, 900);

    // Appended values reach the last column, and the strip follows them.
    for (juce::int64 i = hour; i < hour + 400; ++i)
        source->setValue (i, -3.0f);
    ASSERT_TRUE (
        waitForColumns (graph, [&] (const auto& c) { return complete (c, *source, 400); }));
    const auto columns = graph.getColumns();
    EXPECT_EQ (columns.back().end - columns.back().first, 901);
    EXPECT_LT (columns.back().maxRow, columns.front().maxRow);

    // A resize lays every column out anew.
    graph.setBounds (0, 0, 300, 40);
    ASSERT_TRUE (
        waitForColumns (graph, [&] (const auto& c) { return complete (c, *source, 300); }));
}

TEST_F (OxHistoryMacroGraphTest, TheThresholdGivenIsTheOneOverPointsAreTestedAgainst)
{
    // 100 columns of 100 values; a true peak of -1.5 in every tenth column, -2.5 elsewhere.
    for (juce::int64 i = 0; i < 10000; ++i)
    {
        source->setValue (i, -23.0f);
        truePeak->setValue (i, (i / 100) % 10 == 0 && i % 100 == 50 ? -1.5f : -2.5f);
    }
    graph.setSource (source.get());
    graph.setOverSource (truePeak.get());
    graph.setThreshold (-2.0f);
    graph.setBounds (0, 0, 100, 40);
    const auto overIsRight = [] (const std::vector<MacroColumn>& columns)
    {
        if (columns.size() != 100)
            return false;
        for (int x = 0; x < 100; ++x)
            if (columns[(size_t)x].over != (x % 10 == 0 ? 1 : 0))
                return false;
        return true;
    };
    ASSERT_TRUE (waitForColumns (graph, overIsRight));
    // A threshold set later applies to the columns already computed.
    graph.setThreshold (-3.0f);
    ASSERT_TRUE (waitForColumns (graph,
                                 [] (const auto& columns)
                                 {
                                     return columns.size() == 100 &&
                                            std::all_of (columns.begin(), columns.end(),
                                                         [] (const auto& c) { return c.over; });
                                 }));
}

TEST_F (OxHistoryMacroGraphTest, RowsFollowTheStripsRangeAndTheStoresRange)
{
    for (juce::int64 i = 0; i < 10000; ++i)
        source->setValue (i, -30.0f);
    graph.setSource (source.get());
    graph.setBounds (0, 0, 100, 40);
    const auto rowsAt = [] (int code)
    {
        return [code] (const std::vector<MacroColumn>& columns)
        {
            return columns.size() == 100 &&
                   std::all_of (columns.begin(), columns.end(),
                                [code] (const auto& c)
                                { return std::abs (c.maxRow - code) <= 1 && !c.dirty; });
        };
    };
    // -30 in the default -100..+100: code 165.
    ASSERT_TRUE (waitForColumns (graph, rowsAt (165)));
    graph.setRanges (-60.0f, 0.0f, -60.0f, 6.0f);
    ASSERT_TRUE (waitForColumns (graph, rowsAt (127)));
    // The store's codes now mean other levels: the same codes decode to -15.
    source->setRange (-50.0f, 20.0f);
    ASSERT_TRUE (waitForColumns (graph, rowsAt (63)));
}

TEST_F (OxHistoryMacroGraphTest, ClearingDropsTheColumnsAtOnce)
{
    ASSERT_NO_FATAL_FAILURE (showHour());

    source->clear (-100.0f);
    EXPECT_TRUE (graph.getColumns().empty());
    // The next pass publishes empty columns, and new values come back.
    ASSERT_TRUE (waitForColumns (
        graph, [] (const auto& columns)
        { return columns.size() == 400 && columns == std::vector<MacroColumn> (400); }));
    for (juce::int64 i = 0; i < 1000; ++i)
        source->setValue (i, -23.0f);
    ASSERT_TRUE (
        waitForColumns (graph, [&] (const auto& c) { return complete (c, *source, 400); }));

    // A rate change drops them too: the indices mean other times.
    source->setRate (50.0);
    EXPECT_TRUE (graph.getColumns().empty());
}

TEST_F (OxHistoryMacroGraphTest, SettingTheSameSeriesAgainKeepsTheColumns)
{
    graph.setOverSource (truePeak.get());
    ASSERT_NO_FATAL_FAILURE (showHour());
    const auto version = graph.getColumnVersion();
    // As the window's tick resolves them: every 30 ms, the same stores.
    for (int tick = 0; tick < 5; ++tick)
    {
        graph.setSource (source.get());
        graph.setOverSource (truePeak.get());
        EXPECT_TRUE (complete (graph.getColumns(), *source, 400)) << tick;
        std::this_thread::sleep_for (std::chrono::milliseconds (30));
    }
    EXPECT_EQ (graph.getColumnVersion(), version);
}

TEST_F (OxHistoryMacroGraphTest, CallbacksNeverWaitForTheLockThatFramesDrawUnder)
{
    for (juce::int64 i = 0; i < 1000; ++i)
        source->setValue (i, -23.0f);
    graph.setSource (source.get());
    graph.setBounds (0, 0, 100, 40);
    ASSERT_TRUE (
        waitForColumns (graph, [&] (const auto& c) { return complete (c, *source, 100); }));

    // A frame holds the widget lock for its whole drawing; the audio thread's writes, clears and
    // their callbacks go on meanwhile.
    const juce::ScopedLock frame (graph.getWidgetLock());
    auto audio = std::async (std::launch::async,
                             [&]
                             {
                                 for (juce::int64 i = 1000; i < 5000; ++i)
                                     source->setValue (i, -20.0f);
                                 source->clear (-100.0f);
                                 source->setValue (0, -20.0f);
                             });
    ASSERT_EQ (audio.wait_for (std::chrono::seconds (10)), std::future_status::ready);
}

TEST_F (OxHistoryMacroGraphTest, SourcesSwapAndClearBesideTheThreadAndTheAudioThread)
{
    std::vector<OxHistoryData::Ptr> stores{makeStore(), makeStore(), makeStore()};
    graph.setBounds (0, 0, 200, 40);
    std::atomic<bool> done{false};
    // Writes, clears and rate changes as the processor makes them, into every store.
    std::thread audio (
        [&]
        {
            juce::int64 index = 0;
            while (!done.load())
            {
                for (int i = 0; i < 200; ++i, ++index)
                    for (auto& store : stores)
                        store->setValue (index % 200000, (float)(index % 90) - 80.0f);
                if (index % 30000 < 200)
                    stores[(size_t)(index / 30000) % stores.size()]->clear (-100.0f);
                std::this_thread::sleep_for (std::chrono::microseconds (100));
            }
        });
    const auto end = juce::Time::getMillisecondCounter() + 3000;
    for (int round = 0; juce::Time::getMillisecondCounter() < end; ++round)
    {
        graph.setSource (round % 7 == 0 ? nullptr : stores[(size_t)round % 3].get());
        graph.setOverSource (stores[(size_t)(round + 1) % 3].get());
        graph.setRanges (-60.0f - (float)(round % 5), 0.0f, -20.0f, (float)(round % 3));
        graph.setThreshold ((float)(round % 4) - 3.0f);
        if (round % 11 == 0)
            graph.setBounds (0, 0, 150 + round % 100, 40);
        for (const auto& column : graph.getColumns())
            ASSERT_LE (column.first, column.end);
        if (round % 50 == 0)
            for (auto& store : stores)
                store->reserveSpareChunks();
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
    done = true;
    audio.join();
    // Still working: the strip settles on the last source.
    graph.setSource (stores[0].get());
    stores[0]->setValue (10, -10.0f);
    ASSERT_TRUE (waitForColumns (graph, [&] (const auto& c)
                                 { return complete (c, *stores[0], graph.getWidth()); }));
}

} // namespace lumox
