#include "flow/shared_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SharedState, StartsEmptyStoppedFalseAndUnlocked) {
    EXPECT_EQ(g_statusText.Get(), "");
    EXPECT_EQ(g_modeText.Get(), "");
    EXPECT_FALSE(g_stopRequested.load());
    EXPECT_FALSE(g_gameStepLock.IsLocked());
}

// One thread assigns two long texts in turn while another copies: every copy
// is one of the two, whole.
TEST(SharedState, ReaderNeverSeesAHalfWrittenText) {
    const std::string first(4000, 'a');
    const std::string second = "プレイモード" + std::string(3000, 'b');
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 4000; ++i) {
            g_statusText.Set(i % 2 == 0 ? first : second);
        }
        done.store(true);
    });
    int reads = 0;
    while (!done.load() || reads == 0) {
        const std::string seen = g_statusText.Get();
        ASSERT_TRUE(seen.empty() || seen == first || seen == second) << seen.size();
        ++reads;
    }
    writer.join();
    g_statusText.Set("");
}

// The worker holds the lock for a whole step; the other thread sees it held
// without taking it, and a second taker waits until it is released.
TEST(SharedState, GameStepLockHeldStateSeenFromAnotherThread) {
    std::atomic<bool> release{false};
    std::atomic<bool> secondHasIt{false};
    std::thread worker([&] {
        g_gameStepLock.Lock();
        while (!release.load()) {
            std::this_thread::yield();
        }
        g_gameStepLock.Unlock();
    });
    while (!g_gameStepLock.IsLocked()) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(g_gameStepSemaphore.TryAcquire());

    std::thread second([&] {
        g_gameStepLock.Lock();
        secondHasIt.store(true);
        g_gameStepLock.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(secondHasIt.load()) << "took a lock that was held";
    release.store(true);
    worker.join();
    second.join();
    EXPECT_TRUE(secondHasIt.load());
    EXPECT_FALSE(g_gameStepLock.IsLocked());
}

// Threads taking the lock in turn many times: never two inside at once, and
// no release lost (a lost one leaves a taker waiting for good).
TEST(SharedState, GameStepLockUnderContention) {
    std::atomic<int> inside{0};
    std::atomic<int> overlaps{0};
    std::vector<std::thread> takers;
    for (int t = 0; t < 4; ++t) {
        takers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                g_gameStepLock.Lock();
                if (inside.fetch_add(1) != 0) {
                    overlaps.fetch_add(1);
                }
                inside.fetch_sub(1);
                g_gameStepLock.Unlock();
            }
        });
    }
    for (std::thread& taker : takers) {
        taker.join();
    }
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_FALSE(g_gameStepLock.IsLocked());
}

TEST(SharedState, WakeUpDoesNothingUntilInstalled) {
    WakeUserInterface();
    std::atomic<int> calls{0};
    SetUserInterfaceWakeUp([&] { calls.fetch_add(1); });
    std::thread worker([] { WakeUserInterface(); });
    worker.join();
    EXPECT_EQ(calls.load(), 1);
    SetUserInterfaceWakeUp({});
    WakeUserInterface();
    EXPECT_EQ(calls.load(), 1);
}

}  // namespace

// Unlocking a lock that is not held must not push the semaphore past its
// maximum count of 1, or two steps could run at once.
TEST(SharedState, UnlockWithoutLockLeavesOneStepAtATime) {
    g_gameStepLock.Unlock();
    g_gameStepLock.Lock();
    g_gameStepLock.Unlock();
    g_gameStepLock.Unlock();
    ASSERT_TRUE(g_gameStepSemaphore.TryAcquire());
    EXPECT_FALSE(g_gameStepSemaphore.TryAcquire()) << "the semaphore went above 1";
    g_gameStepSemaphore.Release();
}
