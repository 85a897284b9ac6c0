// The one handshake engine of every exchange of data with a controller, in both
// directions: it runs a TransferPlan's steps over the link, one byte per handshake
// cycle, under the operation flag of each step (the window's data flag, or one of its
// phase flags), and reports the progress, the remaining time and the outcome. A step
// sends its head (command, address and guard bytes) and its body: data from the file
// or the transfer buffer, constants, or clock bytes whose answers go into the transfer
// buffer or onto the bytes read for the file.
//
//   TransferEngine engine(link, *family.read);            // or a CopyWindow
//   engine.run(readPlan(*family.read, job), {}, {}, &view, [](const TransferResult& r) { ... });
//   ... "Cancel" -> engine.cancel();   // a read at once; a copy at the end of its cycle
//   engine.fileBytes(), engine.buffer()
//
// Time-outs: one watchdog, restarted only by handshake events: each CTS edge of a cycle
// and each answer that was asked for. A byte nobody asked for neither lands anywhere
// nor keeps the transfer alive. Steps under the window's phase time-out (the firmware
// phases: 4000 ms on the 32U, 400000 ms where flash is slow) use it; every other step
// the silence limit (10 s unless told otherwise).
//
// A controller that drops CTS without the answer the cycle owed will not answer any
// more: the job ends at once as lost contact, whichever the direction.
//
// Every end (done, time-out, line failure, cancel) clears the flags, drops RTS and
// discards waiting input before the outcome is reported; late CTS edges and bytes that
// were not asked for are ignored, so nothing of this job lands in the next.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/copy/TransferProgress.h"
#include "core/copy/TransferView.h"
#include "core/families/Family.h"
#include "core/link/Scheduler.h"
#include "core/link/SerialLink.h"

namespace ctl {

inline constexpr Millis kSilenceTimeoutMs = 10'000;

enum class TransferOutcome : std::uint8_t {
    Ready,      // every step done
    Cancelled,  // the user stopped it
    Lost,       // the controller fell silent, or dropped CTS without the answer it owed
    LineFailed, // the port failed (device unplugged, connection dropped), or was closed
    Recontact,  // the controller restarted into its loader: contact it again
    Failed,     // the job could not go on (a step past the file or the buffer)
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::Failed;
    std::string detail; // why it ended early, for a technician (in the current language)
    std::int64_t sent = 0;
    bool ready() const { return outcome == TransferOutcome::Ready; }
    // The controller no longer answers: lost contact or a failed line.
    bool contactLost() const { return outcome == TransferOutcome::Lost || outcome == TransferOutcome::LineFailed; }
};

// The data one write sent, for a read-back after the copy.
struct WrittenRange {
    std::uint32_t address = 0;
    std::vector<std::uint8_t> bytes;
    bool eeprom = false; // the KV family's EEPROM (its information block), not memory
    std::size_t step = 0; // the step of the plan as run that wrote it
};

// Where a job ended: the step it was in (counted from 0 in the plan as run), how many
// of that step's cycles completed their handshake, and how many answers arrived in it.
struct TransferStop {
    bool inStep = false; // false: it ended between steps, or before the first
    std::size_t step = 0;
    std::size_t cyclesDone = 0;
    std::size_t headCycles = 0; // the step's command, address and guard bytes
    std::size_t cycles = 0;     // all of the step's cycles
    std::uint8_t phaseFlag = 0; // the step's phase (the firmware phases 1..n)
    std::uint32_t answers = 0;
    // Body bytes of the step whose handshake completed.
    std::size_t bodyCyclesDone() const { return cyclesDone > headCycles ? cyclesDone - headCycles : 0; }
};

// A controller in data mode raises CTS within milliseconds. One that raises it only
// after this long was cut off meanwhile (a cable pulled and put back), and may have lost
// the byte of the cycle the cut ended: a transfer that can go on from a restart point
// ends there as lost, to contact the controller again, rather than trust where it stands.
inline constexpr Millis kLineAwayMs = 2000;

struct TransferTimeouts {
    Millis silenceMs = kSilenceTimeoutMs;
    // Set: the silence limit is also the least any phase waits (the command line's
    // --timeout, where the phase rules apply only when they are longer).
    bool silenceIsFloor = false;
    // Data steps (not the firmware phases) whose CTS rises later than this after RTS end
    // as lost (kLineAwayMs); 0: not watched.
    Millis lineAwayMs = 0;
};

// The operation flags an engine runs under: the data flag (a step's phaseFlag 0) and
// the phase flags 1..n, with the per-byte time-out those phases keep.
struct TransferFlags {
    OpFlag dataFlag;
    std::vector<OpFlag> phaseFlags;
    Millis phaseTimeoutMs = 0; // 0: the phases run under the silence limit
};
TransferFlags flagsOf(const CopyWindow& window);
TransferFlags flagsOf(const ReadWindow& window);

class TransferEngine {
public:
    // Without flags: setFlags() before the first run.
    explicit TransferEngine(SerialLink& link);
    TransferEngine(SerialLink& link, TransferFlags flags);
    TransferEngine(SerialLink& link, const CopyWindow& window);
    TransferEngine(SerialLink& link, const ReadWindow& window);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // The flags the next run() runs under.
    void setFlags(TransferFlags flags);

