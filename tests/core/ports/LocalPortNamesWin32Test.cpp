// How Windows names local serial ports: COM1 to COM256 themselves, whatever the [Ports]
// section (a Linux setting) says, and \\.\ device paths; Linux paths are no port names.
#include <gtest/gtest.h>

#include "core/common/Language.h"
#include "core/link/VirtualScheduler.h"
#include "ports/PortFactory.h"

namespace ctl {
namespace {

TEST(LocalPortNames, ComNamesUpTo256AndDevicePathsNameAPort) {
    setCurrentLanguage(Language::English);
    VirtualScheduler scheduler;
    for (const char* name : {"COM1", "com12", "COM256", "\\\\.\\CNCA0"}) {
        auto port = createPort(name, scheduler);
        ASSERT_TRUE(port) << port.error().message;
        EXPECT_EQ((*port)->name(), name);
    }
    for (const char* name : {"COM257", "/dev/ttyUSB0", "COM"}) {
        auto port = createPort(name, scheduler);
        ASSERT_FALSE(port) << name;
        EXPECT_NE(port.error().message.find("use COM1 to COM256"), std::string::npos) << port.error().message;
        EXPECT_EQ(port.error().message.find("device path such as /dev/"), std::string::npos) << port.error().message;
    }
}

TEST(LocalPortNames, ComNamesOpenTheirOwnDeviceWhateverThePortsSectionSays) {
    const PortPathMap configured{{{"COM2", "/dev/ttyUSB0"}}};
    EXPECT_EQ(configured.pathFor("COM2"), "\\\\.\\COM2");
    EXPECT_EQ(configured.pathFor("com10"), "\\\\.\\COM10");
    EXPECT_EQ(configured.pathFor("LPT1"), "");
}

} // namespace
} // namespace ctl
