// How Linux names local serial ports: COMn through the [Ports] mapping, and device paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/common/Language.h"
#include "core/link/VirtualScheduler.h"
#include "ports/PortFactory.h"

namespace ctl {
namespace {

TEST(LocalPortNames, DevicePathsAndComNumbersUpTo999NameAPort) {
    setCurrentLanguage(Language::English);
    VirtualScheduler scheduler;
    for (const char* name : {"/dev/ttyUSB0", "COM999"}) {
        // The port is created but not opened, so neither device has to exist.
        auto port = createPort(name, scheduler);
        ASSERT_TRUE(port) << port.error().message;
        EXPECT_EQ((*port)->name(), name);
    }
    auto tooHigh = createPort("COM1000", scheduler);
    ASSERT_FALSE(tooHigh);
    EXPECT_NE(tooHigh.error().message.find("/dev/ttyUSB0"), std::string::npos) << tooHigh.error().message;
}

TEST(PortPathMap, ComNamesMapToDevicePaths) {
    PortPathMap defaults;
    // Without an entry, COMn is ttyS(n-1): COM1 gives ttyS0 and COM2 gives ttyS1, in either case
    // of letters.
    EXPECT_EQ(defaults.pathFor("COM1"), "/dev/ttyS0");
    EXPECT_EQ(defaults.pathFor("com2"), "/dev/ttyS1");
    PortPathMap configured{{{"COM2", "/dev/ttyUSB0"}}};
    EXPECT_EQ(configured.pathFor("COM2"), "/dev/ttyUSB0");
    // An entry replaces the default of its own name; COM1 keeps ttyS0.
    EXPECT_EQ(configured.pathFor("COM1"), "/dev/ttyS0");
}

TEST(PortPathMap, ReadFromThePortsSectionOfTheSettingsFile) {
    const auto folder = std::filesystem::temp_directory_path() / "ctl-ports-section";
    std::filesystem::create_directories(folder);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // it is read. COM2 stands under [Setup] as a value, which must not count as a mapping: it
    // still gives ttyS1 below.
    std::ofstream(folder / "Controller.ini", std::ios::binary)
        << "[Setup]\nComPortNr=COM2\n[Ports]\nCOM1=/dev/ttyUSB3\nCOM3=/dev/ttyACM0\n";
    const PortPathMap paths = portPathsFromSettings(folder);
    EXPECT_EQ(paths.pathFor("COM1"), "/dev/ttyUSB3");
    EXPECT_EQ(paths.pathFor("COM2"), "/dev/ttyS1");
    EXPECT_EQ(paths.pathFor("COM3"), "/dev/ttyACM0");
    // The same folder is asked again once it is gone, which must give an empty map and no error.
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(portPathsFromSettings(folder).comPortPaths.empty()); // no file: the defaults
}

} // namespace
} // namespace ctl
