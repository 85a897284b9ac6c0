/*
 * Prepares the console first, then hands the arguments to runCli, whose result becomes the exit
 * status.
 */
#include "cli/CliCommand.h"
#include "cli/ConsoleSetup.h"

int main(int argc, char** argv) {
    ctl::cli::prepareConsole();
    return ctl::cli::runCli(argc, argv);
}
