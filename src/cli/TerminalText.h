// Texts from outside (names a controller or a file holds, fixture modes, notes) as plain
// text on a terminal. A control character would act there instead of showing: an ESC
// starts an escape sequence that can rewrite the screen or the window title, a newline
// or carriage return breaks or overwrites the line. --json output needs none of this
// (JSON escapes them itself).
#pragma once

#include <string>
#include <string_view>

namespace ctl::cli {

// `text` with each control character written visibly: the C0 codes and DEL as \xHH
// (so an ESC shows as \x1B, a newline as \x0A), the C1 codes U+0080..U+009F as \uHHHH.
// A tab stays a tab; everything else is unchanged.
std::string terminalText(std::string_view text);

} // namespace ctl::cli
