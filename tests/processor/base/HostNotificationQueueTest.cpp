/*
 * Checks a bounded queue of id and value pairs that many threads may fill while one reads. While
 * there is room, pairs come out in the order they were pushed. When it is full, push answers false
 * and keeps the newest value of the id in a slot, which is read after the queued pairs; an id
 * without a slot is dropped. So values in between may be lost, but the last one for an id with a
 * slot is not.
 */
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
        // Id -1 has no slot, so this refused push must leave nothing behind; the pop after the
        // loop would find it otherwise.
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

TEST (HostNotificationQueue, AFullQueueStillEndsOnEachIdsNewestValue)
{
    auto queue = std::make_unique<HostNotificationQueue>();
    constexpr int capacity = (int)HostNotificationQueue::capacity;
    // Fills the queue with id 7 alone. 5000 and the value for id 3 then go to their slots, and
    // 6000 later replaces 5000, which is never read.
    for (int i = 0; i < capacity; ++i)
        ASSERT_TRUE (queue->push (7, (float)i));
    EXPECT_FALSE (queue->push (7, 5000.0f));
    EXPECT_FALSE (queue->push (3, 1.0f));
    EXPECT_FALSE (queue->push (HostNotificationQueue::maxIds, 1.0f)); // no slot: dropped

    HostNotificationQueue::Entry entry;
    ASSERT_TRUE (queue->pop (entry));
    // Room again, but id 7 waits in its slot: a newer value replaces it there, behind the queue.
    EXPECT_FALSE (queue->push (7, 6000.0f));
    EXPECT_TRUE (queue->push (4, 2.0f));

    std::vector<std::pair<int, float>> read;
    while (queue->pop (entry))
        read.emplace_back (entry.id, entry.value);
    // One of the queued pairs was popped and id 4 took its place, which leaves capacity pairs plus
    // the two slots. The slots come out as id 3, then id 7, although id 7 was put in its slot
    // first.
    ASSERT_EQ (read.size(), (size_t)capacity + 2);
    EXPECT_EQ (read[(size_t)capacity - 2], std::make_pair (7, (float)(capacity - 1)));
    EXPECT_EQ (read[(size_t)capacity - 1], std::make_pair (4, 2.0f));
    EXPECT_EQ (read[(size_t)capacity], std::make_pair (3, 1.0f));
    EXPECT_EQ (read[(size_t)capacity + 1], std::make_pair (7, 6000.0f));

    // Read, the id goes through the queue again.
    EXPECT_TRUE (queue->push (7, 1.0f));
    ASSERT_TRUE (queue->pop (entry));
    EXPECT_EQ (entry.value, 1.0f);
    EXPECT_FALSE (queue->pop (entry));
}

TEST (HostNotificationQueue, ManyWritersKeepEachWritersOrderAndEndOnTheirLastValue)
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
                // The answer of push is ignored on purpose: a refused value waits in the writer's
                // slot until a newer one replaces it.
                for (int i = 0; i < perWriter; ++i)
                    queue->push (w, (float)i);
                ++finished;
            });

    std::vector<float> last (writers, -1.0f);
    int outOfOrder = 0;
    HostNotificationQueue::Entry entry;
    for (;;)
    {
        // Has to be read before the pop. Read afterwards, a writer could push its last value and
        // finish between the empty pop and the check, and the loop would end too early.
        const bool allWritten = finished.load() == writers;
        if (!queue->pop (entry))
        {
            // If this second pop finds a pair, control falls through to the checks below with it.
            // The loop ends when both pops find nothing after the writers are done.
            if (allWritten && !queue->pop (entry))
                break;
            if (!allWritten)
            {
                std::this_thread::yield();
                continue;
            }
        }
        // Keeps the index in range even for a wrong id, which the comparison below then counts as
        // out of order.
        const auto writer = (size_t)juce::jlimit (0, writers - 1, entry.id);
        // The newest value may arrive twice (it is rewritten while being read); never older.
        outOfOrder += entry.id == (int)writer && entry.value >= last[writer] ? 0 : 1;
        last[writer] = entry.value;
    }
    for (auto& t : threads)
        t.join();
    EXPECT_EQ (outOfOrder, 0);
    for (int w = 0; w < writers; ++w)
        EXPECT_EQ (last[(size_t)w], (float)(perWriter - 1)) << w;
}
