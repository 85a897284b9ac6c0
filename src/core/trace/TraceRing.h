// The last N events of a trace, in memory: what --trace-last and the GUI's line log
// keep, so that a failure is always explained at no cost when nothing fails. The ring
// grows to N as events come, so a large N costs memory only when used.
//
// With a file (--trace-last N --trace FILE): FILE is created at once (a path that
// cannot be written fails before contact), removed when the trace finishes well, and
// otherwise written as the header and the last N events.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/trace/TraceSink.h"
#include "core/trace/TraceTexts.h"

namespace ctl {

class TraceRing final : public TraceSink {
public:
    // Keeps the events in memory only; save() writes them on request.
    TraceRing(std::size_t capacity, const TraceTexts& texts);
    // Also creates `path` now, for finish() to write or remove.
    static Result<std::unique_ptr<TraceRing>> withFile(std::size_t capacity, const TraceTexts& texts,
                                                       const std::string& path);

    void begin(const TraceHeader&) override {}
    void record(const TraceEvent& event) override;
    Result<void> finish(const TraceHeader& header, bool failed) override;

    // Writes the header and the kept events, oldest first, to `path`.
    Result<void> save(const std::string& path, const TraceHeader& header) const;
    // The kept events, oldest first.
    std::vector<TraceEvent> events() const;
    // Events that came before the kept ones and were let go.
    std::uint64_t leftOut() const { return total_ > events_.size() ? total_ - events_.size() : 0; }

private:
    std::size_t capacity_;
    const TraceTexts& texts_;
    std::optional<std::string> path_;
    std::vector<TraceEvent> events_;
    std::size_t next_ = 0; // where the next event goes once the ring is full
    std::uint64_t total_ = 0;
};

} // namespace ctl
