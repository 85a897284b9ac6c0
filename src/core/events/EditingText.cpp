/*
 * Decodes names to code points, so padding and cutting count characters and never split a UTF-8
 * sequence, and detects blank names.
 */
#include "core/events/EditingText.h"

#include "core/common/Cp1250.h"

namespace ctl {

std::string paddedTo(std::string_view utf8, std::size_t count) {
    std::u32string characters = utf8ToCodePoints(utf8);
    characters.resize(count, U' ');
    return codePointsToUtf8(characters);
}

bool isBlankName(std::string_view name) {
    for (char c : name) {
        if (c != ' ' && c != '\0') return false;
    }
    return true;
}

} // namespace ctl
