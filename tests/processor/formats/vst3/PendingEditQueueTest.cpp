// The queue of edits waiting for the message thread: full, it refuses without disturbing what it
// holds.

#include "processor/formats/vst3/PendingEditQueue.h"

#include <gtest/gtest.h>

using namespace lumox;

TEST (PendingEditQueueTest, AFullQueueRefusesTheEditAndKeepsWhatItHolds)
{
    PendingEditQueue queue;
    constexpr int capacity = (int)PendingEditQueue::capacity;
    for (int i = 0; i < capacity; ++i)
        ASSERT_TRUE (queue.push (i, (float)i));
    EXPECT_FALSE (queue.push (-1, -1.0f));

    int index = 0;
    float value = 0.0f;
    ASSERT_TRUE (queue.pop (index, value));
    EXPECT_EQ (index, 0);
    EXPECT_TRUE (queue.push (capacity, (float)capacity)); // the freed slot, a round later
    for (int expected = 1; expected <= capacity; ++expected)
    {
        ASSERT_TRUE (queue.pop (index, value));
        ASSERT_EQ (index, expected);
        ASSERT_EQ (value, (float)expected);
    }
    EXPECT_FALSE (queue.pop (index, value));
}
