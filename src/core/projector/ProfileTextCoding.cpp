/*
 * Converts between UTF-8 text in memory and fixed-width fields of one byte per character: encoding
 * goes through Windows-1250 to the chosen coding, and decoding takes the same steps backwards.
 */
#include "core/projector/ProfileTextCoding.h"

#include "core/common/Cp1250.h"
#include "core/common/DisplayCharset.h"
#include "core/formats/CommentCode.h"

#include <algorithm>
#include <array>
#include <vector>

namespace ctl {
void encodeProfileText(std::string_view text, std::span<std::uint8_t> field,
                       ProfileTextCoding coding) {
    const std::vector<std::uint8_t> raw = utf8ToCp1250(text);
    for (std::size_t i = 0; i < field.size(); ++i) {
        // Past the end of the text a space is coded instead, so every byte of the field is
        // overwritten even for an empty text.
        const std::uint8_t c = i < raw.size() ? raw[i] : std::uint8_t{' '};
        field[i] = coding == ProfileTextCoding::Display ? toDisplayByte(c) : CommentCode::encodeByte(c);
    }
}

std::string decodeProfileText(std::span<const std::uint8_t> field, ProfileTextCoding coding) {
    if (coding == ProfileTextCoding::Display) return decodeDisplayText(field);
    std::vector<std::uint8_t> raw(field.begin(), field.end());
    for (auto& b : raw) b = CommentCode::decodeByte(b);
    return cp1250ToUtf8(raw);
}

std::string firstCharacters(std::string_view text, std::size_t maxChars) {
    std::u32string cps = utf8ToCodePoints(text);
    // Cutting code points, not bytes, keeps a multi-byte character whole.
    if (cps.size() > maxChars) cps.resize(maxChars);
    return codePointsToUtf8(cps);
}

} // namespace ctl
