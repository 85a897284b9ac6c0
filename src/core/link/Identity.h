// The identity of the connected controller, as read from its 128-byte identity block
// and its boot-information block, and the texts the windows show for it.
#pragma once

#include <cstdint>
#include <string>

#include "core/common/Language.h"
#include "core/common/TwoDigits.h"

namespace ctl {

inline constexpr std::uint8_t kExtendedLayoutMarker = 39; // first byte of the extended layout
inline constexpr std::uint8_t kFirmwareUsableState = 90;  // "Z": firmware present and usable
inline constexpr std::uint8_t kBootVersionWhenZero = 0x10; // a boot byte 0 means version 1.0
inline constexpr int kIdentityBlockSize = 128;
inline constexpr int kBootInfoBlockSize = 7;

struct Identity {
    std::uint8_t gIdentFormat = 0;      // first identity byte; 39 = extended layout
    std::int32_t gDeviceType = 0;       // index of the device-type tables
    std::uint8_t gSoftwareState = 0;    // extended layout: 90 = firmware usable
    std::uint8_t gLoaderCode = 0;       // extended layout only
    std::uint8_t gManufacturerCode = 0; // distributor code
    std::uint32_t gSerialNumber = 0;
    std::string gProdYear, gProdMonth, gProdDay;          // "20" + two digits; two; two
    std::string gReleaseYear, gReleaseMonth, gReleaseDay; // same form
    std::uint8_t gBootVersion = 0;      // high nibble major, low nibble minor; 0 = not read
    std::string softwareVersion;        // " v.3.07", empty until read
    std::uint8_t displayMinimum = 0, displayMaximum = 0, displayOptimum = 0;
    int bytesRead = 0;                  // identity-block bytes received so far

    // The type and, in the extended layout, the software state have arrived: what the
    // disconnect decides by is known (a disconnect may come while the block still loads).
    bool deviceTypeRead() const { return bytesRead >= 2; }
    bool softwareStateRead() const { return !extendedLayout() || bytesRead >= 3; }

    bool extendedLayout() const { return gIdentFormat == kExtendedLayoutMarker; }
    // False only for an extended-layout controller whose firmware is missing.
    bool firmwareUsable() const {
        return !extendedLayout() || gSoftwareState == kFirmwareUsableState;
    }
    bool productionDateRead() const { return !gProdDay.empty(); }
    bool releaseDateRead() const { return !gReleaseDay.empty(); }
};

// " 2005.03.12." in Hungarian, " 12/03/2005" in every other language.
std::string ProductionDateText(const Identity& identity, Language lang);
// "2005.04.01." in Hungarian, "01/04/2005" in every other language.
std::string ReleaseDateText(const Identity& identity, Language lang);
// " " followed by the serial number in unsigned decimal.
std::string SerialNumberText(std::uint32_t serialNumber);
// " v." + major (at most 99, no leading zero) + "." + two-digit minor: " v.3.07".
std::string SoftwareVersionText(std::uint8_t major, std::uint8_t minor);
// "1.0" for 0x10: the two nibbles in decimal; empty when not read.
std::string BootVersionText(std::uint8_t bootVersion);
// "2005-03-12" from the stored year, month and day texts; empty when not read.
std::string IsoDate(const std::string& year, const std::string& month, const std::string& day);

} // namespace ctl
