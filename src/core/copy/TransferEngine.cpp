#include "core/copy/TransferEngine.h"

#include <algorithm>
#include <utility>

#include "core/app/Texts.h"
#include "core/common/LinkConstants.h"
#include "core/common/MessageTexts.h"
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
    case StepMode::InformationRead: return "information";
    }
    return "step";
}

// "step 3: sector write 040800, 264 bytes", for the line trace; a step with a label of
// its own (a read job's phase) goes by it.
std::string stepName(const std::string& jobName, std::size_t number, const TransferStep& step) {
    if (!step.label.empty()) return step.label;
    std::string name = jobName.empty() ? "" : jobName + " ";
    name += "step " + std::to_string(number) + ": " + stepModeText(step.mode);
    if (step.mode != StepMode::SectionStream && step.mode != StepMode::BaudSwitch) {
        name += " " + deviceAddressText(step.address);
    }
    if (step.body.length > 0) name += ", " + std::to_string(step.body.length) + " bytes";
    if (step.body.passes > 1) name += " x " + std::to_string(step.body.passes);
    if (step.phaseTimeout && step.phaseFlag > 0) name += " (firmware phase " + std::to_string(step.phaseFlag) + ")";
    return name;
}

const char* traceResult(TransferOutcome outcome) {
    switch (outcome) {
    case TransferOutcome::Ready: return "ok";
    case TransferOutcome::Cancelled: return "cancelled";
    case TransferOutcome::Lost: return "lost";
    case TransferOutcome::Recontact: return "restarted into loader";
    case TransferOutcome::LineFailed:
    case TransferOutcome::Failed: break;
    }
    return "failed";
}

// The data-mode writes a read-back can check.
bool recorded(const TransferStep& step) {
    return step.phaseFlag == 0 && (step.mode == StepMode::SectorWrite || step.mode == StepMode::EepromWrite);
}

std::string seconds(Millis ms) {
    return std::to_string(ms / 1000) + (ms % 1000 ? "." + std::to_string(ms % 1000 / 100) : "") + " s";
}

bool fromDevice(const TransferPlan& plan) { return plan.direction == TransferDirection::FromDevice; }
} // namespace

TransferFlags flagsOf(const CopyWindow& window) {
    return {window.dataFlag, {window.phaseFlags.begin(), window.phaseFlags.end()}, window.phaseTimeoutMs};
}

TransferFlags flagsOf(const ReadWindow& window) { return {window.flag, {}, 0}; }

TransferEngine::TransferEngine(SerialLink& link, const CopyWindow& window) : TransferEngine(link, flagsOf(window)) {}

TransferEngine::TransferEngine(SerialLink& link, const ReadWindow& window) : TransferEngine(link, flagsOf(window)) {}

TransferEngine::TransferEngine(SerialLink& link) : TransferEngine(link, std::nullopt) {}

TransferEngine::TransferEngine(SerialLink& link, TransferFlags flags) : TransferEngine(link, std::optional(std::move(flags))) {}

TransferEngine::TransferEngine(SerialLink& link, std::optional<TransferFlags> flags)
    : link_(link), flags_(std::move(flags)), watchdog_(link.scheduler(), [this] { timedOut(); }),
      estimate_(link.scheduler(), [this] { tickEstimate(); }) {}

TransferEngine::~TransferEngine() {
    if (running_) {
        running_ = false;
        clearFlags();
        link_.endOperation();
    }
    for (OpFlag flag : registered_) link_.clearHandlers(flag, this);
}

void TransferEngine::timedOut() {
    const std::string detail = lostDetail();
    link_.trace().timeout(fromDevice(plan_) ? detail : "no handshake for " + std::to_string(stepTimeout()) + " ms");
    finish(TransferOutcome::Lost, detail);
}

std::string TransferEngine::lostDetail() const {
    if (reentry_) return Tx(msgNoRestartIntoLoader);
    if (fromDevice(plan_)) return Tx(msgReadNoHandshake, {portName(), seconds(stepTimeout())});
    return Tx(msgControllerStoppedAnswering);
}

void TransferEngine::setFlags(TransferFlags flags) { flags_ = std::move(flags); }

