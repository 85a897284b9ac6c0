/*
 * Converts text between Windows-1250 bytes and UTF-8, with single code points as the step between
 * them. Bytes below 0x80 equal their code points; the upper 128 go through kHighHalf when decoding
 * and through kByCodePoint, the same pairs sorted the other way, when encoding. utf8ToCodePoints
 * marks malformed input with U+FFFD, which utf8ToCp1250 then writes as a question mark.
 */
#include "core/common/Cp1250.h"

#include <algorithm>
#include <array>

namespace ctl {
namespace {

// Indexed by byte - 0x80, so the order of the entries is the encoding itself.
constexpr std::array<char32_t, 128> kHighHalf = {
#include "core/common/Cp1250Table.inc"
};

// The high half ordered by code point, for encoding by binary search: names and
// comments are encoded character by character, often a whole show at a time.
struct CodePointByte {
    char32_t cp;
    std::uint8_t byte;
};
constexpr std::array<CodePointByte, 128> makeByCodePoint() {
    std::array<CodePointByte, 128> table{};
    for (std::size_t i = 0; i < table.size(); ++i) {
        table[i] = {kHighHalf[i], static_cast<std::uint8_t>(0x80 + i)};
    }
    // codePointToCp1250 searches with std::lower_bound, which needs this ascending order.
    std::sort(table.begin(), table.end(), [](const CodePointByte& a, const CodePointByte& b) { return a.cp < b.cp; });
    return table;
}
constexpr std::array<CodePointByte, 128> kByCodePoint = makeByCodePoint();

// Writes one to four bytes by the size of cp. U+0150 takes two: 0xC0 | 5 = 0xC5, then 0x80 | 0x10
// = 0x90.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

char32_t cp1250ByteToCodePoint(std::uint8_t byte) {
    return byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80];
}

bool codePointToCp1250(char32_t cp, std::uint8_t& byte) {
    if (cp < 0x80) {
        byte = static_cast<std::uint8_t>(cp);
        return true;
    }
    const auto* found = std::lower_bound(kByCodePoint.begin(), kByCodePoint.end(), cp,
                                         [](const CodePointByte& entry, char32_t c) { return entry.cp < c; });
    // lower_bound gives the first entry not below cp, which may be a different character, so
    // equality must be checked too.
    if (found == kByCodePoint.end() || found->cp != cp) return false;
    byte = found->byte;
    return true;
}

std::string cp1250ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::uint8_t b : bytes) appendUtf8(out, cp1250ByteToCodePoint(b));
    return out;
}

std::string cp1250ToUtf8(std::string_view bytes) {
    return cp1250ToUtf8(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::u32string utf8ToCodePoints(std::string_view text) {
    std::u32string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<std::uint8_t>(text[i]);
        int extra = 0;
        char32_t cp = 0;
        // The lead byte's high bits tell how many continuation bytes follow; its low bits start
        // the code point.
        if (lead < 0x80) { cp = lead; }
        else if ((lead & 0xE0) == 0xC0) { cp = lead & 0x1F; extra = 1; }
        else if ((lead & 0xF0) == 0xE0) { cp = lead & 0x0F; extra = 2; }
        else if ((lead & 0xF8) == 0xF0) { cp = lead & 0x07; extra = 3; }
        else { out += U'\uFFFD'; ++i; continue; }
        bool good = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= text.size()) { good = false; break; }
            const auto c = static_cast<std::uint8_t>(text[i + k]);
            if ((c & 0xC0) != 0x80) { good = false; break; }
            cp = (cp << 6) | (c & 0x3F);
        }
        // Only the lead byte is skipped, so the bytes after it are read again: C5 41 gives U+FFFD
        // and then "A", not a lost letter.
        if (!good) { out += U'\uFFFD'; ++i; continue; }
        out += cp;
        i += extra + 1;
    }
    return out;
}

std::string codePointsToUtf8(std::u32string_view cps) {
    std::string out;
    for (char32_t cp : cps) appendUtf8(out, cp);
    return out;
}

std::size_t utf8Length(std::string_view text) { return utf8ToCodePoints(text).size(); }

std::vector<std::uint8_t> utf8ToCp1250(std::string_view text) {
    std::vector<std::uint8_t> out;
    for (char32_t cp : utf8ToCodePoints(text)) {
        std::uint8_t b = '?';
        // One byte is pushed per code point, found or not, so the output length equals
        // utf8Length(text).
        if (!codePointToCp1250(cp, b)) b = '?';
        out.push_back(b);
    }
    return out;
}

} // namespace ctl
