// The shared/exclusive render lock: who is granted, what a scoped hold gives back, and waiting.

#include "widgets/gl/ScopedRenderLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox;

TEST (RenderLock, GrantsSharedBesideSharedAndExclusiveOnlyAlone)
{
    struct Case
    {
        int sharedHolders;
        bool exclusiveHolder;
        RenderLock::Mode wanted;
        bool granted;
    };
    // Shared holds go together in number, while an exclusive one needs the lock to have no holder
    // of either kind.
    const Case cases[] = {
        {0, false, RenderLock::shared, true}, {0, false, RenderLock::exclusive, true},
        {2, false, RenderLock::shared, true}, {1, false, RenderLock::exclusive, false},
        {0, true, RenderLock::shared, false}, {0, true, RenderLock::exclusive, false},
    };
    for (const Case& c : cases)
    {
        // Nothing acquired in a case is released again, so each case needs a lock of its own.
        RenderLock lock;
        for (int i = 0; i < c.sharedHolders; ++i)
            ASSERT_TRUE (lock.tryAcquire (RenderLock::shared));
        if (c.exclusiveHolder)
        {
            ASSERT_TRUE (lock.tryAcquire (RenderLock::exclusive));
        }
        EXPECT_EQ (lock.tryAcquire (c.wanted), c.granted)
            << c.sharedHolders << " shared, exclusive " << c.exclusiveHolder;
    }
}

TEST (ScopedRenderLock, GivesBackOnlyWhatItGot)
{
    RenderLock lock;
    {
        const ScopedRenderLock frame (lock, RenderLock::shared, ScopedRenderLock::tryOnce);
        ASSERT_TRUE (frame.isAcquired());
        {
            // The refused holder ends while the outer frame still holds the lock. If its
            // destructor released regardless, the count checked next would no longer be 1.
            const ScopedRenderLock refused (lock, RenderLock::exclusive, ScopedRenderLock::tryOnce);
            EXPECT_FALSE (refused.isAcquired());
        }
        EXPECT_EQ (lock.getSharedCount(), 1);
        EXPECT_FALSE (lock.isHeldExclusively());
        {
            // A second shared hold adds one to the count and takes only that one back, leaving the
            // outer frame's hold for the end of the outer scope.
            const ScopedRenderLock update (lock, RenderLock::shared, ScopedRenderLock::tryOnce);
            EXPECT_TRUE (update.isAcquired());
            EXPECT_EQ (lock.getSharedCount(), 2);
        }
    }
    EXPECT_EQ (lock.getSharedCount(), 0);
    {
        const ScopedRenderLock stop (lock, RenderLock::exclusive, ScopedRenderLock::tryOnce);
        ASSERT_TRUE (stop.isAcquired());
        // Locals are destroyed in reverse order, so the refused frame ends first, while the
        // exclusive hold is still in force, and must not touch it.
        const ScopedRenderLock skippedFrame (lock, RenderLock::shared, ScopedRenderLock::tryOnce);
        EXPECT_FALSE (skippedFrame.isAcquired());
    }
    EXPECT_FALSE (lock.isHeldExclusively());
    EXPECT_EQ (lock.getSharedCount(), 0);
}

TEST (ScopedRenderLock, AWaitingHolderGetsTheLockOnceTheOtherLetsGo)
{
    // An exclusive waiter has to wait for a holder of either mode, so both are tried.
    for (const auto held : {RenderLock::shared, RenderLock::exclusive})
    {
        RenderLock lock;
        ASSERT_TRUE (lock.tryAcquire (held));
        std::atomic<bool> released{false};
        std::thread holder (
            [&]
            {
                std::this_thread::sleep_for (std::chrono::milliseconds (50));
                // The flag is set before the release. In the other order the waiter could get the
                // lock and read the flag while it is still false.
                released = true;
                lock.release (held);
            });
        {
            // If the pause runs out before this line is reached, the lock is already free and the
            // checks hold just the same.
            const ScopedRenderLock waiter (lock, RenderLock::exclusive,
                                           ScopedRenderLock::waitUntilAcquired);
            EXPECT_TRUE (waiter.isAcquired());
            EXPECT_TRUE (released.load());
        }
        // The thread uses the lock and the flag by reference, so it must be joined before they go
        // out of scope.
        holder.join();
    }
}
