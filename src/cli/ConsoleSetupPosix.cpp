#include "cli/ConsoleSetup.h"

namespace ctl::cli {

void prepareConsole() {}

} // namespace ctl::cli
