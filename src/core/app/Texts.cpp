#include "core/app/Texts.h"

#include "core/app/MainTextTable.h"

namespace ctl {

namespace {
const TextEntry kNoText{};
} // namespace

// An id outside the table (a cast from a bad number) reads as an empty text, not as memory
// past the table.
const TextEntry& textEntry(MainText id) {
    return id < kMainTextCount ? mainTextTable()[id] : kNoText;
}

std::string Tx(MainText id, Language lang) { return std::string(shownText(textEntry(id), lang)); }

std::string Tx(MainText id) { return Tx(id, currentLanguage()); }

} // namespace ctl
