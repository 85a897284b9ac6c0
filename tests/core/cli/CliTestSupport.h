// Helpers shared by the controller-cli tests: run the tool in-process with its
// output captured, and the temporary-folder fixture.
#pragma once

#include "cli/CliCommand.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace ctl::cli {

// What one run of controller-cli returned and printed.
struct CliRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Runs controller-cli with `args` (without the program name), capturing stdout and stderr.
inline CliRun run(std::vector<std::string> args) {
    args.insert(args.begin(), "controller-cli");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    auto* oldOut = std::cout.rdbuf(out.rdbuf());
    auto* oldErr = std::cerr.rdbuf(err.rdbuf());
    const int code = runCli(static_cast<int>(argv.size()), argv.data());
    std::cout.rdbuf(oldOut);
    std::cerr.rdbuf(oldErr);
    return {code, out.str(), err.str()};
}

using TempFolderTest = test::TempFolderTest;

} // namespace ctl::cli
