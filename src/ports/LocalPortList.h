// listLocalPorts() reads /sys/class/tty; this variant reads another folder of the same
// shape, so the listing can be tested on a made-up tree.
#pragma once

#include <filesystem>
#include <vector>

#include "ports/PortFactory.h"

namespace ctl {

std::vector<LocalPortDescription> listLocalPortsIn(const std::filesystem::path& ttyClass);

} // namespace ctl
