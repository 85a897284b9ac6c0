// JSON text laid out for reading and for line diffs: one field of an object per line,
// and a list of plain values (numbers, texts) on as few lines of at most 100 columns
// as it needs, so a show's 512 scene values take a few lines instead of 512.
#pragma once

#include "cli/JsonFields.h"

#include <string>

namespace ctl::cli {

std::string jsonLayoutText(const json& value);

} // namespace ctl::cli