// At every start: another engine may have run under the same flags since.
void TransferEngine::registerHandlers() {
    for (OpFlag flag : registered_) link_.clearHandlers(flag, this);
    registered_.clear();
    if (!flags_) return;
    const OpHandlers handlers{[this](std::uint8_t b) { onByte(b); }, [this] { onSend(); }, [this] { onAfter(); }};
    registered_.push_back(flags_->dataFlag);
    registered_.insert(registered_.end(), flags_->phaseFlags.begin(), flags_->phaseFlags.end());
    for (OpFlag flag : registered_) link_.setHandlers(flag, handlers, this);
}

void TransferEngine::stopQuietly() {
    if (!running_) return; // a new job replaces one still running, which reports nothing more
    done_ = nullptr;
    view_ = nullptr;
    finish(TransferOutcome::Cancelled, {});
}

void TransferEngine::begin(std::function<void(const TransferResult&)> done, bool reentry) {
    done_ = std::move(done);
    buffer_.fill(0);
    read_.clear();
    written_.clear();
    stepIndex_ = 0;
    stop_ = {};
    step_.reset();
    awaiting_.reset();
    reentry_ = reentry;
    cancelAtCycleEnd_ = false;
    running_ = true;
    registerHandlers();
    OperationHooks hooks{[this](const Error& e) { finish(TransferOutcome::LineFailed, e.message); }, {},
                          [this] { // another operation took the link: stop quietly
                              running_ = false;
                              watchdog_.stop();
                              estimate_.stop();
                              done_ = nullptr;
                          }};
    // The restart into the loader runs in the link's own handlers: its cycles are the
    // handshake events that keep the wait alive.
    if (reentry) hooks.onActivity = [this] { watchdog_.start(kReentryTimeoutMs); };
    link_.beginOperation(std::move(hooks));
}

void TransferEngine::run(TransferPlan plan, std::vector<std::uint8_t> file, TransferTimeouts timeouts,
                         TransferView* view, std::function<void(const TransferResult&)> done,
                         const std::string& title) {
    stopQuietly();
    plan_ = std::move(plan);
    file_ = std::move(file);
    timeouts_ = timeouts;
    view_ = view;
    const bool reading = fromDevice(plan_);
    progress_.restart(static_cast<std::uint64_t>(std::max<std::int64_t>(0, plan_.total)),
                      reading ? EstimateRounding::HalfAwayFromZero : EstimateRounding::HalfToEven, plan_.sentBefore);
    begin(std::move(done), false);
    std::copy_n(plan_.startBuffer.begin(), std::min(plan_.startBuffer.size(), buffer_.size()), buffer_.begin());
    if (!flags_) {
        finish(TransferOutcome::Failed, "The transfer has no operation flags to run under.");
        return;
    }
    read_.reserve(plan_.leadingFileBytes.size());
    read_.insert(read_.end(), plan_.leadingFileBytes.begin(), plan_.leadingFileBytes.end());
    if (view_) {
        const MainText line1 = reading ? txtDataCopyFromDeviceInProgress
                               : plan_.jobName.empty() ? txtDataCopyToDeviceInProgress
                                                       : txtAskingForInfoInProgress;
        view_->showTransferTexts(title, Tx(line1), Tx(txtPleaseWait));
        view_->showTransferProgress(progress_.state());
        view_->setCancelVisible(plan_.cancellable);
        view_->explainNoCancel(plan_.cancellable ? std::string() : plan_.whyNoCancel);
        view_->setBusy(true);
    }
    if (!link_.LinkIsOpen()) { // the line was lost before (the "Again" after a failure)
        finish(TransferOutcome::LineFailed, "The port " + portName() + " is closed; make contact again.");
        return;
    }
    link_.LinkDiscardInput(); // nothing that was not asked for is taken
    estimate_.start(kEstimateTickMs);
    nextStep();
}

void TransferEngine::runReentry(std::function<void(const TransferResult&)> done) {
    stopQuietly();
    plan_ = {};
    view_ = nullptr;
    progress_.restart(0, EstimateRounding::HalfToEven);
    begin(std::move(done), true);
    watchdog_.start(kReentryTimeoutMs);
    link_.startBootEnter([this] {
        // The restart closed the port: the controller now waits in its loader.
        finish(TransferOutcome::Recontact, {});
    });
}

