#include "core/files/FileReplacer.h"
#include "core/files/FileReplacerSystem.h"
#include "core/files/MoveWithoutReplacing.h"
#include "FileReplacerFixture.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <future>
#include <thread>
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
    const std::string guessable = ".ctl-saving-" + std::to_string(::getpid()) + "-0000000000000000";
    for (const std::string& name : {std::string("y.bin.saving"), std::string("y.bin.tmp"), guessable})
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

// A name the folder cannot take is found by the check before the job, although the
// short temporary name fits.
TEST_F(FileReplacerTest, SaveTargetCheckFindsANameTooLongForTheFolder) {
    const auto checked = checkSaveTarget(path(std::string(300, 'n') + ".bin"), {}, ExistingTarget::Keep);
    ASSERT_FALSE(checked);
    EXPECT_TRUE(contains(checked.error(), "File name too long")) << checked.error().message;
    EXPECT_EQ(entries(), 0u);
}

// The check before a long job leaves a FIFO alone: its reader, there already, takes
// the data of the save that follows, not an end of file from the check.
TEST_F(FileReplacerTest, SaveTargetCheckDoesNotEndAFifosReader) {
    const auto fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::promise<std::string> received;
    std::thread reader([&] {
        const int fd = ::open(fifo.c_str(), O_RDONLY); // waits for the writer
        std::string got;
        char chunk[64];
        for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) > 0;) got.append(chunk, static_cast<std::size_t>(n));
        ::close(fd);
        received.set_value(got);
    });
    EXPECT_TRUE(checkSaveTarget(fifo, {}, ExistingTarget::Keep));
    // The reader's open is under way or done; the save waits for it at most a while.
    Result<void> saved = makeError("not tried");
    for (int attempt = 0; attempt < 200 && !saved; ++attempt) {
        saved = writeFileReplacing(fifo, std::string_view("through the pipe"));
        if (!saved) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(saved) << saved.error().message;
    reader.join();
    EXPECT_EQ(received.get_future().get(), "through the pipe");
}

// The reader of a FIFO goes away: the write fails with its reason instead of SIGPIPE
// ending the process.
TEST_F(FileReplacerTest, FifoWhoseReaderLeftIsAWriteError) {
    const auto fifo = path("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    auto file = FileReplacer::open(fifo);
    ASSERT_TRUE(file);
    ::close(reader);
    auto written = file->append(std::string_view(std::string(200000, 'x')));
    if (written) written = file->commit();
    ASSERT_FALSE(written);
    EXPECT_TRUE(contains(written.error(), "Broken pipe")) << written.error().message;
    sigset_t pending;
    sigpending(&pending);
    EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

// A killed save leaves its temporary file; the next save into the folder removes it,
// and only it: not a file of a process that runs, not one still locked by its writer
// (a writer on another machine), nor any other file.
TEST_F(FileReplacerTest, LaterSaveRemovesOnlyTemporariesOfProcessesThatAreGone) {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const std::string gone = std::to_string(child);
    const std::string abandoned = write(".ctl-saving-" + gone + "-0123456789abcdef", "partial");
    const std::vector<std::string> kept = {
        write(".ctl-saving-" + std::to_string(::getppid()) + "-0123456789abcdef", "running"),
        write(".ctl-saving-" + gone + "-fedcba9876543210", "locked"),
        write(".ctl-saving-" + gone + "-0123", "not one of ours"),
        write("out.recovered-1.bin", "recovered"),
        write("out.bin.saving-0123456789abcdef", "an older kind of name"),
    };
    const int locker = ::open(kept[1].c_str(), O_RDONLY);
    ASSERT_EQ(::flock(locker, LOCK_EX), 0);
    ASSERT_TRUE(writeFileReplacing(path("out.bin"), std::string_view("saved")));
    ::close(locker);
    EXPECT_FALSE(fs::exists(abandoned));
    for (const auto& file : kept) EXPECT_TRUE(fs::exists(file)) << file;
}

TEST(TemporaryFileNames, CarryTheProcessAndAreShort) {
    const std::string name = temporaryFileName(4294967295u);
    EXPECT_LE(name.size(), 39u);
    EXPECT_EQ(temporaryFileOwner(name), 4294967295u);
    for (const char* other : {"out.bin", ".ctl-saving-12-0123456789ABCDEF", ".ctl-saving--0123456789abcdef",
                              ".ctl-saving-12-0123456789abcde", ".ctl-saving-1x-0123456789abcdef"})
        EXPECT_FALSE(temporaryFileOwner(other)) << other;
}

// The fallbacks of a rename that may replace nothing, with the system calls failing as
// the file systems that lack them do.
TEST(MoveWithoutReplacing, FallsBackWhereTheFileSystemLacksACall) {
    struct Case {
        const char* where;
        int renameNoReplace, link, rename; // errno of each call, 0 for success, -1 not called
        bool targetThere;
        bool moved, exists;
        std::string calls; // the calls made, in order
    } cases[] = {
        {"local", 0, -1, -1, false, true, false, "N"},
        {"local, taken", EEXIST, -1, -1, true, false, true, "N"},
        {"local, refused", EACCES, -1, -1, false, false, false, "N"},
        {"NFS", EINVAL, 0, -1, false, true, false, "NLU"},
        {"old kernel, taken", ENOSYS, EEXIST, -1, true, false, true, "NL"},
        {"FAT", EINVAL, EPERM, 0, false, true, false, "NLER"},
        {"FAT, taken", EINVAL, EPERM, -1, true, false, true, "NLE"},
        {"FUSE, no links", EOPNOTSUPP, EOPNOTSUPP, 0, false, true, false, "NLER"},
    };
    for (const Case& c : cases) {
        std::string calls;
        const auto call = [&](char name, int error) {
            calls += name;
            errno = error;
            return error == 0 ? 0 : -1;
        };
        const RenameCalls fake{
            [&](const char*, const char*) { return call('N', c.renameNoReplace); },
            [&](const char*, const char*) { return call('L', c.link); },
            [&](const char*) { return call('U', 0); },
            [&](const char*, const char*) { return call('R', c.rename); },
            [&](const char*) {
                calls += 'E';
                return c.targetThere;
            },
        };
        const MoveOutcome outcome = moveWithoutReplacing("from", "to", fake);
        EXPECT_EQ(outcome.moved, c.moved) << c.where;
        EXPECT_EQ(outcome.targetExists, c.exists) << c.where;
        EXPECT_EQ(calls, c.calls) << c.where;
        if (!c.moved && !c.exists) {
            EXPECT_EQ(outcome.reason, "Permission denied") << c.where;
        }
    }
}

} // namespace
} // namespace ctl
