/*
 * Checks that readFilePrefix stops at its byte cap and tells whether more follows, and that a
 * missing file can be read as an empty one.
 */
#include "core/files/FileReader.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

using FileReaderTest = test::TempFolderTest;

TEST_F(FileReaderTest, ReadsAtMostTheCapAndTellsALongerFile) {
    const auto file = write("a.bin", "12345");
    struct Case {
        std::size_t cap;
        std::string bytes;
        // True only when bytes remain after the cap: 5 of 5 bytes is not longer, 4 of 5 is, and a
        // cap of 0 still finds out.
        bool longer;
    } cases[] = {{10, "12345", false}, {5, "12345", false}, {4, "1234", true}, {0, "", true}};
    for (const auto& c : cases) {
        auto read = readFilePrefix(file, c.cap);
        ASSERT_TRUE(read) << read.error().message;
        EXPECT_EQ(std::string(read->bytes.begin(), read->bytes.end()), c.bytes) << c.cap;
        EXPECT_EQ(read->longer, c.longer) << c.cap;
    }
}

TEST_F(FileReaderTest, MissingFileCanReadAsEmpty) {
    auto read = readFilePrefix(path("none"), 100, MissingFile::ReadsAsEmpty);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->missing);
    EXPECT_TRUE(read->bytes.empty());
    auto present = readFilePrefix(write("a", "x"), 100, MissingFile::ReadsAsEmpty);
    ASSERT_TRUE(present);
    EXPECT_FALSE(present->missing);
}

} // namespace
} // namespace ctl
