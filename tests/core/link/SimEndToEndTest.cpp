// Contact, identification and disconnect against the controller simulator, for every
// model it plays, in virtual time.
#include <gtest/gtest.h>

#include "core/common/Language.h"
#include "core/app/Texts.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/link/FakeLine.h"
#include "ports/SimulatedPort.h"
#include "sim/ControllerModels.h"
#include "sim/SimulatorName.h"

namespace ctl {
namespace {

using test::RecordingContactView;
using test::RecordingMainView;

// Micros counts microseconds, and the limits built from this are virtual time, so a 90 s limit
// does not make the test take 90 s.
constexpr Micros kSecond = 1'000'000;

// Wires a simulated controller, the link and the connection together as one rig. Members are built
// in the order declared: the port needs the scheduler, the link the port, and the connection the
// link and the view, so that order has to stay.
struct SimRig {
    explicit SimRig(const std::string& model)
        : port("sim:" + model, scheduler, parse(model)), link(scheduler, &port), connection(link, mainView) {
        connection.setIdentifiedHandler([this](const Result<void>& r) {
            identified = r.ok();
            if (!r.ok()) failure = r.error().message;
        });
    }
    // Static because it runs while the members are still being built. A bad name is recorded as a
    // test failure and a default setup stands in, since a constructor cannot stop the test with
    // ASSERT.
    static sim::SimulatorSetup parse(const std::string& model) {
        auto setup = sim::parseSimulatorName(model);
        EXPECT_TRUE(setup.ok()) << model;
        return setup.ok() ? *setup : sim::SimulatorSetup{};
    }
    // False can mean that contact did not start, that the limit passed or that identification
    // failed. Tests expecting a failure therefore also check that identified has a value, which
    // rules out the first two.
    bool identify(Micros limit = 20 * kSecond) {
        if (!connection.startContact(dialog).ok()) return false;
        return scheduler.runUntil([this] { return identified.has_value(); }, limit) && *identified;
    }
    // True once the connection reports the close, false if the limit passes first. The callback
    // holds a reference to a local, which is enough as long as the close comes before the return.
    bool disconnect(Micros limit = 5 * kSecond) {
        bool closed = false;
        connection.disconnect([&] { closed = true; });
        return scheduler.runUntil([&] { return closed; }, limit);
    }
    // Bytes the controller got with mark parity since the trace was enabled.
    std::vector<std::uint8_t> commandsToController() {
        std::vector<std::uint8_t> commands;
        for (const auto& r : port.simulator().trace()) {
            if (r.toController && r.parity == Parity::Mark) commands.push_back(r.byte);
        }
        return commands;
    }
    // Counts bytes of either parity, so a full 18-byte command gives 18 here but a single entry in
    // commandsToController().
    std::size_t bytesToController() {
        std::size_t n = 0;
        for (const auto& r : port.simulator().trace()) n += r.toController ? 1 : 0;
        return n;
    }

