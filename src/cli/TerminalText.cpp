/*
 * Copies UTF-8 text byte by byte and puts visible hex escapes in place of the control characters.
 */
#include "cli/TerminalText.h"

#include <cstdint>

namespace ctl::cli {

std::string terminalText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const auto byte = static_cast<std::uint8_t>(text[at]);
        if ((byte < 0x20 && byte != '\t') || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
            continue;
        }
        // U+0080..U+009F are C2 80..C2 9F in UTF-8; a terminal may take U+009B for CSI.
        const auto next = at + 1 < text.size() ? static_cast<std::uint8_t>(text[at + 1]) : 0;
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += "\\u00";
            out += kHex[next >> 4];
            out += kHex[next & 0xF];
            ++at;
            continue;
        }
        out += static_cast<char>(byte);
    }
    return out;
}

} // namespace ctl::cli
