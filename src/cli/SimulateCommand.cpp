// controller-cli simulate --model M --listen HOST:PORT [--seed N] [faults] [--set NAME=VALUE]
//
// Serves a simulated controller over RFC 2217 until interrupted (Ctrl+C), so that the
// GUI or another program reaches it as rfc2217://HOST:PORT. Prints the seed, which
// replays the run's garbling and faults exactly, and the address it listens on.
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <random>

#include "cli/CommandTrace.h"
#include "cli/StopSignal.h"
#include "core/link/RealtimeLoop.h"
#include "ports/Rfc2217Server.h"
#include "ports/TcpSocket.h"
#include "sim/SimulatorName.h"

namespace ctl::cli {
namespace {

struct SimulateOptions {
    std::string model;
    std::string listen = "127.0.0.1:2217";
    std::optional<std::uint64_t> seed;
    std::optional<std::uint64_t> silentAfter;
    std::optional<std::uint64_t> dropAt;
    std::optional<std::uint64_t> floodAfter;
    std::optional<std::uint64_t> wrongAt;
    std::optional<double> wrongProbability;
    std::vector<std::string> settings;
    TraceOptions trace;
};

sim::SimulatorSetup buildSetup(const SimulateOptions& o) {
    auto setup = sim::parseSimulatorName(o.model);
    if (!setup) throw CommandFailed(setup.error().message);
    for (const std::string& setting : o.settings) {
        const auto equals = setting.find('=');
        if (equals == std::string::npos) throw CommandFailed("--set " + setting + ": use NAME=VALUE");
        auto applied = sim::applySimulatorOption(*setup, setting.substr(0, equals), setting.substr(equals + 1));
        if (!applied) throw CommandFailed(applied.error().message);
    }
    sim::FaultOptions& faults = setup->faults;
    faults.seed = o.seed ? *o.seed : std::random_device{}() ^ (std::uint64_t{std::random_device{}()} << 32);
    if (o.silentAfter) faults.silentAfterBytes = o.silentAfter;
    if (o.dropAt) faults.dropLineAtByte = o.dropAt;
    if (o.floodAfter) faults.floodAfterBytes = o.floodAfter;
    if (o.wrongAt) faults.wrongAnswerAtByte = o.wrongAt;
    if (o.wrongProbability) faults.wrongAnswerProbability = *o.wrongProbability;
    return std::move(*setup);
}

void runSimulate(const SimulateOptions& options) {
    const sim::SimulatorSetup setup = buildSetup(options);
    auto endpoint = tcp::parseEndpoint(options.listen);
    if (!endpoint) throw CommandFailed("--listen: " + endpoint.error().message);

    RealtimeLoop loop;
    LineTrace* trace = nullptr;
    const TraceClockGuard traceClock(trace);
    // Before the server starts its threads (see StopSignalWatcher).
    StopSignalWatcher stop([&loop] { loop.quit(); });
    Rfc2217Server server(loop, setup);
    server.setLogger([](const std::string& line) { std::cout << line << std::endl; });
    if (auto listening = server.listen(*endpoint); !listening) throw CommandFailed(listening.error().message);
    endpoint->port = server.port();
    // Before the loop runs, so before any client's first byte reaches the line.
    TraceStart start;
    start.side = "controller";
    start.port = "rfc2217://" + endpoint->text();
    start.keepLastOnSuccess = true; // simulate ends by Ctrl+C: its last events are always kept
    trace = startCommandTrace(options.trace, loop, start);
    server.setTrace(trace);

    const sim::ModelInfo* model = sim::findModel(options.model.substr(0, options.model.find(',')));
    std::cout << "Simulating " << (model ? sim::modelDisplayName(*model) : options.model)
              << " (device type " << setup.controller.deviceType << ")\n"
              << "Seed: " << setup.faults.seed << "\n"
              << "Listening on rfc2217://" << endpoint->text() << "\n"
              << "Press Ctrl+C to stop." << std::endl;

    loop.run();
    server.stop();
    server.setTrace(nullptr);
    std::cout << "Stopped." << std::endl;
}

void setupSimulate(CLI::App& app) {
    auto o = std::make_shared<SimulateOptions>();
    CLI::App* command = app.add_subcommand(
        "simulate", "Serve a simulated controller over RFC 2217 until interrupted (Ctrl+C).");
    command->add_option("--model", o->model,
                        "Model alias or device-type code (see `controller-cli ports`), "
                        "optionally with settings: digi32u,firmware=missing")
        ->required();
    command->add_option("--listen", o->listen, "Address to listen on, HOST:PORT (port 0: any free port)")
        ->capture_default_str();
    command->add_option("--seed", o->seed, "Seed of the run's random choices (default: a fresh one, printed)");
    command->add_option("--silent-after", o->silentAfter,
                        "Fall silent after this many handshake bytes (0: never answer)");
    command->add_option("--drop-at", o->dropAt, "Drop the connection on this handshake byte");
    command->add_option("--flood-after", o->floodAfter,
                        "After this many handshake bytes stop the handshake and send unasked bytes for a minute");
    command->add_option("--wrong-at", o->wrongAt, "Answer this handshake byte with a wrong byte");
    command->add_option("--wrong-probability", o->wrongProbability,
                        "Replace each answer byte with a wrong one with this probability")
        ->check(CLI::Range(0.0, 1.0));
    command->add_option("--set", o->settings,
                        "Controller setting NAME=VALUE: " + sim::simulatorSettingsHelp());
    addTraceOptions(*command, o->trace);
    command->callback([o] { runSimulate(*o); });
}

const bool simulateCommandRegistered = registerCommand({"simulate", &setupSimulate});

} // namespace
} // namespace ctl::cli
