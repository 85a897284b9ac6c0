#include "core/copy/FileAcceptance.h"

#include <algorithm>
#include <initializer_list>

#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/formats/MemoryMap.h"
#include "core/copy/FirmwarePlan.h"
#include "core/copy/UnitLibraryDownload.h"
#include "core/copy/UnitProfileCheck.h"

namespace ctl {

namespace {

struct Range {
    int first, last;
    bool has(int v) const { return v >= first && v <= last; }
};

bool in(int v, std::initializer_list<Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [v](const Range& r) { return r.has(v); });
}

// Pairs of a connected type with files of other types.
struct TypePair {
    std::initializer_list<Range> connected;
    std::initializer_list<Range> fileTypes;
    std::initializer_list<Range> kinds;
};
const TypePair kTypePairs[] = {
    {{{1, 2}, {7, 7}}, {{0, 0}}, {{1, 1}}},
    {{{5, 6}, {8, 8}, {12, 12}}, {{5, 6}, {8, 8}, {12, 12}}, {{10, 22}}},
    {{{18, 23}}, {{18, 23}}, {{10, 22}}},
    {{{24, 24}}, {{18, 24}}, {{11, 12}}},
    {{{25, 25}, {27, 27}}, {{18, 24}}, {{10, 10}}},
    {{{25, 25}, {27, 27}}, {{26, 26}}, {{39, 39}}},
    {{{28, 28}}, {{15, 15}}, {{0, 0}}},
};

struct KindRule {
    std::initializer_list<Range> connected;
    std::initializer_list<Range> kinds;
};
const KindRule kKindRules[] = {
    {{{1, 2}, {7, 7}}, {{0, 1}}},
    {{{3, 3}, {9, 9}}, {{0, 0}, {10, 10}, {15, 16}}},
    {{{4, 4}}, {{0, 0}, {10, 10}, {15, 16}, {21, 22}}},
    {{{5, 6}, {8, 8}, {12, 12}, {18, 24}}, {{10, 22}, {39, 39}}},
    {{{17, 17}}, {{0, 0}, {10, 10}, {15, 16}, {19, 22}}},
    {{{25, 25}}, {{0, 0}, {10, 10}, {39, 39}}},
};

const KindRule kSkipRules[] = {
    {{{1, 2}, {7, 7}}, {{0, 0}}},
    {{{3, 3}, {9, 9}}, {{0, 0}, {10, 10}, {15, 15}}},
    {{{4, 4}}, {{0, 0}, {10, 10}, {15, 15}, {21, 21}}},
    {{{5, 6}, {8, 8}, {12, 12}, {18, 24}, {29, 31}},
     {{10, 11}, {13, 13}, {15, 15}, {17, 17}, {19, 19}, {21, 21}, {39, 39}}},
    {{{15, 15}, {25, 28}}, {{0, 0}, {10, 10}, {39, 39}}},
    {{{17, 17}}, {{0, 0}, {10, 10}, {15, 15}, {19, 19}, {21, 21}}},
};

Error refused(std::string_view fileName, const std::string& reason) {
    return makeError("\"" + std::string(fileName) + "\" cannot be copied: " + reason);
}

// The data payload a kind must have on the window's family: kinds the family's map
// lacks but the window's item rows serve (the 64U's shapes to records) have the 32U's.
std::optional<std::size_t> expectedPayload(ControllerFamily family, std::uint8_t kind) {
    const auto parsed = dataKindFromCode(kind);
    if (!parsed) return std::nullopt;
    for (ControllerFamily f : {family, ControllerFamily::Digi32U}) {
        if (auto parts = payloadParts(f, *parsed, 1)) return payloadSize(*parts);
        if (family != ControllerFamily::Digi64U) break;
    }
    return std::nullopt;
}

Result<void> checkFirmware(const AcceptedFile& a, std::span<const std::uint8_t> file) {
    const UpgradeWindow& w = *a.window;
    const bool wholeFile = (a.deviceType == 26 && a.kind == 39) || (a.deviceType == 15 && a.kind == 0);
    if (wholeFile) return {};
    const bool fourPhase = w.firmware != FirmwarePath::OnePhase;
    if (fourPhase != (a.kind == kindCode(DataKind::FirmwareExtended))) {
        return makeError("the " + std::string(w.name) + " copy has no firmware path for kind " +
                         std::to_string(a.kind) + " images");
    }
    auto sections = readImageSections(file, w.firmware);
    if (!sections) return sections.error();
    return {};
}

} // namespace

