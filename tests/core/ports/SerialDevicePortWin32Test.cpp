// The Win32 COM port against a fake of the Win32 calls it makes (FakeComPortWin32):
// open errors, the order of the line-setting and RTS calls, bytes and CTS edges from
// the two threads, a lost adapter, and a close that does not hang on a silent line.
// What needs a real adapter (driver timing, an unplug as a real driver reports it) is
// not tried here.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "core/common/Language.h"
#include "core/link/RealtimeLoop.h"
#include "core/ports/FakeComPortWin32.h"
#include "ports/SerialDevicePort.h"
#include "support/RecordingPortListener.h"

namespace ctl {
namespace {

using namespace std::chrono_literals;

// The order of the members matters: the port is built on the loop and the fake, so both come
// first, and destruction in reverse order ends the listener and the port before them. COM3 is the
// name that messages show, the longer form is the path that the open call gets.
struct ComPortRig {
    test::FakeComPort fake;
    RealtimeLoop loop;
    SerialDevicePort port{"COM3", "\\\\.\\COM3", loop, fake};
    test::RecordingPortListener listener{port};
};

// The part of the log from a given entry on. The start is clamped to the size, so a log of 3
// entries asked from 5 gives an empty list, not an iterator past the end.
std::vector<std::string> logFrom(const std::vector<std::string>& log, std::size_t first) {
    return std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(std::min(first, log.size())), log.end());
}

TEST(SerialDevicePortWin32, OpenErrorsSayWhatATechnicianCanDo) {
    setCurrentLanguage(Language::English);
    struct Case {
        DWORD error;
        const char* says;
    } cases[] = {{ERROR_ACCESS_DENIED, "The serial port COM3 is in use by another program"},
                 {ERROR_FILE_NOT_FOUND, "The serial port COM3 does not exist"},
                 {ERROR_FILE_NOT_FOUND, "Device Manager"},
                 {ERROR_FILE_NOT_FOUND, "`controller-cli ports` lists the ports present."},
                 {ERROR_GEN_FAILURE, "Cannot open the serial port COM3: "}};
    for (const auto& c : cases) {
        ComPortRig rig;
        rig.fake.openError = c.error;
        auto opened = rig.port.open();
        ASSERT_FALSE(opened);
        EXPECT_NE(opened.error().message.find(c.says), std::string::npos) << opened.error().message;
        // The dialout advice belongs to the POSIX message and must not turn up on Windows.
        EXPECT_EQ(opened.error().message.find("dialout"), std::string::npos) << opened.error().message;
        EXPECT_FALSE(rig.port.isOpen());
        // A failed open yields no handle, so no further call may follow, not even a close.
        EXPECT_EQ(rig.fake.log(), (std::vector<std::string>{"open \\\\.\\COM3"}));
    }
}

TEST(SerialDevicePortWin32, ADriverWithoutMarkAndSpaceParityIsRefusedAndLetGo) {
    setCurrentLanguage(Language::English);
    ComPortRig rig;
    rig.fake.markSpaceParity = false;
    auto opened = rig.port.open();
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().message.find("COM3 does not support mark/space parity"), std::string::npos)
        << opened.error().message;
    // No timeouts or state entry between the two: the driver is refused before the line is set,
    // and the handle is closed so that the device is free again.
    EXPECT_EQ(rig.fake.log(), (std::vector<std::string>{"open \\\\.\\COM3", "close"}));
    EXPECT_FALSE(rig.port.isOpen());
}

