// A simulated controller on a link, all in virtual time, contacted and identified
// through Connection: the base of the read and the copy test rigs. The controller's
// command log is on; a rig whose controller refused or broke on a command fails its
// test, unless the test expects that (expectRefusals).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/common/Language.h"
#include "core/link/Connection.h"
#include "core/link/FakeLine.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

namespace ctl::test {

inline constexpr Micros kSecond = 1'000'000;

struct SimulatorRig {
    // The line "sim:<model>", with the simulator set up from `model` plus `options`
    // (",memory=pattern", ...), which stay out of the port name.
    explicit SimulatorRig(const std::string& model, const std::string& options = "")
        : port("sim:" + model, scheduler, parse(model + options)), link(scheduler, &port),
          connection(link, mainView) {
        setCurrentLanguage(Language::English);
        connection.setIdentifiedHandler([this](const Result<void>& r) { identified = r.ok(); });
        sim().setCommandLogEnabled(true);
    }
    ~SimulatorRig() {
        if (expectRefusals) return;
        int shown = 0;
        for (const sim::CommandRecord& r : sim().commandLog()) {
            if (r.note.empty() || ++shown > 3) continue;
            ADD_FAILURE() << "the controller refused command 0x" << std::hex << int(r.command) << " at 0x"
                          << r.address << ": " << r.note;
        }
    }
    SimulatorRig(const SimulatorRig&) = delete;
    SimulatorRig& operator=(const SimulatorRig&) = delete;
    static sim::SimulatorSetup parse(const std::string& name) {
        auto setup = sim::parseSimulatorName(name);
        EXPECT_TRUE(setup.ok()) << name;
        return setup.ok() ? *setup : sim::SimulatorSetup{};
    }
    sim::ControllerSimulator& sim() { return port.simulator(); }

    // Contact and identification; true when the controller was identified.
    bool identify() {
        if (!connection.startContact(contactView).ok()) return false;
        return scheduler.runUntil([this] { return identified.has_value(); }, 30 * kSecond) && *identified;
    }

    std::vector<std::uint8_t> memoryAt(std::uint32_t address, std::size_t length) {
        auto cursor = sim().memory().at(address);
        std::vector<std::uint8_t> bytes(length);
        for (auto& b : bytes) b = cursor.read();
        return bytes;
    }

    VirtualScheduler scheduler;
    SimulatedPort port;
    SerialLink link;
    RecordingMainView mainView;
    RecordingContactView contactView;
    Connection connection;
    std::optional<bool> identified;
    bool expectRefusals = false;
};

} // namespace ctl::test
