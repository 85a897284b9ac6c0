#include "core/projector/ProfileTextCoding.h"

#include "core/common/Cp1250.h"
#include "core/formats/CommentCode.h"

#include <algorithm>
#include <array>
#include <vector>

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
    return stored < kDisplayCodeLetters.size() ? kDisplayCodeLetters[stored] : stored;
}

void encodeProfileText(std::string_view text, std::span<std::uint8_t> field,
                       ProfileTextCoding coding) {
    const std::vector<std::uint8_t> raw = utf8ToCp1250(text);
    for (std::size_t i = 0; i < field.size(); ++i) {
        const std::uint8_t c = i < raw.size() ? raw[i] : std::uint8_t{' '};
        field[i] = coding == ProfileTextCoding::Display ? toDisplayByte(c) : CommentCode::encodeByte(c);
    }
}

std::string decodeProfileText(std::span<const std::uint8_t> field, ProfileTextCoding coding) {
    std::vector<std::uint8_t> raw(field.begin(), field.end());
    for (auto& b : raw)
        b = coding == ProfileTextCoding::Display ? fromDisplayByte(b) : CommentCode::decodeByte(b);
    return cp1250ToUtf8(raw);
}

std::string firstCharacters(std::string_view text, std::size_t maxChars) {
    std::u32string cps = utf8ToCodePoints(text);
    if (cps.size() > maxChars) cps.resize(maxChars);
    return codePointsToUtf8(cps);
}

} // namespace ctl