    VirtualScheduler scheduler;
    SimulatedPort port;
    SerialLink link;
    RecordingMainView mainView;
    RecordingContactView dialog;
    Connection connection;
    std::optional<bool> identified;
    std::string failure;
};

class EveryModel : public ::testing::TestWithParam<sim::ModelInfo> {};

TEST_P(EveryModel, IdentifiesAndDisconnects) {
    setCurrentLanguage(Language::English);
    const sim::ModelInfo& model = GetParam();
    SimRig rig(std::string(model.alias));
    ASSERT_TRUE(rig.identify()) << rig.failure;
    const Identity& id = rig.connection.identity();
    EXPECT_EQ(id.gDeviceType, model.deviceType);
    EXPECT_EQ(id.gManufacturerCode, model.manufacturerCode);
    EXPECT_EQ(id.extendedLayout(), model.layout == sim::IdentityLayout::Extended);
    EXPECT_TRUE(id.firmwareUsable());
    EXPECT_EQ(rig.mainView.copyEnabled, HasCopySupport(model.deviceType));
    // One combination shows a name of its own: basic layout, device type 4 and manufacturer code
    // 2. The same type with another code or layout shows the usual type name.
    const bool tobrinShown = model.layout == sim::IdentityLayout::Basic && model.deviceType == 4 &&
                             model.manufacturerCode == 2;
    EXPECT_EQ(rig.mainView.fields[IdentityField::DeviceType],
              tobrinShown ? std::string("Tobrin") : MainTypeName(model.deviceType));
    // The basic layout ends at the configured rate, on both ends of the line.
    const int expectedBaud = id.extendedLayout() ? kContactBaudLow : kDefaultConfiguredBaud;
    EXPECT_EQ(rig.port.baud(), expectedBaud);
    EXPECT_EQ(rig.port.simulator().controllerBaud(), expectedBaud);

    // Tracing starts after identification, so the count below covers the disconnect alone: 18
    // bytes, or none for types that disconnect without a command.
    rig.port.simulator().setTraceEnabled(true);
    ASSERT_TRUE(rig.disconnect());
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_TRUE(rig.mainView.failures.empty());
    EXPECT_EQ(rig.bytesToController(), DisconnectsWithoutCommand(model.deviceType) ? 0u : 18u);
}

INSTANTIATE_TEST_SUITE_P(Simulator, EveryModel, ::testing::ValuesIn(sim::simulatorModels().begin(),
                                                                    sim::simulatorModels().end()),
                         [](const auto& info) {
                             std::string name;
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a-b" becomes "a_b". The cast is needed because isalnum()
                             // is undefined for negative char values.
                             for (char c : info.param.alias) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The extended layout does no baud switch, so the rate found at contact stays. The lower limit on
// virtual time is 52 * 48,000 = 2,496,000 microseconds, about 2.5 s.
TEST(SimEndToEnd, ExtendedControllerAt9600StaysAt9600) {
    SimRig rig("digi64u,baud=9600");
    ASSERT_TRUE(rig.identify());
    EXPECT_EQ(rig.port.baud(), 9600);
    EXPECT_GE(rig.scheduler.now(), 52 * 48'000);
}

TEST(SimEndToEnd, BasicControllerAt9600SwitchesToTheConfiguredRate) {
    SimRig rig("kv8,baud=9600");
    // Set before contact, because a basic controller is switched to this rate as part of
    // identification. Checking both ends catches a switch made on one side only.
    rig.link.gBaudRate = 115200;
    ASSERT_TRUE(rig.identify());
    EXPECT_EQ(rig.port.baud(), 115200);
    EXPECT_EQ(rig.port.simulator().controllerBaud(), 115200);
}

TEST(SimEndToEnd, MissingFirmwareReadsThreeBytesAndDisconnectsWithOneByte) {
    SimRig rig("digi32u,firmware=missing");
    rig.port.simulator().setTraceEnabled(true);
    ASSERT_TRUE(rig.identify());
    EXPECT_FALSE(rig.connection.identity().firmwareUsable());
    const auto commands = rig.commandsToController();
    EXPECT_EQ(std::count(commands.begin(), commands.end(), 0x04), 0);
    EXPECT_EQ(rig.mainView.fields[IdentityField::SerialNumber], "-");
    // Drops the identification's bytes, so what follows belongs to the disconnect. Without
    // firmware that is the single byte 0x13, not the 18-byte form.
    rig.port.simulator().clearTrace();
    ASSERT_TRUE(rig.disconnect());
    EXPECT_EQ(rig.bytesToController(), 1u);
    EXPECT_EQ(rig.commandsToController(), (std::vector<std::uint8_t>{0x13}));
}

// The identification has to end by itself within the 30 s limit, close the port and report the
// failure to the main view exactly once.
TEST(SimEndToEnd, ControllerFallingSilentEndsTheIdentification) {
    SimRig rig("digi32u,silent-after=20");
    ASSERT_FALSE(rig.identify(30 * kSecond));
    ASSERT_TRUE(rig.identified.has_value());
    EXPECT_NE(rig.failure.find("stopped answering"), std::string::npos);
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_EQ(rig.mainView.look, MainLook::NotConnected);
    EXPECT_EQ(rig.mainView.failures.size(), 1u);
}

TEST(SimEndToEnd, ControllerFloodingInsteadOfAnsweringEndsTheIdentification) {
    // Bytes nobody asked for, a minute of them: only handshakes keep the identification
    // alive, so it ends at its own time-out.
    SimRig rig("digi32u,flood-after=20,flood-for=60000");
    const Micros start = rig.scheduler.now();
    ASSERT_FALSE(rig.identify(90 * kSecond));
    ASSERT_TRUE(rig.identified.has_value());
    EXPECT_NE(rig.failure.find("stopped answering"), std::string::npos) << rig.failure;
    // Ten seconds is well inside the minute of flooding, so the identification must have ended
    // while bytes were still coming in. If received bytes extended the time-out, this would fail.
    EXPECT_LT(rig.scheduler.now() - start, 10 * kSecond);
    EXPECT_FALSE(rig.port.isOpen());
}

// A lost line gives a different message from a silent controller. It too is reported once,
// although both the link and the connection are affected.
TEST(SimEndToEnd, DroppedLineEndsTheIdentification) {
    SimRig rig("halcyra8,drop-at=50");
    ASSERT_FALSE(rig.identify(30 * kSecond));
    ASSERT_TRUE(rig.identified.has_value());
    EXPECT_NE(rig.failure.find("Lost the line"), std::string::npos);
    EXPECT_FALSE(rig.link.gConnected);
    EXPECT_EQ(rig.mainView.look, MainLook::NotConnected);
    EXPECT_EQ(rig.mainView.failures.size(), 1u);
}

// "Yes" while the identity still loads lands in the middle of a handshake cycle: that
// cycle ends first, then the full disconnect command goes out; nothing is reported.
TEST(SimEndToEnd, DisconnectWhileTheIdentityLoadsCompletesTheCommand) {
    // The delays, from 0 to 0.7 s after the contact dialog closes, make the disconnect land at
    // different points of the loading.
    for (Micros after : {Micros{0}, Micros{1'000}, Micros{20'000}, Micros{700'000}}) {
        SimRig rig("digi32u");
        ASSERT_TRUE(rig.connection.startContact(rig.dialog).ok());
        ASSERT_TRUE(rig.scheduler.runUntil([&] { return rig.dialog.closed; }, 5 * kSecond));
        rig.scheduler.advanceBy(after);
        // Makes sure the identity is still loading. If it had finished, the test would pass
        // without covering the interrupted cycle.
        ASSERT_TRUE(rig.connection.identifying()) << after;
        rig.port.simulator().setTraceEnabled(true);
        ASSERT_TRUE(rig.disconnect()) << after;
        EXPECT_LT(rig.scheduler.now(), kSecond + after + 5 * kSecond);
        EXPECT_FALSE(rig.port.isOpen());
        EXPECT_TRUE(rig.mainView.failures.empty()) << after;
        const auto commands = rig.commandsToController();
        // The one command byte allowed after the request is 0x13, so the identification must not
        // start another read once a disconnect is wanted.
        EXPECT_EQ(commands, (std::vector<std::uint8_t>{0x13})) << after;
        // At most the abandoned cycle's clock byte before the 18 of the command.
        EXPECT_GE(rig.bytesToController(), 18u) << after;
        EXPECT_LE(rig.bytesToController(), 19u) << after;
        EXPECT_EQ(rig.mainView.look, MainLook::NotConnected);
    }
}

TEST(SimEndToEnd, RestartIntoTheLoaderThenContactFindsTheLoader) {
    SimRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    bool closed = false;
    rig.link.startBootEnter([&] { closed = true; });
    ASSERT_TRUE(rig.scheduler.runUntil([&] { return closed; }, 5 * kSecond));
    EXPECT_FALSE(rig.port.isOpen());
    EXPECT_FALSE(rig.port.simulator().firmwarePresent());
    // The first result has to be cleared, or identify() would find it at once and return true
    // before the second contact had finished.
    rig.identified.reset();
    ASSERT_TRUE(rig.identify());
    // The same rig is contacted again: the restart left the simulator without firmware, so
    // identification succeeds but finds the loader.
    EXPECT_FALSE(rig.connection.identity().firmwareUsable());
}

} // namespace
} // namespace ctl
