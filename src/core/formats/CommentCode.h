// The character code of data-file comments. Each Windows-1250 byte of a comment is
// first mapped through a small table (21 accented letters and the degree sign take the
// codes 1..21) and then XORed with commentMask. Reading undoes both steps, so a byte
// whose value is 1..21 before coding (a tab, say) reads back as the letter that owns
// that code: the code cannot tell them apart.
#pragma once

#include "core/common/LinkConstants.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

struct CommentCode {
    static constexpr std::uint8_t commentMask = link_constants::kCommentMask;

    // One Windows-1250 byte to its coded byte, and back.
    static std::uint8_t encodeByte(std::uint8_t cp1250);
    static std::uint8_t decodeByte(std::uint8_t coded);

    // UTF-8 text to coded bytes (characters Windows-1250 lacks become '?'), and back.
    static std::vector<std::uint8_t> encode(std::string_view utf8);
    static std::string decode(std::span<const std::uint8_t> coded);
};

} // namespace ctl
