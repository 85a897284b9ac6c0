// Helpers shared by the controller-cli tests: run the tool in-process with its
// output captured, and a fixture owning a fresh temporary folder per test.
#pragma once

#include "cli/CliCommand.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

// Gives each test its own empty folder (named after the suite and test, so tests run in
// parallel processes never share one) and removes it afterwards.
class TempFolderTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / folderName();

    void SetUp() override { std::filesystem::create_directories(dir); }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string path(const std::string& name) const { return (dir / name).string(); }

    // Writes `text` to `name` in the folder and returns its full path.
    std::string write(const std::string& name, const std::string& text) const {
        std::ofstream(path(name), std::ios::binary) << text;
        return path(name);
    }

private:
    static std::string folderName() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        return std::string("ctl-cli-") + info->test_suite_name() + "-" + info->name();
    }
};

} // namespace ctl::cli
