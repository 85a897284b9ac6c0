// Windows-1250 on disk and on the wire, UTF-8 in memory. Every conversion between the
// two goes through these functions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// Each byte becomes one character; every byte value has a character, so decoding
// and re-encoding give back the same bytes.
std::string cp1250ToUtf8(std::span<const std::uint8_t> bytes);
std::string cp1250ToUtf8(std::string_view bytes);

// Characters that Windows-1250 lacks become '?'. Malformed UTF-8 sequences become '?'.
std::vector<std::uint8_t> utf8ToCp1250(std::string_view text);

// One code point <-> one byte.
char32_t cp1250ByteToCodePoint(std::uint8_t byte);
// Returns false when the code point has no Windows-1250 byte.
bool codePointToCp1250(char32_t cp, std::uint8_t& byte);

// Splits UTF-8 into code points (malformed bytes become U+FFFD) and joins them again.
std::u32string utf8ToCodePoints(std::string_view text);
std::string codePointsToUtf8(std::u32string_view cps);
// Number of code points (characters) in a UTF-8 string.
std::size_t utf8Length(std::string_view text);

} // namespace ctl
