#include "core/copy/ReadOperation.h"

#include <utility>

#include "core/common/MessageTexts.h"
#include "core/app/Texts.h"
#include "core/link/DeviceTypes.h"
#include "core/formats/DeviceAddressText.h"

namespace ctl {
namespace {


// "OsszesAdatFaljba 2/3: read 043000, 8448 bytes", for the line trace.
std::string phaseName(const ReadJob& job, std::size_t index) {
    const ReadPhase& phase = job.phases[index];
    std::string name = job.name + " " + std::to_string(index + 1) + "/" + std::to_string(job.phases.size()) + ": ";
    switch (phase.kind) {
    case ReadPhaseKind::Memory:
        return name + "read " + deviceAddressText(phase.address) + ", " + std::to_string(phase.count) + " bytes";
    case ReadPhaseKind::Load: return name + "load " + deviceAddressText(phase.address);
    case ReadPhaseKind::Information: return name + "information, " + std::to_string(phase.count) + " bytes";
    }
    return name;
}

const char* traceResult(ReadOutcome::Kind kind) {
    switch (kind) {
    case ReadOutcome::Kind::Completed: return "ok";
    case ReadOutcome::Kind::Cancelled: return "cancelled";
    case ReadOutcome::Kind::LostContact: return "lost";
    case ReadOutcome::Kind::LineFailed: return "failed";
    }
    return "failed";
}

std::string seconds(Millis ms) {
    return std::to_string(ms / 1000) + (ms % 1000 ? "." + std::to_string(ms % 1000 / 100) : "") + " s";
}

} // namespace

ReadOperation::ReadOperation(SerialLink& link)
    : link_(link), watchdog_(link.scheduler(), [this] {
          const std::string detail = Tx(msgReadNoHandshake, {portName(), seconds(silenceTimeout_)});
          link_.trace().timeout(detail);
          finish({ReadOutcome::Kind::LostContact, detail});
      }),
      estimate_(link.scheduler(), [this] { tickEstimate(); }) {}

ReadOperation::~ReadOperation() {
    if (running_) {
        done_ = nullptr;
        view_ = nullptr;
        finish({ReadOutcome::Kind::Cancelled, {}});
    }
    if (registeredFlag_) link_.clearHandlers(*registeredFlag_);
}

void ReadOperation::start(const ReadWindow& window, ReadJob job, const std::string& title, TransferView& view,
                          std::function<void(const ReadOutcome&)> done) {
    if (running_) {
        done_ = nullptr;
        finish({ReadOutcome::Kind::Cancelled, {}});
    }
    window_ = &window;
    job_ = std::move(job);
    view_ = &view;
    done_ = std::move(done);
    phase_ = 0;
    file_.clear();
    file_.reserve(static_cast<std::size_t>(fileByteCount(job_)));
    std::fill(buffer_.begin(), buffer_.end(), std::uint8_t{0});
    progress_.restart(job_.expectedTotal);
    running_ = true;
    link_.gReadCancelled = false;

    // Registered at every start, since the verify of a copy may run another read
    // engine on the same flag; handlers stay registered (never cleared from inside one).
    registeredFlag_ = window.flag;
    link_.setHandlers(window.flag, {[this](std::uint8_t b) { onByte(b); }, [this] { onSend(); },
                                    [this] { onAfter(); }});
    link_.beginOperation({[this](const Error& error) { finish({ReadOutcome::Kind::LineFailed, error.message}); },
                          [this] { if (running_) watchdog_.start(silenceTimeout_); },
                          [this] { // another operation took the link: stop quietly
                              done_ = nullptr;
                              finish({ReadOutcome::Kind::Cancelled, {}}, false);
                          }});

    view.showTransferTexts(title, Tx(txtDataCopyFromDeviceInProgress), Tx(txtPleaseWait));
    view.showTransferProgress(progress_.state());
    view.setCancelVisible(!job_.listJob);
    view.setBusy(true);

    if (job_.leadingByte) file_.push_back(*job_.leadingByte);
    if (job_.phases.empty()) {
        finish({});
        return;
    }
    if (!link_.LinkIsOpen()) { // the line was lost before (the "Again" after a failure)
        finish({ReadOutcome::Kind::LineFailed, "The port " + portName() + " is closed; make contact again."});
        return;
    }
    link_.LinkDiscardInput(); // nothing that was not asked for is taken
    beginPhase();
    estimate_.start(kEstimateIntervalMs);
    watchdog_.start(silenceTimeout_);
    link_.LinkSetParity(Parity::Mark);
    link_.setOp(window.flag, true);
    link_.LinkRaiseRts();
}

void ReadOperation::cancel() {
    if (!running_) return;
    link_.gReadCancelled = true;
    finish({ReadOutcome::Kind::Cancelled, "The read was cancelled."});
}

int ReadOperation::prefixLength() const {
    return job_.phases[phase_].kind == ReadPhaseKind::Information ? 1 : 1 + window_->addressBytes;
}

void ReadOperation::beginPhase() {
    if (link_.trace().active()) link_.trace().phase(phaseName(job_, phase_));
    link_.gStepCount = 0;
    answersInPhase_ = 0;
    answerDue_ = false;
}

void ReadOperation::onSend() {
    if (!running_ || answerDue_) return;
    const ReadPhase& phase = job_.phases[phase_];
    const int step = link_.gStepCount;
    const int prefix = prefixLength();
    if (step == 0) {
        link_.gOutByte = phase.kind == ReadPhaseKind::Information ? kCmdInformation : kCmdSetAddress;
        link_.LinkSetParity(Parity::Mark);
    } else if (step < prefix) {
        link_.gOutByte = static_cast<std::uint8_t>(phase.address >> (8 * (step - 1)));
        link_.LinkSetParity(Parity::Space);
    } else {
        const bool information = phase.kind == ReadPhaseKind::Information;
        link_.gOutByte = information ? kCmdInformation : kCmdByteRead;
        link_.LinkSetParity(step == prefix && !information ? Parity::Mark : Parity::Space);
    }
    const bool answered = step >= prefix;
    answerDue_ = answered;
    link_.LinkSendByte(link_.gOutByte);
    ++link_.gStepCount;
    progress_.addSent();
    if (!answered) link_.LinkDropRts();
}

void ReadOperation::onByte(std::uint8_t byte) {
    if (!running_ || !answerDue_) return;
    answerDue_ = false;
    store(byte);
    ++answersInPhase_;
    link_.LinkDropRts();
}

void ReadOperation::store(std::uint8_t byte) {
    const ReadPhase& phase = job_.phases[phase_];
    if (phase.target == ReadTarget::File && phase.kind != ReadPhaseKind::Load) {
        file_.push_back(byte);
        return;
    }
    const std::size_t position = phase.bufferPosition + answersInPhase_; // 1-based
    if (position >= 1 && position <= buffer_.size()) buffer_[position - 1] = byte;
}

void ReadOperation::onAfter() {
    if (!running_) return;
    if (answerDue_) {
        // The controller ended the cycle without the answer it owed: the file would
        // silently lack a byte, so the read stops.
        finish({ReadOutcome::Kind::LostContact,
                Tx(msgReadNoAnswer, {portName(), std::to_string(answersInPhase_ + 1),
                                     std::to_string(job_.phases[phase_].address)})});
        return;
    }
    view_->showTransferProgress(progress_.state());
    if (answersInPhase_ < job_.phases[phase_].count) {
        link_.LinkRaiseRts();
        return;
    }
    ++phase_;
    if (phase_ >= job_.phases.size()) {
        finish({});
        return;
    }
    beginPhase();
    link_.LinkRaiseRts();
}

void ReadOperation::tickEstimate() {
    if (!running_) return;
    progress_.tick();
    view_->showTransferProgress(progress_.state());
}

void ReadOperation::finish(ReadOutcome outcome, bool ownsLink) {
    if (!running_) return;
    running_ = false;
    answerDue_ = false;
    watchdog_.stop();
    estimate_.stop();
    if (ownsLink) link_.trace().outcome(job_.name, traceResult(outcome.kind), outcome.detail);
    if (ownsLink) {
        link_.setOp(window_->flag, false);
        if (link_.LinkIsOpen()) {
            link_.LinkDropRts();
            link_.LinkDiscardInput();
        }
        link_.endOperation();
    }
    if (view_) {
        view_->showTransferProgress(progress_.state());
        view_->setBusy(false);
        view_->closeTransferWindow();
    }
    if (auto done = std::exchange(done_, nullptr)) done(outcome);
}

std::string ReadOperation::portName() const {
    return link_.port() ? link_.port()->name() : Tx(msgThePort);
}

std::string readWindowTitle(const ReadWindow& window, int deviceType, std::uint8_t manufacturerCode) {
    return windowTitle(Tx(txtDataCopyFromDevice), window.title, deviceType, manufacturerCode);
}

} // namespace ctl
