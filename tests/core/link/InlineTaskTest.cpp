#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "core/link/InlineTask.h"

namespace ctl {
namespace {

// Copies, moves and resets keep the captured state alive exactly as long as a task
// holds it, for a capture held inline and for one too large for the buffer.
template <std::size_t PaddingBytes>
void checkLifetime() {
    auto state = std::make_shared<int>(0);
    std::array<char, PaddingBytes> padding{};
    {
        InlineTask task([state, padding] { *state += 1 + padding[0]; });
        InlineTask copy = task;
        EXPECT_EQ(state.use_count(), 3);
        InlineTask moved = std::move(task);
        EXPECT_FALSE(task);
        EXPECT_EQ(state.use_count(), 3);
        copy();
        moved();
        EXPECT_EQ(*state, 2);
        copy = nullptr;
        EXPECT_EQ(state.use_count(), 2);
        moved = InlineTask([] {}); // assignment releases the old capture
        EXPECT_EQ(state.use_count(), 1);
    }
    EXPECT_EQ(state.use_count(), 1);
}

TEST(InlineTask, SmallCaptureLivesAsLongAsItsTasks) { checkLifetime<8>(); }
TEST(InlineTask, LargeCaptureLivesAsLongAsItsTasks) { checkLifetime<200>(); }

TEST(InlineTask, EmptyFunctionStaysEmpty) {
    EXPECT_FALSE(InlineTask(std::function<void()>()));
    EXPECT_FALSE(InlineTask(nullptr));
    EXPECT_THROW(InlineTask()(), std::bad_function_call);
}

TEST(InlineTask, MutableCallableKeepsItsStateBetweenCalls) {
    int seen = 0;
    InlineTask task([count = 0, &seen]() mutable { seen = ++count; });
    task();
    task();
    EXPECT_EQ(seen, 2);
}

} // namespace
} // namespace ctl
