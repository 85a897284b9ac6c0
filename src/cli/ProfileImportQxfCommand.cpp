// controller-cli profile import-qxf FIXTURE.qxf --mode NAME --model 16ch|20ch|32ch
//     -o OUT.bin [--json]
// A fixture definition of the open XML fixture format as a profile of one editor model:
// the mode's channels in order, their capabilities as presets, the roles the channel
// groups name. Each fitting is printed as a note on standard error, or, with --json,
// listed with the profile on standard output.
//
// It is a subcommand of `profile`: commands are set up sorted by name, so "profile"
// exists when this registration ("profile import-qxf") runs.
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/TerminalText.h"
#include "cli/ProfileJson.h"

#include "core/projector/ProfileImport.h"
#include "core/projector/QxfImport.h"

#include <iostream>
#include <memory>

namespace ctl::cli {
namespace {

struct ImportQxfOptions {
    std::string input;
    std::string mode;
    std::string model;
    std::string output;
    bool json = false;
};

void importQxfCommand(const ImportQxfOptions& o) {
    ProjectorProfile profile(*profileModelFromId(o.model));
    auto outcome = importQxfFile(profile, o.input, o.mode);
    if (!outcome) throw CommandFailed(outcome.error().message);
    auto file = exportProfileFile(profile, o.output);
    if (!file) throw CommandFailed(file.error().message);

    if (o.json) {
        std::vector<std::string> jsonNotes;
        nlohmann::ordered_json out;
        out["file"] = o.output;
        out["mode"] = outcome->mode;
        out["notes"] = outcome->notes;
        out["profile"] = profileToJson(profile, jsonNotes);
        std::cout << out.dump(2) << "\n";
        return;
    }
    for (const auto& note : outcome->notes) {
        std::cerr << "controller-cli: note: " << terminalText(o.input) << ": " << terminalText(note) << "\n";
    }
    std::cout << "Wrote " << o.output << " (" << file->bytes.size() << " bytes, "
              << profileLayoutName(profile.limits().layout) << " layout) from mode \"" << terminalText(outcome->mode)
              << "\" of " << terminalText(o.input) << (outcome->notes.empty() ? "" : "; see the notes above") << ".\n";
}

void setupImportQxf(CLI::App& app) {
    CLI::App* profile = app.get_subcommand("profile");
    auto o = std::make_shared<ImportQxfOptions>();
    CLI::App* command = profile->add_subcommand(
        "import-qxf", "Write the profile of a fixture definition (.qxf) mode for an editor model");
    command->add_option("FIXTURE", o->input, "Fixture definition (.qxf)")->required();
    command->add_option("--mode", o->mode, "Mode of the fixture (may be left out when it has only one)");
    command->add_option("--model", o->model, "Editor model")
        ->required()
        ->check(CLI::IsMember(std::vector<std::string>{"16ch", "20ch", "32ch"}));
    command->add_option("-o,--output", o->output, "Profile file to write")->required();
    command->add_flag("--json", o->json, "Print the profile and the notes as JSON");
    command->callback([o] {
        refuseOutputThatIsAnInput(o->output, {o->input});
        importQxfCommand(*o);
    });
}

const bool profileImportQxfCommandRegistered = registerCommand({"profile import-qxf", &setupImportQxf});

} // namespace
} // namespace ctl::cli
