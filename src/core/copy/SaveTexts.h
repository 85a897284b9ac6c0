// The few texts of copying from device to file that the main text table lacks, in the
// five languages (Hungarian, English, German, French, Dutch).
#pragma once

#include <cstdint>
#include <string>

namespace ctl {

enum class SaveText : std::uint8_t {
    OverwriteQuestion,   // the chosen file exists
    NoReadForUnitLibrary, // hint for the unit-library controllers
    ControllerSilent,    // the read stopped: the controller fell silent or the line dropped
    FileNotWritten,      // followed by the path and the reason
};

// The text in the current language.
std::string St(SaveText id);

} // namespace ctl
