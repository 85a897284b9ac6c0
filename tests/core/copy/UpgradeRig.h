// A simulated controller with a contacted link and the engine of one window, all in
// virtual time, plus builders of data files and firmware images.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/common/LinkConstants.h"
#include "core/formats/DataFileHeader.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/TransferEngine.h"
#include "support/SimulatorRig.h"

namespace ctl::test {

inline std::vector<std::uint8_t> randomBytes(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(n);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    return bytes;
}

// A data file of `kind` and `deviceType` with `payload` after the 320-byte header.
inline std::vector<std::uint8_t> dataFile(std::uint8_t kind, std::uint8_t deviceType,
                                          const std::vector<std::uint8_t>& payload) {
    const auto header = encodeDataFileHeader(kind, deviceType, {}, FileDate{2026, 12, 21});
    std::vector<std::uint8_t> file(header.bytes.begin(), header.bytes.end());
    file.insert(file.end(), payload.begin(), payload.end());
    return file;
}

// A firmware image: header with loader code and section lengths, then the sections
// (section 3 given unscrambled, stored scrambled).
inline std::vector<std::uint8_t> firmwareImage(std::uint8_t kind, std::uint8_t deviceType, std::uint8_t loaderCode,
                                               const std::vector<std::uint8_t>& s1, const std::vector<std::uint8_t>& s2,
                                               const std::vector<std::uint8_t>& s3Plain) {
    std::vector<std::uint8_t> f(64, 0);
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), f.begin());
    f[16] = kind;
    f[17] = deviceType;
    f[23] = loaderCode;
    const auto put24 = [&](std::size_t at, std::size_t v) {
        f[at] = static_cast<std::uint8_t>(v);
        f[at + 1] = static_cast<std::uint8_t>(v >> 8);
        f[at + 2] = static_cast<std::uint8_t>(v >> 16);
    };
    put24(33, s2.size());
    put24(37, s1.size());
    f.insert(f.end(), s1.begin(), s1.end());
    f.insert(f.end(), s2.begin(), s2.end());
    for (std::uint8_t b : s3Plain) f.push_back(link_constants::scrambleImageByte(b));
    return f;
}

struct UpgradeRig : SimulatorRig {
    explicit UpgradeRig(const std::string& model) : SimulatorRig(model) {}

    // Accepts and plans `file`, runs it in the file's window, returns the result.
    TransferResult copy(const std::vector<std::uint8_t>& file, CopyTarget target = {},
                        TransferTimeouts timeouts = {}, Micros limit = 0) {
        auto accepted = acceptFile(connection.identity().gDeviceType, "file.bin", file);
        EXPECT_TRUE(accepted.ok()) << (accepted.ok() ? "" : accepted.error().message);
        if (!accepted) return {};
        auto planned = planCopy(*accepted, file, connection.identity(), target, link.gBaudRate);
        EXPECT_TRUE(planned.ok()) << (planned.ok() ? "" : planned.error().message);
        if (!planned) return {};
        engine.reset(); // its destructor clears the handlers of the same flags
        engine = std::make_unique<TransferEngine>(link, *accepted->window);
        std::optional<TransferResult> result;
        const auto done = [&](const TransferResult& r) { result = r; };
        if (planned->reentry) {
            engine->runReentry(done);
        } else {
            engine->run(std::move(planned->plan), file, timeouts, nullptr, done);
        }
        const Micros wait = limit ? limit : 100000 * kSecond;
        EXPECT_TRUE(scheduler.runUntil([&] { return result.has_value(); }, wait));
        return result.value_or(TransferResult{});
    }

    std::unique_ptr<TransferEngine> engine;
};

} // namespace ctl::test
