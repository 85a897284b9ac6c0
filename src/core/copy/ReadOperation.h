// The read engine: runs one resolved read job over the link under its family's
// operation flag, one byte per handshake cycle, and collects what it reads in memory:
// the file bytes (the leading step byte and every file phase, in order) and the
// transfer buffer (list jobs). Nothing is written to disk here; the caller saves the
// bytes once the job is complete, so a cancelled or failed read leaves no file.
//
//   ReadOperation read(link);
//   read.start(family, job, title, view, [](const ReadOutcome& o) { ... });
//   ... "Cancel" -> read.cancel();   // acts at once, also on a silent controller
//   read.fileBytes(), read.transferBuffer()
//
// Per phase the send handler sends, by gStepCount: 0F (mark) and the address bytes low
// first (space), then 12 (mark) and 12 (space) clocks, each answered by one byte; the
// KV information phase sends 09 (mark), then 09 (space) clocks. A byte is taken only
// while an answer is due, so a late answer after a cancel never lands in the next job.
//
// A controller that gives no handshake event for the silence time-out (10 s) ends the
// job as lost contact; a cancel or time-out drops RTS and discards waiting input.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/link/Scheduler.h"
#include "core/link/SerialLink.h"
#include "core/families/Family.h"
#include "core/copy/TransferProgress.h"
#include "core/copy/TransferView.h"

namespace ctl {

inline constexpr Millis kReadSilenceTimeoutMs = 10'000;
inline constexpr Millis kEstimateIntervalMs = 1000;

struct ReadOutcome {
    enum class Kind : std::uint8_t {
        Completed,   // every phase done
        Cancelled,   // the user cancelled
        LostContact, // the controller fell silent or an answer did not come
        LineFailed,  // the port failed (device unplugged, connection dropped)
    };
    Kind kind = Kind::Completed;
    std::string detail; // why it ended early, for a technician (English)
    bool completed() const { return kind == Kind::Completed; }
};

class ReadOperation {
public:
    explicit ReadOperation(SerialLink& link);
    ~ReadOperation();
    ReadOperation(const ReadOperation&) = delete;
    ReadOperation& operator=(const ReadOperation&) = delete;

    // Starts the job from a clean link (beginOperation). `done` runs once at the end,
    // after the view was told to close.
    void start(const ReadWindow& window, ReadJob job, const std::string& title, TransferView& view,
               std::function<void(const ReadOutcome&)> done);
    // "Cancel": ends the job at once (gReadCancelled is set).
    void cancel();
    bool running() const { return running_; }

    // The silence time-out (the command-line tool's --timeout).
    void setSilenceTimeout(Millis timeout) { silenceTimeout_ = timeout; }

    const std::vector<std::uint8_t>& fileBytes() const { return file_; }
    // Position p (1-based) of the transfer buffer is transferBuffer()[p - 1].
    std::span<const std::uint8_t> transferBuffer() const { return buffer_; }
    const TransferProgressState& progress() const { return progress_.state(); }

private:
    void onSend();
    void onByte(std::uint8_t byte);
    void onAfter();
    void beginPhase();
    int prefixLength() const;
    void store(std::uint8_t byte);
    void tickEstimate();
    // `ownsLink`: the link is still this job's (not taken over by another operation).
    void finish(ReadOutcome outcome, bool ownsLink = true);
    std::string portName() const;

    SerialLink& link_;
    const ReadWindow* window_ = nullptr;
    ReadJob job_;
    std::size_t phase_ = 0;
    std::uint32_t answersInPhase_ = 0;
    bool answerDue_ = false;
    bool running_ = false;
    std::optional<OpFlag> registeredFlag_;
    std::vector<std::uint8_t> file_;
    std::vector<std::uint8_t> buffer_ = std::vector<std::uint8_t>(kTransferBufferSize, 0);
    TransferProgress progress_;
    TransferView* view_ = nullptr;
    std::function<void(const ReadOutcome&)> done_;
    Millis silenceTimeout_ = kReadSilenceTimeoutMs;
    Timer watchdog_;
    Timer estimate_;
};

// "Data copy from device", " - " and the device's name, as the family's window shows it.
std::string readWindowTitle(const ReadWindow& window, int deviceType, std::uint8_t manufacturerCode);

} // namespace ctl
