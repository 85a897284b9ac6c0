// Creates a Port from its name, the one string that names a line everywhere (GUI
// option, settings file, command line):
//   COM1, COM2           local serial ports: on Linux mapped to device paths by the
//                        [Ports] section of Controller.ini (defaults /dev/ttyS0,
//                        /dev/ttyS1), on Windows the ports COM1 to COM256 themselves
//   /dev/ttyUSB0         a local serial device by path (Windows: \\.\CNCA0)
//   rfc2217://host:port  an Ethernet serial server (RFC 2217)
//   sim:<model>          the built-in controller simulator, e.g. sim:5 or sim:digi32u
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Result.h"
#include "core/link/Port.h"
#include "core/link/Scheduler.h"

namespace ctl {

// COM names to device paths, as read from the [Ports] section of the settings file
// (Linux; on Windows pathFor gives \\.\COMn whatever the section says).
struct PortPathMap {
    std::map<std::string, std::string> comPortPaths;
    std::string pathFor(const std::string& comName) const;
};

// The [Ports] section (COM1=/dev/ttyUSB0 and the like, COM1 to COM3) of the settings
// file in `programFolder`; empty when the file or the section is missing. Read at the
// moment of use, as every setting is.
PortPathMap portPathsFromSettings(const std::filesystem::path& programFolder);

Result<std::unique_ptr<Port>> createPort(std::string_view name, Scheduler& scheduler,
                                         const PortPathMap& paths = {});

struct LocalPortDescription {
    std::string path;        // /dev/ttyUSB0
    std::string description; // adapter's description where the system gives one
};
std::vector<LocalPortDescription> listLocalPorts();

// The ports of two lists of the system's (Windows: its Ports class and the SERIALCOMM
// key, which a driver may fill without the other): each name once, the first list's
// description kept, in the order of their numbers (COM2 before COM10).
std::vector<LocalPortDescription> mergeLocalPortLists(std::vector<LocalPortDescription> ports,
                                                      const std::vector<LocalPortDescription>& more);

} // namespace ctl
