// The real-time loop waiting on descriptors: a readable one runs its task on the loop,
// unwatch() stops it, and posts still wake a loop that sleeps on descriptors.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

#include "core/link/RealtimeLoop.h"

namespace ctl {
namespace {

struct Pipe {
    Pipe() { EXPECT_EQ(pipe2(fds, O_CLOEXEC | O_NONBLOCK), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void put(char c) const { EXPECT_EQ(::write(fds[1], &c, 1), 1); }
    int take() const {
        char c = 0;
        return ::read(fds[0], &c, 1) == 1 ? c : -1;
    }
    int fds[2] = {-1, -1};
};

TEST(RealtimeLoopWatch, AReadableDescriptorRunsItsTaskOnTheLoopUntilUnwatched) {
    RealtimeLoop loop;
    Pipe pipe;
    std::string got;
    const auto loopThread = std::this_thread::get_id();
    bool onLoop = true;
    ASSERT_TRUE(loop.watchReadable(pipe.fds[0], [&] {
        onLoop = onLoop && std::this_thread::get_id() == loopThread;
        for (int c; (c = pipe.take()) >= 0;) got += static_cast<char>(c);
        if (got.size() >= 2) loop.unwatch(pipe.fds[0]);
    }));
    std::thread writer([&] {
        pipe.put('a');
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pipe.put('b');
    });
    // The idle loop (nothing queued) wakes for the descriptor alone.
    EXPECT_TRUE(loop.runUntil([&] { return got.size() >= 2; }, std::chrono::seconds(10)));
    writer.join();
    EXPECT_EQ(got, "ab");
    EXPECT_TRUE(onLoop);

    // Unwatched: more data no longer runs the task, and the loop stays asleep.
    pipe.put('c');
    const std::uint64_t wakeUps = loop.wakeUps();
    EXPECT_FALSE(loop.runFor(std::chrono::milliseconds(100)));
    EXPECT_EQ(got, "ab");
    EXPECT_LE(loop.wakeUps() - wakeUps, 3u);
}

TEST(RealtimeLoopWatch, PostsAndQuitWakeALoopSleepingOnDescriptors) {
    RealtimeLoop loop;
    Pipe pipe;
    ASSERT_TRUE(loop.watchReadable(pipe.fds[0], [] {}));
    bool posted = false;
    std::thread poster([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.post([&] { posted = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        loop.quit();
    });
    EXPECT_TRUE(loop.runFor(std::chrono::seconds(30))); // true: the quit ended it
    poster.join();
    EXPECT_TRUE(posted);
}

} // namespace
} // namespace ctl
