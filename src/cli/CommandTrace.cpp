/*
 * Turns a command's trace options into a running line trace and closes it once the exit code is
 * known. The argument list sits in a function-local static that must be filled before a trace
 * starts, because it is copied into the header. Started traces stay owned by a second static list
 * until runCli, after the callback has returned or failed, has them ended and dropped.
 */
#include "cli/CommandTrace.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <system_error>

#include "cli/CliCommand.h"
#include "core/files/Utf8Path.h"

namespace ctl::cli {
namespace {

struct RunningTrace {
    std::unique_ptr<LineTrace> trace;
    bool keepLastOnSuccess = false;
};

std::vector<RunningTrace>& runningTraces() {
    static std::vector<RunningTrace> traces;
    return traces;
}

std::vector<std::string>& commandLine() {
    static std::vector<std::string> arguments;
    return arguments;
}

// Whether two names are one file: the same node where both exist, else the same path.
bool sameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path pa = pathFromUtf8(a), pb = pathFromUtf8(b);
    // Comparing the files themselves catches links, but needs both to exist; a trace file often
    // does not yet, hence the path comparison below.
    if (fs::exists(pa, ec) && fs::exists(pb, ec)) return fs::equivalent(pa, pb, ec);
    return fs::weakly_canonical(pa, ec) == fs::weakly_canonical(pb, ec);
}

} // namespace

// The parser writes into `options` during parsing, so the caller must keep it alive past setup.
void addTraceOptions(CLI::App& command, TraceOptions& options) {
    CLI::Option* file = command.add_option(
        "--trace", options.file,
        "Record every line edge, byte, phase and the outcome in FILE (JSON Lines; see `trace summary`)");
    command
        .add_option("--trace-last", options.last,
                    "With --trace: keep only the last N events, and write FILE only if the command fails")
        ->check(CLI::Range(std::size_t{1}, std::size_t{100'000'000}))
        ->needs(file);
}

void setTraceCommandLine(int argc, char** argv) {
    commandLine().assign(argv, argv + argc);
}

LineTrace* startCommandTrace(const TraceOptions& options, Scheduler& scheduler, const TraceStart& start) {
    if (options.file.empty()) return nullptr;
    // Checked before the trace is created, so a clashing name throws with nothing started.
    for (const std::string& other : options.otherFiles) {
        if (!other.empty() && sameFile(options.file, other)) {
            throw CommandFailed("--trace " + options.file + " names a file the command reads or writes (" + other +
                                "); give the trace a name of its own.");
        }
    }
    TraceHeader header;
    header.program = std::string("controller-cli v.") + CONTROLLER_VERSION;
    header.side = start.side;
    header.port = start.port;
    header.commandLine = commandLine();
    header.timeoutMs = start.timeoutMs;
    auto trace = options.last ? LineTrace::lastEventsToFile(scheduler, std::move(header), options.file, *options.last)
                              : LineTrace::toFile(scheduler, std::move(header), options.file);
    if (!trace) throw CommandFailed("--trace: " + trace.error().message);
    // Moving the unique_ptr leaves the trace at the same address, so this pointer holds until
    // finishCommandTraces clears the list.
    LineTrace* started = trace->get();
    runningTraces().push_back({std::move(*trace), start.keepLastOnSuccess});
    return started;
}

// Needed when the scheduler dies with the callback, since the trace is finished later; null means
// no --trace.
void detachCommandTraceClock(LineTrace* trace) {
    if (trace) trace->detachScheduler();
}

std::vector<std::string> finishCommandTraces(int exitCode, const std::string& message) {
    std::vector<std::string> failures;
    for (RunningTrace& running : runningTraces()) {
        running.trace->programEnded("controller-cli", exitCode, message);
        // Exit code 0 without keepLastOnSuccess passes false; any other code passes true.
        auto finished = running.trace->finish(exitCode != 0 || running.keepLastOnSuccess);
        if (!finished) failures.push_back("the line trace was not saved: " + finished.error().message);
    }
    runningTraces().clear();
    return failures;
}

} // namespace ctl::cli
