/*
 * Makes text of unknown encoding fit for JSON by walking through it once, copying well-formed
 * UTF-8 sequences and spelling out other bytes in hex. The validator decides how far each step
 * moves: a positive length is copied whole, and 0 sends a single byte to the escape.
 */
#include "cli/JsonText.h"

#include <cstdint>

namespace ctl::cli {
namespace {

// Length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    std::uint8_t low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // These four lead bytes narrow the second byte: E0 and F0 to shut out overlong forms, ED
        // surrogates, and F4 values above U+10FFFF.
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused before its later bytes are read.
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    return length;
}

} // namespace

std::string escapeInvalidUtf8(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (const std::size_t length = sequenceLength(text, at); length > 0) {
            out.append(text.substr(at, length));
            at += length;
            continue;
        }
        // Just one byte is consumed, so the next one is judged afresh: E2 82 41 becomes \xE2\x82A,
        // keeping the letter.
        const auto b = static_cast<std::uint8_t>(text[at++]);
        out += "\\x";
        out += kHex[b >> 4];
        out += kHex[b & 0xF];
    }
    return out;
}

} // namespace ctl::cli
