/*
 * Switches the console to UTF-8 and both output streams to binary mode, process-wide.
 */
#include "cli/ConsoleSetup.h"

#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace ctl::cli {

void prepareConsole() {
    ::SetConsoleOutputCP(CP_UTF8);
    ::_setmode(::_fileno(stdout), _O_BINARY);
    ::_setmode(::_fileno(stderr), _O_BINARY);
}

} // namespace ctl::cli
