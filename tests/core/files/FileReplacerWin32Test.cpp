// What only Windows has: names it reserves for devices, the NUL device, and files that
// another program holds open and that cannot be replaced.
#include "core/files/FileReplacer.h"
#include "core/files/Utf8Path.h"
#include "FileReplacerFixture.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace ctl {
namespace {

using test::FileReplacerTest;

TEST_F(FileReplacerTest, NamesWindowsReservesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        const char* rule;
    } cases[] = {
        {"con.bin", "CON is a device name"}, {"aux.bin", "AUX is a device name"}, {"LPT1.bin", "LPT1 is a device name"},
        {"nul.bin", "NUL is a device name"}, {"a?b.bin", "\"?\""},               {"dot.", "ends in a dot"},
    };
    for (const auto& c : cases) {
        const auto checked = checkSaveTarget(path(c.name), {}, ExistingTarget::Keep);
        ASSERT_FALSE(checked) << c.name;
        EXPECT_TRUE(contains(checked.error(), c.rule)) << checked.error().message;
        EXPECT_FALSE(writeFileReplacing(path(c.name), std::string_view("x")));
    }
    EXPECT_EQ(entries(), 0u);
}

TEST_F(FileReplacerTest, BareNulIsTheDiscardDevice) {
    for (const char* name : {"NUL", "nul"}) {
        EXPECT_TRUE(checkSaveTarget(path(name), {}, ExistingTarget::Keep)) << name;
        const auto saved = writeFileReplacing(path(name), std::string_view("gone"));
        EXPECT_TRUE(saved) << (saved ? "" : saved.error().message);
    }
    EXPECT_EQ(entries(), 0u);
}

// Another program holds the target open without sharing: the move fails after its
// retries, and the complete data is kept beside it.
TEST_F(FileReplacerTest, TargetHeldOpenElsewhereKeepsTheDataAsRecovered) {
    const auto out = write("held.bin", "earlier");
    const HANDLE held = ::CreateFileW(pathFromUtf8(out).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto saved = writeFileReplacing(out, std::string_view("complete"));
    ::CloseHandle(held);
    ASSERT_FALSE(saved);
    const auto recovered = path("held.recovered-1.bin");
    EXPECT_TRUE(contains(saved.error(), "\"" + recovered + "\"")) << saved.error().message;
    EXPECT_EQ(readText(recovered), "complete");
    EXPECT_EQ(readText(out), "earlier");
    EXPECT_EQ(entries(), 2u);
}

} // namespace
} // namespace ctl
