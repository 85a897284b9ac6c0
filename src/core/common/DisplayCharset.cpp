/*
 * Converts single bytes between Windows-1250 and the display's codes, and decodes whole stored
 * texts to UTF-8 by mapping each byte back before the Windows-1250 conversion. The two byte
 * functions hold no state, and the letter table used for reading must list its letters in the
 * order of the codes 0 to 6 that the switch returns.
 */
#include "core/common/DisplayCharset.h"

#include <array>
#include <vector>

#include "core/common/Cp1250.h"

namespace ctl {
namespace {

// Windows-1250 bytes of the letters the display stores under their own codes.
constexpr std::uint8_t kUpperAAcute = 0xC1, kUpperEAcute = 0xC9, kUpperOAcute = 0xD3,
                       kUpperUUmlaut = 0xDC, kUpperUDoubleAcute = 0xDB, kUpperOUmlaut = 0xD6,
                       kUpperODoubleAcute = 0xD5, kUpperUAcute = 0xDA, kLowerEAcute = 0xE9,
                       kUpperIAcute = 0xCD, kLowerAAcute = 0xE1, kLowerIAcute = 0xED,
                       kLowerOAcute = 0xF3, kLowerOUmlaut = 0xF6, kLowerODoubleAcute = 0xF5,
                       kLowerUAcute = 0xFA, kLowerUUmlaut = 0xFC, kLowerUDoubleAcute = 0xFB;

// Display codes 0..6 in order.
constexpr std::array<std::uint8_t, 7> kDisplayCodeLetters = {
    kUpperAAcute, kUpperEAcute, kUpperOAcute, kUpperUUmlaut,
    kUpperOUmlaut, kUpperUAcute, kLowerEAcute};

} // namespace

std::uint8_t toDisplayByte(std::uint8_t c) {
    switch (c) {
    case kUpperAAcute: return 0;
    case kUpperEAcute: return 1;
    case kUpperOAcute: return 2;
    // Two letters share one code, so writing loses the difference: 0xDB and 0xDC are both stored
    // as 3, and 3 reads back as 0xDC.
    case kUpperUUmlaut: case kUpperUDoubleAcute: return 3;
    case kUpperOUmlaut: case kUpperODoubleAcute: return 4;
    case kUpperUAcute: return 5;
    case kLowerEAcute: return 6;
    case kUpperIAcute: return 'I';
    case kLowerAAcute: return 'a';
    case kLowerIAcute: return 'i';
    case kLowerOAcute: case kLowerOUmlaut: case kLowerODoubleAcute: return 'o';
    case kLowerUAcute: case kLowerUUmlaut: case kLowerUDoubleAcute: return 'u';
    default: return c;
    }
}

std::uint8_t fromDisplayByte(std::uint8_t stored) {
    // The size check keeps the index inside the table: 6 gives 0xE9, while 7 and above come back
    // unchanged.
    return stored < kDisplayCodeLetters.size() ? kDisplayCodeLetters[stored] : stored;
}

std::string decodeDisplayText(std::span<const std::uint8_t> stored) {
    std::vector<std::uint8_t> raw(stored.begin(), stored.end());
    for (auto& b : raw) b = fromDisplayByte(b);
    return cp1250ToUtf8(raw);
}

} // namespace ctl
