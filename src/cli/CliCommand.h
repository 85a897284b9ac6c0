// Subcommands of controller-cli. Each lives in its own file and registers itself:
//
//   static const bool registered = ctl::cli::registerCommand({"info", &setupInfo});
//
// setup() adds the subcommand to the application and sets its callback. A callback
// reports failure by throwing ctl::cli::CommandFailed (one line on stderr, non-zero
// exit code) and success by returning.
#pragma once

// Only the commands' own files include <CLI/CLI.hpp>: the option parser's header takes
// seconds to compile, and the JSON code and the tests that include this one need none of it.
namespace CLI {
class App;
}

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ctl::cli {

struct CommandRegistration {
    std::string name;
    std::function<void(CLI::App& app)> setup;
};

bool registerCommand(CommandRegistration registration);
const std::vector<CommandRegistration>& registeredCommands();

// Thrown by a subcommand's callback: the message is printed as "controller-cli: <message>"
// and the program exits with `exitCode`.
class CommandFailed : public std::runtime_error {
public:
    explicit CommandFailed(const std::string& message, int exitCode = 1)
        : std::runtime_error(message), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

private:
    int exitCode_;
};

// Every subcommand that reads files and writes one calls this before any work: an
// output that is one of the inputs (also through another path or a link) is refused
// with a CommandFailed naming both, so that no input is ever replaced by its result.
void refuseOutputThatIsAnInput(const std::string& output, const std::vector<std::string>& inputs);

// Builds the whole command-line application and runs it; returns the exit code.
int runCli(int argc, char** argv);

} // namespace ctl::cli
