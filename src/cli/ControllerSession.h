// A connected controller for the subcommands that talk to one (identify, read, ...):
// the port named on the command line, the real-time loop, the link and the connection.
// connect() makes contact and identifies as the contact dialog does; disconnect() ends
// the contact. Failures throw CommandFailed with one line a technician can act on.
//
// Ctrl+C, SIGTERM and SIGHUP (Windows: Ctrl+C, Ctrl+Break, closing the console) while
// a session lives do not kill the tool: the request reaches the loop at once, the stop
// action of the job under way cancels it (a byte already on the wire finishes), and
// the command ends the contact with endAfterStop() and exits with kExitInterrupted. A
// stop during the contact ends it at once. A second request closes the port on the spot.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CommandTrace.h"
#include "cli/StopSignal.h"
#include "core/link/Connection.h"
#include "core/link/RealtimeLoop.h"

namespace ctl::cli {

// How long the end of the contact after a stop may take before the port is just closed.
inline constexpr auto kStopGrace = std::chrono::seconds(1);

struct SessionOptions {
    std::string port;
    int baud = kDefaultConfiguredBaud;
    double timeoutSeconds = 10.0;
    TraceOptions trace;
    // The silence the command allows once connected, where it differs from the
    // contact's time-out (the trace's header records it for the summary's gap list).
    std::optional<double> silenceSeconds;
};

// The least time a command whose --timeout is the silence allowed during its transfer
// gives the contact, which may take longer (polling at two rates).
inline constexpr double kLeastContactSeconds = 10.0;

// The options of such a command, with the contact given at least kLeastContactSeconds.
SessionOptions withContactTime(SessionOptions options);

// Adds --port, --baud, --timeout (with `timeoutHelp`), --trace and --trace-last to a subcommand.
void addSessionOptions(CLI::App& command, SessionOptions& options, const std::string& timeoutHelp);

std::chrono::microseconds toMicros(double seconds);

class ControllerSession {
public:
    // Creates the port; throws CommandFailed (code 1) when the name is unusable.
    explicit ControllerSession(const SessionOptions& options);
    ~ControllerSession();

    // Contact and identification. A port that cannot be opened throws with kExitOther;
    // no answer within the time-out, a lost line or a controller that stops answering
    // during identification with kExitLost; a stop with kExitInterrupted, once the
    // contact is ended.
    void connect();
    // Ends the contact (the disconnect command) and closes the port. After a stop it
    // is given kStopGrace.
    void disconnect();

    // A stop was requested (on the loop's thread, as soon as the loop runs).
    bool stopRequested() const { return stopRequested_; }
    // What a stop cancels: the job that runs now (run at once when a stop came before
    // the job started). Empty: nothing to cancel.
    void setStopAction(std::function<void()> action) {
        stopAction_ = std::move(action);
        if (stopRequested_ && stopAction_) stopAction_();
    }
    // Runs the loop until `done` or a stop request; the job's own watchdog bounds it.
    void runUntil(const std::function<bool()>& done);
    // After a stop: ends the contact the family's way (the disconnect command; for the
    // unit-library controllers and a line that is gone, closing the port), given
    // kStopGrace, then closes the port. Returns the sentence that says what happened.
    std::string endAfterStop();
    // endAfterStop(), then CommandFailed("Interrupted; <what>. <what endAfterStop said>", kExitInterrupted).
    [[noreturn]] void throwInterrupted(const std::string& what);

    RealtimeLoop& loop() { return loop_; }
    SerialLink& link() { return link_; }
    Connection& connection() { return connection_; }
    const Identity& identity() const { return connection_.identity(); }
    // A firmware upgrade ended well: the disconnect is then the full one.
    void markFirmwareUsable() { connection_.markFirmwareUsable(); }
    const std::string& portName() const { return options_.port; }
    // The line trace of --trace, or nullptr.
    LineTrace* trace() const { return trace_; }

private:
    class Views;
    void stopSignalled();

    SessionOptions options_;
    RealtimeLoop loop_;
    bool stopRequested_ = false; // loop's thread only
    std::function<void()> stopAction_;
    // Before the trace and the port, whose threads must find the signals blocked.
    StopSignalWatcher stopWatcher_;
    LineTrace* trace_; // before the port: a trace file that cannot be written fails first
    std::unique_ptr<Port> port_;
    SerialLink link_;
    std::unique_ptr<Views> views_;
    Connection connection_;
};

} // namespace ctl::cli
