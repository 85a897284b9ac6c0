// Names and capabilities of the controller device-type codes 0..31, and the
// distributor table. Codes outside the tables get a defined "unknown device" name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/common/Language.h"

namespace ctl {

inline constexpr int kDeviceTypeCount = 32;

// Name shown on the main window's connected page (not translated).
std::string MainTypeName(std::int32_t code);
// Name used in every other window: captions, device information, event-editor menu.
std::string OperationTypeName(std::int32_t code);
// The connected device's name in operation windows: the operation-table name, or
// "Tobrin" for type 4 built for manufacturer 2.
std::string DeviceDisplayName(std::int32_t deviceType, std::uint8_t manufacturerCode);
// The name a controller built for another manufacturer carries instead of the table's:
// "Tobrin" for type 4 of manufacturer 2; empty for every other pair.
std::string_view ManufacturerTypeName(std::int32_t deviceType, std::uint8_t manufacturerCode);
// What the copy wizard adds to a file's type text for files of this code: "Quarnel12"
// (15) and "Blendara" (26), whose firmware a QZ1-family controller writes; empty for
// every other code.
std::string_view FileTypeSuffix(std::int32_t code);
// Whether the copy commands are offered for this code.
bool HasCopySupport(std::int32_t code);

// Basic identity layout: types whose software this program can update.
bool IsUpdateableBasicType(std::int32_t code);
// Types that are disconnected by closing the port, without the disconnect command.
bool DisconnectsWithoutCommand(std::int32_t code);

// The name of a code outside 0..31, in the given language, e.g. "unknown device (40)".
std::string UnknownDeviceName(std::int32_t code, Language lang);

struct Distributor {
    std::string_view brand;
    std::string_view web;
    std::string_view email;
};
inline constexpr int kDistributorCount = 8;
const Distributor& distributor(int row);

// This build is made for distributor row 5: its logo, About and device information,
// and the two device types the device information dialog lists.
inline constexpr int kBuildDistributorRow = 5;
inline constexpr std::int32_t kEventEditorDeviceType = 28;
inline constexpr std::int32_t kSecondInfoDeviceType = 15;

} // namespace ctl
