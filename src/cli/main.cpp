#include "cli/CliCommand.h"

int main(int argc, char** argv) { return ctl::cli::runCli(argc, argv); }
