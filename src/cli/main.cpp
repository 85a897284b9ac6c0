#include "cli/CliCommand.h"
#include "cli/ConsoleSetup.h"

int main(int argc, char** argv) {
    const ctl::cli::ConsoleSession console; // until the last line is out
    return ctl::cli::runCli(argc, argv);
}
