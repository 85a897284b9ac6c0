#include "core/app/ProjectorTexts.h"

#include <array>

namespace ctl {
namespace {

// Placeholder until the strings are filled in.
constexpr std::array<TextEntry, kProjectorTextCount> kEntries{};

} // namespace

const TextEntry& textEntry(ProjectorText id) { return kEntries[id]; }

std::string Tx(ProjectorText id, Language lang) { return std::string(entryText(textEntry(id), lang)); }

std::string Tx(ProjectorText id) { return Tx(id, currentLanguage()); }

} // namespace ctl
