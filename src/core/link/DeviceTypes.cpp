/*
 * Answers questions about a device-type code from constant tables and short code lists. The two
 * table lookups share one range check and turn a code outside the table into a translated
 * "unknown" text with the number in it, so callers can pass a code as received. The capability
 * checks answer false for codes they do not know. Nothing here changes state; only the current
 * language affects a result, and only for unknown codes.
 */
#include "core/link/DeviceTypes.h"

#include <array>

namespace ctl {
namespace {

// The two columns may differ for the same code: code 21 has the word "Controller" only in the
// operation column.
struct TypeNames {
    std::string_view mainWindow;
    std::string_view operation;
};

// The row position is the device code, so rows must not be moved or removed. Too many rows fail to
// compile, but too few would compile and leave empty names at the end.
constexpr std::array<TypeNames, kDeviceTypeCount> kTypeNames = {{
    {"Common", "Common"},
    {"Dirodi Durorezudu", "Tamrode genius"},
    {"RX-528 Controller", "RX-528 Controller"},
    {"KV-8/32 Controller", "KV-8/32 Controller"},
    {"Dorvik 12 Controller", "Dorvik 12 Controller"},
    {"Tamrode digi 32U", "Tamrode digi 32U"},
    {"RX-256/32", "RX-256/32"},
    {"Vantrel 512", "Vantrel 512"},
    {"Corvana digi 32U", "Corvana digi 32U"},
    {"KV-6/32 Controller", "KV-6/32 Controller"},
    {"nem definiált", "not defined"},
    {"nem definiált", "not defined"},
    {"Selvin Controller", "Selvin Controller"},
    {"nem definiált", "not defined"},
    {"nem definiált", "not defined"},
    {"nem definiált", "Quarnel-12"},
    {"nem definiált", "not defined"},
    {"Halcyra 8 Controller", "Halcyra 8 Controller"},
    {"Tamrode digi 64U", "Tamrode digi 64U"},
    {"RX-256/64", "RX-256/64"},
    {"Corvana digi 64U", "Corvana digi 64U"},
    {"Selvin 64", "Selvin 64 Controller"},
    {"Tamrode digi 128U", "Tamrode digi 128U"},
    {"RX-512/64", "RX-512/64"},
    {"VANTREL 768", "VANTREL 768"},
    {"QZ1 Colour Changer", "QZ1 Colour Changer"},
    {"Blendara", "Blendara"},
    {"Tamrode Outdoor 1", "Tamrode Outdoor 1"},
    {"Quarnel Controller 1", "Quarnel Controller 1"},
    {"Halcyra 24", "Halcyra 24"},
    {"Quarnel 24", "Quarnel 24"},
    {"Vantrel 512", "Vantrel 512"},
}};

// Addresses under the reserved .example domain: this tool names no real company.
constexpr std::array<Distributor, kDistributorCount> kDistributors = {{
    {"Vostrel", "www.vostrel.example", "info@vostrel.example"},
    {"Sarnoth", "www.sarnoth.example", "info@sarnoth.example"},
    {"KRV", "www.krv.example", "info@krv.example"},
    {"PMZ", "www.pmz.example", "info@pmz.example"},
    {"9PINE", "www.9pine.example", "info@9pine.example"},
    {"Quarn Technik", "www.quarn-technik.example", "info@quarn-technik.example"},
    {"Vellar", "www.vellar.example", "info@vellar.example"},
    {"ORTA", "www.orta.example", "info@orta.example"},
}};

// The order has to match the index that languageColumn() returns, since the text is picked by
// position.
constexpr std::array<std::string_view, kLanguageCount> kUnknownDevice = {
    "ismeretlen eszköz", "unknown device", "unbekanntes Gerät", "appareil inconnu",
    "onbekend apparaat"};

// The code is signed, so negative values need their own test before it is cast to an index.
bool inTable(std::int32_t code) { return code >= 0 && code < kDeviceTypeCount; }

} // namespace

std::string UnknownDeviceName(std::int32_t code, Language lang) {
    return std::string(kUnknownDevice[static_cast<std::size_t>(languageColumn(lang))]) + " (" +
           std::to_string(code) + ")";
}

std::string MainTypeName(std::int32_t code) {
    if (!inTable(code)) return UnknownDeviceName(code, currentLanguage());
    return std::string(kTypeNames[static_cast<std::size_t>(code)].mainWindow);
}

std::string OperationTypeName(std::int32_t code) {
    if (!inTable(code)) return UnknownDeviceName(code, currentLanguage());
    return std::string(kTypeNames[static_cast<std::size_t>(code)].operation);
}

std::string_view ManufacturerTypeName(std::int32_t deviceType, std::uint8_t manufacturerCode) {
    if (deviceType == 4 && manufacturerCode == 2) return "Tobrin";
    return {};
}

// The name for another manufacturer wins; an empty one means that the pair has none, and the
// operation table decides. An unknown type therefore still gets a printable name.
std::string DeviceDisplayName(std::int32_t deviceType, std::uint8_t manufacturerCode) {
    const std::string_view branded = ManufacturerTypeName(deviceType, manufacturerCode);
    return branded.empty() ? OperationTypeName(deviceType) : std::string(branded);
}

std::string_view FileTypeSuffix(std::int32_t code) {
    switch (code) {
    case 15: return "Quarnel12";
    case 26: return "Blendara";
    default: return {};
    }
}

// Works by exclusion: a code inside the table has copy support unless it is listed, so a newly
// added row gets it by default. Codes 15 and 26 are excluded although FileTypeSuffix() knows files
// for them.
bool HasCopySupport(std::int32_t code) {
    if (!inTable(code)) return false;
    switch (code) {
    case 0: case 10: case 11: case 13: case 14: case 15: case 16: case 26: return false;
    default: return true;
    }
}

// Works by inclusion, the opposite of HasCopySupport(): a new code stays false until it is listed,
// and no range check is needed.
bool IsUpdateableBasicType(std::int32_t code) {
    switch (code) {
    case 1: case 2: case 3: case 4: case 7: case 9: case 17: return true;
    default: return false;
    }
}

// All three codes are also in the updateable list above, but the other updateable types do need
// the command.
bool DisconnectsWithoutCommand(std::int32_t code) { return code == 1 || code == 2 || code == 7; }

// A row outside 0..7 falls back to row 0, so the reference is valid for any argument; it points
// into a constant table and stays valid for the whole run.
const Distributor& distributor(int row) {
    return kDistributors[static_cast<std::size_t>(row < 0 || row >= kDistributorCount ? 0 : row)];
}

} // namespace ctl
