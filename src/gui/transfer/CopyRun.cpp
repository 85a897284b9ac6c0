/*
 * Runs one copy job at a time on the serial link and can then read back what it wrote. start()
 * builds a fresh job around a transfer engine, whose progress passes through a time throttle to
 * the caller's callback, and translates the engine's result for the end callback. startVerify()
 * takes the written ranges from that same job, reads them with the controller family's read engine
 * and looks for the first difference. The job therefore has to stay in place until the read-back
 * has ended.
 */
#include "gui/transfer/CopyRun.h"

#include <cstdio>

#include "core/common/MessageTexts.h"
#include "core/link/SerialLink.h"
#include "core/copy/ReadOperation.h"
#include "core/copy/TransferEngine.h"
#include "core/copy/WriteVerify.h"

namespace ctl {
namespace {

CopyRun::Outcome outcomeOf(TransferOutcome outcome) {
    switch (outcome) {
    case TransferOutcome::Ready: return CopyRun::Outcome::Ready;
    case TransferOutcome::Lost: return CopyRun::Outcome::Lost;
    case TransferOutcome::Recontact: return CopyRun::Outcome::Recontact;
    case TransferOutcome::Failed: break;
    }
    return CopyRun::Outcome::Failed;
}

// The flags of the window that runs the job.
TransferFlags flagsOf(const CopyWindow& window) {
    return TransferFlags{window.dataFlag, {window.phaseFlags.begin(), window.phaseFlags.end()}, window.phaseTimeoutMs};
}

// Two upper-case hex digits: 10 gives "0x0A".
std::string byteText(std::uint8_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", value);
    return text;
}

} // namespace

struct CopyRun::Job final : SilentTransferView {
    Job(SerialLink& link, const CopyWindow& window, Progress progress)
        : clock(link.scheduler()), engine(link, flagsOf(window)),
          progress(std::move(progress)) {}

    void showTransferProgress(const TransferProgressState& state) override {
        const bool estimateChanged = state.remainingSeconds != remaining_;
        total_ = static_cast<std::int64_t>(state.expectedTotal);
        sent_ = static_cast<std::int64_t>(state.sent);
        remaining_ = state.remainingSeconds;
        const Micros now = clock.now();
        // A state is held back only when the remaining time is unchanged, less than 33 ms have
        // passed and bytes are still to come. At 500 of 1000 bytes, 10 ms after the last repaint,
        // nothing is passed on; at 1000 of 1000 it is, whatever the time.
        if (!estimateChanged && now - lastRepaint_ < kRepaintIntervalMicros && sent_ < total_) return;
        lastRepaint_ = now;
        repaint();
    }
    void repaint() {
        ++repaints;
        if (progress) progress(total_, sent_, remaining_);
    }

    Scheduler& clock;
    TransferEngine engine;
    Progress progress;
    int repaints = 0;

private:
    std::int64_t total_ = 0, sent_ = 0;
    std::optional<std::int64_t> remaining_;
    // One interval before zero, so a first state at clock time 0 already counts as due: 0 + 33000
    // is not below 33000.
    Micros lastRepaint_ = -kRepaintIntervalMicros;
};

CopyRun::CopyRun(SerialLink& link) : link_(link) {}
CopyRun::~CopyRun() = default;

void CopyRun::start(const CopyWindow& window, TransferPlan plan, bool reentry, std::vector<std::uint8_t> file,
                    Progress progress, std::function<void(const Ended&)> done, bool recordWrites) {
    job_.reset(); // its engine's destructor clears the handlers of the same flags
    readBack_.reset();
    job_ = std::make_unique<Job>(link_, window, std::move(progress));
    job_->engine.setRecordWrites(recordWrites);
    auto finished = [this, done = std::move(done)](const TransferResult& r) {
        job_->repaint(); // the last state, whatever the throttle held back
        if (done) done(Ended{outcomeOf(r.outcome), r.detail, r.sent});
    };
    // The restart gets no view, so the repaint at its end passes on zero totals and no remaining
    // time.
    if (reentry) {
        job_->engine.runReentry(std::move(finished));
    } else {
        job_->engine.run(std::move(plan), std::move(file), TransferTimeouts{}, job_.get(), std::move(finished));
    }
}


struct CopyRun::ReadBack {
    explicit ReadBack(SerialLink& link) : read(link) {}
    ReadOperation read;
};

// Covers both phases, the copy and the read-back.
bool CopyRun::running() const { return (job_ && job_->engine.running()) || (readBack_ && readBack_->read.running()); }

void CopyRun::cancelVerify() {
    if (readBack_) readBack_->read.cancel();
}

void CopyRun::startVerify(int deviceType, const std::string& title, TransferView& view,
                          std::function<void(const Verified&)> done) {
    const Family* family = familyOfController(deviceType);
    if (!job_ || family == nullptr || !family->read || job_->engine.writtenRanges().empty()) {
        // A sort of the unit library may have moved everything written: nothing to compare.
        Verified nothing;
        // `completed` is set here too, so a caller has to look at `nothingToCompare` before it
        // takes this for a passed check.
        nothing.completed = true;
        nothing.nothingToCompare = true;
        done(nothing);
        return;
    }
    readBack_ = std::make_unique<ReadBack>(link_);
    readBack_->read.start(*family->read, verifyReadJob(*family->read, job_->engine.writtenRanges()), title, view,
                          [this, family, done = std::move(done)](const ReadOutcome& outcome) {
                              Verified verified;
                              verified.completed = outcome.completed();
                              verified.cancelled = outcome.kind == ReadOutcome::Kind::Cancelled;
                              verified.detail = outcome.detail;
                              // Bytes are compared only after a full read; a stopped or failed one
                              // leaves `difference` empty, which then says nothing about the data.
                              if (verified.completed) {
                                  const auto difference = firstDifference(family->memory.geometry, job_->engine.writtenRanges(),
                                                                          readBack_->read.fileBytes());
                                  if (difference) {
                                      verified.difference = Tx(msgVerifyDifference, {difference->where, byteText(difference->written),
                                                                                     byteText(difference->found)});
                                  }
                              }
                              done(verified);
                          });
}

std::span<const std::uint8_t> CopyRun::buffer() const {
    if (!job_) return {};
    // The span owns nothing, and start() destroys the engine: use the bytes before the next job.
    return job_->engine.buffer();
}

int CopyRun::repaints() const { return job_ ? job_->repaints : 0; }

} // namespace ctl
