// The GUI's line log: for each contact session, as Setup / "Line log" chooses,
//   Off          the last 100 000 events are kept in memory only;
//   On failure   the same, and they are written to the folder when a copy or a read
//                fails;
//   Always       every event of the session goes to a file in the folder as well.
// After a failure the kept events can also be saved anywhere ("Save line log...").
// Files are named line-log-<UTC time>.jsonl (a failure's: ...-failed.jsonl).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/common/Result.h"
#include "core/link/Scheduler.h"
#include "core/trace/LineTrace.h"

namespace ctl {

enum class LineLogMode { Off, OnFailure, Always };

struct LineLogSettings {
    LineLogMode mode = LineLogMode::Off;
    std::string folder; // empty: the program's working folder
};

// "Off", "OnFailure", "Always": how the settings file stores the mode; anything else is Off.
std::string_view lineLogModeName(LineLogMode mode);
LineLogMode lineLogModeNamed(std::string_view name);

class SessionLineLog {
public:
    static constexpr std::size_t kKeptEvents = 100'000;

    // A new session on `port`: the last one ends first. Returns the trace to record
    // into; a file of the Always mode that cannot be created is reported, and the
    // session then keeps its events in memory only.
    Result<LineTrace*> start(Scheduler& scheduler, const LineLogSettings& settings, const std::string& program,
                             const std::string& port, const std::string& programFolder);
    // The session is over (the port is replaced or the program ends).
    void end();
    bool recording() const { return trace_ != nullptr; }
    LineTrace* trace() const { return trace_.get(); }

    // A copy or a read failed: the kept events go into the folder, unless the mode is
    // Off. Returns the file, or nothing when the mode is Off.
    Result<std::optional<std::string>> saveAfterFailure() const;
    // "Save line log...": the kept events, to `path`.
    Result<void> saveTo(const std::string& path) const;

private:
    std::string fileIn(const std::string& suffix) const;

    std::unique_ptr<LineTrace> trace_;
    std::string folder_;
    LineLogMode mode_ = LineLogMode::Off;
};

} // namespace ctl
