#include "sim/ControllerModels.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

#include "core/link/DeviceTypes.h"

namespace ctl::sim {
namespace {

using enum Family;
constexpr IdentityLayout kBasic = IdentityLayout::Basic;
constexpr IdentityLayout kExtended = IdentityLayout::Extended;

// Section 3 of the 32U firmware fills pages 450-47F, 42D-42F and 435-445 in this
// order; the 64U and QZ1 families take it in one write at 0x1F0000.
constexpr std::array<FirmwarePiece, 3> kDigi32USection3 = {{{0x045000, 12672}, {0x042D00, 792}, {0x043500, 4488}}};
constexpr std::array<FirmwarePiece, 1> kSlowFlashSection3 = {{{0x1F0000, 0}}};

// A unit sort follows the write of a unit's last part: the 32U's third parts (768
// bytes a unit from 0x048000), the 64U's whole library at 0x150000 or its units' third
// parts (1024 bytes a unit from 0x180000).
constexpr std::array<SortAddresses, 1> kDigi32USorts = {{{0x048000, 768, 99}}};
constexpr std::array<SortAddresses, 2> kDigi64USorts = {{{0x150000, 0, 1}, {0x180000, 1024, 256}}};

// Memory per family. The 64U, QZ1, Quarnel-12 and Blendara images span the whole
// 0x000000-0x1FFFFF address range (4096 pages of 528 bytes), since their firmware
// areas are written at 0x100000 and 0x1F0000; the QZ1 user data is the lower half.
constexpr std::array<FamilyProfile, 9> kFamilies = {{
    {UnitLibrary, "unit library", MemoryGeometry::linear(32 * 1024), {}, {}},
    {Kv, "KV", MemoryGeometry::linear(32 * 1024, 2), {}, {}},
    {Dorvik12, "Dorvik 12", MemoryGeometry::linear(256 * 1024), {}, {}},
    {Digi32U, "32U", MemoryGeometry::paged(0x7E0), kDigi32USection3, kDigi32USorts},
    {Halcyra8, "Halcyra 8", MemoryGeometry::linear(256 * 1024), {}, {}},
    {Digi64U, "64U", MemoryGeometry::paged(8192), kSlowFlashSection3, kDigi64USorts},
    {Qz1, "QZ1", MemoryGeometry::paged(8192), kSlowFlashSection3, {}},
    {Quarnel12, "Quarnel-12", MemoryGeometry::paged(8192), {}, {}},
    {Blendara, "Blendara", MemoryGeometry::paged(8192), {}, {}},
}};

// Older families carry the basic identity layout, the newer ones the extended layout
// (their firmware images carry a loader code).
constexpr std::array<ModelInfo, 27> kModels = {{
    {"genius", 1, 5, UnitLibrary, kBasic},
    {"rx528", 2, 5, UnitLibrary, kBasic},
    {"kv8", 3, 5, Kv, kBasic},
    {"dorvik12", 4, 5, Dorvik12, kBasic},
    {"tobrin", 4, 2, Dorvik12, kBasic},
    {"digi32u", 5, 5, Digi32U, kExtended},
    {"rx256-32", 6, 5, Digi32U, kExtended},
    {"vantrel512", 7, 5, UnitLibrary, kBasic},
    {"corvana32u", 8, 5, Digi32U, kExtended},
    {"kv6", 9, 5, Kv, kBasic},
    {"selvin", 12, 5, Digi32U, kExtended},
    {"quarnel12", 15, 5, Quarnel12, kBasic},
    {"halcyra8", 17, 5, Halcyra8, kBasic},
    {"digi64u", 18, 5, Digi64U, kExtended},
    {"rx256-64", 19, 5, Digi64U, kExtended},
    {"corvana64u", 20, 5, Digi64U, kExtended},
    {"selvin64", 21, 5, Digi64U, kExtended},
    {"digi128u", 22, 5, Digi64U, kExtended},
    {"rx512-64", 23, 5, Digi64U, kExtended},
    {"vantrel768", 24, 5, Digi64U, kExtended},
    {"qz1", 25, 5, Qz1, kExtended},
    {"blendara", 26, 5, Blendara, kExtended},
    {"outdoor1", 27, 5, Qz1, kExtended},
    {"quarnel1", 28, 5, Qz1, kExtended},
    {"halcyra24", 29, 5, Digi64U, kExtended},
    {"quarnel24", 30, 5, Digi64U, kExtended},
    {"vantrel512-64", 31, 5, Digi64U, kExtended},
}};

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    // The four-iterator form of std::equal also compares lengths, so a mere prefix of an alias
    // does not match.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because std::tolower is undefined for negative char values other than
        // EOF.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

const FamilyProfile& familyProfile(Family family) {
    // The enumerator's value is the index, so the rows of kFamilies must stay in the order of the
    // Family enum; a new family needs its row at the same position.
    return kFamilies[static_cast<std::size_t>(family)];
}

std::span<const ModelInfo> simulatorModels() { return kModels; }

const ModelInfo* findModel(std::string_view aliasOrCode) {
    for (const auto& model : kModels) {
        if (equalsIgnoringCase(model.alias, aliasOrCode)) return &model;
    }
    int code = -1;
    const char* end = aliasOrCode.data() + aliasOrCode.size();
    auto [ptr, ec] = std::from_chars(aliasOrCode.data(), end, code);
    // The whole text must be a number: "5x" stops at the x and is refused, as is a value too large
    // for int.
    if (ec != std::errc() || ptr != end || aliasOrCode.empty()) return nullptr;
    // Table order decides between models sharing a type: "4" gives dorvik12, so tobrin is
    // reachable only by its alias.
    for (const auto& model : kModels) {
        if (model.deviceType == code) return &model;
    }
    return nullptr;
}

std::string modelDisplayName(const ModelInfo& model) {
    // The manufacturer code is passed too because type 4 alone cannot tell dorvik12 (5) from
    // tobrin (2).
    return DeviceDisplayName(model.deviceType, model.manufacturerCode);
}

ControllerOptions defaultOptions(const ModelInfo& model) {
    ControllerOptions options;
    options.deviceType = model.deviceType;
    options.family = model.family;
    options.layout = model.layout;
    options.manufacturerCode = model.manufacturerCode;
    // Type 5 gives 100000 + 5000 + 1 = 105001; models that share a device type also share this
    // default serial number.
    options.serialNumber = 100000u + static_cast<std::uint32_t>(model.deviceType) * 1000u + 1u;
    options.loaderCode = static_cast<std::uint8_t>(model.deviceType);
    return options;
}

} // namespace ctl::sim
