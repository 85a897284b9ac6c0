// Which line the GUI uses: the name from the settings or the port dialog, or the name
// given with --port for this run; and the Port made from it.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/link/Port.h"
#include "core/link/Scheduler.h"

namespace ctl {

// The line a configured port name selects. COM names follow the port number the
// main window derives (COM2 for exactly "COM2", COM1 for any other COM name); a name
// that names a line directly (a device path, rfc2217://host:port, sim:<model>) is
// used as it is.
std::string linePortName(const std::string& configuredName, int portNumber);

// The Port for a line name, with COM1/COM2 mapped through the [Ports] section of the
// settings file in `programFolder`. A name that makes no port still gives one: it
// fails to open with the reason, so the contact dialog shows it like any open error.
std::unique_ptr<Port> makeLinePort(const std::string& name, Scheduler& scheduler,
                                   const std::filesystem::path& programFolder);

} // namespace ctl
