// The JSON Lines form of a trace: one object per line, every line with "t"
// (microseconds from the port's first open) and "ev" (the kind). The field names are
// fixed, so that other programs can read the files:
//
//   {"t":0,"ev":"header","format":"controller-line-trace","format_version":1,
//    "program":"controller-cli v.7.5","side":"program","port":"sim:digi32u",
//    "command_line":[...],"wall_clock":"2024-05-01T12:34:56.123456Z",
//    "line":{"rts":1,"cts":0,"baud":2400,"parity":"space"},"identity":null,"timeout_ms":10000}
//   (a file of the last N events adds "events_left_out": how many came before them)
//   {"t":0,"ev":"open","rts":1,"cts":0,"baud":2400,"parity":"space"}
//   {"t":12,"ev":"rts","level":0}              also "cts"
//   {"t":15,"ev":"tx","byte":85,"bit9":"space","baud":2400}
//   {"t":4600,"ev":"rx","byte":86,"bit9":"space","baud":2400}   (+ "parity_error":true/false
//                                              where the port reports it)
//   {"t":99,"ev":"parity","value":"mark"}      (+ "requested":T,"acked":T on RFC 2217)
//   {"t":99,"ev":"baud","value":9600}          (the same)
//   {"t":99,"ev":"phase","name":"identity"}
//   {"t":99,"ev":"timeout","reason":"..."}     also "retry" and "error" (the port failed)
//   {"t":99,"ev":"outcome","operation":"identification","result":"ok","reason":""}
//                                              (the program's own end adds "exit_code")
//   {"t":99,"ev":"identity","identity":{"device_type":5,...}}
//   {"t":99,"ev":"close"}
//
// A tx or rts event that a port held back and never sent carries "unsent":true.
#pragma once

#include <string>
#include <string_view>

#include "core/trace/TraceEvent.h"
#include "core/trace/TraceHeader.h"
#include "core/trace/TraceTexts.h"

namespace ctl {

// Appends the event's line, with its newline.
void appendTraceEventLine(std::string& out, const TraceEvent& event, const TraceTexts& texts);
void appendTraceHeaderLine(std::string& out, const TraceHeader& header);
// `text` as a JSON string, quotes included; malformed UTF-8 becomes U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

} // namespace ctl
