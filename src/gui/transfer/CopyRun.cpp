#include "gui/transfer/CopyRun.h"

#include "core/link/SerialLink.h"
#include "core/upgrade/TransferEngine.h"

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

} // namespace

struct CopyRun::Job final : SilentTransferView {
    Job(SerialLink& link, const UpgradeWindow& window, Progress progress)
        : clock(link.scheduler()), engine(link, window), progress(std::move(progress)) {}

    void showTransferProgress(const TransferProgressState& state) override {
        const bool estimateChanged = state.remainingSeconds != remaining_;
        total_ = static_cast<std::int64_t>(state.expectedTotal);
        sent_ = static_cast<std::int64_t>(state.sent);
        remaining_ = state.remainingSeconds;
        const Micros now = clock.now();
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
    Micros lastRepaint_ = -kRepaintIntervalMicros;
};

CopyRun::CopyRun(SerialLink& link) : link_(link) {}
CopyRun::~CopyRun() = default;

void CopyRun::start(const UpgradeWindow& window, TransferPlan plan, bool reentry, std::vector<std::uint8_t> file,
                    Progress progress, std::function<void(const Ended&)> done) {
    job_.reset(); // its engine's destructor clears the handlers of the same flags
    job_ = std::make_unique<Job>(link_, window, std::move(progress));
    auto finished = [this, done = std::move(done)](const TransferResult& r) {
        job_->repaint(); // the last state, whatever the throttle held back
        if (done) done(Ended{outcomeOf(r.outcome), r.detail, r.sent});
    };
    if (reentry) {
        job_->engine.runReentry(std::move(finished));
    } else {
        job_->engine.run(std::move(plan), std::move(file), TransferTimeouts{}, job_.get(), std::move(finished));
    }
}

bool CopyRun::running() const { return job_ && job_->engine.running(); }

std::span<const std::uint8_t> CopyRun::buffer() const {
    if (!job_) return {};
    return job_->engine.buffer();
}

int CopyRun::repaints() const { return job_ ? job_->repaints : 0; }

} // namespace ctl
