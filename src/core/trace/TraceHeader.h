// The first line of every trace file: who wrote it, on which port, with which command
// line, the wall-clock time at t = 0 and the line's state then, and the controller's
// identity once it is known.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/link/Port.h"

namespace ctl {

// The version of the trace's layout, in the header's "format_version".
inline constexpr int kTraceFormatVersion = 1;
inline constexpr const char* kTraceFormatName = "controller-line-trace";

struct TraceLineState {
    bool rts = false;
    bool cts = false;
    int baud = 0;
    Parity parity = Parity::Space;
};

struct TraceHeader {
    std::string program;                  // "controller-cli v.7.5"
    std::string side = "program";         // or "controller": the simulator's end of the line
    std::string port;
    std::vector<std::string> commandLine; // the program's arguments, program name first
    std::string wallClockAtZero;          // ISO 8601 in UTC, to the microsecond
    std::optional<TraceLineState> lineAtZero; // unset until the port opens
    std::string identityJson;             // a JSON object; empty until the identity is read
    std::optional<std::int64_t> timeoutMs; // the silence the command allows: the summary's gap limit
    std::optional<std::uint64_t> eventsLeftOut; // a file of the last N events: how many came before
};

// "2024-05-01T12:34:56.123456Z" for the current time.
std::string currentUtcTimestamp();

} // namespace ctl
