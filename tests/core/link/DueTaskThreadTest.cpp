/*
 * Checks the order in which DueTaskThread hands off tasks and what becomes of those still waiting
 * when it is destroyed. The hand-off callback runs each task, and the tasks leave their trace in
 * state the test then inspects.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <vector>

#include "core/link/DueTaskThread.h"

namespace ctl {
namespace {

// Collects what the thread hands off, and runs it, as a receiving loop would.
struct Receiver {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<int> order;

    // Runs the task before locking, because the task locks the same non-recursive mutex to append
    // its number; holding it here would deadlock.
    void take(Scheduler::Task task) {
        task();
        std::lock_guard lock(mutex);
        arrived.notify_all();
    }
    bool waitFor(std::size_t count) {
        std::unique_lock lock(mutex);
        return arrived.wait_for(lock, std::chrono::seconds(10), [&] { return order.size() >= count; });
    }
};

TEST(DueTaskThread, HandsOffByDueTimeThenInTheOrderAdded) {
    Receiver receiver;
    const auto epoch = DueTaskThread::Clock::now();
    DueTaskThread thread(epoch, [&](Micros, Micros, Scheduler::Task task) { receiver.take(std::move(task)); });
    const Micros base = 20'000; // 20 ms after the epoch
    // Added out of order on purpose: due times 23000, 20000, 21000 and 21000 must come out as 1,
    // 2, 3, 4, with the tie between 2 and 3 settled by order of adding.
    std::vector<std::pair<Micros, int>> tasks{{base + 3000, 4}, {base, 1}, {base + 1000, 2}, {base + 1000, 3}};
    for (const auto& [due, number] : tasks) {
        thread.add(due, [&receiver, value = number] { // clang 14 cannot capture a binding itself
            std::lock_guard lock(receiver.mutex);
            receiver.order.push_back(value);
        });
    }
    ASSERT_TRUE(receiver.waitFor(4));
    std::lock_guard lock(receiver.mutex);
    EXPECT_EQ(receiver.order, (std::vector<int>{1, 2, 3, 4}));
}

TEST(DueTaskThread, TasksNotYetDueAreDroppedWithTheThread) {
    auto state = std::make_shared<int>(0);
    {
        DueTaskThread thread(DueTaskThread::Clock::now(), [](Micros, Micros, Scheduler::Task task) { task(); });
        // Due an hour after the epoch, so it cannot come due during the test.
        thread.add(Micros{3600} * 1000 * 1000, [state] { ++*state; });
        EXPECT_EQ(state.use_count(), 2);
    }
    EXPECT_EQ(*state, 0);
    // Back to one owner: the waiting task and its captured copy were destroyed without being run.
    EXPECT_EQ(state.use_count(), 1);
}

} // namespace
} // namespace ctl
