// controller-cli ports [--json]
//
// Lists the local serial ports (device path and the adapter's description where the
// system gives one) and the models of the built-in controller simulator, each usable as
// --port sim:<alias> or sim:<code>.
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include <nlohmann/json.hpp>

#include <iomanip>
#include <iostream>

#include "ports/PortFactory.h"
#include "sim/ControllerModels.h"
#include "sim/SimulatorName.h"

namespace ctl::cli {
namespace {

// Widths are minimums: a path longer than 16 characters is printed whole and pushes its
// description to the right.
void printText(const std::vector<LocalPortDescription>& ports) {
    std::cout << "Serial ports:\n";
    if (ports.empty()) std::cout << "  (none found)\n";
    for (const auto& port : ports) {
        std::cout << "  " << std::left << std::setw(16) << port.path << " " << port.description << "\n";
    }
    std::cout << "\nSimulated controllers (--port sim:<model>):\n";
    for (const auto& model : sim::simulatorModels()) {
        // std::left stays in force on the stream while setw covers one field only, so std::right
        // is set again for the number: device type 8 prints as " 8" and lines up with two-digit
        // types.
        std::cout << "  sim:" << std::left << std::setw(15) << model.alias << " " << std::right
                  << std::setw(2) << model.deviceType << "  " << sim::modelDisplayName(model) << "\n";
    }
    std::cout << "\nSettings follow the model, comma-separated (e.g. sim:digi32u,wire=fast):\n  "
              << sim::simulatorSettingsHelp() << "\n";
}

void printJson(const std::vector<LocalPortDescription>& ports) {
    nlohmann::json out;
    // Set to an empty array first, so a machine without ports yields [] and not null.
    out["serialPorts"] = nlohmann::json::array();
    for (const auto& port : ports) {
        out["serialPorts"].push_back({{"path", port.path}, {"description", port.description}});
    }
    out["simulatorModels"] = nlohmann::json::array();
    for (const auto& model : sim::simulatorModels()) {
        // The alias is copied to a std::string, which also lets it be joined to the prefix:
        // digi32u gives sim:digi32u, ready for --port.
        out["simulatorModels"].push_back({{"alias", std::string(model.alias)},
                                          {"port", "sim:" + std::string(model.alias)},
                                          {"deviceType", model.deviceType},
                                          {"name", sim::modelDisplayName(model)}});
    }
    std::cout << out.dump(2) << "\n";
}

void setupPorts(CLI::App& app) {
    // The flag is bound to this heap value and the callback shares its ownership, since parsing
    // happens after setupPorts has returned.
    auto json = std::make_shared<bool>(false);
    CLI::App* command = app.add_subcommand(
        "ports", "List the local serial ports and the simulated controller models.");
    command->add_flag("--json", *json, "Print one JSON object");
    command->callback([json] {
        // Ports are looked up when the command runs, not at set-up, so other commands do not wait
        // for it.
        const auto ports = listLocalPorts();
        if (*json) printJson(ports);
        else printText(ports);
    });
}

const bool portsCommandRegistered = registerCommand({"ports", &setupPorts});

} // namespace
} // namespace ctl::cli
