// A connected simulated controller for the read tests, in virtual time: contact and
// identification through Connection, then read jobs through the transfer engine. The memory
// starts as the simulator's seeded pattern, and expectedPayload() computes what a file
// must hold from that memory and the data-file payload tables, independently of the
// read job tables.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/copy/TransferEngine.h"
#include "core/families/Family.h"
#include "sim/InformationBlock.h"
#include "support/SimulatorRig.h"

namespace ctl::test {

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
    void showRetrying(const std::string& text) override { retries.push_back(text); }
    std::vector<std::string> retries; // every retry notice shown
};

struct ReadRig : SimulatorRig {
    explicit ReadRig(const std::string& model) : SimulatorRig(model, ",memory=pattern"), read(link) {}
    const Family& family() const { return *familyOfController(connection.identity().gDeviceType); }
    const ReadWindow& window() const { return *family().read; }

    // Starts a job; `run()` drives it to its end.
    bool start(const std::string& job, ReadItem item = {}) {
        auto resolved = resolveReadJob(window(), job, item);
        EXPECT_TRUE(resolved.ok()) << (resolved.ok() ? "" : resolved.error().message);
        if (!resolved.ok()) return false;
        outcome.reset();
        read.setFlags(flagsOf(window()));
        read.run(readPlan(window(), *resolved), {}, timeouts, &view, [this](const TransferResult& o) { outcome = o; },
                 "title");
        return true;
    }
    std::optional<TransferResult> run(const std::string& job, ReadItem item = {}) {
        if (!start(job, item)) return std::nullopt;
        finish();
        return outcome;
    }
    void finish(Micros limit = 4 * 3600 * kSecond) {
        scheduler.runUntil([this] { return outcome.has_value(); }, limit);
    }

    sim::MemoryImage& memory() { return port.simulator().memory(); }
    // The file bytes a kind must have, from the memory and the payload tables.
    std::vector<std::uint8_t> expectedPayload(DataKind kind, int n = 0) {
        const auto parts = payloadParts(family().id, kind, n);
        EXPECT_TRUE(parts.has_value());
        std::vector<std::uint8_t> bytes;
        for (const PayloadPart& part : parts.value_or(std::vector<PayloadPart>{})) {
            if (part.source == PayloadSource::InformationBlock) {
                const auto eeprom = port.simulator().eeprom(); // the block is its first 254 bytes
                bytes.insert(bytes.end(), eeprom.begin(), eeprom.begin() + sim::kInformationBlockBytes);
            } else if (part.source == PayloadSource::StepCountByte) {
                bytes.push_back(static_cast<std::uint8_t>(memoryAt(part.address, 1)[0] - 128));
            } else {
                const auto range = memoryAt(part.address, part.length);
                bytes.insert(bytes.end(), range.begin(), range.end());
            }
        }
        return bytes;
    }

    TransferEngine read;
    TransferTimeouts timeouts;
    RecordingTransferView view;
    std::optional<TransferResult> outcome;
};

} // namespace ctl::test
