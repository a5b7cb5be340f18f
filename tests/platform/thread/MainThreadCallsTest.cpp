/*
 * Hands work to one thread from another and checks where, in what order and whether it runs. The
 * test thread plays the owner and pumps, while a worker posts or calls; post only queues, call
 * also waits and reports whether its work ran. The owner takes work in by pumping until a
 * condition holds or by pumping what is pending after a wakeup, and turns it away by closing.
 * Workers are joined before the final checks read the results.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/thread/MainThreadCalls.h"

namespace {

using namespace std::chrono_literals;
using platform::MainThreadCalls;

std::chrono::steady_clock::time_point in(std::chrono::milliseconds time) {
    return std::chrono::steady_clock::now() + time;
}

TEST(MainThreadCalls, WorkFromOtherThreadsRunsOnTheOwnerInOrder) {
    MainThreadCalls calls;
    const auto owner = std::this_thread::get_id();
    std::vector<int> order;  // touched on the owner only
    std::atomic<int> finished{0};
    std::thread worker([&] {
        calls.post([&] { order.push_back(1); });
        // The 2 must land behind the posted 1, which shows that post and call share one queue
        // order.
        const bool ran = calls.call([&] {
            EXPECT_EQ(std::this_thread::get_id(), owner);
            order.push_back(2);
        });
        EXPECT_TRUE(ran);
        finished.store(1);
    });
    // The condition turns true only after call has returned in the worker, so the pump has to go
    // on after the work itself is done.
    EXPECT_TRUE(calls.pumpUntil([&] { return finished.load() == 1; }, in(5s)));
    worker.join();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));

    bool direct = false;
    // On the owner nobody else is pumping, so the work must run inside the call; queueing it and
    // waiting would hang.
    EXPECT_TRUE(calls.call([&] { direct = true; }));
    EXPECT_TRUE(direct);
}

TEST(MainThreadCalls, PumpEndsAtTheDeadlineOrWhenDoneTurnsTrueByItself) {
    MainThreadCalls calls;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(calls.pumpUntil([] { return false; }, in(50ms)));
    EXPECT_GE(std::chrono::steady_clock::now() - start, 50ms);

    std::atomic<bool> flag{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(20ms);
        flag.store(true);
    });
    // No work arrives when the flag flips, so the pump has to look at the condition again by
    // itself.
    EXPECT_TRUE(calls.pumpUntil([&] { return flag.load(); }, in(5s)));
    setter.join();
}

TEST(MainThreadCalls, ClosingReleasesWaitingCallersWithoutRunningTheirWork) {
    MainThreadCalls calls;
    std::atomic<bool> ran{false};
    std::atomic<int> result{-1};
    std::thread worker([&] { result.store(calls.call([&] { ran.store(true); }) ? 1 : 0); });
    // Whether the call was queued before the close or came after it, it must not run.
    std::this_thread::sleep_for(50ms);
    // Without this release a queued call would wait for a pump that never comes, and the join
    // would hang.
    calls.close();
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_FALSE(ran.load());
}

TEST(MainThreadCalls, EveryQueuedCallWakesTheOwnerWhoseLoopThenRunsIt) {
    MainThreadCalls calls;
    // An owner waiting in an event loop of its own learns of work only through the wakeup.
    std::atomic<int> wakeups{0};
    calls.setWakeup([&] { wakeups.fetch_add(1); });
    std::atomic<bool> posted{false};
    std::atomic<bool> called{false};
    std::thread worker([&] {
        calls.post([&] { posted.store(true); });
        calls.call([&] { called.store(true); });
    });
    while (!called.load()) {
        // Pumping depends on the count alone: if queueing gave no wakeup, this loop would never
        // end.
        if (wakeups.load() > 0) {
            calls.pumpPending();
        }
        std::this_thread::sleep_for(1ms);
    }
    worker.join();
    EXPECT_TRUE(posted.load());
    EXPECT_EQ(wakeups.load(), 2);
}

}  // namespace
