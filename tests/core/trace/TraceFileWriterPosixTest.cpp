// A trace whose disk fills up: the command goes on (recording never waits for a writer
// that failed), and the end of the trace reports the failure with the file's name.
#include <gtest/gtest.h>

#include "core/link/VirtualScheduler.h"
#include "core/trace/LineTrace.h"

namespace ctl {
namespace {

TEST(TraceFileWriter, AFullDiskIsReportedAtTheEndAndNeverStallsTheLine) {
    VirtualScheduler scheduler;
    auto trace = LineTrace::toFile(scheduler, {}, "/dev/full");
    ASSERT_TRUE(trace.ok()) << trace.error().message;
    (*trace)->opened({true, false, 2400, Parity::Space});
    for (int i = 0; i < 1'000'000; ++i) (*trace)->rts(i % 2 == 0); // far beyond the writer's buffer
    const auto finished = (*trace)->finish(true);
    ASSERT_FALSE(finished.ok());
    EXPECT_NE(finished.error().message.find("/dev/full"), std::string::npos) << finished.error().message;
}

} // namespace
} // namespace ctl
