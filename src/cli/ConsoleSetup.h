// Prepares standard output and error before a command prints: on Windows they carry
// UTF-8 bytes exactly as written (no "\n" to "\r\n" translation), so that --json output
// is the same bytes as on Linux; elsewhere there is nothing to do.
#pragma once

namespace ctl::cli {

void prepareConsole();

} // namespace ctl::cli