bool hasCopyableName(std::string_view name) {
    return name.size() >= 3 && (name.ends_with("bin") || name.ends_with("BIN"));
}

bool typePairAccepted(int connected, int fileType, std::uint8_t kind) {
    if (connected == fileType) return true;
    return std::any_of(std::begin(kTypePairs), std::end(kTypePairs), [&](const TypePair& p) {
        return in(connected, p.connected) && in(fileType, p.fileTypes) && in(kind, p.kinds);
    });
}

bool kindAllowed(int connected, std::uint8_t kind) {
    for (const KindRule& rule : kKindRules) {
        if (in(connected, rule.connected)) return in(kind, rule.kinds);
    }
    return true; // any other connected type: any kind
}

bool skipsPlacePage(int fileType, std::uint8_t kind) {
    for (const KindRule& rule : kSkipRules) {
        if (in(fileType, rule.connected)) return in(kind, rule.kinds);
    }
    return false;
}

Result<AcceptedFile> acceptFile(int connected, std::string_view fileName, std::span<const std::uint8_t> file) {
    if (!hasCopyableName(fileName)) return refused(fileName, "its name does not end in \"bin\" or \"BIN\".");
    if (!signatureMatchesBytes(file)) return refused(fileName, "it does not begin with the signature of this tool's files.");
    if (file.size() < kHeaderFieldsSize) return refused(fileName, "it is shorter than its header.");
    AcceptedFile a;
    a.kind = file[16];
    a.deviceType = file[17];
    const std::string what = "a file of device type " + std::to_string(a.deviceType) + " and kind " +
                             std::to_string(a.kind);
    if (!typePairAccepted(connected, a.deviceType, a.kind) || !kindAllowed(connected, a.kind)) {
        return refused(fileName, what + " does not suit the connected controller (device type " +
                                     std::to_string(connected) + ").");
    }
    a.needsPlace = !skipsPlacePage(a.deviceType, a.kind);
    a.window = windowForFileType(a.deviceType);

    if (a.window == nullptr) { // the unit-library download
        if (a.kind == kindCode(DataKind::ClassicProjector) && a.deviceType != 0) {
            return refused(fileName, "a one-projector file is a classic-layout profile only with device type 0; "
                                     "this one has device type " + std::to_string(a.deviceType) + ".");
        }
        if (a.kind == kindCode(DataKind::ClassicProjector)) {
            if (auto ok = checkClassicProfile(file); !ok) return refused(fileName, ok.error().message);
        } else if (auto image = readUnitFirmwareImage(file); !image) {
            return refused(fileName, image.error().message);
        }
        return a;
    }
    if (in(connected, {{25, 25}, {27, 27}}) && in(a.deviceType, {{18, 24}}) && a.kind == kindCode(DataKind::AllData)) {
        return refused(fileName, "an all-data file of a 64U-family controller would overwrite the firmware that a "
                                 "QZ1 keeps from address 0x100000.");
    }
    if (isFirmwareKind(a.kind)) {
        if (auto ok = checkFirmware(a, file); !ok) return refused(fileName, ok.error().message);
        return a;
    }
    auto plan = a.window->dataPlan(a.kind, CopyTarget{1, 1});
    if (!plan) return refused(fileName, plan.error().message);
    const auto payload = expectedPayload(a.window->family, a.kind);
    if (!payload) return refused(fileName, what + " has no payload layout on this controller.");
    if (file.size() != kDataFileHeaderSize + *payload) {
        return refused(fileName, "its size is " + std::to_string(file.size()) + " bytes; a kind-" +
                                     std::to_string(a.kind) + " file holds exactly " +
                                     std::to_string(kDataFileHeaderSize + *payload) + " (320 + " +
                                     std::to_string(*payload) + ").");
    }
    return a;
}

} // namespace ctl
