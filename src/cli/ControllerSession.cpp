/*
 * Drives the asynchronous link and connection as blocking calls: connect(), runUntil(),
 * endAfterStop() and disconnect() run the loop until a condition holds or a time limit passes.
 * Stop signals are posted to the same loop, where stopSignalled() sets the flag that ends these
 * waits or cuts them short. Views gathers what the connection reports, and connect() turns it into
 * a CommandFailed with an exit code. A command connects, runs its job and disconnects, or calls
 * throwInterrupted() after a stop; the destructor closes the link in either case.
 */
#include "cli/ControllerSession.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>

#include "cli/ExitCodes.h"
#include "core/trace/TracingPort.h"
#include "ports/LocalPortNames.h"
#include "ports/PortFactory.h"

namespace ctl::cli {
namespace {

// Time left for the disconnect; its own timers end it sooner.
constexpr auto kDisconnectGrace = std::chrono::seconds(4);

// The wrapper refers to the trace and takes over the port, so the link uses a traced port like a
// plain one.
std::unique_ptr<Port> createNamedPort(const std::string& name, Scheduler& loop, LineTrace* trace) {
    auto created = createPort(name, loop, portPathsFromSettings(std::filesystem::current_path()));
    if (!created) throw CommandFailed(created.error().message);
    if (trace) return std::make_unique<TracingPort>(std::move(*created), *trace);
    return std::move(*created);
}

LineTrace* startTrace(const SessionOptions& options, Scheduler& loop) {
    TraceStart start;
    start.port = options.port;
    // Seconds become whole milliseconds: a silence of 2.5 gives 2500. Without one, the contact's
    // time-out is recorded.
    start.timeoutMs = static_cast<std::int64_t>(options.silenceSeconds.value_or(options.timeoutSeconds) * 1000);
    return startCommandTrace(options.trace, loop, start);
}

} // namespace

// The command line has no windows: it keeps the failure the views are told of.
class ControllerSession::Views : public SilentMainLinkView, public ContactView {
public:
    std::optional<std::string> failure;
    bool answered = false; // the controller answered the contact polls

    void reportLinkFailure(const std::string&, const std::string&, const std::string& detail) override {
        // The first failure is kept, since later ones may only follow from it.
        if (!failure) failure = detail;
    }
    void showContactState(const ContactDialogState& state) override {
        if (state.colour == LineColour::Red && !failure) failure = state.detail;
    }
    void closeContactDialog() override { answered = true; }
};

void addSessionOptions(CLI::App& command, SessionOptions& options, const std::string& timeoutHelp) {
    command.add_option("--port", options.port,
                       "Port name: " + std::string(localPortNaming().localNamesHelp) +
                           ", rfc2217://host:port, or sim:<model> (e.g. sim:digi32u)")
        ->required();
    command.add_option("--baud", options.baud,
                       "Configured rate the baud switch requests from a basic-layout controller")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command.add_option("--timeout", options.timeoutSeconds, timeoutHelp)
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    addTraceOptions(command, options.trace);
}

// The silence is saved before the time-out is raised. With --timeout 3 the silence is 3 s and the
// contact gets 10 s; with --timeout 20 both are 20 s.
SessionOptions withContactTime(SessionOptions options) {
    options.silenceSeconds = options.timeoutSeconds;
    options.timeoutSeconds = std::max(options.timeoutSeconds, kLeastContactSeconds);
    return options;
}

std::chrono::microseconds toMicros(double seconds) {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::duration<double>(seconds));
}

// The watcher's callback only posts, so stopSignalled() runs inside the loop and stopRequested_
// needs no lock. Members are initialised in the order of their declaration: the trace must exist
// when createNamedPort() decides whether to wrap the port.
ControllerSession::ControllerSession(const SessionOptions& options)
    : options_(options), stopWatcher_([this] { loop_.post([this] { stopSignalled(); }); }),
      trace_(startTrace(options, loop_)), port_(createNamedPort(options.port, loop_, trace_)),
      link_(loop_, port_.get()), views_(std::make_unique<Views>()), connection_(link_, *views_) {
    link_.gBaudRate = options.baud;
    link_.trace().attach(trace_);
}

