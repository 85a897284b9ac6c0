/*
 * Checks two schedulers that run posted tasks, delayed tasks and repeating timers: one whose clock
 * moves only when a test runs it, and one that follows real time. The virtual tests queue work,
 * advance or drain the queue, then compare the recorded order and the exact clock reading. The
 * real-time tests check elapsed time only from below, since threads and timers there may run late.
 * Timer periods are given in milliseconds, while postDelayed, advanceBy and now count in
 * microseconds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

#include "core/link/RealtimeLoop.h"
#include "core/link/VirtualScheduler.h"

namespace ctl {
namespace {

TEST(VirtualScheduler, RunsByTimeThenInQueueOrder) {
    VirtualScheduler s;
    std::vector<int> order;
    s.postDelayed(2000, [&] { order.push_back(4); });
    s.post([&] { order.push_back(1); });
    s.postDelayed(1000, [&] { order.push_back(2); });
    s.postDelayed(1000, [&] { order.push_back(3); });
    s.post([&] {
        order.push_back(10);
        s.post([&] { order.push_back(11); }); // after what is already due now
    });
    EXPECT_TRUE(s.runUntilIdle());
    // Work due at 0 drains first, including 11, which is queued while 10 runs; 2 and 3 share time
    // 1000 and keep their posting order.
    EXPECT_EQ(order, (std::vector<int>{1, 10, 11, 2, 3, 4}));
    EXPECT_EQ(s.now(), 2000);
}

TEST(VirtualScheduler, TimersRepeatRestartAndStop) {
    VirtualScheduler s;
    std::vector<Micros> ticks;
    Timer timer(s, [&] { ticks.push_back(s.now()); });
    timer.start(10);
    // Ticks fall at 10 ms and 20 ms; the remaining 5 ms still move the clock, so the restart below
    // happens at 25 ms.
    s.advanceBy(25'000);
    EXPECT_EQ(ticks, (std::vector<Micros>{10'000, 20'000}));
    timer.start(10); // restart at 25 ms: next tick at 35 ms, not 30 ms
    s.advanceBy(12'000);
    EXPECT_EQ(ticks.back(), 35'000);
    timer.stop();
    EXPECT_FALSE(timer.active());
    EXPECT_TRUE(s.runUntilIdle());
    EXPECT_EQ(ticks.size(), 3u);
    EXPECT_EQ(s.now(), 37'000); // a stopped timer's pending tick does not move time
}

TEST(VirtualScheduler, WatchdogRestartedOftenFiresOnceAfterTheLastRestart) {
    VirtualScheduler s;
    int fired = 0;
    Timer watchdog(s, [&] {
        ++fired;
        watchdog.stop();
    });
    for (int i = 0; i < 1000; ++i) {
        watchdog.start(2000);
        s.advanceBy(1000);
    }
    EXPECT_EQ(fired, 0);
    s.runUntilIdle();
    EXPECT_EQ(fired, 1);
    // The last restart happens at 999 * 1000 = 999'000 and the period adds 2'000'000, so the
    // single tick comes at 2'999'000.
    EXPECT_EQ(s.now(), 1000 * 1000 + 2'000'000 - 1000);
}

TEST(VirtualScheduler, TimerMayDestroyItselfAndOthersMayBeCreatedInATick) {
    VirtualScheduler s;
    std::unique_ptr<Timer> timer;
    std::vector<std::unique_ptr<Timer>> created;
    int ticks = 0;
    timer = std::make_unique<Timer>(s, [&] {
        ++ticks;
        for (int i = 0; i < 50; ++i) created.push_back(std::make_unique<Timer>(s, [] {}));
        // Destroys the timer whose callback is still running, so nothing may follow this line in
        // the lambda. The timers created above are never started and leave the queue empty.
        timer.reset();
    });
    timer->start(1);
    EXPECT_TRUE(s.runUntilIdle());
    EXPECT_EQ(ticks, 1);
}

TEST(VirtualScheduler, RunUntilStopsAtPredicateOrLimit) {
    VirtualScheduler s;
    int count = 0;
    Timer timer(s, [&] { ++count; });
    timer.start(5);
    EXPECT_TRUE(s.runUntil([&] { return count == 3; }, 1'000'000));
    EXPECT_EQ(s.now(), 15'000);
    // The limit counts from the current time: 15'000 + 7'000 gives 22'000, with one more tick at
    // 20'000 on the way.
    EXPECT_FALSE(s.runUntil([] { return false; }, 7'000));
    EXPECT_EQ(s.now(), 22'000);
    EXPECT_FALSE(s.runUntilIdle(100'000)); // a running timer never lets the queue run dry
}

TEST(VirtualScheduler, TaskChainsThatNeverLetTheQueueRunDryKeepTheirOrder) {
    VirtualScheduler s;
    std::vector<int> order;
    int next = 0;
    std::function<void()> step = [&] {
        order.push_back(next++);
        if (next < 5000) {
            s.post(step); // always one more queued behind the one running
            // Even values of next from 2 to 4998 post a marker, which gives the 2499 counted
            // below.
            if (next % 2 == 0) s.post([&] { order.push_back(-1); });
        }
    };
    s.post(step);
    s.runUntilIdle();
    EXPECT_EQ(std::count(order.begin(), order.end(), -1), 2499);
    int last = -1;
    for (int v : order) {
        if (v < 0) continue;
        EXPECT_EQ(v, last + 1);
        last = v;
    }
    EXPECT_EQ(last, 4999);
}

TEST(RealtimeLoop, RunsPostsFromOtherThreadsAndTimersUntilQuit) {
    RealtimeLoop loop;
    std::atomic<int> posted{0};
    int ticks = 0;
    Timer timer(loop, [&] {
        if (++ticks == 3) loop.quit();
    });
    std::thread poster([&] {
        for (int i = 0; i < 100; ++i) loop.post([&] { ++posted; });
    });
    poster.join();
    // Started after the posts, so that its ticks come after them whatever the clock
    // does: a slow thread start (Wine) must not let three ticks and the quit overtake.
    timer.start(2);
    loop.run();
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(posted.load(), 100);
}

TEST(RealtimeLoop, RunForEndsAtTheDeadlineAndRunUntilAtThePredicate) {
    RealtimeLoop loop;
    const Micros start = loop.now();
    EXPECT_FALSE(loop.runFor(std::chrono::milliseconds(20)));
    EXPECT_GE(loop.now() - start, 20'000);

    bool done = false;
    loop.postDelayed(5'000, [&] { done = true; });
    // The 5 s is only a ceiling for a slow machine; the predicate should end the wait soon after
    // the 5 ms task.
    EXPECT_TRUE(loop.runUntil([&] { return done; }, std::chrono::seconds(5)));
    EXPECT_FALSE(loop.runUntil([] { return false; }, std::chrono::milliseconds(5)));
}

} // namespace
} // namespace ctl
