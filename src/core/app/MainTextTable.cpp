#include "core/app/MainTextTable.h"

namespace ctl {
namespace {

// Placeholder until the strings are filled in.
constexpr std::array<TextEntry, kMainTextCount> kEntries{};

} // namespace

std::span<const TextEntry, kMainTextCount> mainTextTable() { return kEntries; }

} // namespace ctl
