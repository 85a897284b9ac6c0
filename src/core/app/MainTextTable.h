// Access to the main text table's data, defined in MainTextTable.cpp.
#pragma once

#include "core/app/Texts.h"

#include <span>

namespace ctl {

// kMainTextCount entries, in MainText order.
std::span<const TextEntry, kMainTextCount> mainTextTable();

} // namespace ctl
