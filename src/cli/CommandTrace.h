// --trace FILE and --trace-last N, the line trace of a command that talks to a
// controller (identify, list, read, write, simulate). The trace starts before contact
// (the file is created then, so a path that cannot be written fails the command at
// once) and ends when the command's exit code is known: runCli() calls
// finishCommandTraces(), which records the command's outcome and, with --trace-last,
// writes the last N events (any exit but 0) or removes the file (exit 0).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/link/Scheduler.h"
#include "core/trace/LineTrace.h"

namespace CLI {
class App;
}

namespace ctl::cli {

struct TraceOptions {
    std::string file;
    std::optional<std::size_t> last;
    // Files of the command the trace must not be (an input, the output).
    std::vector<std::string> otherFiles;
};

void addTraceOptions(CLI::App& command, TraceOptions& options);

struct TraceStart {
    std::string side = "program";
    std::string port;
    std::optional<std::int64_t> timeoutMs;
    // Keep the last events even when the command succeeds (simulate, whose normal end
    // is Ctrl+C).
    bool keepLastOnSuccess = false;
};

// The trace the options ask for, or nullptr without --trace. Throws CommandFailed
// (exit code 1) when the file cannot be created or is one of the command's files.
// The trace stays alive until finishCommandTraces(); detachCommandTraceClock() must
// be called before `scheduler` goes away.
LineTrace* startCommandTrace(const TraceOptions& options, Scheduler& scheduler, const TraceStart& start);

// The scheduler of the trace is about to go: its clock stops where it is.
void detachCommandTraceClock(LineTrace* trace);

// Calls detachCommandTraceClock when it goes out of scope: declare it right after the
// scheduler, so that it runs before the scheduler goes.
class TraceClockGuard {
public:
    explicit TraceClockGuard(LineTrace*& trace) : trace_(trace) {}
    ~TraceClockGuard() { detachCommandTraceClock(trace_); }
    TraceClockGuard(const TraceClockGuard&) = delete;
    TraceClockGuard& operator=(const TraceClockGuard&) = delete;

private:
    LineTrace*& trace_;
};

// The program's arguments, for the traces' headers (runCli sets them).
void setTraceCommandLine(int argc, char** argv);

// Records each running trace's end (exit code and message) and finishes it. Returns
// the lines to print on stderr for traces that could not be written.
std::vector<std::string> finishCommandTraces(int exitCode, const std::string& message);

} // namespace ctl::cli
