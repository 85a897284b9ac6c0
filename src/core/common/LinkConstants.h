// The fixed values shared by this program, the controllers' firmware, every file the
// program reads or writes, the controller simulator and the tests. They live here and
// nowhere else; everything else refers to these names.
#pragma once

#include <array>
#include <cstdint>

namespace ctl::link_constants {

// Guard table G(1)..G(16). Guarded commands follow their command byte with
// GuardByte(i, seed) = G(i) + seed (mod 256) for i = 1..16.
inline constexpr std::array<std::uint8_t, 16> kGuardTable = {
    0x5A, 0xA5, 0x3C, 0xC3, 0x69, 0x96, 0x0F, 0xF0,
    0x1E, 0xE1, 0x2D, 0xD2, 0x4B, 0xB4, 0x78, 0x87};

// Every .bin file begins with the guard table itself.
inline constexpr std::array<std::uint8_t, 16> kFileSignature = kGuardTable;

// Seeds of the guarded commands, by command byte.
inline constexpr std::uint8_t kSeedStream05 = 0x11;          // firmware and section streams
inline constexpr std::uint8_t kSeedUnitFirmwareStep3 = 0x22; // command 06
inline constexpr std::uint8_t kSeedEepromWrite = 0x33;       // command 08
inline constexpr std::uint8_t kSeedBaudSwitch = 0x44;        // command 0B
inline constexpr std::uint8_t kSeedUnitFirmwareSection2 = 0x55; // command 0E
inline constexpr std::uint8_t kSeedSectorWrite = 0x66;       // command 10
inline constexpr std::uint8_t kSeedDisconnect = 0x77;        // command 13
inline constexpr std::uint8_t kSeedBootEnter = 0x88;         // command 14
inline constexpr std::uint8_t kSeedAlphabeticalSort = 0x99;  // command 15

// Contact: poll bytes sent with space parity, and the two three-character answers.
inline constexpr std::array<std::uint8_t, 3> kContactPoll = {0x55, 0x3C, 0xC3};
inline constexpr std::array<std::uint8_t, 3> kAnswerFirmware = {'V', 'C', 'T'}; // A1
inline constexpr std::array<std::uint8_t, 3> kAnswerLoader = {'L', 'D', 'R'};   // A2

// Loader guard bytes of firmware upgrade phase 1: L(i) = (0x1B * i + 0x07) mod 256.
inline constexpr std::uint8_t loaderGuard(int i) {
    return static_cast<std::uint8_t>((0x1B * i + 0x07) & 0xFF);
}

// Section-3 image bytes are scrambled: unscramble = XOR mask, then swap nibbles.
inline constexpr std::uint8_t kImageScrambleMask = 0xC7;
inline constexpr std::uint8_t unscrambleImageByte(std::uint8_t x) {
    const std::uint8_t y = x ^ kImageScrambleMask;
    return static_cast<std::uint8_t>((y << 4) | (y >> 4));
}
inline constexpr std::uint8_t scrambleImageByte(std::uint8_t y) {
    const std::uint8_t swapped = static_cast<std::uint8_t>((y << 4) | (y >> 4));
    return swapped ^ kImageScrambleMask;
}

// Comment code: 21 accented characters (as Windows-1250 bytes) take the codes 1..21,
// then every byte is XORed with the mask.
inline constexpr std::uint8_t kCommentMask = 0x6B;
inline constexpr std::array<std::uint8_t, 21> kCommentCodeChars = {
    0xC1, 0xC4, 0xC9, 0xCD, 0xD3, 0xD6, 0xD5, // Á Ä É Í Ó Ö Ő   codes 01..07
    0xDA, 0xDC, 0xDB, 0xE1, 0xE4, 0xE9, 0xED, // Ú Ü Ű á ä é í   codes 08..0E
    0xF3, 0xF6, 0xF5, 0xFA, 0xFC, 0xFB, 0xB0, // ó ö ő ú ü ű °   codes 0F..15
};

} // namespace ctl::link_constants
