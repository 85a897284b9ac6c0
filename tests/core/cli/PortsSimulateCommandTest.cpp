/*
 * Checks what the ports command lists, as text and as JSON, and how the simulate command turns
 * down bad arguments. Each run goes through the in-process helper, so the exit code and both
 * output streams can be inspected.
 */
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>


namespace ctl::cli {
namespace {

TEST(PortsCommand, ListsEverySimulatorModel) {
    const CliRun text = run({"ports"});
    EXPECT_EQ(text.exitCode, 0);
    EXPECT_NE(text.out.find("sim:digi32u"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("Tobrin"), std::string::npos);
    EXPECT_NE(text.out.find("wire=modelled|fast"), std::string::npos) << text.out;

    const CliRun json = run({"ports", "--json"});
    ASSERT_EQ(json.exitCode, 0);
    const auto parsed = nlohmann::json::parse(json.out);
    ASSERT_TRUE(parsed["serialPorts"].is_array());
    bool found = false;
    // The models are searched by device type, so their order in the list does not matter. The flag
    // makes a missing model fail the test, since the checks inside the loop would then never run.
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
    const CliRun model = run({"simulate", "--model", "nosuch", "--listen", "127.0.0.1:0"});
    EXPECT_EQ(model.exitCode, 1);
    EXPECT_NE(model.err.find("Unknown simulator model 'nosuch'"), std::string::npos) << model.err;

    // The refusal has to name the accepted speeds and not just reject 300.
    const CliRun setting = run({"simulate", "--model", "5", "--set", "baud=300"});
    EXPECT_EQ(setting.exitCode, 1);
    EXPECT_NE(setting.err.find("2400 or 9600"), std::string::npos) << setting.err;

    const CliRun listen = run({"simulate", "--model", "5", "--listen", "nowhere"});
    EXPECT_EQ(listen.exitCode, 1);
    EXPECT_NE(listen.err.find("host:port"), std::string::npos) << listen.err;
}

} // namespace
} // namespace ctl::cli
