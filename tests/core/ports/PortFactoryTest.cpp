/*
 * Runs port names through createPort and merges two lists of local ports, without opening a port.
 * Each row of a table becomes its own test, whose text is compared with the port's name or
 * searched for in the error message, depending on the outcome the row expects. The merge test
 * works on fixed lists, so the machine's own ports don't matter.
 */
#include <gtest/gtest.h>

#include "core/link/VirtualScheduler.h"
#include "ports/PortFactory.h"
#include "ports/SimulatedPort.h"

namespace ctl {
namespace {

struct NameCase {
    const char* name;
    bool ok;
    const char* text; // the created port's name, or a part of the error message
};

class CreatePortTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(CreatePortTest, NamesAPortOrExplainsTheMistake) {
    const NameCase& c = GetParam();
    // Declared before the port, so it is destroyed after it.
    VirtualScheduler scheduler;
    auto port = createPort(c.name, scheduler);
    // Ends the test on a mismatch, so below c.ok also tells whether port holds a port or an error.
    ASSERT_EQ(port.ok(), c.ok) << (port.ok() ? "" : port.error().message);
    if (c.ok) {
        EXPECT_EQ((*port)->name(), c.text);
    } else {
        EXPECT_NE(port.error().message.find(c.text), std::string::npos) << port.error().message;
    }
}

// The rfc2217 rows need no server, as nothing connects; 99999 fails because TCP ports end at
// 65535.
INSTANTIATE_TEST_SUITE_P(
    Names, CreatePortTest,
    ::testing::Values(NameCase{"sim:5", true, "sim:5"}, NameCase{"sim:digi32u", true, "sim:digi32u"},
                      NameCase{"sim:TOBRIN,baud=9600", true, "sim:TOBRIN,baud=9600"},
                      NameCase{"sim:nosuch", false, "Unknown simulator model 'nosuch'"},
                      NameCase{"sim:5,baud=4800", false, "2400 or 9600"},
                      NameCase{"sim:5,colour=red", false, "Unknown simulator option 'colour'"},
                      NameCase{"rfc2217://127.0.0.1:4001", true, "rfc2217://127.0.0.1:4001"},
                      NameCase{"rfc2217://[::1]:4001", true, "rfc2217://[::1]:4001"},
                      NameCase{"rfc2217://host", false, "host:port"},
                      NameCase{"rfc2217://host:99999", false, "TCP port number"},
                      NameCase{"COM1", true, "COM1"}, NameCase{"com12", true, "com12"},
                      NameCase{"LPT1", false, "Unknown port name 'LPT1'"}));

} // namespace
} // namespace ctl

namespace ctl {
namespace {

// A port that only one of the system's two lists names is listed too, once.
TEST(LocalPortLists, MergeListsEachPortOnceInNumberOrder) {
    const std::vector<LocalPortDescription> portsClass = {{"COM10", "USB Serial Port (FTDI)"}, {"COM3", "serial port"}};
    // "com3" repeats "COM3" in another case and must not appear twice.
    const std::vector<LocalPortDescription> serialComm = {{"com3", "serial port"}, {"COM2", "USB serial adapter"},
                                                          {"CNCA0", "serial port"}};
    const auto merged = mergeLocalPortLists(portsClass, serialComm);
    std::vector<std::string> names;
    for (const auto& p : merged) names.push_back(p.path + " " + p.description);
    // The expected order fits shorter names first, then alphabetical: CNCA0 precedes COM10, both
    // five characters long.
    EXPECT_EQ(names, (std::vector<std::string>{"COM2 USB serial adapter", "COM3 serial port", "CNCA0 serial port",
                                               "COM10 USB Serial Port (FTDI)"}));
    // With the first list empty, all three entries of the second remain.
    EXPECT_EQ(mergeLocalPortLists({}, serialComm).size(), 3u);
}

} // namespace
} // namespace ctl
