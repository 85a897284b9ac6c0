#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/ExitCodes.h"
#include "cli/TerminalText.h"

#include "cli/CommandTrace.h"
#include "core/files/FileReplacer.h"

#include <algorithm>
#include <iostream>

namespace ctl::cli {
namespace {

// A function-local static is built on first use, so a registration from another file's static
// initialiser finds the list ready in whatever order those run.
std::vector<CommandRegistration>& registry() {
    static std::vector<CommandRegistration> commands;
    return commands;
}

} // namespace

bool registerCommand(CommandRegistration registration) {
    // The constant result lets a namespace-scope bool be initialised by this call.
    registry().push_back(std::move(registration));
    return true;
}

const std::vector<CommandRegistration>& registeredCommands() { return registry(); }

void refuseOutputThatIsAnInput(const std::string& output, const std::vector<std::string>& inputs) {
    if (auto distinct = checkOutputIsNotInput(output, inputs); !distinct) throw CommandFailed(distinct.error().message);
}

int runCli(int argc, char** argv) {
    CLI::App app{"Controller command-line tool: contact, identify and transfer data with "
                 "lighting controllers, and inspect or convert their files.",
                 "controller-cli"};
    // Options begin with "-" on every system: a Windows build would otherwise take an
    // argument beginning with "/" (an absolute path such as /abs/f.bin) for an option.
    // Set before the subcommands are added, which take it over.
    app.allow_windows_style_options(false);
    app.set_version_flag("--version", std::string("controller-cli v.") + CONTROLLER_VERSION + ".");
    app.require_subcommand(0, 1);

    // Registration order follows static initialisation; list subcommands by name.
    std::vector<CommandRegistration> commands = registry();
    std::sort(commands.begin(), commands.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& command : commands) command.setup(app);

    setTraceCommandLine(argc, argv);
    int exitCode = 0;
    std::string failure;
    try {
        app.parse(argc, argv);
        if (app.get_subcommands().empty()) {
            std::cout << app.help();
        }
    } catch (const CLI::ParseError& e) {
        // --help and --version end well; every usage error exits as a refusal.
        return app.exit(e) == 0 ? kExitSuccess : kExitRefused;
    } catch (const CommandFailed& e) {
        failure = e.what();
        exitCode = e.exitCode();
    } catch (const std::exception& e) {
        failure = e.what();
        exitCode = 1;
    }
    // The message may carry a name from outside (a file's, a fixture mode's).
    if (!failure.empty()) std::cerr << "controller-cli: " << terminalText(failure) << "\n";
    // A line trace ends with the exit code; one that could not be saved is said, but
    // does not change how the command itself ended.
    for (const std::string& line : finishCommandTraces(exitCode, failure)) {
        std::cerr << "controller-cli: " << line << "\n";
    }
    return exitCode;
}

} // namespace ctl::cli
