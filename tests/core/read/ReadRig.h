// A connected simulated controller for the read tests, in virtual time: contact and
// identification through Connection, then read jobs through ReadOperation. The memory
// starts as the simulator's seeded pattern, and expectedPayload() computes what a file
// must hold from that memory and the data-file payload tables, independently of the
// read job tables.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/app/Language.h"
#include "core/link/Connection.h"
#include "core/link/FakeLine.h"
#include "core/read/ReadOperation.h"
#include "core/transfer/MemoryMap.h"
#include "ports/SimulatedPort.h"
#include "sim/InformationBlock.h"
#include "sim/SimulatorName.h"

namespace ctl::test {

inline constexpr Micros kSecond = 1'000'000;

// Records what the read window would show.
struct RecordingTransferView : TransferView {
    std::string title, line1, line2;
    TransferProgressState last;
    std::vector<std::string> remaining; // every remaining-time text shown
    std::optional<bool> cancelVisible;
    bool busy = false;
    bool closed = false;
    void showTransferTexts(const std::string& t, const std::string& a, const std::string& b) override {
        title = t, line1 = a, line2 = b;
    }
    void showTransferProgress(const TransferProgressState& p) override {
        last = p;
        const std::string text = remainingTimeText(p);
        if (remaining.empty() || remaining.back() != text) remaining.push_back(text);
    }
    void setCancelVisible(bool v) override { cancelVisible = v; }
    void setBusy(bool b) override { busy = b; }
    void closeTransferWindow() override { closed = true; }
};

struct ReadRig {
    explicit ReadRig(const std::string& model)
        : port("sim:" + model, scheduler, parse(model + ",memory=pattern")), link(scheduler, &port),
          connection(link, mainView), read(link) {
        setCurrentLanguage(Language::English);
        connection.setIdentifiedHandler([this](const Result<void>& r) { identified = r.ok(); });
    }
    static sim::SimulatorSetup parse(const std::string& name) {
        auto setup = sim::parseSimulatorName(name);
        EXPECT_TRUE(setup.ok()) << name;
        return setup.ok() ? *setup : sim::SimulatorSetup{};
    }
    bool identify() {
        if (!connection.startContact(contactView).ok()) return false;
        return scheduler.runUntil([this] { return identified.has_value(); }, 30 * kSecond) && *identified;
    }
    const ReadFamily& family() const { return *readFamilyOfDeviceType(connection.identity().gDeviceType); }

    // Starts a job; `run()` drives it to its end.
    bool start(const std::string& job, ReadItem item = {}) {
        auto resolved = resolveReadJob(family(), job, item);
        EXPECT_TRUE(resolved.ok()) << (resolved.ok() ? "" : resolved.error().message);
        if (!resolved.ok()) return false;
        outcome.reset();
        read.start(family(), *resolved, "title", view, [this](const ReadOutcome& o) { outcome = o; });
        return true;
    }
    std::optional<ReadOutcome> run(const std::string& job, ReadItem item = {}) {
        if (!start(job, item)) return std::nullopt;
        finish();
        return outcome;
    }
    void finish(Micros limit = 4 * 3600 * kSecond) {
        scheduler.runUntil([this] { return outcome.has_value(); }, limit);
    }

    sim::MemoryImage& memory() { return port.simulator().memory(); }
    std::vector<std::uint8_t> memoryBytes(std::uint32_t address, std::uint32_t length) {
        std::vector<std::uint8_t> bytes;
        auto cursor = memory().at(address);
        for (std::uint32_t i = 0; i < length; ++i) bytes.push_back(cursor.read());
        return bytes;
    }
    // The file bytes a kind must have, from the memory and the payload tables.
    std::vector<std::uint8_t> expectedPayload(DataKind kind, int n = 0) {
        const auto parts = payloadParts(family().family, kind, n);
        EXPECT_TRUE(parts.has_value());
        std::vector<std::uint8_t> bytes;
        for (const PayloadPart& part : parts.value_or(std::vector<PayloadPart>{})) {
            if (part.source == PayloadSource::InformationBlock) {
                const auto eeprom = port.simulator().eeprom(); // the block is its first 254 bytes
                bytes.insert(bytes.end(), eeprom.begin(), eeprom.begin() + sim::kInformationBlockBytes);
            } else if (part.source == PayloadSource::StepCountByte) {
                bytes.push_back(static_cast<std::uint8_t>(memoryBytes(part.address, 1)[0] - 128));
            } else {
                const auto range = memoryBytes(part.address, part.length);
                bytes.insert(bytes.end(), range.begin(), range.end());
            }
        }
        return bytes;
    }

    VirtualScheduler scheduler;
    SimulatedPort port;
    SerialLink link;
    RecordingMainView mainView;
    RecordingContactView contactView;
    Connection connection;
    ReadOperation read;
    RecordingTransferView view;
    std::optional<bool> identified;
    std::optional<ReadOutcome> outcome;
};

} // namespace ctl::test
