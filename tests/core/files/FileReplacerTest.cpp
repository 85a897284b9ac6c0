// The file writer's behaviour on every system: whole files or none, no temporary left,
// an output that is an input refused. What only POSIX has (modes, symbolic links,
// FIFOs, devices, file size limits) is tested in FileReplacerPosixTest.cpp.
#include "core/files/FileReplacer.h"
#include "FileReplacerFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <vector>

namespace ctl {
namespace {

namespace fs = std::filesystem;
using test::FileReplacerTest;

TEST_F(FileReplacerTest, NewAndReplacedFilesHoldTheBytesAndNoTemporaryIsLeft) {
    const auto out = path("out.bin");
    ASSERT_TRUE(writeFileReplacing(out, std::string_view("first")));
    ASSERT_TRUE(writeFileReplacing(out, std::string_view("second, longer")));
    EXPECT_EQ(readText(out), "second, longer");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacerTest, ReadOnlyFileIsRefusedWithTheReasonAndKept) {
    const auto out = write("out.bin", "old");
    // A rename needs write permission on the folder only and would succeed here, so the refusal
    // has to come from looking at the file's own permissions.
    fs::permissions(out, fs::perms::owner_read | fs::perms::group_read);
    const auto saved = writeFileReplacing(out, std::string_view("new"));
    ASSERT_FALSE(saved);
    EXPECT_TRUE(contains(saved.error(), out)) << saved.error().message;
    EXPECT_TRUE(contains(saved.error(), "read-only")) << saved.error().message;
    EXPECT_EQ(readText(out), "old");
}

TEST_F(FileReplacerTest, OutputThatIsAnInputIsRefusedNamingBoth) {
    const auto input = write("in.bin", "input");
    fs::create_hard_link(input, dir / "hard.bin");
    // The matching input stands second, so the check has to go through the list beyond its first
    // entry.
    const std::vector<std::string> inputs{path("other.bin"), input};
    write("other.bin", "x");
    // The same file under three names: as listed, with an extra "./", and as a hard link. The last
    // has an unrelated path, so comparing names is not enough.
    for (const auto& output : {input, path("./in.bin"), path("hard.bin")}) {
        const auto saved = writeFileReplacing(output, std::string_view("new"), inputs);
        ASSERT_FALSE(saved) << output;
        EXPECT_TRUE(contains(saved.error(), output)) << saved.error().message;
        EXPECT_TRUE(contains(saved.error(), "\"" + input + "\"")) << saved.error().message;
    }
    EXPECT_EQ(readText(input), "input");
    EXPECT_TRUE(writeFileReplacing(path("new.bin"), std::string_view("new"), inputs));
    // The check alone, without a write. By now new.bin exists, made by the call above, and is
    // still a different file from the input.
    EXPECT_TRUE(checkOutputIsNotInput(path("new.bin"), std::vector<std::string>{input}));
}

TEST_F(FileReplacerTest, ConcurrentWritersOfOneTargetAllSucceed) {
    const auto out = path("shared.bin");
    std::vector<std::future<int>> writers;
    for (int w = 0; w < 8; ++w) {
        writers.push_back(std::async(std::launch::async, [&, w] {
            int failures = 0;
            // Each writer has its own letter and length, from 1000 times 'a' to 1007 times 'h', so
            // a file mixed from two payloads would hold two letters.
            const std::string payload(1000 + w, static_cast<char>('a' + w));
            // Failures are counted in the thread and handed over through the future, so the main
            // thread does the checking.
            for (int i = 0; i < 30; ++i) failures += writeFileReplacing(out, std::string_view(payload)) ? 0 : 1;
            return failures;
        }));
    }
    for (auto& w : writers) EXPECT_EQ(w.get(), 0);
    const auto text = readText(out);
    ASSERT_GE(text.size(), 1000u);
    EXPECT_EQ(text, std::string(text.size(), text[0])); // one writer's payload, whole
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacerTest, PiecesAppearOnlyOnCommit) {
    const auto out = write("backup.bin", "earlier");
    std::string expected;
    {
        auto file = FileReplacer::open(out);
        ASSERT_TRUE(file);
        // Pieces below, at and above the buffer's size.
        for (std::size_t size : {std::size_t{3}, std::size_t{70000}, std::size_t{65536}, std::size_t{1}}) {
            // The fill digit comes from the size: '3', '0', '6' and '1'. A lost or swapped piece
            // therefore changes the content.
            const std::string piece(size, static_cast<char>('0' + size % 10));
            ASSERT_TRUE(file->append(std::string_view(piece)));
            expected += piece;
        }
        // 135540 bytes have been appended, more than the buffer holds, and the target still shows
        // nothing of them.
        EXPECT_EQ(readText(out), "earlier");
        ASSERT_TRUE(file->commit());
        // A committed writer takes no more bytes; the comparison after the block shows that "late"
        // did not get into the file.
        EXPECT_FALSE(file->append(std::string_view("late")));
    }
    EXPECT_EQ(readText(out), expected);
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplacerTest, AbandonedWriteLeavesTheEarlierFileAndNoTemporary) {
    const auto out = write("backup.bin", "earlier");
    {
        auto file = FileReplacer::open(out);
        ASSERT_TRUE(file);
        ASSERT_TRUE(file->append(std::string_view(std::string(200000, 'x'))));
        // The earlier file and the temporary, which lies in the same folder.
        EXPECT_EQ(entries(), 2u);
    }
    // Leaving the block destroyed the writer without a commit, which drops the temporary and keeps
    // the target.
    EXPECT_EQ(readText(out), "earlier");
    EXPECT_EQ(entries(), 1u);
}

} // namespace
} // namespace ctl
