// Writes every event of a trace to its file as JSON Lines, off the loop's thread: the
// loop only appends the fixed-size record to a buffer under a short lock; a writer
// thread wakes when a batch has gathered or a fifth of a second has passed, formats
// the batch and writes and flushes it, so that a crash loses at most that much.
//
// Memory is bounded: should the disk fall behind by kMaxPendingEvents, recording
// waits for it (on a real line that takes a stalled disk; in virtual time it paces
// the simulation). A write failure is kept, later events are dropped, and finish()
// reports it.
#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/files/LogFile.h"
#include "core/trace/TraceSink.h"
#include "core/trace/TraceTexts.h"

namespace ctl {

class TraceFileWriter final : public TraceSink {
public:
    static constexpr std::size_t kWakeBatch = 16 * 1024;
    static constexpr std::size_t kMaxPendingEvents = 256 * 1024;

    // Creates (or empties) the file at once, so that a path that cannot be written
    // fails before anything else happens.
    static Result<std::unique_ptr<TraceFileWriter>> create(const std::string& path, const TraceTexts& texts);
    ~TraceFileWriter() override;

    void begin(const TraceHeader& header) override;
    void record(const TraceEvent& event) override;
    Result<void> finish(const TraceHeader& header, bool failed) override;

private:
    TraceFileWriter(LogFile file, const TraceTexts& texts);
    void run();
    void stop();

    LogFile file_;
    const TraceTexts& texts_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable drained_;
    std::vector<TraceEvent> pending_;
    std::string headerLine_;
    bool stopping_ = false;
    bool failed_ = false; // guarded: a write failed, events are dropped
    std::optional<Error> failure_;
    std::thread thread_;
};

} // namespace ctl
