#include "cli/CliCommand.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <iostream>
#include <sstream>

namespace ctl::cli {
namespace {

struct CommandRun {
    int exitCode;
    std::string out;
    std::string err;
};

CommandRun runCommand(std::vector<std::string> args) {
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

TEST(PortsCommand, ListsEverySimulatorModel) {
    const CommandRun text = runCommand({"ports"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("sim:digi32u"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Tobrin"), std::string::npos);

    const CommandRun json = runCommand({"ports", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    ASSERT_TRUE(parsed["serialPorts"].is_array());
    bool found = false;
    for (const auto& model : parsed["simulatorModels"]) {
        if (model["deviceType"] == 24) {
            found = true;
            EXPECT_EQ(model["name"], "VANTREL 768");
            EXPECT_EQ(model["port"], "sim:vantrel768");
        }
    }
    EXPECT_TRUE(found);
}

TEST(SimulateCommand, BadArgumentsFailWithOneLine) {
    const CommandRun model = runCommand({"simulate", "--model", "nosuch", "--listen", "127.0.0.1:0"});
    EXPECT_EQ(model.exitCode, 1);
    EXPECT_NE(model.err.find("Unknown simulator model 'nosuch'"), std::string::npos) << model.err;

    const CommandRun setting = runCommand({"simulate", "--model", "5", "--set", "baud=300"});
    EXPECT_EQ(setting.exitCode, 1);
    EXPECT_NE(setting.err.find("2400 or 9600"), std::string::npos) << setting.err;

    const CommandRun listen = runCommand({"simulate", "--model", "5", "--listen", "nowhere"});
    EXPECT_EQ(listen.exitCode, 1);
    EXPECT_NE(listen.err.find("host:port"), std::string::npos) << listen.err;
}

} // namespace
} // namespace ctl::cli
