// How the real-time loop waits, checked without timing: wake-ups are counted, and
// the only clock-bound figure is an upper limit far above any expected value.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "core/link/RealtimeLoop.h"

namespace ctl {
namespace {

// Runs `loop` on a thread for `idle` of real time, then quits it.
std::uint64_t wakeUpsWhileIdle(RealtimeLoop& loop, std::chrono::milliseconds idle) {
    std::thread runner([&] { loop.run(); });
    std::this_thread::sleep_for(idle);
    loop.quit();
    runner.join();
    return loop.wakeUps();
}

struct IdleCase {
    const char* name;
    // Queues what the loop waits for; returns whatever must live as long as the loop.
    std::function<std::shared_ptr<void>(RealtimeLoop&, bool& ran)> prepare;
};

class IdleLoop : public ::testing::TestWithParam<IdleCase> {};

// A loop with nothing due blocks: over 300 ms it wakes for the quit and hardly else
// (a spinning loop wakes hundreds of thousands of times).
TEST_P(IdleLoop, SleepsUntilQuit) {
    RealtimeLoop loop;
    bool ran = false;
    const auto keep = GetParam().prepare(loop, ran);
    EXPECT_LE(wakeUpsWhileIdle(loop, std::chrono::milliseconds(300)), 3u);
    EXPECT_FALSE(ran);
}

constexpr Micros kEndOfTime = std::numeric_limits<Micros>::max();

INSTANTIATE_TEST_SUITE_P(
    Waits, IdleLoop,
    ::testing::Values(
        IdleCase{"NothingQueued", [](RealtimeLoop&, bool&) { return std::shared_ptr<void>(); }},
        IdleCase{"TaskAtTheEndOfTime",
                 [](RealtimeLoop& loop, bool& ran) {
                     loop.postAt(kEndOfTime, [&ran] { ran = true; });
                     return std::shared_ptr<void>();
                 }},
        IdleCase{"LongestDelay",
                 [](RealtimeLoop& loop, bool& ran) {
                     loop.postDelayed(kEndOfTime, [&ran] { ran = true; });
                     return std::shared_ptr<void>();
                 }},
        IdleCase{"LongestTimer",
                 [](RealtimeLoop& loop, bool& ran) {
                     auto timer = std::make_shared<Timer>(loop, [&ran] { ran = true; });
                     timer->start(std::numeric_limits<Millis>::max());
                     return std::shared_ptr<void>(timer);
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RealtimeLoopWait, PostFromAnotherThreadWakesAnIdleLoop) {
    RealtimeLoop loop;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([&] { loop.quit(); });
    });
    EXPECT_TRUE(loop.runFor(std::chrono::seconds(30))); // true: the quit ended it
    poster.join();
}

TEST(RealtimeLoopWait, LongestRunEndsAtQuit) {
    RealtimeLoop loop;
    loop.post([&] { loop.quit(); });
    EXPECT_TRUE(loop.runFor(std::chrono::microseconds::max()));
    bool done = false;
    loop.post([&] { done = true; });
    EXPECT_TRUE(loop.runUntil([&] { return done; }, std::chrono::microseconds::max()));
}

TEST(RealtimeLoopWait, LateTimePointsQueueBehindWaitingTasks) {
    RealtimeLoop loop;
    std::vector<int> order;
    loop.post([&] { order.push_back(1); });
    loop.postAt(0, [&] { order.push_back(2); }); // long past
    loop.post([&] { order.push_back(3); });
    loop.postDelayed(-5, [&] { order.push_back(4); });
    loop.runUntil([&] { return order.size() == 4; }, std::chrono::seconds(5));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4}));
}

} // namespace
} // namespace ctl
