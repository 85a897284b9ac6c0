// A connected controller for the subcommands that talk to one (identify, read, ...):
// the port named on the command line, the real-time loop, the link and the connection.
// connect() makes contact and identifies as the contact dialog does; disconnect() ends
// the contact. Failures throw CommandFailed with one line a technician can act on.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "cli/CliCommand.h"
#include "cli/CommandTrace.h"
#include "core/link/Connection.h"
#include "core/link/RealtimeLoop.h"

namespace ctl::cli {

struct SessionOptions {
    std::string port;
    int baud = kDefaultConfiguredBaud;
    double timeoutSeconds = 10.0;
    TraceOptions trace;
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
    // during identification with kExitLost.
    void connect();
    // Ends the contact (the disconnect command) and closes the port.
    void disconnect();

    RealtimeLoop& loop() { return loop_; }
    SerialLink& link() { return link_; }
    const Identity& identity() const { return connection_.identity(); }
    // A firmware upgrade ended well: the disconnect is then the full one.
    void markFirmwareUsable() { connection_.markFirmwareUsable(); }
    const std::string& portName() const { return options_.port; }
    // The line trace of --trace, or nullptr.
    LineTrace* trace() const { return trace_; }

private:
    class Views;

    SessionOptions options_;
    RealtimeLoop loop_;
    LineTrace* trace_; // before the port: a trace file that cannot be written fails first
    std::unique_ptr<Port> port_;
    SerialLink link_;
    std::unique_ptr<Views> views_;
    Connection connection_;
};

} // namespace ctl::cli
