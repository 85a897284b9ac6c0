// The GUI's line log: nothing when off, the last events kept and written into the
// folder after a failure, every event of a contact in a file of its own when always.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/link/VirtualScheduler.h"
#include "core/trace/SessionLineLog.h"
#include "support/TempFolderTest.h"

namespace ctl::test {
namespace {

class SessionLineLogTest : public TempFolderTest {
protected:
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static std::size_t lines(const std::filesystem::path& file) {
        std::ifstream in(file);
        return static_cast<std::size_t>(std::count(std::istreambuf_iterator<char>(in), {}, '\n'));
    }
    // Opens the line and records `count` RTS edges.
    static void session(LineTrace& trace, VirtualScheduler& scheduler, int count) {
        trace.opened({true, false, 2400, Parity::Space});
        for (int i = 0; i < count; ++i) {
            scheduler.advanceBy(100);
            trace.rts(i % 2 == 0);
        }
    }
    VirtualScheduler scheduler;
    SessionLineLog log;
};

TEST_F(SessionLineLogTest, OffKeepsTheLastEventsInMemoryAndWritesNoFileByItself) {
    auto started = log.start(scheduler, {LineLogMode::Off, dir.string()}, "controller", "sim:5", dir.string());
    ASSERT_TRUE(started.ok());
    ASSERT_NE(*started, nullptr);
    session(**started, scheduler, 10);
    const auto saved = log.saveAfterFailure();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    EXPECT_FALSE(saved->has_value());
    EXPECT_TRUE(files().empty());
    // "Save line log..." still saves what was kept.
    ASSERT_TRUE(log.saveTo(path("asked.jsonl")).ok());
    EXPECT_EQ(lines(path("asked.jsonl")), 1u + 1u + 10u);
}

TEST_F(SessionLineLogTest, OnFailureKeepsTheLastEventsAndWritesThemIntoTheFolder) {
    auto started = log.start(scheduler, {LineLogMode::OnFailure, ""}, "controller", "sim:5", dir.string());
    ASSERT_TRUE(started.ok());
    ASSERT_NE(*started, nullptr);
    session(**started, scheduler, SessionLineLog::kKeptEvents + 10);
    EXPECT_TRUE(files().empty()); // nothing on disk before a failure
    const auto saved = log.saveAfterFailure();
    ASSERT_TRUE(saved.ok()) << saved.error().message;
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(files()[0].rfind("line-log-", 0), 0u);
    EXPECT_NE(files()[0].find("-failed.jsonl"), std::string::npos);
    ASSERT_TRUE(saved->has_value());
    EXPECT_EQ(std::filesystem::path(**saved).parent_path(), dir); // the program's folder, none being set
    EXPECT_EQ(lines(**saved), 1 + SessionLineLog::kKeptEvents);
    ASSERT_TRUE(log.saveTo(path("elsewhere.jsonl")).ok());
    EXPECT_EQ(lines(path("elsewhere.jsonl")), 1 + SessionLineLog::kKeptEvents);
}

TEST_F(SessionLineLogTest, AlwaysWritesEachContactToAFileOfItsOwn) {
    const std::filesystem::path folder = dir / "logs";
    std::filesystem::create_directories(folder);
    auto started = log.start(scheduler, {LineLogMode::Always, folder.string()}, "controller", "sim:5", dir.string());
    ASSERT_TRUE(started.ok());
    session(**started, scheduler, 10);
    log.end();
    ASSERT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1);
    const auto file = std::filesystem::directory_iterator(folder)->path();
    EXPECT_EQ(lines(file), 1u + 1u + 10u); // header, open, the edges
    EXPECT_FALSE(log.recording());

    // A folder that cannot take the file: said at the start, and the events are kept in memory.
    auto unwritable = log.start(scheduler, {LineLogMode::Always, path("no-such-folder")}, "controller", "sim:5",
                                dir.string());
    EXPECT_FALSE(unwritable.ok());
    EXPECT_TRUE(log.recording());
}

} // namespace
} // namespace ctl::test