void ControllerSession::stopSignalled() {
    if (stopRequested_) { // asked again: no more waiting for the controller
        link_.LinkDropRts();
        link_.LinkClose();
        return;
    }
    // Set before the action runs, so whatever the action calls already sees stopRequested() as
    // true.
    stopRequested_ = true;
    if (stopAction_) stopAction_();
}

void ControllerSession::runUntil(const std::function<bool()>& done) {
    // The jobs' watchdogs end every job; the limit only keeps the call finite.
    loop_.runUntil([&] { return stopRequested_ || done(); }, std::chrono::hours(24 * 365));
}

std::string ControllerSession::endAfterStop() {
    stopAction_ = nullptr;
    if (connection_.contactRunning()) { // no controller has answered yet
        connection_.abortContact();
        link_.LinkDropRts();
        link_.LinkClose();
        return "The contact attempt was given up.";
    }
    // A copy that was cut short may have begun the disconnect already.
    if (connection_.canDisconnect() && !connection_.disconnecting()) connection_.disconnect();
    loop_.runUntil([&] { return !link_.LinkIsOpen(); }, kStopGrace);
    // Read before LinkClose() below, which would hide whether the link had closed by itself within
    // the grace time.
    const bool closed = !link_.LinkIsOpen();
    link_.LinkDropRts();
    link_.LinkClose();
    return closed ? "The contact was ended." : "The controller did not confirm the end of the contact; the port was closed.";
}

// Runs after a failed command too, so it closes the link without waiting for a disconnect. The
// clock is detached here because loop_, which the trace reads its time from, is destroyed after
// this body.
ControllerSession::~ControllerSession() {
    link_.LinkDropRts();
    link_.LinkClose();
    link_.trace().attach(nullptr);
    detachCommandTraceClock(trace_);
}

void ControllerSession::connect() {
    std::optional<Result<void>> identified;
    // The handler writes to a local of this call, so it is taken off again once the wait is over.
    connection_.setIdentifiedHandler([&](const Result<void>& result) { identified = result; });
    if (auto started = connection_.startContact(*views_); !started) {
        throw CommandFailed("Cannot open " + options_.port + ": " + started.error().message, kExitOther);
    }
    loop_.runUntil([&] { return identified.has_value() || views_->failure.has_value() || stopRequested_; },
                   toMicros(options_.timeoutSeconds));
    connection_.setIdentifiedHandler({});
    // An identification that finished in the same wait as the stop still counts; the caller then
    // finds stopRequested() true.
    if (stopRequested_ && !identified) throwInterrupted("the controller was not identified");
    if (!identified) {
        // Read before abortContact() ends the polling, as it selects the message further down.
        const bool polling = connection_.contactRunning();
        connection_.abortContact(); // closes the port if the contact is still sought
        link_.LinkDropRts();
        link_.LinkClose();
        // A port that fails before any answer is a port error; after one, contact is lost.
        if (views_->failure) throw CommandFailed(*views_->failure, views_->answered ? kExitLost : kExitOther);
        if (polling) {
            throw CommandFailed("No answer from a controller on " + options_.port + " within " +
                                    std::to_string(static_cast<int>(options_.timeoutSeconds + 0.5)) +
                                    " s (polled at 2400 and 9600 baud). Check the cable and that "
                                    "the controller is switched on.",
                                kExitLost);
        }
        throw CommandFailed("The identification on " + options_.port + " did not finish within the time-out.",
                            kExitLost);
    }
    // The handler was called, but with an error: the controller was found and its identification
    // failed.
    if (!identified->ok()) throw CommandFailed(identified->error().message, kExitLost);
}

void ControllerSession::throwInterrupted(const std::string& what) {
    const std::string ended = endAfterStop();
    throw CommandFailed("Interrupted; " + what + ". " + ended, kExitInterrupted);
}

void ControllerSession::disconnect() {
    // With nothing to disconnect, closed starts out true and the wait below ends at once.
    bool closed = !connection_.canDisconnect();
    if (!closed) connection_.disconnect([&] { closed = true; });
    // A stop ends this wait early, and the next line then allows kStopGrace more. A stop after 2
    // s, for example, leaves the disconnect until 3 s at the latest instead of 4 s.
    loop_.runUntil([&] { return closed || stopRequested_; }, kDisconnectGrace);
    if (!closed && stopRequested_) loop_.runUntil([&] { return closed; }, kStopGrace);
    link_.LinkClose();
}

} // namespace ctl::cli
