// Fixed-width text fields of the profile layouts. Texts are UTF-8 in memory and
// Windows-1250 on disk, then stored either in the controllers' display character set
// (digi 32U and digi 64U layouts) or in the comment code of the data file header
// (genius layout).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ctl {

enum class ProfileTextCoding {
    Display,  // the controllers' display character set
    Comment,  // the comment code of the data file header
};

// Writes `text` into `field`: truncated to the field's width and padded with spaces
// (the padding is coded like the text).
void encodeProfileText(std::string_view text, std::span<std::uint8_t> field,
                       ProfileTextCoding coding);

// Reads a whole field; trailing spaces stay part of the text.
std::string decodeProfileText(std::span<const std::uint8_t> field, ProfileTextCoding coding);

// The first `maxChars` characters of a UTF-8 text.
std::string firstCharacters(std::string_view text, std::size_t maxChars);

} // namespace ctl
