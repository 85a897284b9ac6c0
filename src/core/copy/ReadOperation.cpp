#include "core/copy/ReadOperation.h"

#include <utility>

#include "core/common/MessageTexts.h"
#include "core/app/Texts.h"
#include "core/link/DeviceTypes.h"

namespace ctl {
namespace {

constexpr std::uint8_t kCmdSetAddress = 0x0F;
constexpr std::uint8_t kCmdByteRead = 0x12;
constexpr std::uint8_t kCmdInformation = 0x09;

std::string seconds(Millis ms) {
    return std::to_string(ms / 1000) + (ms % 1000 ? "." + std::to_string(ms % 1000 / 100) : "") + " s";
}

} // namespace

ReadOperation::ReadOperation(SerialLink& link)
    : link_(link), watchdog_(link.scheduler(), [this] {
          finish({ReadOutcome::Kind::LostContact, Tx(msgReadNoHandshake, {portName(), seconds(silenceTimeout_)})});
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

void ReadOperation::start(const ReadFamily& family, ReadJob job, const std::string& title, TransferView& view,
                          std::function<void(const ReadOutcome&)> done) {
    if (running_) {
        done_ = nullptr;
        finish({ReadOutcome::Kind::Cancelled, {}});
    }
    family_ = &family;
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
    registeredFlag_ = family.flag;
    link_.setHandlers(family.flag, {[this](std::uint8_t b) { onByte(b); }, [this] { onSend(); },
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
    link_.setOp(family.flag, true);
    link_.LinkRaiseRts();
}

void ReadOperation::cancel() {
    if (!running_) return;
    link_.gReadCancelled = true;
    finish({ReadOutcome::Kind::Cancelled, "The read was cancelled."});
}

int ReadOperation::prefixLength() const {
    return job_.phases[phase_].kind == ReadPhaseKind::Information ? 1 : 1 + family_->addressBytes;
}

void ReadOperation::beginPhase() {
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
    if (ownsLink) {
        link_.setOp(family_->flag, false);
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

std::string readWindowTitle(const ReadFamily& family, int deviceType, std::uint8_t manufacturerCode) {
    const std::string base = Tx(txtDataCopyFromDevice);
    switch (family.title) {
    case ReadTitleStyle::Plain: return base;
    case ReadTitleStyle::DisplayName: return base + " - " + DeviceDisplayName(deviceType, manufacturerCode);
    case ReadTitleStyle::OperationName: break;
    }
    return base + " - " + OperationTypeName(deviceType);
}

} // namespace ctl
