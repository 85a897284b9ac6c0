// The file writer's behaviour on every system: whole files or none, no temporary left,
// an output that is an input refused, nothing complete lost when the last rename fails.
// What only POSIX has (modes, symbolic links, FIFOs, devices, file size limits) is
// tested in FileReplacerPosixTest.cpp, the Windows names and locks in FileReplacerWin32Test.cpp.
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "core/files/Utf8Path.h"
#include "core/files/WindowsFileNames.h"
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

// Two saves to one new name: the one that finds the name taken at its commit replaces
// nothing and keeps its data beside it, numbered on.
TEST_F(FileReplacerTest, SaveThatMayNotReplaceKeepsItsDataBesideAFileThatAppeared) {
    const auto out = path("backup.bin");
    auto first = FileReplacer::open(out, {}, ExistingTarget::Keep);
    auto second = FileReplacer::open(out, {}, ExistingTarget::Keep);
    ASSERT_TRUE(first && second);
    write("backup.bin", "the other save");
    int n = 0;
    for (FileReplacer* file : {&*first, &*second}) {
        ++n;
        ASSERT_TRUE(file->append(std::string_view("read " + std::to_string(n))));
        const auto committed = file->commit();
        ASSERT_FALSE(committed) << n;
        const auto recovered = path("backup.recovered-" + std::to_string(n) + ".bin");
        EXPECT_TRUE(contains(committed.error(), "appeared meanwhile")) << committed.error().message;
        EXPECT_TRUE(contains(committed.error(), "\"" + recovered + "\"")) << committed.error().message;
        EXPECT_EQ(readText(recovered), "read " + std::to_string(n));
    }
    EXPECT_EQ(readText(out), "the other save");
    EXPECT_EQ(entries(), 3u);

    // An existing file refuses such a save at once; a new name takes it.
    const auto refused = FileReplacer::open(out, {}, ExistingTarget::Keep);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(contains(refused.error(), "exists")) << refused.error().message;
    auto fresh = FileReplacer::open(path("fresh.bin"), {}, ExistingTarget::Keep);
    ASSERT_TRUE(fresh);
    ASSERT_TRUE(fresh->append(std::string_view("new")));
    EXPECT_TRUE(fresh->commit());
    EXPECT_EQ(readText(path("fresh.bin")), "new");
}

// A rename that fails for any other reason (here the target became a folder) keeps
// the complete data too, where the message says.
TEST_F(FileReplacerTest, FailedRenameOfAReplacingSaveKeepsTheData) {
    const auto out = path("out.bin");
    auto file = FileReplacer::open(out);
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->append(std::string_view("complete")));
    fs::create_directories(dir / "out.bin" / "inside");
    const auto committed = file->commit();
    ASSERT_FALSE(committed);
    EXPECT_TRUE(contains(committed.error(), "\"" + path("out.recovered-1.bin") + "\"")) << committed.error().message;
    EXPECT_EQ(readText(path("out.recovered-1.bin")), "complete");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(FileReplacerTest, RecoveredNameKeepsTheExtension) {
    EXPECT_EQ(recoveredFileName("dir/out.bin", 1), "dir/out.recovered-1.bin");
    EXPECT_EQ(recoveredFileName("a.b.BIN", 12), "a.b.recovered-12.BIN");
    EXPECT_EQ(recoveredFileName("notes", 2), "notes.recovered-2");
}

// The temporary file's name does not grow with the target's: a name near the longest
// a folder takes (255) still saves.
TEST_F(FileReplacerTest, LongestNamesSave) {
    const std::string name = std::string(246, 'n') + ".bin";
    ASSERT_TRUE(writeFileReplacing(path(name), std::string_view("long")));
    EXPECT_EQ(readText(path(name)), "long");
    EXPECT_EQ(entries(), 1u);
}

// A path longer than the 260 characters of old Windows programs: saved, replaced and
// read back like any other (the programs' manifest declares them aware of long paths).
TEST_F(FileReplacerTest, PathsLongerThan260CharactersSaveAndReadBack) {
    fs::path folder = dir;
    for (const char c : {'a', 'b', 'c'}) folder /= std::string(100, c);
    fs::create_directories(folder);
    const std::string out = utf8FromPath(folder / (std::string(80, 'n') + ".bin"));
    ASSERT_GT(out.size(), 260u);
    ASSERT_TRUE(writeFileReplacing(out, std::string_view("first")));
    const auto replaced = writeFileReplacing(out, std::string_view("second"));
    ASSERT_TRUE(replaced) << replaced.error().message;
    const auto read = readFilePrefix(out, 100);
    ASSERT_TRUE(read) << read.error().message;
    EXPECT_EQ(std::string(read->bytes.begin(), read->bytes.end()), "second");
}

// The check before a long job tries the name itself and leaves nothing behind.
TEST_F(FileReplacerTest, SaveTargetCheckTriesTheNameAndLeavesNothing) {
    EXPECT_TRUE(checkSaveTarget(path("new.bin"), {}, ExistingTarget::Keep));
    EXPECT_EQ(entries(), 0u);
    const auto existing = write("old.bin", "old");
    EXPECT_TRUE(checkSaveTarget(existing, {}, ExistingTarget::Replace));
    struct Case {
        std::string target;
        ExistingTarget existing;
        const char* reason;
    } cases[] = {
        {existing, ExistingTarget::Keep, "exists"},
        {path("missing/out.bin"), ExistingTarget::Replace, "No such file"},
    };
    for (const auto& c : cases) {
        const auto checked = checkSaveTarget(c.target, {}, c.existing);
        ASSERT_FALSE(checked) << c.target;
        EXPECT_TRUE(contains(checked.error(), c.reason)) << checked.error().message;
    }
    EXPECT_EQ(readText(existing), "old");
    EXPECT_EQ(entries(), 1u);
}

TEST(WindowsFileNames, ReservedAndInvalidNamesAreRefusedNamingTheRule) {
    struct Case {
        const char* name;
        const char* problem; // nullptr: a name Windows takes
    } cases[] = {
        {"con.bin", "CON is a device name"},      {"aux.bin", "AUX is a device name"},
        {"LPT1.bin", "LPT1 is a device name"},    {"Com9", "COM9 is a device name"},
        {"nul.tar.gz", "NUL is a device name"},   {"prn .txt", "PRN is a device name"},
        {"a?b.bin", "no \"?\" in a file name"}, {"x<y", "no \"<\""},
        {"tab\there", "U+0009"},                 {"ends.", "ends in a dot or a space"},
        {"ends ", "ends in a dot or a space"},    {"NUL", nullptr},
        {"nul", nullptr},                         {"COM10.bin", nullptr},
        {"console.bin", nullptr},                 {"LPT.bin", nullptr},
        {"új_műsor.bin", nullptr},                {"a.b.bin", nullptr},
    };
    for (const auto& c : cases) {
        const auto problem = windowsFileNameProblem(c.name);
        if (!c.problem) {
            EXPECT_FALSE(problem) << c.name << ": " << *problem;
        } else {
            ASSERT_TRUE(problem) << c.name;
            EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
        }
    }
}

} // namespace
} // namespace ctl
