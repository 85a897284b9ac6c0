/*
 * Builds a throwaway tree shaped like /sys/class/tty in the temp directory and checks what
 * listLocalPortsIn makes of it, so the result does not depend on the machine that runs the test. A
 * second case passes a folder that does not exist and expects an empty list.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "ports/LocalPortList.h"

namespace ctl {
namespace {

namespace fs = std::filesystem;

// An ofstream creates no folders, so the parents come first. The newline ends the text as in
// sysfs, so the expected descriptions also prove that it is stripped.
void write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text << "\n";
}

// A sysfs look-alike: a USB adapter, a fitted and an unfitted 8250 UART, a console.
TEST(LocalPortList, ListsRealPortsWithTheUsbAdapterName) {
    const fs::path root = fs::temp_directory_path() / ("ctl-sysfs-test-" + std::to_string(::getpid()));
    fs::remove_all(root);
    const fs::path usb = root / "devices/usb1/1-1";
    write(usb / "product", "FT232R USB UART");
    write(usb / "manufacturer", "FTDI");
    // The names were written two levels above this folder, so the lookup has to climb from the
    // device link.
    fs::create_directories(usb / "1-1:1.0/ttyUSB0");
    fs::create_directories(root / "devices/serial8250/tty/ttyS0");
    fs::create_directories(root / "devices/serial8250/tty/ttyS5");

    const fs::path tty = root / "class/tty";
    fs::create_directories(tty / "ttyUSB0");
    fs::create_directory_symlink(usb / "1-1:1.0/ttyUSB0", tty / "ttyUSB0/device");
    fs::create_directories(tty / "ttyS0");
    fs::create_directory_symlink(root / "devices/serial8250", tty / "ttyS0/device");
    write(tty / "ttyS0/type", "4");
    fs::create_directories(tty / "ttyS5");
    fs::create_directory_symlink(root / "devices/serial8250", tty / "ttyS5/device");
    // ttyS5 has a device link just as ttyS0 does; the type 0 is what keeps it off the list.
    write(tty / "ttyS5/type", "0");
    fs::create_directories(tty / "tty0"); // a console: no device

    const auto ports = listLocalPortsIn(tty);
    ASSERT_EQ(ports.size(), 2u);
    EXPECT_EQ(ports[0].path, "/dev/ttyS0");
    EXPECT_EQ(ports[0].description, "built-in serial port");
    EXPECT_EQ(ports[1].path, "/dev/ttyUSB0");
    EXPECT_EQ(ports[1].description, "FT232R USB UART (FTDI)");
    fs::remove_all(root);
}

TEST(LocalPortList, AMissingFolderGivesNoPorts) {
    EXPECT_TRUE(listLocalPortsIn("/nonexistent/class/tty").empty());
}

} // namespace
} // namespace ctl
