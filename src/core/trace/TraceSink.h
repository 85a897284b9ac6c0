// Where a LineTrace's events go: a file written as they come (TraceFileWriter) or the
// last N of them in memory (TraceRing). Every call comes from the loop's thread.
#pragma once

#include "core/common/Result.h"
#include "core/trace/TraceEvent.h"
#include "core/trace/TraceHeader.h"

namespace ctl {

class TraceSink {
public:
    virtual ~TraceSink() = default;
    // Once, before the first event: the header as it is known then.
    virtual void begin(const TraceHeader& header) = 0;
    // Must cost a few tens of nanoseconds: it runs between the handshake's events.
    virtual void record(const TraceEvent& event) = 0;
    // The trace ends; `failed`: the command did not succeed. Reports a write failure.
    virtual Result<void> finish(const TraceHeader& header, bool failed) = 0;
};

} // namespace ctl
