// Texts from outside (file names above all) as JSON strings. JSON holds only UTF-8, and
// a name on a Linux file system may be any bytes.
#pragma once

#include <string>
#include <string_view>

namespace ctl::cli {

// `text` with every byte that is not part of a well-formed UTF-8 sequence written as
// the four characters \xHH (so "caf\xE9.bin" for a Latin-1 name); valid text is unchanged.
std::string escapeInvalidUtf8(std::string_view text);

} // namespace ctl::cli
