#include "core/copy/FileToDevice.h"

#include <algorithm>
#include <utility>

#include "core/app/Texts.h"
#include "core/common/MessageTexts.h"
#include "core/common/Sha256.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/ItemLists.h"
#include "core/copy/LineRetry.h"
#include "core/copy/PlaceLists.h"
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "core/files/StateFolder.h"
#include "core/formats/DataKind.h"
#include "core/link/IdentityCheck.h"

namespace ctl {

namespace {

std::string contactLostText(const TransferResult& r) {
    return r.detail.empty() ? Tx(msgControllerStoppedAnswering) : r.detail;
}

constexpr std::size_t kLargestJournal = 1u << 20;

std::uint64_t dataBytesBefore(const TransferPlan& plan, CopyPosition at) {
    std::uint64_t bytes = 0;
    for (std::size_t i = 0; i < plan.steps.size() && i < at.step; ++i) {
        bytes += std::uint64_t{plan.steps[i].body.length} * static_cast<std::uint64_t>(plan.steps[i].body.passes);
    }
    return bytes + at.offset;
}

std::uint64_t cyclesBefore(const TransferPlan& plan, CopyPosition at) {
    std::uint64_t sent = 0;
    for (std::size_t i = 0; i < plan.steps.size() && i < at.step; ++i) sent += plan.steps[i].cycleCount();
    if (at.offset > 0 && at.step < plan.steps.size()) sent += plan.steps[at.step].head.size() + at.offset;
    return sent;
}

Error refusedResume(const std::string& why) { return Error{Tx(msgResumeRefused, {why})}; }

} // namespace

// One copy: its plan, where it stands and what it must keep for going on.
struct FileToDevice::Run {
    CopyRequest request;
    CopyTarget target;
    const Family* family = nullptr; // the connected controller's: its memory and read window
    bool data = false;              // a data copy, which goes on from where it stood
    TransferPlan plan;              // the whole copy
    CopyPosition position;          // where the copy goes on
    CopyPosition runStart;          // where the run on the engine began
    std::vector<std::uint8_t> buffer; // the transfer buffer as that step found it
    std::uint64_t sentBefore = 0;
    std::vector<CopyJournal::BufferWrite> bufferWrites;
    Identity identity;
    std::optional<LineRetry> retry;
    HeldTransferView view;
    bool verify = false;
};

FileToDevice::FileToDevice(Connection& connection) : connection_(connection), engine_(connection.link()) {}

FileToDevice::~FileToDevice() = default;

Result<AcceptedFile> FileToDevice::choose(std::string_view fileName, std::vector<std::uint8_t> file) {
    chosen_.reset();
    file_.clear();
    nameSlot_ = 0;
    auto accepted = acceptFile(connection_.identity().gDeviceType, fileName, file);
    if (!accepted) return accepted.error();
    chosen_ = *accepted;
    file_ = std::move(file);
    fileSha256_ = sha256Hex(file_);
    return *accepted;
}

PlaceList FileToDevice::placeList() const {
    return chosen_ ? placeListFor(*chosen_->route.window, chosen_->kind) : PlaceList::None;
}

std::optional<std::string> FileToDevice::whyNoVerify() const {
    if (!chosen_) return std::nullopt;
    if (isFirmwareKind(chosen_->kind)) return Tx(msgNoVerifyFirmware);
    const Family* connected = familyOfController(connection_.identity().gDeviceType);
    if (placeList() == PlaceList::FreePlaceCheck || !connected || !connected->read) return Tx(msgNoVerifyUnitLibrary);
    // A sort of the unit library may move what the copy wrote: nothing would compare.
    const auto planned = planCopy(*chosen_, file_, connection_.identity(), CopyTarget{1, 1, 0}, connection_.link().gBaudRate);
    if (planned && std::any_of(planned->plan.steps.begin(), planned->plan.steps.end(),
                               [](const TransferStep& step) { return step.mode == StepMode::SortUnits; })) {
        return Tx(msgNoVerifySort);
    }
    return std::nullopt;
}

std::string FileToDevice::windowTitle() const {
    const Identity& identity = connection_.identity();
    const TitleStyle style = chosen_ ? chosen_->route.window->title : TitleStyle::DisplayName;
    return ctl::windowTitle(Tx(txtDataCopyToDevice), style, identity.gDeviceType, identity.gManufacturerCode);
}

void FileToDevice::fetchPlaces(TransferView& view, std::function<void(const Result<PlaceChoices>&)> done) {
    if (!chosen_) {
        done(Error{"No file is chosen."});
        return;
    }
    fetchPlaceList(chosen_->deviceType, chosen_->kind, view, std::move(done));
}

void FileToDevice::fetchPlaceList(int fileType, std::uint8_t kind, TransferView& view,
                                  std::function<void(const Result<PlaceChoices>&)> done) {
    const CopyRoute route = copyRouteForFile(fileType);
    const PlaceList list = route ? placeListFor(*route.window, kind) : PlaceList::None;
    TransferPlan plan;
    switch (list) {
    case PlaceList::None:
    case PlaceList::Numbered:
        placesRead(route, list, kind, TransferResult{TransferOutcome::Ready, {}, 0}, std::move(done));
        return;
    case PlaceList::Units: plan = route.family->units->namesPlan(); break;
    case PlaceList::Items: plan = route.family->itemNamesPlan(kind); break;
    case PlaceList::FreePlaceCheck: plan = freePlaceCheckPlan(); break;
    }
    engine_.setFlags(flagsOf(*route.window));
    engine_.run(std::move(plan), file_, {timeouts_.silenceMs, false}, &view,
                [this, route, list, kind, done = std::move(done)](const TransferResult& r) mutable {
                    placesRead(route, list, kind, r, std::move(done));
                },
                windowTitle());
}

void FileToDevice::placesRead(const CopyRoute& route, PlaceList list, std::uint8_t kind, const TransferResult& r,
                              std::function<void(const Result<PlaceChoices>&)> done) {
    if (!r.ready()) { // the controller fell silent: the work with it ends here
        if (r.contactLost()) {
            connection_.closeContact();
        } else if (connection_.canDisconnect()) {
            connection_.disconnect();
        }
        done(Error{contactLostText(r)});
        return;
    }
    PlaceChoices choices;
    choices.list = list;
    switch (list) {
    case PlaceList::None: break;
    case PlaceList::Numbered: {
        choices.lines = numberedPlaceLines(*route.family, kind);
        for (std::size_t n = 1; n <= choices.lines.size(); ++n) choices.numbers.push_back(static_cast<int>(n));
        break;
    }
    case PlaceList::Units:
        choices.units = decodeUnitList(engine_.buffer(), *route.family);
        for (const UnitSlotEntry& unit : choices.units) {
            if (unit.free) continue;
            choices.lines.push_back(unitPlaceLine(unit, *route.family));
            choices.numbers.push_back(unit.slot);
        }
        choices.freeSlot = freeUnitSlot(choices.units, *route.family);
        break;
    case PlaceList::Items: {
        choices.items = decodeItemList(engine_.buffer(), *groupOfOneItemKind(kind));
        const std::string freeText = Tx(txtFree);
        for (const ItemListEntry& item : choices.items) {
            choices.lines.push_back(itemPlaceLine(item, kind, freeText));
            choices.numbers.push_back(item.number);
        }
        break;
    }
    case PlaceList::FreePlaceCheck:
        choices.freePlace = decodeFreePlaceAnswer(engine_.buffer());
        nameSlot_ = choices.freePlace->nameSlot;
        break;
    }
    done(std::move(choices));
}

std::vector<WrittenRange> plannedWrites(const TransferPlan& plan, std::span<const std::uint8_t> file,
                                        std::span<const CopyJournal::BufferWrite> bufferWrites) {
    std::vector<WrittenRange> ranges;
    for (std::size_t i = 0; i < plan.steps.size(); ++i) {
        const TransferStep& step = plan.steps[i];
        if (step.mode == StepMode::SortUnits) { // the sort may move what was written before it
            ranges.clear();
            continue;
        }
        const bool write = step.mode == StepMode::SectorWrite || step.mode == StepMode::EepromWrite;
        if (step.phaseFlag != 0 || !write) continue;
        WrittenRange range{step.address, {}, step.mode == StepMode::EepromWrite, i};
        if (step.body.source == BodySource::File) {
            const std::size_t last = std::min<std::size_t>(file.size(), std::size_t{step.body.offset} + step.body.length);
            if (step.body.offset < last) range.bytes.assign(file.begin() + step.body.offset, file.begin() + last);
        } else if (step.body.source == BodySource::Buffer) {
            const auto written = std::find_if(bufferWrites.begin(), bufferWrites.end(),
                                              [&](const CopyJournal::BufferWrite& w) { return w.step == i; });
            if (written == bufferWrites.end()) continue;
            range.bytes = written->bytes;
        }
        ranges.push_back(std::move(range));
    }
    return ranges;
}

std::optional<std::string> FileToDevice::journalPath() const {
    auto folder = stateFolder();
    if (!folder || !chosen_) return std::nullopt;
    const Identity& identity = connection_.identity();
    return *folder + "/copy-" + std::to_string(identity.gDeviceType) + "-" + std::to_string(identity.gSerialNumber) +
           "-" + fileSha256_.substr(0, 16) + ".json";
}

std::optional<CopyJournal> FileToDevice::interruptedCopy() const {
    const auto path = journalPath();
    if (!path) return std::nullopt;
    auto text = readFilePrefix(*path, kLargestJournal, MissingFile::ReadsAsEmpty);
    if (!text || text->missing) return std::nullopt;
    auto journal = decodeCopyJournal(std::string(text->bytes.begin(), text->bytes.end()), *path);
    if (!journal || journal->inputSha256 != fileSha256_) return std::nullopt;
    return *journal;
}

void FileToDevice::copy(const CopyRequest& request, TransferView& view, std::function<void(const CopyOutcome&)> done) {
    done_ = std::move(done);
    outcome_ = CopyOutcome{};
    run_.reset();
    if (!chosen_) {
        outcome_.refused = true;
        outcome_.detail = "No file is chosen.";
        finish(outcome_);
        return;
    }
    auto run = std::make_unique<Run>();
    run->request = request;
    run->target = request.target;
    run->target.nameSlot = nameSlot_;
    run->identity = connection_.identity();
    std::optional<CopyJournal> journal;
    if (request.resume) {
        journal = interruptedCopy();
        std::optional<Error> refusal;
        if (!journal) {
            refusal = refusedResume(Tx(msgNoCopyToResume));
        } else if (journal->kind != chosen_->kind || journal->fileDeviceType != chosen_->deviceType) {
            refusal = refusedResume(Tx(msgJournalUnreadable, {*journalPath(), "it is of another kind of file"}));
        } else if (auto field = controllerDifference(journal->identity, connection_.identity())) {
            refusal = refusedResume(otherControllerText(journal->identity, connection_.identity(), *field));
        }
        if (refusal) {
            outcome_.refused = true;
            outcome_.detail = refusal->message;
            finish(outcome_);
            return;
        }
        run->target = {journal->place, journal->element, journal->nameSlot};
    }
    auto planned = planCopy(*chosen_, file_, connection_.identity(), run->target, connection_.link().gBaudRate);
    if (!planned) { // refused before any byte was sent: the controller is as it was
        outcome_.refused = true;
        outcome_.detail = planned.error().message;
        finish(outcome_);
        return;
    }
    const bool verifyAsked = journal ? journal->verify : request.verify;
    const auto whyNot = whyNoVerify();
    const bool verify = verifyAsked && !whyNot;
    if (verifyAsked && whyNot) outcome_.nothingVerified = whyNot;
    const Family* connected = familyOfController(connection_.identity().gDeviceType);
    run->family = connected ? connected : chosen_->route.family;
    run->data = !isFirmwareKind(chosen_->kind) && !planned->reentry;
    run->plan = std::move(planned->plan);
    run->verify = verify;
    if (retries_ > 0) run->retry.emplace(connection_, retries_, timeouts_.silenceMs);
    run->view.hold(view);
    for (const TransferStep& step : run->plan.steps) {
        outcome_.totalBytes += std::uint64_t{step.body.length} * static_cast<std::uint64_t>(step.body.passes);
    }
    run_ = std::move(run);
    engine_.setFlags(flagsOf(*chosen_->route.window));
    if (planned->reentry) {
        engine_.runReentry([this](const TransferResult& r) { runEnded(r); });
        return;
    }
    if (journal) {
        run_->position = journal->restart;
        run_->buffer = journal->buffer;
        run_->sentBefore = journal->sent;
        run_->bufferWrites = journal->bufferWrites;
        run_->identity = journal->identity;
        outcome_.resumedFrom = journal->bytes;
        checkThenRun();
        return;
    }
    // A new copy of this file: what an earlier one left no longer describes the controller.
    if (run_->data) {
        if (auto path = journalPath()) removeFileIfPresent(*path);
    }
    runFrom({});
}

void FileToDevice::runFrom(CopyPosition position) {
    Run& run = *run_;
    run.runStart = position;
    TransferPlan plan;
    if (run.family->restart.copiesWhole || !run.data) {
        // A plan that makes its steps as it goes starts afresh.
        auto planned = planCopy(*chosen_, file_, connection_.identity(), run.target, connection_.link().gBaudRate);
        plan = planned ? std::move(planned->plan) : run.plan;
    } else {
        plan = copyPlanFrom(*run.family, run.plan, position);
    }
    plan.sentBefore = run.sentBefore;
    plan.startBuffer = run.buffer;
    TransferTimeouts timeouts = timeouts_;
    if (run.data) timeouts.lineAwayMs = kLineAwayMs; // a cut the line survived is a restart too
    engine_.setFlags(flagsOf(*chosen_->route.window));
    engine_.setRecordWrites(run.verify);
    engine_.setKeepStepBuffer(run.data);
    engine_.run(std::move(plan), file_, timeouts, &run.view, [this](const TransferResult& r) { runEnded(r); },
                windowTitle());
}

void FileToDevice::runEnded(const TransferResult& r) {
    Run& run = *run_;
    outcome_.sent = r.sent;
    // The index pages written from the buffer, for a verify after the copy.
    for (const WrittenRange& range : engine_.writtenRanges()) {
        const std::size_t step = run.runStart.step + range.step;
        if (step >= run.plan.steps.size() || run.plan.steps[step].body.source != BodySource::Buffer) continue;
        if (range.bytes.size() != run.plan.steps[step].body.length) continue;
        std::erase_if(run.bufferWrites, [&](const CopyJournal::BufferWrite& w) { return w.step == step; });
        run.bufferWrites.push_back({step, range.address, range.bytes});
    }
    switch (r.outcome) {
    case TransferOutcome::Ready: copied(); return;
    case TransferOutcome::Recontact: end(CopyOutcome::Kind::Recontact, r.detail); return;
    case TransferOutcome::Failed: end(CopyOutcome::Kind::Failed, r.detail); return;
    case TransferOutcome::Cancelled:
    case TransferOutcome::Lost:
    case TransferOutcome::LineFailed: break;
    }
    if (!run.data) {
        if (r.outcome == TransferOutcome::Cancelled) {
            end(CopyOutcome::Kind::Cancelled, r.detail);
        } else {
            firmwareLost(r);
        }
        return;
    }
    // What was handshaked counts up to the family's restart point at or before it.
    const TransferStop& stop = engine_.stoppedAt();
    const std::size_t step = run.runStart.step + stop.step;
    const std::size_t delivered = (stop.step == 0 ? run.runStart.offset : 0) + (stop.inStep ? stop.bodyCyclesDone() : 0);
    const CopyPosition restart = copyRestart(*run.family, run.plan, step, delivered);
    if (restart.step == step && stop.inStep) {
        run.buffer.assign(engine_.stepStartBuffer().begin(), engine_.stepStartBuffer().end());
    } else if (restart.step > step || !stop.inStep) {
        run.buffer.assign(engine_.buffer().begin(), engine_.buffer().end());
    } else {
        run.buffer.clear();
    }
    run.position = restart;
    run.sentBefore = cyclesBefore(run.plan, restart);
    if (r.outcome == TransferOutcome::Cancelled) {
        end(CopyOutcome::Kind::Cancelled, r.detail);
        return;
    }
    lineLost(r);
}

// Contact again while tries are left, read back the last page before the restart point,
// and go on.
void FileToDevice::lineLost(const TransferResult& r) {
    Run& run = *run_;
    const std::string detail = contactLostText(r);
    if (!run.retry || !r.contactLost()) {
        end(CopyOutcome::Kind::Lost, detail);
        return;
    }
    run.retry->begin(run.identity);
    run.retry->next(run.view, [this, detail](const Result<void>& contact) {
        if (!contact) {
            end(CopyOutcome::Kind::Lost, detail + " " + contact.error().message);
            return;
        }
        checkThenRun();
    });
}

// Firmware never resumes: the report says where it stood and what one more contact found.
void FileToDevice::firmwareLost(const TransferResult& r) {
    const TransferStop& stop = engine_.stoppedAt();
    const std::string phase = std::to_string(stop.phaseFlag == 0 ? 1 : stop.phaseFlag);
    const std::string where =
        Tx(msgFirmwareLostAt, {phase, std::to_string(stop.cyclesDone), std::to_string(stop.cycles)});
    const std::string detail = contactLostText(r) + " " + where;
    if (retries_ <= 0 || !r.contactLost()) {
        end(CopyOutcome::Kind::Lost, detail);
        return;
    }
    run_->view.showRetrying(Tx(msgLineLostContactingAgain, {"1", "1"}));
    run_->view.setCancelVisible(true);
    connection_.contactAgain(timeouts_.silenceMs, [this, detail](const Result<void>& contact) {
        std::string found;
        if (!contact) {
            found = Tx(msgFirmwareNoAnswer);
        } else if (connection_.identity().firmwareUsable()) {
            found = Tx(msgFirmwareFoundOld, {connection_.identity().softwareVersion});
        } else {
            found = Tx(msgFirmwareFoundLoader);
        }
        end(CopyOutcome::Kind::Lost, detail + " " + found);
    });
}

// Before it goes on, the copy reads back the last unit it wrote before the restart
// point: a controller whose memory is not what the copy left there makes it start over.
void FileToDevice::checkThenRun() {
    Run& run = *run_;
    const auto unit = copyCheckUnit(*run.family, run.plan, run.position);
    if (!unit || !run.family->read) {
        runFrom(run.position);
        return;
    }
    const auto last = std::min<std::size_t>(file_.size(), std::size_t{unit->fileOffset} + unit->length);
    std::vector<WrittenRange> ranges{{unit->address, {file_.begin() + unit->fileOffset, file_.begin() + last}, false, 0}};
    const ReadWindow& window = *run.family->read;
    engine_.setFlags(flagsOf(window));
    engine_.setRecordWrites(false);
    TransferPlan plan = readPlan(window, verifyReadJob(window, ranges));
    plan.total = run.plan.total;
    plan.sentBefore = run.sentBefore;
    engine_.run(std::move(plan), {}, {timeouts_.silenceMs, false}, &run.view,
                [this, ranges](const TransferResult& read) {
                    if (read.outcome == TransferOutcome::Cancelled) {
                        end(CopyOutcome::Kind::Cancelled, read.detail);
                    } else if (!read.ready()) {
                        lineLost(read); // the restart point stays
                    } else if (auto difference = firstDifference(run_->family->memory.geometry, ranges, engine_.fileBytes())) {
                        startOver(difference->where);
                    } else {
                        runFrom(run_->position);
                    }
                },
                windowTitle());
}

void FileToDevice::startOver(const std::string& where) {
    Run& run = *run_;
    outcome_.notice = Tx(msgCopyMemoryChanged, {where});
    run.view.showRetrying(outcome_.notice);
    run.position = {};
    run.buffer.clear();
    run.sentBefore = 0;
    run.bufferWrites.clear();
    run.identity = connection_.identity();
    outcome_.resumedFrom = 0;
    runFrom({});
}

void FileToDevice::copied() {
    Run& run = *run_;
    // A controller upgraded from its loader now runs its new firmware.
    if (isFirmwareKind(chosen_->kind)) connection_.markFirmwareUsable();
    if (run.data) {
        if (auto path = journalPath()) removeFileIfPresent(*path);
    }
    if (!run.verify) {
        end(CopyOutcome::Kind::Ready, {});
        return;
    }
    std::vector<WrittenRange> ranges = plannedWrites(run.plan, file_, run.bufferWrites);
    if (ranges.empty()) { // a sort of the unit library may have moved everything written
        outcome_.nothingVerified = Tx(msgNoVerifySort);
        end(CopyOutcome::Kind::Ready, {});
        return;
    }
    const Family& family = *run.family;
    engine_.setFlags(flagsOf(*family.read));
    engine_.setRecordWrites(false);
    engine_.run(readPlan(*family.read, verifyReadJob(*family.read, ranges)), {}, {timeouts_.silenceMs, false}, &run.view,
                [this, ranges](const TransferResult& read) { verifyRead(read, ranges); },
                windowTitle() + " - " + Tx(msgVerifyTick));
}

void FileToDevice::verifyRead(const TransferResult& read, const std::vector<WrittenRange>& ranges) {
    if (!read.ready()) {
        outcome_.duringVerify = true;
        end(read.outcome == TransferOutcome::Cancelled ? CopyOutcome::Kind::Cancelled : CopyOutcome::Kind::Lost,
            read.detail.empty() ? Tx(msgReadDidNotFinish) : read.detail);
        return;
    }
    outcome_.difference = firstDifference(run_->family->memory.geometry, ranges, engine_.fileBytes());
    outcome_.verified = !outcome_.difference.has_value();
    end(outcome_.difference ? CopyOutcome::Kind::Mismatch : CopyOutcome::Kind::Ready, {});
}

// What a data copy that did not finish keeps for going on: its journal in the state folder.
void FileToDevice::keepJournal() {
    Run& run = *run_;
    outcome_.keptBytes = dataBytesBefore(run.plan, run.position);
    // A copy that restarts whole keeps a journal once it has sent anything: its resume
    // must not ask the controller for room again, which the part sent now takes.
    const bool begun = run.position != CopyPosition{} || (run.family->restart.copiesWhole && outcome_.sent > 0);
    const auto path = run.data && !outcome_.duringVerify && begun ? journalPath() : std::nullopt;
    if (!path) {
        outcome_.keptBytes = 0;
        return;
    }
    CopyJournal journal;
    journal.inputSha256 = fileSha256_;
    journal.kind = chosen_->kind;
    journal.fileDeviceType = chosen_->deviceType;
    journal.place = run.target.place;
    journal.element = run.target.element;
    journal.nameSlot = run.target.nameSlot;
    journal.verify = run.verify;
    journal.restart = run.position;
    journal.sortStarted = run.position.step < run.plan.steps.size() &&
                          run.plan.steps[run.position.step].mode == StepMode::SortUnits;
    journal.bytes = outcome_.keptBytes;
    journal.total = outcome_.totalBytes;
    journal.sent = run.sentBefore;
    journal.buffer = run.buffer;
    journal.bufferWrites = run.bufferWrites;
    journal.identity = run.identity;
    if (auto written = writeFileReplacing(*path, encodeCopyJournal(journal)); !written) {
        outcome_.keptBytes = 0;
        outcome_.detail += " " + written.error().message;
        return;
    }
    outcome_.journalKept = true;
}

void FileToDevice::end(CopyOutcome::Kind kind, const std::string& detail) {
    outcome_.kind = kind;
    if (!detail.empty() || kind == CopyOutcome::Kind::Ready) outcome_.detail = detail;
    if (kind == CopyOutcome::Kind::Lost || kind == CopyOutcome::Kind::Cancelled) keepJournal();
    if (run_ && run_->retry) outcome_.retries = run_->retry->contactsMade();
    if (run_) run_->view.release();
    finish(outcome_);
}

void FileToDevice::cancel() {
    if (run_ && run_->retry && run_->retry->running()) {
        run_->retry->cancel();
        end(CopyOutcome::Kind::Cancelled, "The copy was cancelled.");
        return;
    }
    if (connection_.contactingAgain()) { // the contact after a lost upgrade
        connection_.stopContactAgain();
        end(CopyOutcome::Kind::Cancelled, "The copy was cancelled.");
        return;
    }
    engine_.cancel();
}

bool FileToDevice::running() const {
    return engine_.running() || (run_ && run_->retry && run_->retry->running()) || connection_.contactingAgain();
}

void FileToDevice::finish(CopyOutcome outcome) {
    using K = CopyOutcome::Kind;
    const bool keepContact = outcome.refused || outcome.kind == K::Ready || outcome.kind == K::Mismatch ||
                             (outcome.kind == K::Cancelled && outcome.duringVerify);
    if (!keepContact) {
        if (outcome.kind == K::Lost || outcome.kind == K::Recontact) {
            connection_.closeContact();
        } else if (connection_.canDisconnect()) {
            connection_.disconnect();
        }
    }
    if (auto done = std::exchange(done_, nullptr)) done(outcome);
}

} // namespace ctl
