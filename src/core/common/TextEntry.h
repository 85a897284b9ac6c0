// One text in the five languages, and how a window picks its string: the layout every
// text table shares, from the program's captions down to the file reader's messages.
#pragma once

#include "core/common/Language.h"

#include <array>
#include <string_view>

namespace ctl {

// One text in the five languages, indexed by languageColumn(Language).
struct TextEntry {
    std::array<std::string_view, kLanguageCount> text;
};

// Picks one language's string of an entry as the table holds it (empty stays empty).
// A language value outside 1..5 (a cast from a bad number) gives an empty string.
inline std::string_view entryText(const TextEntry& entry, Language lang) {
    const int column = languageColumn(lang);
    if (column < 0 || column >= kLanguageCount) return {};
    return entry.text[static_cast<std::size_t>(column)];
}

// The string a window shows for an entry: the language's own, or the English one where
// the table leaves it empty. Shared by every table's Tx.
inline std::string_view shownText(const TextEntry& entry, Language lang) {
    const std::string_view own = entryText(entry, lang);
    return own.empty() ? entryText(entry, Language::English) : own;
}

} // namespace ctl