TEST(SerialDevicePortWin32, LineSettingsAndRtsGoOutInOrderWithTheRtsLevelKept) {
    ComPortRig rig;
    ASSERT_TRUE(rig.port.open());
    EXPECT_TRUE(rig.port.rts());
    // The line is set with RTS already up, the CTS mask is in place before a wait can start, and
    // the purge comes last.
    EXPECT_EQ(rig.fake.log(), (std::vector<std::string>{"open \\\\.\\COM3", "timeouts", "state Space rts=1 dtr=1",
                                                        "mask " + std::to_string(EV_CTS), "purge"}));
    // Reads return as soon as one byte is there.
    const COMMTIMEOUTS timeouts = rig.fake.timeouts();
    // With both of these at MAXDWORD, Win32 gives the constant a special meaning: a read on a
    // silent line waits that long for the first byte and then ends empty. This holds only for a
    // constant above 0 and below MAXDWORD, hence the two bounds below.
    EXPECT_EQ(timeouts.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(timeouts.ReadTotalTimeoutMultiplier, MAXDWORD);
    EXPECT_GT(timeouts.ReadTotalTimeoutConstant, 0u);
    EXPECT_LT(timeouts.ReadTotalTimeoutConstant, MAXDWORD);
    EXPECT_GT(timeouts.WriteTotalTimeoutConstant, 0u); // a stuck write ends

    rig.fake.waitUntilBothPending(); // so that close() finds the CTS wait pending
    // Marks the end of the opening calls, so that the comparison below covers only what follows.
    const std::size_t opened = rig.fake.log().size();
    // RTS drops before the parity changes because the state call carries an RTS setting of its
    // own. The log must then say rts=0: a state call still holding rts=1 would raise the line
    // again.
    rig.port.setRts(false);
    ASSERT_TRUE(rig.port.setParity(Parity::Mark));
    // A drain stands before each state call in the log, so this byte leaves with mark parity
    // before the line goes over to space. Without the drain a byte still in the driver's buffer
    // could go out with the wrong parity.
    rig.port.writeByte(0x0B);
    rig.port.setRts(true);
    ASSERT_TRUE(rig.port.setParity(Parity::Space));
    ASSERT_TRUE(rig.port.setParity(Parity::Space)); // no change: no call
    rig.port.writeByte(0x00);
    ASSERT_TRUE(rig.port.setBaud(57600));
    // An unsupported rate is turned down without a call, so the log has no entry for it and the
    // last state set still has 57600.
    EXPECT_FALSE(rig.port.setBaud(12345));
    rig.port.close();
    // Closing clears the event mask first, which ends the pending CTS wait, then drops RTS, then
    // gives up the handle.
    EXPECT_EQ(logFrom(rig.fake.log(), opened),
              (std::vector<std::string>{"CLRRTS", "drain", "state Mark rts=0 dtr=1", "write 0B", "SETRTS", "drain",
                                        "state Space rts=1 dtr=1", "write 00", "drain", "state Space rts=1 dtr=1",
                                        "mask 0", "CLRRTS", "close"}));
    EXPECT_EQ(rig.fake.statesSet().back().BaudRate, 57600u);
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_FALSE(rig.port.rts());
}

TEST(SerialDevicePortWin32, BytesAndCtsEdgesArriveOnTheLoopAndACollapsedPulseGivesBothEdges) {
    ComPortRig rig;
    // The level found at opening is read through cts() and not reported as a change: the first
    // list expected below starts with the later drop.
    rig.fake.ctsAtOpen = true;
    ASSERT_TRUE(rig.port.open());
    EXPECT_TRUE(rig.port.cts());

    rig.fake.receive({0x56, 0xFF, 0x00});
    ASSERT_TRUE(rig.loop.runUntil([&] { return rig.listener.bytes.size() == 3; }, 5s));
    EXPECT_EQ(rig.listener.bytes, (std::vector<std::uint8_t>{0x56, 0xFF, 0x00}));

    // Takes the whole history expected so far, not just the new edge. Waiting for the size and
    // then comparing everything also catches an edge reported twice or in the wrong order.
    auto ctsAfter = [&](bool level, std::vector<bool> expected) {
        rig.fake.signalCts(level);
        EXPECT_TRUE(rig.loop.runUntil([&] { return rig.listener.ctsLevels.size() >= expected.size(); }, 5s));
        EXPECT_EQ(rig.listener.ctsLevels, expected);
        EXPECT_EQ(rig.port.cts(), level);
    };
    ctsAfter(false, {false});
    ctsAfter(true, {false, true});
    // Low and high again before the watcher looked: one EV_CTS, the level unchanged.
    ctsAfter(true, {false, true, false, true});
    // An ordinary edge after the collapsed pulse adds exactly one entry, so the made-up pair has
    // not upset the remembered level.
    ctsAfter(false, {false, true, false, true, false});
    EXPECT_TRUE(rig.listener.failure.empty()) << rig.listener.failure;
}

TEST(SerialDevicePortWin32, ALostAdapterEndsInPortFailedNamingThePort) {
    setCurrentLanguage(Language::English);
    // Each row breaks the adapter in its own way and names the text expected in the failure. The
    // last two need a port call to bring the fault out, so their lambdas also write a byte or
    // switch RTS.
    struct Case {
        const char* what;
        void (*fault)(ComPortRig&);
        const char* says;
    } cases[] = {
        {"unplugged", [](ComPortRig& r) { r.fake.unplug(); },
         "Lost the line on COM3: the serial device COM3 disappeared"},
        {"CTS wait fails", [](ComPortRig& r) { r.fake.failWaits(); }, "the serial device COM3 disappeared"},
        {"reads time out on a gone adapter", [](ComPortRig& r) { r.fake.vanishQuietly(); },
         "the serial device COM3 disappeared"},
        {"write fails",
         [](ComPortRig& r) {
             r.fake.failWrites = true;
             r.port.writeByte(0x02);
         },
         "cannot write to the serial device COM3"},
        {"RTS fails",
         [](ComPortRig& r) {
             r.fake.failEscapes = true;
             r.port.setRts(false);
         },
         "the serial device COM3 stopped responding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ComPortRig rig;
        ASSERT_TRUE(rig.port.open());
        // Both threads must sit in their waits first, so that the fault meets a running port and
        // not one still starting.
        rig.fake.waitUntilBothPending();
        c.fault(rig);
        // The calls in the faults return nothing that is checked here; the failure reaches the
        // listener only while the loop runs.
        ASSERT_TRUE(rig.loop.runUntil([&] { return !rig.listener.failure.empty(); }, 5s));
        EXPECT_NE(rig.listener.failure.find(c.says), std::string::npos) << rig.listener.failure;
        EXPECT_FALSE(rig.port.isOpen());
        // A failed port gives its handle back by itself: close is the last call although the test
        // did not ask for it.
        EXPECT_EQ(rig.fake.log().back(), "close");
    }
}

TEST(SerialDevicePortWin32, CloseOnASilentLineEndsBothWaitsAndReturns) {
    // The second round has CancelIoEx leave the CTS wait pending, so close() must not depend on
    // it. Clearing the event mask ends that wait too, and without it close() would hang on a
    // silent line.
    for (const bool cancelMissesCommWaits : {false, true}) {
        SCOPED_TRACE(cancelMissesCommWaits ? "CancelIoEx misses the CTS wait" : "CancelIoEx ends both");
        ComPortRig rig;
        rig.fake.cancelMissesCommWaits = cancelMissesCommWaits;
        ASSERT_TRUE(rig.port.open());
        rig.fake.waitUntilBothPending();
        rig.port.close();
        // The fake counts the waits ended by cancelling: the read and the CTS wait, or the read
        // alone when the other is missed.
        EXPECT_EQ(rig.fake.cancelled(), cancelMissesCommWaits ? 1 : 2);
        EXPECT_FALSE(rig.port.isOpen());
        // A copy of its own, so that both iterators below point into the same vector.
        const auto log = rig.fake.log();
        EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
                  (std::vector<std::string>{"mask 0", "CLRRTS", "close"}));
        // Opens again after a close.
        ASSERT_TRUE(rig.port.open());
        // A byte arriving after the second open shows that reading has started again, not merely
        // that the open call succeeded.
        rig.fake.receive({0x42});
        ASSERT_TRUE(rig.loop.runUntil([&] { return rig.listener.bytes.size() == 1; }, 5s));
    }
}

} // namespace
} // namespace ctl
