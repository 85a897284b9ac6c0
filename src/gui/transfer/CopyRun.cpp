#include "gui/transfer/CopyRun.h"

#include <sstream>

#include "core/link/SerialLink.h"
#include "core/upgrade/TransferEngine.h"

namespace ctl {
namespace {

// "1:2:3" back to seconds; nothing for "--:--:--" before the first estimate.
std::optional<std::int64_t> secondsOf(const std::string& text) {
    std::istringstream in(text);
    std::int64_t h = 0, m = 0, s = 0;
    char c1 = 0, c2 = 0;
    if (!(in >> h >> c1 >> m >> c2 >> s) || c1 != ':' || c2 != ':') return std::nullopt;
    return h * 3600 + m * 60 + s;
}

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

struct CopyRun::Job final : TransferView {
    Job(SerialLink& link, const UpgradeWindow& window, Progress progress)
        : clock(link.scheduler()), engine(link, window), progress(std::move(progress)) {}

    void showProgress(std::int64_t total, std::int64_t sent) override {
        total_ = total;
        sent_ = sent;
        const Micros now = clock.now();
        if (now - lastRepaint_ < kRepaintIntervalMicros && sent < total) return;
        lastRepaint_ = now;
        repaint();
    }
    void showRemainingTime(const std::string& text) override {
        remaining_ = secondsOf(text);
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
