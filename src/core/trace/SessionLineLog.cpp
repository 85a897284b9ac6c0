/*
 * Keeps one line trace per session and decides, by the chosen mode, which of its events reach a
 * file. start() ends the previous session, settles mode and folder, and builds a trace that has a
 * ring of recent events in every mode. The save methods read that ring while the session lasts;
 * after end() they report an error.
 */
#include "core/trace/SessionLineLog.h"

#include <filesystem>

#include "core/files/Utf8Path.h"

namespace ctl {

std::string_view lineLogModeName(LineLogMode mode) {
    switch (mode) {
    case LineLogMode::Off: return "Off";
    case LineLogMode::OnFailure: return "OnFailure";
    case LineLogMode::Always: return "Always";
    }
    return "Off";
}

// The match is exact, including case, so "always" gives Off.
LineLogMode lineLogModeNamed(std::string_view name) {
    if (name == "OnFailure") return LineLogMode::OnFailure;
    if (name == "Always") return LineLogMode::Always;
    return LineLogMode::Off;
}

std::string SessionLineLog::fileIn(const std::string& suffix) const {
    // 2024-05-01T12:34:56.123456Z -> 20240501T123456Z: a name every system takes.
    std::string stamp;
    for (const char c : currentUtcTimestamp()) {
        // Stopping at the point also loses the final Z, which is added back below. With the suffix
        // "-failed" the example becomes line-log-20240501T123456Z-failed.jsonl.
        if (c == '.') break;
        if (c != '-' && c != ':') stamp += c;
    }
    return utf8FromPath(pathFromUtf8(folder_) / pathFromUtf8("line-log-" + stamp + "Z" + suffix + ".jsonl"));
}

Result<LineTrace*> SessionLineLog::start(Scheduler& scheduler, const LineLogSettings& settings,
                                         const std::string& program, const std::string& port,
                                         const std::string& programFolder) {
    // This destroys the previous trace, so a pointer returned by an earlier start() is no longer
    // valid.
    end();
    // Even when no file is wanted the last events are kept: a failure can always be
    // explained with "Save line log...", at the cost of a ring in memory.
    mode_ = settings.mode;
    // Must be set before fileIn(), which builds its path from folder_.
    folder_ = settings.folder.empty() ? programFolder : settings.folder;
    TraceHeader header;
    header.program = program;
    header.port = port;
    std::optional<Error> failure;
    if (settings.mode == LineLogMode::Always) {
        // The header is copied and not moved, because the fallback below needs it again if the
        // file cannot be created.
        auto trace = LineTrace::toFileKeepingLast(scheduler, header, fileIn(""), kKeptEvents);
        if (trace) {
            trace_ = std::move(*trace);
            return trace_.get();
        }
        failure = trace.error();
    }
    trace_ = LineTrace::lastEventsInMemory(scheduler, header, kKeptEvents);
    // The error is returned although recording goes on: trace_ is set, and the caller can still
    // reach it through trace().
    if (failure) return *failure;
    return trace_.get();
}

void SessionLineLog::end() {
    if (!trace_) return;
    trace_->detachScheduler();
    (void)trace_->finish(false);
    trace_.reset();
}

Result<std::optional<std::string>> SessionLineLog::saveAfterFailure() const {
    if (!trace_) return makeError("No line log is kept.");
    // Off is a success without a file name, which the caller can tell from a failed save.
    if (mode_ == LineLogMode::Off) return std::optional<std::string>();
    const std::string file = fileIn("-failed");
    if (auto saved = trace_->saveLastEvents(file); !saved) return saved.error();
    return std::optional<std::string>(file);
}

Result<void> SessionLineLog::saveTo(const std::string& path) const {
    if (!trace_) return makeError("No line log is kept.");
    return trace_->saveLastEvents(path);
}

} // namespace ctl
