// The rules Windows sets for a file name (one path component), kept apart from the
// Windows file writer so that they are tested on every system. Windows opens a device
// instead of a file for CON, PRN, AUX, NUL, COM1 to COM9 and LPT1 to LPT9 in any case,
// also with an extension ("con.bin", "LPT1.txt"), refuses the characters < > : " / \ | ? *
// and control characters, and silently drops a final dot or space (so that "a." would
// save as "a"). A save checks the name before any work, so that a read of an hour is
// not thrown away at its last step.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ctl {

// Why Windows cannot have `name` as a file name, in the current language; none when
// it can. A bare "NUL" passes: it is the discard device, written into as /dev/null is.
std::optional<std::string> windowsFileNameProblem(std::string_view name);

// "NUL" in any case, without extension: the device that discards what is written.
bool isWindowsDiscardDevice(std::string_view name);

} // namespace ctl
