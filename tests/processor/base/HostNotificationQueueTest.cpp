#include "processor/base/HostNotificationQueue.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace lumox;

TEST (HostNotificationQueue, KeepsOrderAndRefusesWhenFull)
{
    auto queue = std::make_unique<HostNotificationQueue>();
    HostNotificationQueue::Entry entry;
    EXPECT_FALSE (queue->pop (entry));
    for (int lap = 0; lap < 3; ++lap) // the cells are used again after a lap
    {
        for (size_t i = 0; i < HostNotificationQueue::capacity; ++i)
            ASSERT_TRUE (queue->push ((int)i, (float)lap));
        EXPECT_FALSE (queue->push (-1, 0.0f));
        for (size_t i = 0; i < HostNotificationQueue::capacity; ++i)
        {
            ASSERT_TRUE (queue->pop (entry));
            ASSERT_EQ (entry.id, (int)i);
            ASSERT_EQ (entry.value, (float)lap);
        }
        EXPECT_FALSE (queue->pop (entry));
    }
}

TEST (HostNotificationQueue, ManyWritersLoseNothingAndKeepEachWritersOrder)
{
    constexpr int writers = 4;
    constexpr int perWriter = 20000;
    auto queue = std::make_unique<HostNotificationQueue>();
    std::atomic<int> finished{0};
    std::vector<std::thread> threads;
    for (int w = 0; w < writers; ++w)
        threads.emplace_back (
            [&queue, &finished, w]
            {
                for (int i = 0; i < perWriter; ++i)
                    while (!queue->push (w, (float)i))
                        std::this_thread::yield();
                ++finished;
            });

    std::vector<int> next (writers, 0);
    int received = 0;
    int outOfOrder = 0;
    HostNotificationQueue::Entry entry;
    for (;;)
    {
        const bool allWritten = finished.load() == writers;
        if (!queue->pop (entry))
        {
            if (allWritten)
                break;
            std::this_thread::yield();
            continue;
        }
        const auto writer = (size_t)juce::jlimit (0, writers - 1, entry.id);
        outOfOrder += entry.id == (int)writer && entry.value == (float)next[writer] ? 0 : 1;
        ++next[writer];
        ++received;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (received, writers * perWriter);
    EXPECT_EQ (outOfOrder, 0);
}
