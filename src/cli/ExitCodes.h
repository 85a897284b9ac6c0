// The exit codes of controller-cli, one table for every subcommand that talks to a
// controller (identify, list, read, write); usage errors of any subcommand give 2.
#pragma once

namespace ctl::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitOther = 1;         // any other error: a port that cannot be opened, a file error
inline constexpr int kExitRefused = 2;       // a file, option or request refused, or wrong usage
inline constexpr int kExitLost = 3;          // contact lost, or the controller silent for the time-out
inline constexpr int kExitRecontact = 4;     // the controller restarted into its loader: contact it again
inline constexpr int kExitMismatch = 5;      // --verify read back a difference
inline constexpr int kExitInterrupted = 130; // Ctrl-C

// The table as --help shows it.
inline constexpr const char* kExitCodeHelp =
    "Exit codes: 0 success, 1 other error, 2 refused or usage, 3 lost contact or silence, 4 new contact "
    "needed, 5 verify mismatch, 130 interrupted.";

} // namespace ctl::cli
