#include "core/families/FirmwareImage.h"

#include <algorithm>
#include <string>

#include "core/common/LinkConstants.h"
#include "core/common/MessageTexts.h"
#include "core/families/UnitLibrary.h"
#include "core/link/SerialLink.h"

namespace ctl {
namespace lc = link_constants;

namespace {

std::uint32_t read24(std::span<const std::uint8_t> f, std::size_t at) {
    return std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16;
}

// 0x05 with the given guard bytes, then `length` bytes from `offset`, twice.
TransferStep stream(int phase, std::span<const std::uint8_t, 16> guards, std::uint32_t offset, std::uint32_t length) {
    TransferStep step;
    step.mode = StepMode::SectionStream;
    step.phaseFlag = static_cast<std::uint8_t>(phase);
    step.phaseTimeout = true;
    step.head.push_back(markByte(kCmdStream));
    for (std::uint8_t g : guards) step.head.push_back(spaceByte(g));
    step.body = stepBody(BodySource::File, offset, length, 2);
    return step;
}

std::array<std::uint8_t, 16> loaderGuards() {
    std::array<std::uint8_t, 16> g{};
    for (int i = 1; i <= 16; ++i) g[static_cast<std::size_t>(i - 1)] = lc::loaderGuard(i);
    return g;
}

std::array<std::uint8_t, 16> guards(std::uint8_t seed) {
    std::array<std::uint8_t, 16> g{};
    for (int i = 1; i <= 16; ++i) g[static_cast<std::size_t>(i - 1)] = GuardByte(i, seed);
    return g;
}

TransferStep section3Write(std::uint32_t address, std::uint32_t offset, std::uint32_t length) {
    TransferStep step = sectorWriteFromFile(address, length, offset);
    step.phaseFlag = 4;
    step.phaseTimeout = true;
    step.body.unscramble = true;
    return step;
}

// The most section 3 may hold: the sum of phase 4's writes, unless the last runs to the end.
std::optional<std::uint64_t> section3Room(const FirmwareRoute& route) {
    std::uint64_t room = 0;
    for (const SectorPiece& piece : route.section3) {
        if (piece.length == 0) return std::nullopt;
        room += piece.length;
    }
    return room;
}

std::string hexAddresses(const FirmwareRoute& route) {
    std::string text;
    for (const SectorPiece& piece : route.section3) {
        char part[48];
        std::snprintf(part, sizeof part, "%s%u bytes at 0x%06X", text.empty() ? "" : ", ", piece.length, piece.address);
        text += part;
    }
    return text;
}

TransferPlan fourPhasePlan(const FirmwareRoute& route, const ImageSections& s, std::size_t fileSize,
                           const FirmwareTarget& target) {
    TransferPlan plan;
    plan.total = static_cast<std::int64_t>(fileSize) + s.a - s.b - kImagePayloadOffset;
    if (!target.firmwareUsable) {
        plan.total += 2 * std::int64_t{s.b};
        plan.steps.push_back(stream(1, loaderGuards(), kImagePayloadOffset, s.b));
        TransferStep baud;
        baud.mode = StepMode::BaudSwitch;
        baud.phaseFlag = 2;
        baud.phaseTimeout = true;
        baud.counted = false;
        baud.switchBaudAfter = true;
        baud.head.push_back(markByte(kCmdBaudSwitch));
        for (std::uint8_t g : guards(lc::kSeedBaudSwitch)) baud.head.push_back(spaceByte(g));
        baud.head.push_back(spaceByte(BaudCode(target.configuredBaud)));
        plan.steps.push_back(std::move(baud));
    }
    plan.steps.push_back(stream(3, guards(lc::kSeedStream05), kImagePayloadOffset + s.b, s.a));

    const std::uint32_t start3 = kImagePayloadOffset + s.b + s.a;
    if (s.section3 == 0) { // the image ends with section 2: only the address command goes out
        TransferStep lone;
        lone.phaseFlag = 4;
        lone.phaseTimeout = true;
        lone.head.push_back(markByte(kCmdSetAddress));
        plan.steps.push_back(std::move(lone));
        return plan;
    }
    std::uint32_t done = 0;
    for (const SectorPiece& piece : route.section3) {
        if (done == s.section3) break;
        const std::uint32_t rest = s.section3 - done;
        const std::uint32_t n = piece.length == 0 ? rest : std::min(piece.length, rest);
        plan.steps.push_back(section3Write(piece.address, start3 + done, n));
        done += n;
    }
    return plan;
}

TransferPlan onePhasePlan(const ImageSections& s, std::size_t fileSize) {
    TransferPlan plan;
    plan.total = static_cast<std::int64_t>(fileSize) + s.a - kImagePayloadOffset;
    plan.steps.push_back(stream(1, guards(lc::kSeedStream05), kImagePayloadOffset, s.a));
    return plan;
}

TransferPlan wholeFilePlan(std::size_t fileSize) {
    TransferPlan plan;
    plan.total = static_cast<std::int64_t>(fileSize);
    plan.steps.push_back(sectorWriteFromFile(0x100000, static_cast<std::uint32_t>(fileSize), 0));
    return plan;
}

} // namespace

Result<ImageSections> readImageSections(std::span<const std::uint8_t> file, const FirmwareRoute& route) {
    if (file.size() < kImagePayloadOffset) {
        return makeError(Tx(msgImageShorterThanHeader, {std::to_string(file.size())}));
    }
    ImageSections s;
    s.loaderCode = file[kImageLoaderCodeOffset];
    s.a = read24(file, 33);
    const std::uint64_t after = file.size() - kImagePayloadOffset;
    if (route.path == FirmwarePath::OnePhase) {
        if (s.a > after) {
            return makeError(Tx(msgSectionLengthPastEnd, {std::to_string(s.a), std::to_string(after)}));
        }
        return s;
    }
    s.b = read24(file, 37);
    if (std::uint64_t{s.a} + s.b > after) {
        return makeError(Tx(msgSectionLengthsPastEnd, {std::to_string(s.a), std::to_string(s.b), std::to_string(after)}));
    }
    s.section3 = static_cast<std::uint32_t>(after - s.a - s.b);
    if (const auto room = section3Room(route); room && s.section3 > *room) {
        return makeError(Tx(msgSection3TooLarge, {std::to_string(s.section3), std::to_string(*room), hexAddresses(route)}));
    }
    return s;
}

Result<void> checkFirmwareImage(const FirmwareRoute& route, std::span<const std::uint8_t> file) {
    switch (route.path) {
    case FirmwarePath::WholeFile: return {};
    case FirmwarePath::UnitLibrary: {
        auto image = readUnitFirmwareImage(file);
        if (!image) return image.error();
        return {};
    }
    case FirmwarePath::FourPhases:
    case FirmwarePath::OnePhase: break;
    }
    auto sections = readImageSections(file, route);
    if (!sections) return sections.error();
    return {};
}

Result<FirmwarePlan> planFirmware(const FirmwareRoute& route, std::span<const std::uint8_t> file,
                                  const FirmwareTarget& target) {
    FirmwarePlan result;
    switch (route.path) {
    case FirmwarePath::WholeFile:
        result.plan = wholeFilePlan(file.size());
        return result;
    case FirmwarePath::UnitLibrary: {
        auto image = readUnitFirmwareImage(file);
        if (!image) return image.error();
        result.plan = unitFirmwarePlan(*image);
        return result;
    }
    case FirmwarePath::OnePhase:
    case FirmwarePath::FourPhases: break;
    }
    auto sections = readImageSections(file, route);
    if (!sections) return sections.error();
    if (route.path == FirmwarePath::OnePhase) {
        result.plan = onePhasePlan(*sections, file.size());
        return result;
    }
    if (target.firmwareUsable && sections->loaderCode != target.loaderCode) {
        result.reentry = true;
        return result;
    }
    result.plan = fourPhasePlan(route, *sections, file.size(), target);
    return result;
}

} // namespace ctl