void TransferEngine::cancel() {
    if (!running_) return;
    // A copy ends with the cycle that runs, so that no byte is left half handed over; a
    // controller that does not end it falls to the watchdog. A read stops at once.
    if (!fromDevice(plan_) && inCycle_) {
        cancelAtCycleEnd_ = true;
        return;
    }
    finish(TransferOutcome::Cancelled, fromDevice(plan_) ? "The read was cancelled." : "The copy was cancelled.");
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
        finish(TransferOutcome::Ready, {});
        return;
    }
    startStep(std::move(*step));
}

bool TransferEngine::startStep(TransferStep step) {
    if (step.failure) {
        finish(TransferOutcome::Lost, *step.failure);
        return false;
    }
    if (step.phaseFlag > flags_->phaseFlags.size()) {
        finish(TransferOutcome::Failed, "A step names phase flag " + std::to_string(step.phaseFlag) +
                                            " of a window that has " + std::to_string(flags_->phaseFlags.size()) + ".");
        return false;
    }
    if (keepStepBuffer_) stepBuffer_ = buffer_;
    if (!applyPatches(step)) return false;
    progress_.addSent(static_cast<std::uint64_t>(step.extraSent));
    if (link_.trace().active()) link_.trace().phase(stepName(plan_.jobName, stepIndex_, step));
    const OpFlag flag = step.phaseFlag == 0 ? flags_->dataFlag : flags_->phaseFlags[step.phaseFlag - 1u];
    clearFlags();
    step_ = std::move(step);
    if (recordWrites_ && recorded(*step_)) {
        written_.push_back({step_->address, {}, step_->mode == StepMode::EepromWrite, stepIndex_ - 1});
        written_.back().bytes.reserve(step_->body.length);
    }
    if (step_->mode == StepMode::SortUnits) written_.clear();
    cycleIndex_ = 0;
    answersInStep_ = 0;
    inCycle_ = false;
    awaiting_.reset();
    if (step_->cycleCount() == 0) { // nothing to send: go straight on
        nextStep();
        return false;
    }
    if (step_->body.source == BodySource::Answers && step_->body.answersTo == AnswerTarget::File) {
        read_.reserve(read_.size() + step_->body.length);
    }
    link_.setOp(flag, true);
    link_.gStepCount = 0;
    link_.LinkSetParity(Parity::Mark);
    restartWatchdog();
    rtsRaisedAt_ = link_.scheduler().now();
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
    if (index < step.head.size()) {
        const HeadByte& head = step.head[index];
        return Cycle{head.byte, head.parity, head.answerIndex.has_value(), AnswerTarget::Buffer, head.answerIndex.value_or(0)};
    }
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
        if (!body.fileAnswersTo) return Cycle{b, Parity::Space};
        if (*body.fileAnswersTo >= buffer_.size()) break;
        return Cycle{b, Parity::Space, true, AnswerTarget::Buffer, *body.fileAnswersTo};
    }
    case BodySource::Buffer: {
        const std::size_t at = body.offset + k;
        if (at >= buffer_.size()) break;
        return Cycle{buffer_[at], Parity::Space};
    }
    case BodySource::Constant:
        return Cycle{body.value, Parity::Space};
    case BodySource::Answers: {
        const Parity parity = k == 0 && body.firstClockIsCommand ? Parity::Mark : Parity::Space;
        if (body.answersTo == AnswerTarget::File) return Cycle{body.value, parity, true, AnswerTarget::File, 0};
        const std::size_t at = body.offset + k;
        if (at >= buffer_.size()) break;
        return Cycle{body.value, parity, true, AnswerTarget::Buffer, static_cast<std::uint32_t>(at)};
    }
    }
    error = "A step runs past the transfer buffer.";
    return std::nullopt;
}

