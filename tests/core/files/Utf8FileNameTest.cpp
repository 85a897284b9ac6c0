// Names with Hungarian letters name the same file on every system: saved, listed in
// the folder under exactly those letters, and read back.
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "core/files/Utf8Path.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace ctl {
namespace {

namespace fs = std::filesystem;

using Utf8FileName = test::TempFolderTest;

// "új_műsor.bin", as UTF-8 bytes.
const std::string kFileName = "\xC3\xBAj_m\xC5\xB1sor.bin";

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(utf8FromPath(entry.path().filename()));
    return names;
}

TEST_F(Utf8FileName, SavedFileCarriesTheLettersAndReadsBack) {
    const std::string file = utf8FromPath(dir) + "/" + kFileName;
    ASSERT_TRUE(writeFileReplacing(file, std::string_view("bytes")));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{kFileName});
    auto read = readFilePrefix(file, 100);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(std::string(read->bytes.begin(), read->bytes.end()), "bytes");
    // Replacing keeps one file under the name, with the new bytes.
    ASSERT_TRUE(writeFileReplacing(file, std::string_view("new")));
    EXPECT_EQ(namesIn(dir), std::vector<std::string>{kFileName});
}

TEST_F(Utf8FileName, MissingFileIsNamedInTheErrorAsGiven) {
    const std::string file = utf8FromPath(dir) + "/" + kFileName;
    auto read = readFilePrefix(file, 100);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find(kFileName), std::string::npos) << read.error().message;
}

} // namespace
} // namespace ctl
