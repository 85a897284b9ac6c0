#include "core/formats/CommentCode.h"

#include "core/common/Cp1250.h"

#include <array>

namespace ctl {
namespace {

using link_constants::kCommentCodeChars;

// Reverse of kCommentCodeChars: the code (1..21) of each byte, 0 for bytes without one.
constexpr std::array<std::uint8_t, 256> makeCodeOfByte() {
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < kCommentCodeChars.size(); ++i) {
        table[kCommentCodeChars[i]] = static_cast<std::uint8_t>(i + 1);
    }
    return table;
}
constexpr std::array<std::uint8_t, 256> kCodeOfByte = makeCodeOfByte();

} // namespace

std::uint8_t CommentCode::encodeByte(std::uint8_t cp1250) {
    const std::uint8_t code = kCodeOfByte[cp1250];
    return static_cast<std::uint8_t>((code != 0 ? code : cp1250) ^ commentMask);
}

std::uint8_t CommentCode::decodeByte(std::uint8_t coded) {
    const std::uint8_t plain = static_cast<std::uint8_t>(coded ^ commentMask);
    if (plain >= 1 && plain <= kCommentCodeChars.size()) return kCommentCodeChars[plain - 1];
    return plain;
}

std::vector<std::uint8_t> CommentCode::encode(std::string_view utf8) {
    std::vector<std::uint8_t> bytes = utf8ToCp1250(utf8);
    for (auto& b : bytes) b = encodeByte(b);
    return bytes;
}

std::string CommentCode::decode(std::span<const std::uint8_t> coded) {
    std::vector<std::uint8_t> plain(coded.begin(), coded.end());
    for (auto& b : plain) b = decodeByte(b);
    return cp1250ToUtf8(plain);
}

} // namespace ctl
