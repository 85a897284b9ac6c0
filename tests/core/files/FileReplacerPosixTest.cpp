/*
 * Runs writeFileReplacing against the things a POSIX file system can hold at the target name. A
 * regular file is replaced, also when a link leads to it, while a FIFO or character device gets
 * the bytes written into it and stays what it is. Besides the returned result, the tests look at
 * what is on disk afterwards, because a refused or failed write must leave the earlier content
 * alone.
 */
#include "core/files/FileReplacer.h"
#include "FileReplacerFixture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <vector>

namespace ctl {
namespace {

namespace fs = std::filesystem;
using test::FileReplacerTest;

TEST_F(FileReplacerTest, ReplacedFileKeepsItsMode) {
    const auto out = write("out.bin", "old");
    fs::permissions(out, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(writeFileReplacing(out, std::string_view("new")));
    EXPECT_EQ(fs::status(out).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileReplacerTest, SymbolicLinkIsWrittenThroughAndStaysALink) {
    fs::create_directories(dir / "real");
    const auto real = write("real/a.bin", "old");
    // The link's text is relative, so it has to be resolved from the link's own folder and not
    // from the working directory.
    fs::create_symlink("real/a.bin", dir / "link.bin");
    ASSERT_TRUE(writeFileReplacing(path("link.bin"), std::string_view("new")));
    EXPECT_TRUE(fs::is_symlink(dir / "link.bin"));
    EXPECT_EQ(readText(real), "new");
}

// A link planted where a fixed temporary name would be must never be followed.
TEST_F(FileReplacerTest, PlantedLinkAtATemporaryNameIsNotFollowed) {
    const auto victim = write("victim.bin", "precious");
    for (const char* name : {"y.bin.saving", "y.bin.tmp", "y.bin.saving-0000000000000000"})
        fs::create_symlink(victim, dir / name);
    ASSERT_TRUE(writeFileReplacing(path("y.bin"), std::string_view("data")));
    EXPECT_EQ(readText(victim), "precious");
    EXPECT_EQ(readText(path("y.bin")), "data");
}

TEST_F(FileReplacerTest, NodesThatAreNotFilesAreRefusedWithTheReason) {
    fs::create_directories(dir / "folder");
    // Nobody opens this FIFO for reading, so a blocking open for writing would hang the test.
    ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string target;
        std::string reason;
    } cases[] = {
        {path("folder"), "folder"},
        {path("fifo"), "no program reads"}, // refused at once instead of waiting for a reader
        {path("missing/out.bin"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        const auto saved = writeFileReplacing(c.target, std::string_view("x"));
        ASSERT_FALSE(saved) << c.target;
        EXPECT_TRUE(contains(saved.error(), c.target)) << saved.error().message;
        EXPECT_TRUE(contains(saved.error(), c.reason)) << saved.error().message;
    }
    // A rename over the target would have turned the FIFO into a regular file.
    EXPECT_TRUE(fs::is_fifo(path("fifo")));
}

TEST_F(FileReplacerTest, OutputThatIsAnInputThroughASymbolicLinkIsRefused) {
    const auto input = write("in.bin", "input");
    // The input is listed under its real name and the output is the link, so the two names differ
    // and only the file behind them is the same.
    fs::create_symlink("in.bin", dir / "soft.bin");
    const auto saved = writeFileReplacing(path("soft.bin"), std::string_view("new"), std::vector<std::string>{input});
    ASSERT_FALSE(saved);
    EXPECT_TRUE(contains(saved.error(), "\"" + input + "\"")) << saved.error().message;
    EXPECT_EQ(readText(input), "input");
}

TEST_F(FileReplacerTest, FifoWithAReaderAndCharacterDeviceAreWrittenIntoNotReplaced) {
    const auto fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader that is already there: the pipe's buffer takes the bytes.
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    // O_NONBLOCK lets the open return without a writer; a blocking open would wait forever, as the
    // writer is this same thread further down.
    ASSERT_GE(reader, 0);
    // Through a link, as /dev/stdout is one to the pipe it stands for.
    fs::create_symlink(fifo, dir / "link");
    const auto saved = writeFileReplacing(path("link"), std::string_view("through the pipe"));
    ASSERT_TRUE(saved) << saved.error().message;
    char got[64] = {};
    const auto n = ::read(reader, got, sizeof got);
    ::close(reader);
    // read gives -1 on failure, which must not be turned into a huge unsigned length.
    EXPECT_EQ(std::string(got, n > 0 ? static_cast<std::size_t>(n) : 0), "through the pipe");
    EXPECT_TRUE(fs::is_fifo(fifo));
    EXPECT_TRUE(fs::is_symlink(dir / "link"));

    // /dev/stdout of a program whose output is piped: a link to "pipe:[...]", no path.
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const auto piped = writeFileReplacing("/proc/self/fd/" + std::to_string(pipeEnds[1]), std::string_view("out"));
    EXPECT_TRUE(piped) << (piped ? "" : piped.error().message);
    char out[8] = {};
    // The write end is still open here, so this read would wait if the bytes had not arrived.
    EXPECT_EQ(::read(pipeEnds[0], out, sizeof out), 3);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);

    ASSERT_TRUE(writeFileReplacing("/dev/null", std::string_view("gone")));
    // For root, replacing by rename would have put a regular file in the device's place.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// A write that fails part-way (here: the file size limit, as a full disk would) is
// reported and leaves the earlier file; this also holds for root.
TEST_F(FileReplacerTest, FailedWriteIsReportedAndLeavesTheEarlierFile) {
    const auto out = write("out.bin", "earlier");
    struct rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. When it is ignored,
    // the write returns the error "File too large" instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again without special rights. The 300000
    // bytes written below go well past it.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto saved = writeFileReplacing(out, std::string_view(std::string(300000, 'x')));
    ::setrlimit(RLIMIT_FSIZE, &old);
    // Limit and handler belong to the whole process, so both are restored before an ASSERT can
    // leave the test.
    std::signal(SIGXFSZ, oldHandler);
    ASSERT_FALSE(saved);
    EXPECT_TRUE(contains(saved.error(), out)) << saved.error().message;
    EXPECT_TRUE(contains(saved.error(), "File too large")) << saved.error().message;
    EXPECT_EQ(readText(out), "earlier");
    // Only out.bin is there: the partly written temporary is gone.
    EXPECT_EQ(entries(), 1u);
}

} // namespace
} // namespace ctl
