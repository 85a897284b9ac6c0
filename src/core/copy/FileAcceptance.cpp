#include "core/copy/FileAcceptance.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>

#include "core/common/MessageTexts.h"
#include "core/families/FirmwareImage.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/link/DeviceTypes.h"

namespace ctl {

namespace {

struct Range {
    int first, last;
    bool has(int v) const { return v >= first && v <= last; }
};

bool in(int v, std::initializer_list<Range> ranges) {
    return std::any_of(ranges.begin(), ranges.end(), [v](const Range& r) { return r.has(v); });
}

// Pairs of a connected type with files of other types. A row with a reason refuses
// what it names.
struct TypePair {
    std::initializer_list<Range> connected;
    std::initializer_list<Range> fileTypes;
    std::initializer_list<Range> kinds;
    std::optional<MessageText> refusal = std::nullopt;
};
const TypePair kTypePairs[] = {
    {{{1, 2}, {7, 7}}, {{0, 0}}, {{1, 1}}, std::nullopt},
    {{{5, 6}, {8, 8}, {12, 12}}, {{5, 6}, {8, 8}, {12, 12}}, {{10, 22}}, std::nullopt},
    {{{18, 23}}, {{18, 23}}, {{10, 22}}, std::nullopt},
    {{{24, 24}}, {{18, 24}}, {{11, 12}}, std::nullopt},
    // The pair the controllers' tables allow, but a 1.9 MB write from address 0 would
    // run over the firmware a QZ1 keeps from 0x100000.
    {{{25, 25}, {27, 27}}, {{18, 24}}, {{10, 10}}, msgQz1KeepsFirmware},
    {{{25, 25}, {27, 27}}, {{26, 26}}, {{39, 39}}, std::nullopt},
    {{{28, 28}}, {{15, 15}}, {{0, 0}}, std::nullopt},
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
    return makeError(Tx(msgFileRefused, {fileName, reason}));
}

std::string number(int value) { return std::to_string(value); }

const TypePair* pairRow(int connected, int fileType, std::uint8_t kind) {
    for (const TypePair& p : kTypePairs) {
        if (in(connected, p.connected) && in(fileType, p.fileTypes) && in(kind, p.kinds)) return &p;
    }
    return nullptr;
}

// The payload a data kind must have in the file's window: its family's map, or the map
// the window takes the item kinds from.
std::optional<std::size_t> expectedPayload(const CopyRoute& route, DataKind kind) {
    if (auto parts = payloadParts(route.family->id, kind, 1)) return payloadSize(*parts);
    if (route.window->itemPayloadsOf) {
        if (auto parts = payloadParts(*route.window->itemPayloadsOf, kind, 1)) return payloadSize(*parts);
    }
    return std::nullopt;
}

} // namespace

bool hasCopyableName(std::string_view name) {
    return name.size() >= 3 && (name.ends_with("bin") || name.ends_with("BIN"));
}

std::string nameRefusal(std::string_view name) {
    const std::string_view ending = name.substr(name.size() < 3 ? 0 : name.size() - 3);
    const bool binInAnyCase = ending.size() == 3 && std::equal(ending.begin(), ending.end(), "bin", [](char c, char b) {
                                  return (c | 0x20) == b; // ASCII letters only: "BiN" but not "b\xC9n"
                              });
    if (!binInAnyCase) return Tx(msgNameNotBin);
    return Tx(msgNameMixedCaseBin, {ending, std::string(name.substr(0, name.size() - 3)) + "bin"});
}

std::optional<std::string> fileTypeText(std::uint8_t kind, std::uint8_t deviceType) {
    const auto id = dataKindTextId(kind);
    if (!id) return std::nullopt;
    std::string text = Tx(*id);
    if (const std::string_view suffix = FileTypeSuffix(deviceType); !suffix.empty()) text += " - " + std::string(suffix);
    return text;
}

bool typePairAccepted(int connected, int fileType, std::uint8_t kind) {
    if (connected == fileType) return true;
    const TypePair* row = pairRow(connected, fileType, kind);
    return row != nullptr && !row->refusal;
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
    if (!hasCopyableName(fileName)) return refused(fileName, nameRefusal(fileName));
    if (!signatureMatchesBytes(file)) return refused(fileName, Tx(msgNoSignature));
    if (file.size() < kHeaderFieldsSize) return refused(fileName, Tx(msgShorterThanHeader));
    AcceptedFile a;
    a.kind = file[16];
    a.deviceType = file[17];
    if (const TypePair* row = pairRow(connected, a.deviceType, a.kind); row && row->refusal && connected != a.deviceType) {
        return refused(fileName, Tx(*row->refusal));
    }
    if (!typePairAccepted(connected, a.deviceType, a.kind) || !kindAllowed(connected, a.kind)) {
        return refused(fileName, Tx(msgTypeDoesNotSuit, {number(a.deviceType), number(a.kind), number(connected)}));
    }
    a.needsPlace = !skipsPlacePage(a.deviceType, a.kind);
    a.route = copyRouteForFile(a.deviceType);
    if (!a.route) return refused(fileName, Tx(msgNoCopyWindow, {number(a.deviceType)}));
    const CopyWindow& window = *a.route.window;

    if (isFirmwareKind(a.kind)) {
        const FirmwareRoute* route = firmwareRoute(window, a.deviceType, a.kind);
        if (!route) {
            return refused(fileName, Tx(msgNoFirmwarePath, {window.name, number(a.kind)}));
        }
        if (auto ok = checkFirmwareImage(*route, file); !ok) return refused(fileName, ok.error().message);
        return a;
    }
    auto plan = window.dataPlan(a.kind, CopyTarget{1, 1, 0}, file);
    if (!plan) return refused(fileName, plan.error().message);
    // A kind a read writes holds exactly the payload of its kind.
    const auto dataKind = dataKindFromCode(a.kind);
    if (!dataKind || readJobName(a.kind).empty()) return a;
    const auto payload = expectedPayload(a.route, *dataKind);
    if (!payload) return refused(fileName, Tx(msgNoPayloadLayout, {number(a.deviceType), number(a.kind)}));
    if (file.size() != kDataFileHeaderSize + *payload) {
        return refused(fileName, Tx(msgWrongFileSize, {std::to_string(file.size()), number(a.kind),
                                                       std::to_string(kDataFileHeaderSize + *payload),
                                                       std::to_string(*payload)}));
    }
    return a;
}

} // namespace ctl
