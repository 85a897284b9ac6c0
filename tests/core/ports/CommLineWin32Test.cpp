/*
 * Checks how port settings are written to a Windows serial driver, using a fake driver behind the
 * CommApi interface. applyCommLineSettings reads the current state, changes it, sets it and reads
 * it back to see whether the driver took it. The fake keeps what it was asked to set apart from
 * what it reports afterwards, so tests can play a driver that refuses or quietly ignores a
 * setting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ports/CommLineWin32.h"

namespace ctl {
namespace {

// A driver that records what it is told and answers what the test decides.
class FakeCommApi final : public CommApi {
public:
    DCB current{};
    // States as requested, while current is what the next get reports; the two differ when
    // keepsParity is on.
    std::vector<DCB> applied;
    std::vector<std::string> calls;
    bool keepsParity = false; // a driver that accepts mark/space but keeps its own parity
    bool setFails = false;
    WORD settableParity = PARITY_NONE | PARITY_MARK | PARITY_SPACE;

    bool getCommState(HANDLE, DCB& state) override {
        calls.push_back("get");
        state = current;
        return true;
    }
    bool setCommState(HANDLE, DCB& state) override {
        calls.push_back("set");
        // A refused set is in calls but not in applied, and it leaves current as it was.
        if (setFails) return false;
        applied.push_back(state);
        const BYTE kept = current.Parity;
        current = state;
        // Reports success but puts the former parity back, so the mismatch shows only when the
        // state is read again.
        if (keepsParity) current.Parity = kept;
        return true;
    }
    bool getCommProperties(HANDLE, COMMPROP& properties) override {
        properties.wSettableStopParity = settableParity;
        return true;
    }
    bool flushFileBuffers(HANDLE) override {
        calls.push_back("drain");
        return true;
    }
    DWORD lastError() override { return ERROR_ACCESS_DENIED; }
};

TEST(CommLine, ParityRtsAndBaudAreSetWithReceiveChecksOff) {
    struct Case {
        Parity parity;
        bool rts;
        BYTE dcbParity;
        DWORD rtsControl;
    } cases[] = {{Parity::Mark, true, MARKPARITY, RTS_CONTROL_ENABLE},
                 {Parity::Space, false, SPACEPARITY, RTS_CONTROL_DISABLE},
                 {Parity::Space, true, SPACEPARITY, RTS_CONTROL_ENABLE}};
    for (const auto& c : cases) {
        FakeCommApi api;
        // These start switched on to prove that applying the settings turns them off, not that
        // they happened to be off.
        api.current.fParity = TRUE;
        api.current.fAbortOnError = TRUE;
        api.current.fOutxCtsFlow = TRUE;
        ASSERT_TRUE(applyCommLineSettings(api, nullptr, "COM3", {9600, c.parity, c.rts}, false));
        ASSERT_EQ(api.applied.size(), 1u);
        const DCB& dcb = api.applied[0];
        EXPECT_EQ(dcb.BaudRate, 9600u);
        EXPECT_EQ(dcb.ByteSize, 8);
        EXPECT_EQ(dcb.StopBits, ONESTOPBIT);
        EXPECT_EQ(dcb.Parity, c.dcbParity);
        EXPECT_EQ(dcb.fRtsControl, c.rtsControl); // SetCommState resets the lines: RTS goes with it
        EXPECT_FALSE(dcb.fParity);
        EXPECT_FALSE(dcb.fErrorChar);
        EXPECT_FALSE(dcb.fAbortOnError);
        EXPECT_FALSE(dcb.fOutxCtsFlow);
    }
}

TEST(CommLine, ParityChangeDrainsTheOutputFirst) {
    FakeCommApi api;
    ASSERT_TRUE(applyCommLineSettings(api, nullptr, "COM3", {2400, Parity::Space, false}, true));
    // The drain comes before the state changes, so bytes still in the output leave with their old
    // parity. The second get is the read-back that checks the result.
    EXPECT_EQ(api.calls, (std::vector<std::string>{"drain", "get", "set", "get"}));
}

TEST(CommLine, ParityTheDriverDidNotTakeIsReportedNamingThePort) {
    FakeCommApi api;
    // The driver starts at no parity and keeps it, so asking for mark reads back as NOPARITY and
    // must fail although the set succeeded.
    api.current.Parity = NOPARITY;
    api.keepsParity = true;
    auto applied = applyCommLineSettings(api, nullptr, "COM7", {2400, Parity::Mark, false}, false);
    ASSERT_FALSE(applied);
    EXPECT_NE(applied.error().message.find("COM7"), std::string::npos) << applied.error().message;
}

TEST(CommLine, FailedSetIsReportedNamingThePort) {
    FakeCommApi api;
    api.setFails = true;
    auto applied = applyCommLineSettings(api, nullptr, "COM7", {2400, Parity::Mark, false}, false);
    ASSERT_FALSE(applied);
    EXPECT_NE(applied.error().message.find("COM7"), std::string::npos) << applied.error().message;
}

TEST(CommLine, MarkAndSpaceSupportComesFromTheDriversProperties) {
    FakeCommApi api;
    EXPECT_TRUE(supportsMarkSpaceParity(api, nullptr));
    // Even and odd parity alone are not enough, because the link tells command bytes from data by
    // mark and space.
    api.settableParity = PARITY_NONE | PARITY_EVEN | PARITY_ODD;
    EXPECT_FALSE(supportsMarkSpaceParity(api, nullptr));
}

} // namespace
} // namespace ctl
