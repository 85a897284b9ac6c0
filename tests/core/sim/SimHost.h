// A host end for simulator tests: drives the line as the program does, in virtual time,
// and records what comes back. Every wait has a limit, so no test can hang.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/link/VirtualScheduler.h"
#include "sim/ControllerCommands.h"
#include "sim/ControllerSimulator.h"
#include "sim/SimulatorName.h"

namespace ctl::sim::testing {

inline constexpr Micros kWaitLimit = 2'000'000; // 2 s of virtual time per wait

struct SimHost : HostEndListener {
    explicit SimHost(SimulatorSetup setup) : simulator(scheduler, std::move(setup)) {
        simulator.setHostListener(this);
        simulator.hostOpen();
        simulator.hostSetRts(false);
    }
    static SimulatorSetup model(const std::string& name) {
        auto setup = parseSimulatorName(name);
        EXPECT_TRUE(setup.ok()) << (setup.ok() ? "" : setup.error().message);
        return *setup;
    }

    void onByteFromController(std::uint8_t byte, Parity) override { received.push_back(byte); }
    void onCtsChanged(bool level) override { ctsChanges.push_back(level); }
    void onLineDropped(const std::string&) override { dropped = true; }

    // Sends the contact polls P1, P2, P3, ... (`count` of them) 48 ms apart with RTS off.
    std::string poll(int baud, int count) {
        simulator.hostSetBaud(baud);
        simulator.hostSetParity(Parity::Space);
        received.clear();
        for (int i = 0; i < count; ++i) {
            simulator.hostWrite(link_constants::kContactPoll[static_cast<std::size_t>(i % 3)]);
            scheduler.advanceBy(48'000);
        }
        return std::string(received.begin(), received.end());
    }

    bool waitFor(const std::function<bool()>& done) { return scheduler.runUntil(done, kWaitLimit); }

    // One handshake cycle as the program runs it. Returns the answer byte, if one came.
    std::optional<std::uint8_t> cycle(std::uint8_t byte, Parity parity, bool expectAnswer) {
        received.clear();
        simulator.hostSetRts(true);
        if (!waitFor([&] { return simulator.cts(); })) return std::nullopt;
        simulator.hostSetParity(parity);
        simulator.hostWrite(byte);
        std::optional<std::uint8_t> answer;
        if (expectAnswer) {
            if (waitFor([&] { return !received.empty(); })) answer = received.front();
        }
        simulator.hostSetRts(false);
        waitFor([&] { return !simulator.cts(); });
        return answer;
    }

    // A guarded command: the command byte, 16 guard bytes with `seed`, then `data`.
    void guarded(std::uint8_t command, std::uint8_t seed, const std::vector<std::uint8_t>& data,
                 int wrongGuardAt = 0) {
        cycle(command, Parity::Mark, false);
        for (int i = 1; i <= 16; ++i) {
            std::uint8_t guard = guardByte(i, seed);
            if (i == wrongGuardAt) guard ^= 0x01;
            cycle(guard, Parity::Space, false);
        }
        for (std::uint8_t d : data) cycle(d, Parity::Space, false);
    }

    // Reads `count` bytes of a block command (0x02 identity, 0x04 boot information).
    std::vector<std::uint8_t> readBlock(std::uint8_t command, int count) {
        std::vector<std::uint8_t> block;
        for (int i = 0; i < count; ++i) {
            auto answer = cycle(command, i == 0 ? Parity::Mark : Parity::Space, true);
            if (!answer) break;
            block.push_back(*answer);
        }
        return block;
    }

    VirtualScheduler scheduler;
    ControllerSimulator simulator;
    std::vector<std::uint8_t> received;
    std::vector<bool> ctsChanges;
    bool dropped = false;
};

} // namespace ctl::sim::testing
