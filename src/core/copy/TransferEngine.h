// The one engine of every "Data copy to device" window: it runs a TransferPlan's steps
// over the link, one byte per handshake cycle, under the operation flag of the step's
// phase (the window's data flag, or the flag of firmware phase 1..4), and reports the
// progress, the remaining time and the outcome.
//
// Time-outs: every step runs under a silence watchdog restarted by each byte sent and
// each answer. Firmware phases 1 to 4 of the four-phase windows use the window's own
// interval (4000 ms for the 32U window, 400000 ms where flash may be slow); every other
// step (data mode, information reads, one-phase and whole-file writes) uses the silence
// limit, 10 s unless told otherwise.
//
// Every end (done, time-out, line failure, cancel) clears the window's flags, drops
// RTS and discards waiting input before the outcome is reported; late CTS edges and
// bytes that were not asked for are ignored, so nothing of this job lands in the next.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/link/Scheduler.h"
#include "core/link/SerialLink.h"
#include "core/copy/TransferProgress.h"
#include "core/copy/TransferView.h"
#include "core/families/TransferPlan.h"
#include "core/families/Family.h"

namespace ctl {

enum class TransferOutcome : std::uint8_t {
    Ready,     // every step done
    Lost,      // the controller fell silent, or the line failed
    Recontact, // the controller restarted into its loader: contact it again
    Failed,    // the job could not go on (a step past the file or the buffer, cancel)
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    std::string detail; // for a technician (English)
    std::int64_t sent = 0;
};

// The data one sector write sent, for a read-back after the copy.
struct WrittenRange {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> bytes;
    bool eeprom = false; // the KV family's EEPROM (its information block), not memory
};

struct TransferTimeouts {
    Millis silenceMs = 10000;
    // Set: the silence limit is also the least any phase waits (the command line's
    // --timeout, where the phase rules apply only when they are longer).
    bool silenceIsFloor = false;
};

// The operation flags an engine runs under: the data flag (step phase 0) and the flags
// of phases 1..n, with the per-byte time-out those phases keep.
struct TransferFlags {
    OpFlag dataFlag;
    std::vector<OpFlag> phaseFlags;
    Millis phaseTimeoutMs = 0; // 0: the phases run under the silence limit
};

class TransferEngine {
public:
    TransferEngine(SerialLink& link, const CopyWindow& window);
    TransferEngine(SerialLink& link, TransferFlags flags);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Runs `plan` with `file` (the whole data or image file) as the data source. The
    // view (may be null) gets `title`, the two lines of a copy or an information read,
    // the progress after every byte and the estimate once a second. `done` runs once,
    // after the link is idle again and the view was told to close.
    void run(TransferPlan plan, std::vector<std::uint8_t> file, TransferTimeouts timeouts,
             TransferView* view, std::function<void(const TransferResult&)> done,
             const std::string& title = {});
    // The re-entry path: the restart into the loader (0x14, guards, 0x00), then wait
    // for the restart to close the port, within its own time-out. Sends no disconnect.
    void runReentry(std::function<void(const TransferResult&)> done);
    // Ends a running job with the Failed outcome.
    void cancel();
    bool running() const { return running_; }

    std::span<const std::uint8_t> buffer() const { return buffer_; }
    // Set before run(): keep the data of every sector write. A sort of the unit library
    // may move what was written before it, so those ranges are dropped at a sort.
    void setRecordWrites(bool on) { recordWrites_ = on; }
    const std::vector<WrittenRange>& writtenRanges() const { return written_; }
    std::int64_t sent() const { return static_cast<std::int64_t>(progress_.state().sent); }
    const TransferProgressState& progress() const { return progress_.state(); }

private:
    struct Cycle {
        std::uint8_t byte = 0;
        Parity parity = Parity::Space;
        std::optional<std::uint32_t> answerIndex;
    };

    void onSend();
    void onByte(std::uint8_t byte);
    void onAfter();
    std::optional<Cycle> cycleAt(std::size_t index, std::string& error) const;
    bool startStep(TransferStep step);
    bool applyPatches(const TransferStep& step);
    void nextStep();
    void restartWatchdog();
    Millis stepTimeout() const;
    void tickEstimate();
    void finish(TransferOutcome outcome, std::string detail);
    void clearWindowFlags();

    SerialLink& link_;
    TransferFlags flags_;
    Timer watchdog_;
    Timer estimate_;
    bool running_ = false;
    bool reentry_ = false;
    TransferPlan plan_;
    std::vector<std::uint8_t> file_;
    TransferTimeouts timeouts_;
    TransferView* view_ = nullptr;
    std::function<void(const TransferResult&)> done_;
    std::array<std::uint8_t, kTransferBufferSize> buffer_{};

    std::size_t stepIndex_ = 0;
    std::optional<TransferStep> step_;
    std::size_t cycleIndex_ = 0;
    bool inCycle_ = false;
    std::optional<std::uint32_t> awaiting_;
    TransferProgress progress_;
    bool recordWrites_ = false;
    std::vector<WrittenRange> written_;
};

} // namespace ctl
