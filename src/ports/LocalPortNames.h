// How this system names its local serial ports (one file per system). Linux: COM1,
// COM2, ... stand for device paths by the [Ports] section of the settings file (default
// /dev/ttyS<n-1>), and a name starting with "/" is a device path. Windows: COM1 to
// COM256 name the ports themselves (\\.\COMn, no mapping), and a name starting with
// "\\.\" is a device path (a virtual port such as \\.\CNCA0).
#pragma once

#include <string_view>

#include "core/common/MessageTexts.h"

namespace ctl {

struct LocalPortNaming {
    int highestComNumber;              // COM1 .. COM<this> are port names
    std::string_view devicePathPrefix; // a name that starts so is a device path
    MessageText unknownNameText;       // what a name that is none of these gets told
    std::string_view localNamesHelp;   // the local names, for --port's help
};

const LocalPortNaming& localPortNaming();

// COM1, COM2, ... (any case): the number, or 0 (no COM name, or above the highest).
int comPortNumber(std::string_view name);

} // namespace ctl
