// The termios port on a pseudo-terminal: no hardware needed. A pty has no modem lines,
// so only the byte path and the loss of the device are exercised here.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <pty.h>
#include <sys/file.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include "core/link/RealtimeLoop.h"
#include "core/link/VirtualScheduler.h"
#include "ports/PortFactory.h"
#include "ports/SerialDevicePort.h"
#include "support/RecordingPortListener.h"

namespace ctl {
namespace {

using namespace std::chrono_literals;

// Owns only the master end. When openpty fails, master stays -1 and path stays empty, which is
// what the tests assert on before they go on.
struct Pty {
    Pty() {
        int slave = -1;
        char name[128] = {};
        if (openpty(&master, &slave, name, nullptr, nullptr) == 0) {
            path = name;
            ::close(slave); // the port opens it by path
        }
    }
    ~Pty() {
        // The check lets a test close the master itself: it then sets master to -1 and nothing is
        // closed twice.
        if (master >= 0) ::close(master);
    }
    int master = -1;
    std::string path;
};

TEST(SerialDevicePortOnPty, BytesBothWaysThenTheDeviceDisappears) {
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    RealtimeLoop loop;
    SerialDevicePort port(pty.path, pty.path, loop);
    test::RecordingPortListener listener(port);
    auto opened = port.open();
    // A pty that cannot take mark/space parity is a limit of the machine, so the test is skipped;
    // another open error still fails at the assertion below.
    if (!opened.ok() && opened.error().message.find("CMSPAR") != std::string::npos) {
        GTEST_SKIP() << "this kernel's pty drops CMSPAR";
    }
    ASSERT_TRUE(opened.ok()) << opened.error().message;

    // 0xFF and 0x00 are the bytes a terminal set to mark parity errors or breaks treats specially,
    // so they show that the port hands over raw data.
    const std::uint8_t incoming[] = {0x56, 0xFF, 0x00};
    ASSERT_EQ(::write(pty.master, incoming, sizeof incoming), 3);
    // The bytes may come in more than one read, so the loop runs until three are recorded or two
    // seconds have passed.
    ASSERT_TRUE(loop.runUntil([&] { return listener.bytes.size() == 3; }, 2s));
    EXPECT_EQ(listener.bytes, (std::vector<std::uint8_t>{0x56, 0xFF, 0x00}));

    ASSERT_TRUE(port.setParity(Parity::Mark).ok());
    port.writeByte(0x02);
    std::uint8_t out = 0;
    // Clears O_NONBLOCK, so that the read below waits for the byte instead of failing when it has
    // not arrived yet.
    fcntl(pty.master, F_SETFL, 0);
    ASSERT_EQ(::read(pty.master, &out, 1), 1);
    EXPECT_EQ(out, 0x02);

    ::close(pty.master);
    // Without this the destructor would close the same number again, which by then may belong to
    // another descriptor.
    pty.master = -1;
    ASSERT_TRUE(loop.runUntil([&] { return !listener.failure.empty(); }, 2s));
    EXPECT_NE(listener.failure.find("disappeared"), std::string::npos) << listener.failure;
    EXPECT_FALSE(port.isOpen());
}

// Another program holding the device (root included, whom TIOCEXCL does not stop) and a
// second port in this program: both refused at once, before the line is retuned.
TEST(SerialDevicePortOnPty, ADeviceInUseIsRefusedBeforeItsLineIsTouched) {
    Pty pty;
    ASSERT_FALSE(pty.path.empty());
    const int other = ::open(pty.path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    VirtualScheduler scheduler;
    // Asks for 9600 baud before opening, so a port that set up the line before checking for a
    // holder would show up as a changed speed or c_cflag. The settings are read through the
    // descriptor already held, and afresh on each call, so the second call compares with the line
    // as the first port left it. A failed ASSERT leaves only this lambda, not the test.
    const auto refusedWithoutRetuning = [&](const char* holder) {
        termios before{};
        ASSERT_EQ(tcgetattr(other, &before), 0);
        SerialDevicePort second(pty.path, pty.path, scheduler);
        ASSERT_TRUE(second.setBaud(9600).ok());
        auto refused = second.open();
        ASSERT_FALSE(refused.ok()) << holder;
        EXPECT_NE(refused.error().message.find("in use"), std::string::npos) << refused.error().message;
        EXPECT_FALSE(second.isOpen());
        termios after{};
        ASSERT_EQ(tcgetattr(other, &after), 0);
        EXPECT_EQ(after.c_cflag, before.c_cflag) << holder;
        EXPECT_EQ(cfgetospeed(&after), cfgetospeed(&before)) << holder;
    };

    // A flock lock belongs to the open file description, not to the process, so this one stands in
    // for another program although the test itself holds it.
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    refusedWithoutRetuning("another program's lock");
    // The lock has to go before the first port opens, or that port would be refused too.
    ASSERT_EQ(flock(other, LOCK_UN), 0);

    // Stays open to the end of the test, so it is the holder that the second call runs into.
    SerialDevicePort first(pty.path, pty.path, scheduler);
    auto opened = first.open();
    if (!opened.ok() && opened.error().message.find("CMSPAR") != std::string::npos) {
        ::close(other);
        GTEST_SKIP() << "this kernel's pty drops CMSPAR";
    }
    ASSERT_TRUE(opened.ok()) << opened.error().message;
    refusedWithoutRetuning("a port of this program");
    ::close(other);
}

// The two rows with the same path check two parts of one message: what is wrong and what to do
// next. /dev/null exists and can be opened but is no terminal, so it reaches a later check than
// the missing adapter.
TEST(SerialDevicePort, DevicesThatCannotBeUsedGiveAClearError) {
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/dev/ttyNoSuchAdapter7", "/dev/ttyNoSuchAdapter7 does not exist"},
        {"/dev/ttyNoSuchAdapter7", "`controller-cli ports` lists the ports present."}, // the command line's advice
        {"/dev/null", "not a serial port"},
    };
    for (const auto& c : cases) {
        VirtualScheduler scheduler;
        SerialDevicePort port(c.path, c.path, scheduler);
        auto opened = port.open();
        ASSERT_FALSE(opened.ok()) << c.path;
        EXPECT_NE(opened.error().message.find(c.reason), std::string::npos) << opened.error().message;
        EXPECT_FALSE(port.isOpen()) << c.path;
    }
}

TEST(SerialDevicePort, PermissionErrorNamesTheDialoutGroup) {
    // The errno value is passed in directly, so the text can be checked without a device that
    // denies access, even when the tests run as root.
    const std::string message = serialOpenErrorMessage("/dev/ttyS0", EACCES);
    EXPECT_NE(message.find("dialout"), std::string::npos) << message;
}

TEST(LocalPorts, ListingNeverFailsAndGivesDevicePaths) {
    for (const auto& port : listLocalPorts()) {
        // A search limited to position 0 is a prefix test. On a machine without ports the loop
        // body does not run and the test passes.
        EXPECT_EQ(port.path.rfind("/dev/", 0), 0u) << port.path;
        EXPECT_FALSE(port.description.empty());
    }
}

} // namespace
} // namespace ctl
