// Reads a line trace written by --trace (JSON Lines) back into its header and events,
// for `trace summary` and `trace vcd`. Lines of kinds this version does not know are
// skipped, so that newer traces still read; a last line cut short (a trace whose
// program was killed mid-write) is left out with a note.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/common/Result.h"
#include "core/trace/TraceEvent.h"
#include "core/trace/TraceHeader.h"
#include "core/trace/TraceTexts.h"

namespace ctl::cli {

struct TraceFileContents {
    TraceHeader header;
    std::vector<std::string> notes; // what was left out, for stderr
};

// Calls `onHeader` once with the header (the first line), then `onEvent` for every
// event in file order; texts go into `texts`.
Result<TraceFileContents> readTraceFile(const std::string& path, TraceTexts& texts,
                                        const std::function<void(const TraceHeader&)>& onHeader,
                                        const std::function<void(const TraceEvent&)>& onEvent);

} // namespace ctl::cli
