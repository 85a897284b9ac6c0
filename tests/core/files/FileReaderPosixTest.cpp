#include "core/files/FileReader.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

namespace ctl {
namespace {

namespace fs = std::filesystem;

using FileReaderTest = test::TempFolderTest;

// None of these may block or grow without bound: a FIFO with no writer, a link to an
// endless device, a folder.
TEST_F(FileReaderTest, OnlyRegularFilesAreOpened) {
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero.ini");
    fs::create_directories(dir / "folder");
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {path("fifo"), "FIFO"},
        {path("zero.ini"), "character device"},
        {path("folder"), "folder"},
        {path("none"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        auto read = readFilePrefix(c.path, 1 << 20);
        ASSERT_FALSE(read) << c.path;
        EXPECT_NE(read.error().message.find("\"" + c.path + "\""), std::string::npos) << read.error().message;
        EXPECT_NE(read.error().message.find(c.reason), std::string::npos) << read.error().message;
    }
}

} // namespace
} // namespace ctl
