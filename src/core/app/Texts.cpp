#include "core/app/Texts.h"

#include "core/app/MainTextTable.h"

namespace ctl {

const TextEntry& textEntry(MainText id) { return mainTextTable()[id]; }

std::string Tx(MainText id, Language lang) { return std::string(entryText(textEntry(id), lang)); }

std::string Tx(MainText id) { return Tx(id, currentLanguage()); }

} // namespace ctl
