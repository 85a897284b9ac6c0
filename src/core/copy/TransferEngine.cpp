#include "core/copy/TransferEngine.h"

#include <algorithm>
#include <utility>

#include "core/common/MessageTexts.h"
#include "core/common/LinkConstants.h"
#include "core/app/Texts.h"
#include "core/formats/DeviceAddressText.h"

namespace ctl {

namespace {
constexpr Millis kEstimateTickMs = 1000;

const char* stepModeText(StepMode mode) {
    switch (mode) {
    case StepMode::SectorWrite: return "sector write";
    case StepMode::ByteRead: return "byte read";
    case StepMode::SortUnits: return "sort units";
    case StepMode::EepromWrite: return "EEPROM write";
    case StepMode::SectionStream: return "section stream";
    case StepMode::BaudSwitch: return "baud switch";
    }
    return "step";
}

// "step 3: sector write 040800, 264 bytes", for the line trace.
std::string stepName(const std::string& jobName, std::size_t number, const TransferStep& step) {
    std::string name = jobName.empty() ? "" : jobName + " ";
    name += "step " + std::to_string(number) + ": " + stepModeText(step.mode);
    if (step.mode != StepMode::SectionStream && step.mode != StepMode::BaudSwitch) {
        name += " " + deviceAddressText(step.address);
    }
    if (step.body.length > 0) name += ", " + std::to_string(step.body.length) + " bytes";
    if (step.body.passes > 1) name += " x " + std::to_string(step.body.passes);
    if (step.phase > 0) name += " (firmware phase " + std::to_string(step.phase) + ")";
    return name;
}

const char* traceResult(TransferOutcome outcome) {
    switch (outcome) {
    case TransferOutcome::Ready: return "ok";
    case TransferOutcome::Lost: return "lost";
    case TransferOutcome::Recontact: return "restarted into loader";
    case TransferOutcome::Failed: return "failed";
    }
    return "failed";
}

// The data-mode writes a read-back can check.
bool recorded(const TransferStep& step) {
    return step.phase == 0 && (step.mode == StepMode::SectorWrite || step.mode == StepMode::EepromWrite);
}
} // namespace

TransferEngine::TransferEngine(SerialLink& link, const CopyWindow& window)
    : TransferEngine(link, TransferFlags{window.dataFlag, {window.phaseFlags.begin(), window.phaseFlags.end()},
                                         window.phaseTimeoutMs}) {}

TransferEngine::TransferEngine(SerialLink& link, TransferFlags flags)
    : link_(link), flags_(std::move(flags)), watchdog_(link.scheduler(), [this] {
          link_.trace().timeout("no handshake for " + std::to_string(stepTimeout()) + " ms");
          finish(TransferOutcome::Lost, {});
      }),
      estimate_(link.scheduler(), [this] { tickEstimate(); }) {
    const OpHandlers handlers{[this](std::uint8_t b) { onByte(b); }, [this] { onSend(); }, [this] { onAfter(); }};
    link_.setHandlers(flags_.dataFlag, handlers);
    for (OpFlag flag : flags_.phaseFlags) link_.setHandlers(flag, handlers);
}

TransferEngine::~TransferEngine() {
    if (running_) {
        running_ = false;
        clearWindowFlags();
        link_.endOperation();
    }
    link_.clearHandlers(flags_.dataFlag);
    for (OpFlag flag : flags_.phaseFlags) link_.clearHandlers(flag);
}

void TransferEngine::run(TransferPlan plan, std::vector<std::uint8_t> file, TransferTimeouts timeouts,
                         TransferView* view, std::function<void(const TransferResult&)> done,
                         const std::string& title) {
    plan_ = std::move(plan);
    file_ = std::move(file);
    timeouts_ = timeouts;
    view_ = view;
    done_ = std::move(done);
    buffer_.fill(0);
    written_.clear();
    stepIndex_ = 0;
    progress_.restart(static_cast<std::uint64_t>(std::max<std::int64_t>(0, plan_.total)), EstimateRounding::HalfToEven);
    reentry_ = false;
    running_ = true;
    link_.beginOperation({[this](const Error& e) { finish(TransferOutcome::Lost, e.message); }, {},
                          [this] {
                              running_ = false;
                              watchdog_.stop();
                              estimate_.stop();
                              done_ = nullptr;
                          }});
    link_.gOpSucceeded = false;
    if (view_) {
        view_->showTransferTexts(title, Tx(plan_.jobName.empty() ? txtDataCopyToDeviceInProgress : txtAskingForInfoInProgress),
                                 Tx(txtPleaseWait));
        view_->setCancelVisible(false);
        view_->setBusy(true);
        view_->showTransferProgress(progress_.state());
    }
    estimate_.start(kEstimateTickMs);
    nextStep();
}

void TransferEngine::runReentry(std::function<void(const TransferResult&)> done) {
    done_ = std::move(done);
    plan_ = {};
    step_.reset();
    view_ = nullptr;
    progress_.restart(0, EstimateRounding::HalfToEven);
    reentry_ = true;
    running_ = true;
    link_.beginOperation({[this](const Error& e) { finish(TransferOutcome::Lost, e.message); },
                          [this] { watchdog_.start(kReentryTimeoutMs); },
                          [this] {
                              running_ = false;
                              watchdog_.stop();
                              done_ = nullptr;
                          }});
    link_.gOpSucceeded = false;
    watchdog_.start(kReentryTimeoutMs);
    link_.startBootEnter([this] {
        // The restart closed the port: the controller now waits in its loader.
        finish(TransferOutcome::Recontact, {});
    });
}

void TransferEngine::cancel() {
    if (running_) finish(TransferOutcome::Failed, "The copy was cancelled.");
}

void TransferEngine::nextStep() {
    std::optional<TransferStep> step;
    if (plan_.next) {
        step = plan_.next(buffer_);
    } else if (stepIndex_ < plan_.steps.size()) {
        step = plan_.steps[stepIndex_];
    }
    ++stepIndex_;
    if (!step) {
        // Ready only once every byte of the copy has left: a line that still holds
        // some back (a server withholding an acknowledgement) has failed.
        if (const std::size_t unsent = link_.LinkUnsentBytes(); unsent > 0) {
            finish(TransferOutcome::Lost, Tx(msgLineLost, {link_.port()->name(), Tx(msgBytesNotSent, {std::to_string(unsent)})}));
            return;
        }
        link_.gOpSucceeded = true;
        finish(TransferOutcome::Ready, {});
        return;
    }
    if (!startStep(std::move(*step))) return;
}

bool TransferEngine::startStep(TransferStep step) {
    if (step.failure) {
        finish(TransferOutcome::Lost, *step.failure);
        return false;
    }
    if (!applyPatches(step)) return false;
    progress_.addSent(static_cast<std::uint64_t>(step.extraSent));
    const OpFlag flag = step.phase == 0 ? flags_.dataFlag : flags_.phaseFlags[static_cast<std::size_t>(step.phase - 1)];
    clearWindowFlags();
    if (link_.trace().active()) link_.trace().phase(stepName(plan_.jobName, stepIndex_, step));
    step_ = std::move(step);
    if (recordWrites_ && recorded(*step_)) {
        written_.push_back({step_->address, {}, step_->mode == StepMode::EepromWrite});
        written_.back().bytes.reserve(step_->body.length);
    }
    if (step_->mode == StepMode::SortUnits) written_.clear();
    cycleIndex_ = 0;
    inCycle_ = false;
    awaiting_.reset();
    if (step_->cycleCount() == 0) { // nothing to send: go straight on
        nextStep();
        return false;
    }
    link_.setOp(flag, true);
    link_.gStepCount = 0;
    link_.LinkSetParity(Parity::Mark);
    restartWatchdog();
    link_.LinkRaiseRts();
    return true;
}

bool TransferEngine::applyPatches(const TransferStep& step) {
    for (const BufferPatch& patch : step.patches) {
        if (std::size_t{patch.bufferIndex} + patch.length > buffer_.size()) {
            finish(TransferOutcome::Failed, "A step patches past the transfer buffer.");
            return false;
        }
        if (patch.kind == BufferPatch::Kind::Constant) {
            std::fill_n(buffer_.begin() + patch.bufferIndex, patch.length, patch.value);
            continue;
        }
        if (std::size_t{patch.fileOffset} + patch.length > file_.size()) {
            finish(TransferOutcome::Failed, "The file ends at " + std::to_string(file_.size()) +
                                                " bytes, before offset " +
                                                std::to_string(patch.fileOffset + patch.length) +
                                                " that the copy needs.");
            return false;
        }
        for (std::uint32_t k = 0; k < patch.length; ++k) {
            std::uint8_t b = file_[patch.fileOffset + k];
            if (patch.kind == BufferPatch::Kind::FileBytePlus80) b = static_cast<std::uint8_t>(b + 0x80);
            buffer_[patch.bufferIndex + k] = b;
        }
    }
    return true;
}

std::optional<TransferEngine::Cycle> TransferEngine::cycleAt(std::size_t index, std::string& error) const {
    const TransferStep& step = *step_;
    if (index < step.head.size()) return Cycle{step.head[index].byte, step.head[index].parity, step.head[index].answerIndex};
    const std::size_t k = index - step.head.size();
    const StepBody& body = step.body;
    switch (body.source) {
    case BodySource::None:
        break;
    case BodySource::File: {
        const std::size_t at = body.offset + k % body.length;
        if (at >= file_.size()) {
            error = "The file ends at " + std::to_string(file_.size()) + " bytes, before offset " +
                    std::to_string(at) + " that the copy needs.";
            return std::nullopt;
        }
        std::uint8_t b = file_[at];
        if (body.unscramble) b = link_constants::unscrambleImageByte(b);
        b ^= body.xorMask;
        std::optional<std::uint32_t> answer;
        if (body.fileAnswersTo) {
            answer = *body.fileAnswersTo;
            if (*answer >= buffer_.size()) break;
        }
        return Cycle{b, Parity::Space, answer};
    }
    case BodySource::Buffer: {
        const std::size_t at = body.offset + k;
        if (at >= buffer_.size()) break;
        return Cycle{buffer_[at], Parity::Space, {}};
    }
    case BodySource::Constant:
        return Cycle{body.value, Parity::Space, {}};
    case BodySource::Answers: {
        const std::size_t at = body.offset + k;
        if (at >= buffer_.size()) break;
        const Parity parity = k == 0 && body.firstClockIsCommand ? Parity::Mark : Parity::Space;
        return Cycle{body.value, parity, static_cast<std::uint32_t>(at)};
    }
    }
    error = "A step runs past the transfer buffer.";
    return std::nullopt;
}

void TransferEngine::onSend() {
    if (!running_ || !step_ || inCycle_) return; // a late or repeated CTS rise
    std::string error;
    const auto cycle = cycleAt(cycleIndex_, error);
    if (!cycle) {
        finish(TransferOutcome::Failed, error);
        return;
    }
    link_.LinkSetParity(cycle->parity);
    link_.gOutByte = cycle->byte;
    link_.LinkSendByte(link_.gOutByte);
    if (recordWrites_ && recorded(*step_) && cycleIndex_ >= step_->head.size()) {
        written_.back().bytes.push_back(cycle->byte);
    }
    inCycle_ = true;
    ++link_.gStepCount;
    if (step_->counted) progress_.addSent();
    restartWatchdog();
    if (cycle->answerIndex) {
        awaiting_ = cycle->answerIndex;
    } else {
        link_.LinkDropRts();
    }
}

void TransferEngine::onByte(std::uint8_t byte) {
    if (!running_ || !awaiting_) return; // nothing was asked for: not ours
    buffer_[*awaiting_] = byte;
    awaiting_.reset();
    restartWatchdog();
    link_.LinkDropRts();
}

void TransferEngine::onAfter() {
    if (!running_ || !step_ || !inCycle_ || awaiting_) return; // the answer is still due
    inCycle_ = false;
    ++cycleIndex_;
    if (view_) view_->showTransferProgress(progress_.state());
    if (cycleIndex_ < step_->cycleCount()) {
        link_.LinkRaiseRts();
        return;
    }
    if (step_->switchBaudAfter) {
        // The controller changes speed as the cycle ends; a rate outside the six was sent
        // as code 0, so follow it to 2400 rather than lose it.
        link_.LinkSetBaud(IsLinkBaudRate(link_.gBaudRate) ? link_.gBaudRate : kContactBaudLow);
    }
    nextStep();
}

Millis TransferEngine::stepTimeout() const {
    const bool phaseOwnTimeout = step_ && step_->phase != 0 && !step_->silenceLimit && flags_.phaseTimeoutMs > 0;
    if (!phaseOwnTimeout) return timeouts_.silenceMs;
    return timeouts_.silenceIsFloor ? std::max(flags_.phaseTimeoutMs, timeouts_.silenceMs)
                                    : flags_.phaseTimeoutMs;
}

void TransferEngine::restartWatchdog() { watchdog_.start(stepTimeout()); }

void TransferEngine::tickEstimate() {
    if (!running_) return;
    progress_.tick();
    if (view_) view_->showTransferProgress(progress_.state());
}

void TransferEngine::clearWindowFlags() {
    link_.setOp(flags_.dataFlag, false);
    for (OpFlag flag : flags_.phaseFlags) link_.setOp(flag, false);
}

void TransferEngine::finish(TransferOutcome outcome, std::string detail) {
    if (!running_) return;
    running_ = false;
    watchdog_.stop();
    estimate_.stop();
    clearWindowFlags();
    if (reentry_) link_.setOp(OpFlag::opBootEnter, false);
    link_.gSecondPass = false;
    link_.LinkDropRts();
    link_.LinkDiscardInput();
    step_.reset();
    if (outcome == TransferOutcome::Lost && detail.empty()) {
        detail = Tx(reentry_ ? msgNoRestartIntoLoader : msgControllerStoppedAnswering);
    }
    link_.trace().outcome(reentry_ ? "restart into loader" : plan_.jobName.empty() ? "copy" : plan_.jobName,
                          traceResult(outcome), detail);
    link_.endOperation();
    if (view_) {
        view_->setBusy(false);
        view_->closeTransferWindow();
    }
    TransferResult result{outcome, std::move(detail), sent()};
    if (auto done = std::exchange(done_, nullptr)) done(result);
}

} // namespace ctl