void TransferEngine::onSend() {
    if (!running_ || !step_ || inCycle_) return; // a late or repeated CTS rise
    const Millis waited = (link_.scheduler().now() - rtsRaisedAt_) / 1000;
    if (timeouts_.lineAwayMs > 0 && !step_->phaseTimeout && waited > timeouts_.lineAwayMs) {
        finish(TransferOutcome::Lost, Tx(msgLineWasAway, {portName(), seconds(waited)}));
        return;
    }
    std::string error;
    const auto cycle = cycleAt(cycleIndex_, error);
    if (!cycle) {
        finish(TransferOutcome::Failed, error);
        return;
    }
    link_.LinkSetParity(cycle->parity);
    link_.LinkSendByte(cycle->byte);
    if (recordWrites_ && recorded(*step_) && cycleIndex_ >= step_->head.size()) {
        written_.back().bytes.push_back(cycle->byte);
    }
    inCycle_ = true;
    ++link_.gStepCount;
    if (step_->counted) progress_.addSent();
    restartWatchdog();
    if (cycle->answered) {
        awaiting_ = cycle;
    } else {
        link_.LinkDropRts();
    }
}

void TransferEngine::onByte(std::uint8_t byte) {
    if (!running_ || !awaiting_) return; // nothing was asked for: not ours, and no sign of life
    if (awaiting_->answerTo == AnswerTarget::File) {
        read_.push_back(byte);
    } else {
        buffer_[awaiting_->answerIndex] = byte;
    }
    awaiting_.reset();
    ++answersInStep_;
    restartWatchdog();
    link_.LinkDropRts();
}

void TransferEngine::onAfter() {
    if (!running_ || !step_ || !inCycle_) return; // a late or repeated CTS fall
    if (awaiting_) {
        // The controller ended the cycle without the answer it owed: it will not answer
        // any more, and a file would silently lack a byte.
        finish(TransferOutcome::Lost,
               fromDevice(plan_) ? Tx(msgReadNoAnswer, {portName(), std::to_string(answersInStep_ + 1),
                                                        std::to_string(step_->address)})
                                 : Tx(msgControllerStoppedAnswering));
        return;
    }
    inCycle_ = false;
    ++cycleIndex_;
    if (std::exchange(cancelAtCycleEnd_, false)) {
        finish(TransferOutcome::Cancelled, "The copy was cancelled.");
        return;
    }
    restartWatchdog();
    if (view_) view_->showTransferProgress(progress_.state());
    if (cycleIndex_ < step_->cycleCount()) {
        rtsRaisedAt_ = link_.scheduler().now();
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
    const Millis phase = flags_ ? flags_->phaseTimeoutMs : 0;
    if (!step_ || !step_->phaseTimeout || phase == 0) return timeouts_.silenceMs;
    return timeouts_.silenceIsFloor ? std::max(phase, timeouts_.silenceMs) : phase;
}

void TransferEngine::restartWatchdog() { watchdog_.start(reentry_ ? kReentryTimeoutMs : stepTimeout()); }

void TransferEngine::tickEstimate() {
    if (!running_) return;
    progress_.tick();
    if (view_) view_->showTransferProgress(progress_.state());
}

void TransferEngine::clearFlags() {
    for (OpFlag flag : registered_) link_.setOp(flag, false);
}

void TransferEngine::finish(TransferOutcome outcome, std::string detail) {
    if (!running_) return;
    running_ = false;
    watchdog_.stop();
    estimate_.stop();
    clearFlags();
    if (reentry_) link_.setOp(OpFlag::opBootEnter, false);
    if (link_.LinkIsOpen()) {
        link_.LinkDropRts();
        link_.LinkDiscardInput();
    }
    if (outcome == TransferOutcome::Lost && detail.empty()) detail = lostDetail();
    if (step_) {
        stop_ = {true, stepIndex_ - 1, cycleIndex_, step_->head.size(), step_->cycleCount(), step_->phaseFlag,
                 answersInStep_};
    }
    step_.reset();
    awaiting_.reset();
    link_.endOperation();
    link_.trace().outcome(reentry_ ? "restart into loader" : plan_.jobName.empty() ? "copy" : plan_.jobName,
                          traceResult(outcome), detail);
    if (view_) {
        view_->showTransferProgress(progress_.state());
        view_->setBusy(false);
        view_->closeTransferWindow();
    }
    TransferResult result{outcome, std::move(detail), sent()};
    if (auto done = std::exchange(done_, nullptr)) done(result);
}

std::string TransferEngine::portName() const { return link_.port() ? link_.port()->name() : Tx(msgThePort); }

} // namespace ctl