    // Runs `plan` from a clean link (beginOperation) with `file` (the whole data or
    // image file) as the data source. The view (may be null) gets `title`, the two
    // lines of the plan's direction, the progress after every cycle and the estimate
    // once a second. `done` runs once, after the link is idle again and the view was
    // told to close.
    void run(TransferPlan plan, std::vector<std::uint8_t> file, TransferTimeouts timeouts,
             TransferView* view, std::function<void(const TransferResult&)> done,
             const std::string& title = {});
    // The re-entry path: the restart into the loader (0x14, guards, 0x00), then wait
    // for the restart to close the port, within its own time-out. Sends no disconnect.
    void runReentry(std::function<void(const TransferResult&)> done);
    // Ends a running job with the Cancelled outcome: a read at once, a copy into the
    // controller at the end of the handshake cycle that runs (at once between cycles).
    void cancel();
    bool running() const { return running_; }

    // The transfer buffer as the job left it (list reads, the free-place check).
    std::span<const std::uint8_t> buffer() const { return buffer_; }
    // The bytes read for the file: the plan's leading bytes, then every answer of a
    // step whose answers go to the file, in order.
    const std::vector<std::uint8_t>& fileBytes() const { return read_; }
    // Set before run(): keep the data of every write. A sort of the unit library may
    // move what was written before it, so those ranges are dropped at a sort.
    void setRecordWrites(bool on) { recordWrites_ = on; }
    const std::vector<WrittenRange>& writtenRanges() const { return written_; }
    // Where the last job ended.
    const TransferStop& stoppedAt() const { return stop_; }
    // Set before run(): keep the transfer buffer as each step found it (before its
    // patches), so that a copy cut short can begin that step again with it.
    void setKeepStepBuffer(bool on) { keepStepBuffer_ = on; }
    // The buffer as the step the last job ended in found it.
    std::span<const std::uint8_t> stepStartBuffer() const { return stepBuffer_; }
    std::int64_t sent() const { return static_cast<std::int64_t>(progress_.state().sent); }
    const TransferProgressState& progress() const { return progress_.state(); }

private:
    TransferEngine(SerialLink& link, std::optional<TransferFlags> flags);

    struct Cycle {
        std::uint8_t byte = 0;
        Parity parity = Parity::Space;
        bool answered = false;
        AnswerTarget answerTo = AnswerTarget::Buffer;
        std::uint32_t answerIndex = 0; // buffer index of the answer
    };

    void registerHandlers();
    void stopQuietly();
    void begin(std::function<void(const TransferResult&)> done, bool reentry);
    void onSend();
    void onByte(std::uint8_t byte);
    void onAfter();
    std::optional<Cycle> cycleAt(std::size_t index, std::string& error) const;
    bool startStep(TransferStep step);
    bool applyPatches(const TransferStep& step);
    void nextStep();
    void restartWatchdog();
    void timedOut();
    std::string lostDetail() const;
    Millis stepTimeout() const;
    void tickEstimate();
    void finish(TransferOutcome outcome, std::string detail);
    void clearFlags();
    std::string portName() const;

    SerialLink& link_;
    std::optional<TransferFlags> flags_;
    std::vector<OpFlag> registered_;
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
    std::vector<std::uint8_t> read_;

    std::size_t stepIndex_ = 0;
    std::optional<TransferStep> step_;
    std::size_t cycleIndex_ = 0;
    bool inCycle_ = false;
    Micros rtsRaisedAt_ = 0; // when RTS went up for the cycle awaited
    bool cancelAtCycleEnd_ = false; // a copy was cancelled inside a cycle: end with it
    std::optional<Cycle> awaiting_;
    std::uint32_t answersInStep_ = 0;
    TransferProgress progress_;
    bool recordWrites_ = false;
    std::vector<WrittenRange> written_;
    TransferStop stop_;
    bool keepStepBuffer_ = false;
    std::array<std::uint8_t, kTransferBufferSize> stepBuffer_{};
};

} // namespace ctl
