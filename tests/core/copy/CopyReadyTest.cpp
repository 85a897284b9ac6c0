// A copy is ready only when every byte it wrote has left: a line that still holds some
// back at the end (an RFC 2217 server withholding an acknowledgement) is a lost line.
#include <gtest/gtest.h>

#include <optional>

#include "core/common/Language.h"
#include "core/copy/TransferEngine.h"
#include "core/link/FakeLine.h"

namespace ctl {
namespace {

TEST(CopyReady, OnlyWhenEveryWrittenByteHasLeft) {
    setCurrentLanguage(Language::English);
    for (const std::size_t unsent : {std::size_t{0}, std::size_t{9}}) {
        VirtualScheduler scheduler;
        test::FakePort port(scheduler);
        SerialLink link(scheduler, &port);
        ASSERT_TRUE(link.LinkOpen().ok());
        port.unsent = unsent;
        TransferEngine engine(link, TransferFlags{OpFlag::opUpgrTamDigiData, {}});
        std::optional<TransferResult> result;
        engine.run(TransferPlan{}, {}, {}, nullptr, [&](const TransferResult& r) { result = r; });
        scheduler.runUntil([&] { return result.has_value(); }, 10'000'000);
        ASSERT_TRUE(result.has_value()) << unsent;
        if (unsent == 0) {
            EXPECT_EQ(result->outcome, TransferOutcome::Ready);
        } else {
            EXPECT_EQ(result->outcome, TransferOutcome::Lost);
            EXPECT_NE(result->detail.find("9 bytes written had not left"), std::string::npos) << result->detail;
        }
    }
}

} // namespace
} // namespace ctl
