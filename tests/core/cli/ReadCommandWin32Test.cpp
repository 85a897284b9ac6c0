// controller-cli read on Windows: names Windows reserves are refused before the contact,
// and a target another program holds open keeps the complete data beside it.
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>

#include "core/files/Utf8Path.h"

namespace ctl::cli {
namespace {

using ReadCommandWindows = TempFolderTest;

TEST_F(ReadCommandWindows, ReservedAndInvalidNamesAreRefusedBeforeTheContact) {
    struct Case {
        const char* name;
        const char* rule;
    } cases[] = {
        {"con.bin", "CON is a device name"},
        {"aux.bin", "AUX is a device name"},
        {"LPT1.bin", "LPT1 is a device name"},
        {"a?b.bin", "allows no \"?\""},
    };
    for (const auto& c : cases) {
        // A silent controller: only a refusal before the contact ends the run at once.
        const CliRun r = run({"read", "--port", "sim:dorvik12,silent-after=0", "--timeout", "60", "--group",
                              "all-data", "-o", path(c.name)});
        EXPECT_EQ(r.exitCode, 1) << c.name << ": " << r.err;
        EXPECT_NE(r.err.find(c.rule), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(ReadCommandWindows, TargetHeldOpenElsewhereKeepsTheDataBesideIt) {
    const std::string target = write("held.bin", "earlier");
    const HANDLE held = ::CreateFileW(pathFromUtf8(target).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const CliRun r = run({"read", "--port", "sim:halcyra8,wire=fast", "--group", "presets", "--item", "1", "-o",
                          target, "--force"});
    ::CloseHandle(held);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    const std::string recovered = path("held.recovered-1.bin");
    EXPECT_NE(r.err.find("\"" + recovered + "\""), std::string::npos) << r.err;
    EXPECT_EQ(std::filesystem::file_size(pathFromUtf8(recovered)), 320u + 9);
    EXPECT_EQ(std::filesystem::file_size(pathFromUtf8(target)), 7u);
}

} // namespace
} // namespace ctl::cli
