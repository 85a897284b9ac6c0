// A simulated controller with a contacted link and the engine of one window, all in
// virtual time, plus builders of data files and firmware images.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/common/LinkConstants.h"
#include "sim/ControllerConstants.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/TransferEngine.h"
#include "core/families/UnitLibrary.h"
#include "support/SimulatorRig.h"

namespace ctl::test {

// The "Data copy to device" window files of `fileType` are copied in.
inline const CopyWindow& windowOfFile(int fileType) { return *copyRouteForFile(fileType).window; }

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
    std::vector<std::uint8_t> file(header.bytes.size() + payload.size());
    std::copy(header.bytes.begin(), header.bytes.end(), file.begin());
    std::copy(payload.begin(), payload.end(), file.begin() + static_cast<std::ptrdiff_t>(header.bytes.size()));
    return file;
}

// A classic profile named `name` with `channels` channels; preset lists of two records
// each (an even value byte, which the simulator answers with all five slots, then the
// 255 terminator, odd, answered as done).
inline std::vector<std::uint8_t> classicProfileFile(const std::string& name, int channels) {
    std::vector<std::uint8_t> payload(778 - 320, 0);
    payload[529 - 320] = static_cast<std::uint8_t>(channels - 1);
    for (std::size_t i = 0; i < 10; ++i) {
        payload[576 - 320 + i] = static_cast<std::uint8_t>((i < name.size() ? name[i] : ' ') ^ link_constants::kCommentMask);
    }
    for (int c = 0; c < channels; ++c) {
        std::vector<std::uint8_t> record(46, 0x6B);
        record[0] = 10;
        payload.insert(payload.end(), record.begin(), record.end());
        record[0] = 255;
        payload.insert(payload.end(), record.begin(), record.end());
    }
    return dataFile(1, 0, payload);
}

// A firmware image: header with loader code and section lengths, then the sections
// (section 3 given unscrambled, stored scrambled). Signature and scrambling are the
// controllers' own (the simulator's copy), so that a wrong value in the program fails.
inline std::vector<std::uint8_t> firmwareImage(std::uint8_t kind, std::uint8_t deviceType, std::uint8_t loaderCode,
                                               const std::vector<std::uint8_t>& s1, const std::vector<std::uint8_t>& s2,
                                               const std::vector<std::uint8_t>& s3Plain) {
    std::vector<std::uint8_t> f(64, 0);
    std::copy(sim::constants::kFileSignature.begin(), sim::constants::kFileSignature.end(), f.begin());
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
    for (std::uint8_t b : s3Plain) f.push_back(sim::constants::scrambleImageByte(b));
    return f;
}

struct UpgradeRig : SimulatorRig {
    explicit UpgradeRig(const std::string& model) : SimulatorRig(model) {}

    // Accepts and plans `file` as the copy wizard does, runs it in the file's window
    // (for the unit-library controllers their download window, a profile after the
    // free-place check), returns the result.
    TransferResult copy(const std::vector<std::uint8_t>& file, CopyTarget target = {},
                        TransferTimeouts timeouts = {}, Micros limit = 0) {
        auto accepted = acceptFile(connection.identity().gDeviceType, "file.bin", file);
        EXPECT_TRUE(accepted.ok()) << (accepted.ok() ? "" : accepted.error().message);
        if (!accepted) return {};
        if (placeListFor(*accepted->route.window, accepted->kind) == PlaceList::FreePlaceCheck) {
            const TransferResult checked = runUnitLibrary(freePlaceCheckPlan(), file, timeouts, limit);
            if (checked.outcome != TransferOutcome::Ready) return checked;
            target.nameSlot = decodeFreePlaceAnswer(engine->buffer()).nameSlot;
        }
        auto planned = planCopy(*accepted, file, connection.identity(), target, link.gBaudRate);
        EXPECT_TRUE(planned.ok()) << (planned.ok() ? "" : planned.error().message);
        if (!planned) return {};
        engine.reset(); // its destructor clears the handlers of the same flags
        engine = std::make_unique<TransferEngine>(link, *accepted->route.window);
        if (planned->reentry) return wait([&](auto done) { engine->runReentry(done); }, limit);
        return wait([&](auto done) { engine->run(std::move(planned->plan), file, timeouts, nullptr, done); }, limit);
    }

    // Runs one plan of the unit-library download window.
    TransferResult runUnitLibrary(TransferPlan plan, const std::vector<std::uint8_t>& file, TransferTimeouts timeouts = {},
                                  Micros limit = 0) {
        engine.reset();
        engine = std::make_unique<TransferEngine>(link, windowOfFile(2));
        return wait([&](auto done) { engine->run(std::move(plan), file, timeouts, nullptr, done); }, limit);
    }

    std::unique_ptr<TransferEngine> engine;

private:
    template <typename Start>
    TransferResult wait(Start start, Micros limit) {
        std::optional<TransferResult> result;
        start([&](const TransferResult& r) { result = r; });
        EXPECT_TRUE(scheduler.runUntil([&] { return result.has_value(); }, limit ? limit : 100000 * kSecond));
        return result.value_or(TransferResult{});
    }
};

} // namespace ctl::test
