// The spin margin follows how late this machine's sleeps end, without letting the odd
// very late wake-up of a busy machine make the loop spin through every wait.
#include <gtest/gtest.h>

#include "core/link/WakeLateness.h"

namespace ctl {
namespace {

TEST(WakeLateness, MarginFollowsTheUsualLatenessAndShrugsOffOutliers) {
    struct Case {
        Micros usual;
        Micros outlier; // one sample in ten; 0: none
        Micros low, high; // where the margin ends up
    } cases[] = {
        {20, 0, 20, 23},     // a quiet machine
        {80, 0, 80, 83},     // a slow one
        {3, 0, 5, 5},        // never below the least margin
        {20, 2000, 20, 260}, // a busy one: one wake-up in ten very late
    };
    for (const Case& c : cases) {
        WakeLateness lateness;
        for (int i = 0; i < 5000; ++i) lateness.record(c.outlier && i % 10 == 9 ? c.outlier : c.usual);
        EXPECT_GE(lateness.margin(), c.low) << c.usual << "/" << c.outlier;
        EXPECT_LE(lateness.margin(), c.high) << c.usual << "/" << c.outlier;
    }
    // One very late wake-up moves a settled margin by a step, not to the sample.
    WakeLateness settled;
    for (int i = 0; i < 2000; ++i) settled.record(20);
    const Micros before = settled.margin();
    settled.record(2000);
    EXPECT_LE(settled.margin(), before + 2);
}

TEST(WakeLateness, ShortWaitsAreSpunWholeLongOnesSleepUntilTheMargin) {
    WakeLateness lateness; // margin 31 at first
    EXPECT_EQ(lateness.spinLead(5), 5);
    EXPECT_EQ(lateness.spinLead(40), 40);
    EXPECT_EQ(lateness.spinLead(200), lateness.margin());
}

} // namespace
} // namespace ctl
