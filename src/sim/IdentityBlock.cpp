/*
 * Fills the two reply blocks at fixed byte positions, starting from all zeros. The layout option
 * picks one of two position tables, which share the date and serial helpers but put the same
 * fields at different offsets.
 */
#include "sim/IdentityBlock.h"

namespace ctl::sim {
namespace {

void putDate(IdentityBlock& block, std::size_t at, const IdentityDate& date) {
    block[at] = date.year;
    block[at + 1] = date.month;
    block[at + 2] = date.day;
}

// Occupies four bytes from `at`: serial 0x01020304 is stored as 04 03 02 01.
void putSerial(IdentityBlock& block, std::size_t at, std::uint32_t serial) {
    for (std::size_t i = 0; i < 4; ++i) {
        block[at + i] = static_cast<std::uint8_t>(serial >> (8 * i)); // low byte first
    }
}

void fillExtended(IdentityBlock& block, const ControllerOptions& o, bool firmwarePresent) {
    block[0] = kExtendedLayoutMarker;
    // Keeps only the low byte of the device type; the basic layout stores both.
    block[1] = static_cast<std::uint8_t>(o.deviceType);
    // The argument decides here, not o.firmwarePresent, which holds only the starting state.
    block[2] = firmwarePresent ? kFirmwareUsableState : o.missingFirmwareState;
    block[3] = o.versionMajor;
    block[4] = o.versionMinor;
    putDate(block, 5, o.releaseDate);
    block[8] = o.loaderCode;
    putDate(block, 9, o.productionDate);
    putSerial(block, 12, o.serialNumber);
    block[17] = o.displayMinimum;
    block[18] = o.displayMaximum;
    block[19] = o.displayOptimum;
    block[27] = o.manufacturerCode;
}

void fillBasic(IdentityBlock& block, const ControllerOptions& o) {
    // High byte first, the reverse of the serial number: type 0x0102 gives 01 02.
    block[0] = static_cast<std::uint8_t>(o.deviceType >> 8);
    block[1] = static_cast<std::uint8_t>(o.deviceType);
    putDate(block, 2, o.productionDate);
    putSerial(block, 5, o.serialNumber);
    block[16] = o.displayMinimum;
    block[17] = o.displayMaximum;
    block[18] = o.displayOptimum;
    block[20] = o.manufacturerCode;
    block[66] = o.versionMajor;
    block[67] = o.versionMinor;
    putDate(block, 68, o.releaseDate);
}

} // namespace

IdentityBlock buildIdentityBlock(const ControllerOptions& options, bool firmwarePresent) {
    IdentityBlock block{}; // bytes the program does not interpret stay 0
    if (options.layout == IdentityLayout::Extended) {
        fillExtended(block, options, firmwarePresent);
    } else {
        // This layout has no firmware state byte, so firmwarePresent has no effect on it.
        fillBasic(block, options);
    }
    return block;
}

BootBlock buildBootBlock(const ControllerOptions& options) {
    BootBlock block{};
    block[5] = options.bootVersion;
    return block;
}

} // namespace ctl::sim
