// The folder the tool keeps the journals of interrupted copies in, beside nothing else
// of its own (the settings file stays in the working folder): on Linux
// $XDG_STATE_HOME/controller, or ~/.local/state/controller when it is not set; on
// Windows %LOCALAPPDATA%\Controller. It is made when it is missing.
#pragma once

#include <string>

#include "core/common/Result.h"

namespace ctl {

Result<std::string> stateFolder();

} // namespace ctl
