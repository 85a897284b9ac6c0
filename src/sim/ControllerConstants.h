// The fixed values the simulated controllers work with, kept here as the controllers'
// own copy: the simulator plays an independent controller, so it does not read the
// program's constants. A test compares every value with the program's.
#pragma once

#include <array>
#include <cstdint>

namespace ctl::sim::constants {

// Guard table G(1)..G(16); a guarded command's guard i is G(i) + its seed (mod 256).
inline constexpr std::array<std::uint8_t, 16> kGuardTable = {
    0x5A, 0xA5, 0x3C, 0xC3, 0x69, 0x96, 0x0F, 0xF0, 0x1E, 0xE1, 0x2D, 0xD2, 0x4B, 0xB4, 0x78, 0x87};

// Seeds, by command byte.
inline constexpr std::uint8_t kSeedStream05 = 0x11;
inline constexpr std::uint8_t kSeedUnitFirmwareStep3 = 0x22;   // 06
inline constexpr std::uint8_t kSeedEepromWrite = 0x33;         // 08
inline constexpr std::uint8_t kSeedBaudSwitch = 0x44;          // 0B
inline constexpr std::uint8_t kSeedUnitFirmwareSection2 = 0x55; // 0E
inline constexpr std::uint8_t kSeedSectorWrite = 0x66;         // 10
inline constexpr std::uint8_t kSeedDisconnect = 0x77;          // 13
inline constexpr std::uint8_t kSeedBootEnter = 0x88;           // 14
inline constexpr std::uint8_t kSeedAlphabeticalSort = 0x99;    // 15

// Contact polls, and the answers of the firmware ("VCT") and of the loader ("LDR").
inline constexpr std::array<std::uint8_t, 3> kContactPoll = {0x55, 0x3C, 0xC3};
inline constexpr std::array<std::uint8_t, 3> kAnswerFirmware = {0x56, 0x43, 0x54};
inline constexpr std::array<std::uint8_t, 3> kAnswerLoader = {0x4C, 0x44, 0x52};

// The guards of a loader stream (firmware upgrade phase 1), L(1)..L(16).
inline constexpr std::array<std::uint8_t, 16> kLoaderGuards = {
    0x22, 0x3D, 0x58, 0x73, 0x8E, 0xA9, 0xC4, 0xDF, 0xFA, 0x15, 0x30, 0x4B, 0x66, 0x81, 0x9C, 0xB7};

// Image section 3 arrives unscrambled; an image builder scrambles it by swapping the
// nibbles of each byte and XORing this mask.
inline constexpr std::uint8_t kImageScrambleMask = 0xC7;

// The comment code of the program's files: 21 accented Windows-1250 characters take
// the codes 1..21, then every byte is XORed with the mask. The unit library receives
// profile texts with the mask removed.
inline constexpr std::uint8_t kCommentMask = 0x6B;
inline constexpr std::array<std::uint8_t, 21> kCommentCodeChars = {
    0xC1, 0xC4, 0xC9, 0xCD, 0xD3, 0xD6, 0xD5, 0xDA, 0xDC, 0xDB, 0xE1,
    0xE4, 0xE9, 0xED, 0xF3, 0xF6, 0xF5, 0xFA, 0xFC, 0xFB, 0xB0};

// Every .bin file begins with the guard table.
inline constexpr std::array<std::uint8_t, 16> kFileSignature = kGuardTable;

inline constexpr std::uint8_t guardByte(int i, std::uint8_t seed) {
    return static_cast<std::uint8_t>(kGuardTable[static_cast<std::size_t>(i - 1)] + seed);
}

// What an image builder stores for the section-3 byte `plain`.
inline constexpr std::uint8_t scrambleImageByte(std::uint8_t plain) {
    const auto swapped = static_cast<std::uint8_t>((plain << 4) | (plain >> 4));
    return static_cast<std::uint8_t>(swapped ^ kImageScrambleMask);
}

} // namespace ctl::sim::constants
