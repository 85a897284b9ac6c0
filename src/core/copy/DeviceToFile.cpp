/*
 * Reads an item list or a save from the controller through one engine, collects the payload in
 * memory and writes the target once the last byte is in. save() moves one Save into save_ and
 * starts runFrom(), or check() first for a resume. runEnded() commits the file, or cuts the bytes
 * back to a restart point and hands over to lineLost(). A renewed contact leads through check()
 * and checked() back to runFrom(), or to startOver() when the re-read bytes differ. Each save
 * finishes in end(), which empties save_ before it calls done.
 */
#include "core/copy/DeviceToFile.h"

#include <algorithm>
#include <memory>

#include "core/app/Texts.h"
#include "core/common/MessageTexts.h"
#include "core/common/Sha256.h"
#include "core/copy/LineRetry.h"
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "core/formats/DataFileHeader.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/link/IdentityCheck.h"

namespace ctl {
namespace {

std::string lostDetail(const TransferResult& outcome) {
    return outcome.detail.empty() ? Tx(msgReadDidNotFinish) : outcome.detail;
}

// The largest partial file: the 64U's all data after its header.
constexpr std::size_t kLargestPartial = 4u << 20;
constexpr std::size_t kLargestJournal = 1u << 20;

std::string requestText(SaveGroup group, std::optional<int> item) {
    std::string text = "group " + std::string(groupCliName(group));
    return item ? text + ", item " + std::to_string(*item) : text + ", all items";
}

// Quotes each line and joins them with commas: the lines A and B give "A", "B", and an empty list
// gives (none).
std::string commentText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "\"" : ", \"") + line + "\"";
    return text.empty() ? "(none)" : text;
}

Error refused(const std::string& why) { return makeError(Tx(msgResumeRefused, {why})); }

} // namespace

std::vector<std::string> GroupItemList::entryTexts() const {
    std::vector<std::string> texts;
    if (source == ItemListSource::UnitList) {
        for (const auto& slot : occupiedSlots(units)) texts.push_back(unitEntryText(slot));
    } else if (source == ItemListSource::Numbered) {
        for (const auto& item : items) texts.push_back(numberedEntryText(item));
    } else {
        for (const auto& item : existingItems(items)) texts.push_back(itemEntryText(item));
    }
    return texts;
}

// Numbers count from 1 and refer to the full list, not to the offered one: with only slots 1 and 3
// occupied this gives 1 and 3, and entry 3 is units[2].
std::vector<int> GroupItemList::entryNumbers() const {
    std::vector<int> numbers;
    if (source == ItemListSource::UnitList) {
        for (const auto& slot : occupiedSlots(units)) numbers.push_back(slot.slot);
    } else {
        for (const auto& item : existingItems(items)) numbers.push_back(item.number);
    }
    return numbers;
}

// The search among the offered numbers comes first because it also guards the index below: a
// number such as 0 or one past the end never reaches items[number - 1].
std::optional<ReadItem> GroupItemList::readItem(int number) const {
    const auto numbers = entryNumbers();
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) return std::nullopt;
    ReadItem item{number, 0};
    if (source != ItemListSource::UnitList) {
        const ItemListEntry& entry = items[static_cast<std::size_t>(number - 1)];
        // An entry of 5 steps gives 4; an entry without a step count keeps the 0 set above.
        if (entry.steps) item.stepsMinusOne = *entry.steps - 1; // the status minus 128
    }
    return item;
}

// readItem() serves as the range check here, so the number - 1 index is used only for an offered
// entry.
std::optional<std::string> GroupItemList::entryName(int number) const {
    if (!readItem(number)) return std::nullopt;
    if (source == ItemListSource::UnitList) return units[static_cast<std::size_t>(number - 1)].name;
    return items[static_cast<std::size_t>(number - 1)].name;
}

// Compares with the other offered entries only: if slots 1 and 3 are both called "Spot", either
// number gives true. A number that is not offered gives false. Each entryName() call searches the
// list again, so the cost grows with the square of its length.
bool GroupItemList::nameShared(int number) const {
    const auto name = entryName(number);
    if (!name) return false;
    const auto numbers = entryNumbers();
    return std::any_of(numbers.begin(), numbers.end(), [&](int other) { return other != number && entryName(other) == name; });
}

// Tests run from the general to the particular, so the message fits the cause: a type without any
// group gets its own reason, then the single group is refused, then the choice of an item in a
// group that is saved only as a whole.
Result<DataKind> requestKind(const SaveRequest& request) {
    const int type = request.device.deviceType;
    if (!groupOffered(type, request.group)) {
        if (offeredGroups(type).empty()) return makeError(noGroupReason(type));
        return makeError("The group \"" + std::string(groupCliName(request.group)) + "\" is not offered for the " +
                         OperationTypeName(type) + ".");
    }
    if (request.item && !itemChoiceOffered(type, request.group)) {
        return makeError("The " + std::string(groupCliName(request.group)) + " of the " + OperationTypeName(type) +
                         " are saved only together; no item can be chosen.");
    }
    // The second argument is true when no item is chosen, that is, for the whole group.
    return savedKind(request.group, !request.item.has_value());
}

// One save: the request, where the read stands and what it has kept.
struct DeviceToFile::Save {
    SaveRequest request;
    SaveOutcome result;
    const Family* family = nullptr;
    const ReadWindow* window = nullptr;
    ReadJob job;
    std::string title;
    std::vector<std::uint8_t> header;
    // Stays null when the target fails its check, so end() tests it before discarding.
    std::shared_ptr<FileReplacer> file;
    std::vector<std::uint8_t> kept; // the job's file bytes before `position`
    ReadPosition position;          // where the read goes on
    ReadPosition runStart;          // where the run on the engine began
    // Handed to each plan as its sentBefore; recomputed for the restart point when a run stops
    // short, and 0 again after startOver().
    std::uint64_t sentBefore = 0;
    Identity identity;              // of the controller the read began with
    // Set only with a connection and at least one retry allowed; without it a lost line ends the
    // save.
    std::optional<LineRetry> retry;
    HeldTransferView view;
    std::function<void(const SaveOutcome&)> done;
};

DeviceToFile::DeviceToFile(TransferEngine& engine, TransferTimeouts timeouts, Connection* connection)
    : engine_(engine), timeouts_(timeouts), connection_(connection) {
    // A read that can contact the controller again does so after a cut it survived too.
    if (connection_) timeouts_.lineAwayMs = kLineAwayMs;
}

// Defined here because unique_ptr<Save> needs the complete Save to delete it, and the header only
// declares that type.
DeviceToFile::~DeviceToFile() = default;

// An error returned from here means that done is not called. After a successful return the outcome
// comes through done: before the return for a numbered list, which needs no read, otherwise when
// the engine has finished.
Result<void> DeviceToFile::fetchItemList(const SaveDevice& device, SaveGroup group, TransferView& view,
                                         std::function<void(const Result<GroupItemList>&)> done) {
    const ItemListSource source = itemListSource(device.deviceType, group);
    if (source == ItemListSource::None) {
        return makeError("The group \"" + std::string(groupCliName(group)) + "\" has no item list on the " +
                         OperationTypeName(device.deviceType) + ".");
    }
    GroupItemList list{group, source, {}, {}};
    const Family& family = *familyOfController(device.deviceType);
    if (source == ItemListSource::Numbered) {
        list.items = numberedItemList(family, group);
        done(list);
        return {};
    }
    const ReadWindow& window = *family.read;
    const bool units = source == ItemListSource::UnitList;
    auto job = resolveReadJob(window, units ? kUnitListJob : kItemListJob, {units ? 0 : itemListGroupNumber(group)});
    if (!job) return job.error();
    // The repeat count of the unit list job tells decodeUnitSlots() how many slots to take from
    // the engine's buffer.
    const int slots = units ? findReadJob(window, kUnitListJob)->repeat : 0;
    // The list and done are captured by value because the callback may run after this function has
    // returned; mutable lets it fill its own copy of the list.
    read(window, *job, readWindowTitle(window, device.deviceType, device.manufacturerCode), view,
                [this, list, units, slots, done = std::move(done)](const TransferResult& outcome) mutable {
                    if (!outcome.ready()) {
                        done(Error{lostDetail(outcome)});
                        return;
                    }
                    if (units) {
                        list.units = decodeUnitSlots(engine_.buffer(), slots);
                    } else {
                        list.items = decodeItemList(engine_.buffer(), list.group);
                    }
                    done(list);
                });
    return {};
}

void DeviceToFile::read(const ReadWindow& window, const ReadJob& job, const std::string& title, TransferView& view,
                        std::function<void(const TransferResult&)> done) {
    engine_.setFlags(flagsOf(window));
    engine_.run(readPlan(window, job), {}, timeouts_, &view, std::move(done), title);
}

// A missing, an unreadable and an undecodable journal all give none. The partial file itself is
// not looked at here; loadKept() does that when a resume starts.
std::optional<ReadJournal> DeviceToFile::keptRead(const std::string& path) {
    const std::string name = readJournalPathOf(path);
    auto text = readFilePrefix(name, kLargestJournal, MissingFile::ReadsAsEmpty);
    if (!text || text->missing) return std::nullopt;
    auto journal = decodeReadJournal(std::string(text->bytes.begin(), text->bytes.end()), name);
    if (!journal) return std::nullopt;
    return *journal;
}

// The journal and the kept bytes of a resumed save, checked against each other, the
// request and the connected controller; the job is resolved with the journal's item.
Result<void> DeviceToFile::loadKept(Save& save) {
    const SaveRequest& request = save.request;
    const std::string journalName = readJournalPathOf(request.path);
    const std::string partialName = partialPathOf(request.path);
    auto text = readFilePrefix(journalName, kLargestJournal, MissingFile::ReadsAsEmpty);
    if (!text) return refused(text.error().message);
    if (text->missing) return refused(Tx(msgNothingToResume, {journalName}));
    auto journal = decodeReadJournal(std::string(text->bytes.begin(), text->bytes.end()), journalName);
    if (!journal) return refused(Tx(msgJournalUnreadable, {journalName, journal.error().message}));
    // Compared as optionals, so a journal of all items does not match a request for one item, nor
    // the other way round.
    const std::optional<int> item = request.item ? std::optional(request.item->number) : std::nullopt;
    if (journal->group != request.group || journal->item != item) {
        return refused(Tx(msgJournalOtherRequest, {requestText(journal->group, journal->item), requestText(request.group, item)}));
    }
    // The header in the partial file is reused as it stands, comment included. A new comment could
    // not get into it, so the lines are either taken from the journal or must equal it.
    if (request.commentFromJournal) {
        save.request.comment = journal->comment;
    } else if (journal->comment != request.comment) {
        return refused(Tx(msgJournalOtherComment, {commentText(journal->comment)}));
    }
    auto partial = readFilePrefix(partialName, kLargestPartial, MissingFile::ReadsAsEmpty);
    if (!partial) return refused(partial.error().message);
    if (partial->missing) return refused(Tx(msgNothingToResume, {partialName}));
    const std::vector<std::uint8_t>& bytes = partial->bytes;
    // The size must match exactly: a journal of 1000 payload bytes needs a partial file of
    // kDataFileHeaderSize + 1000.
    if (partial->longer || bytes.size() != kDataFileHeaderSize + journal->bytes) {
        return refused(Tx(msgPartialChanged, {partialName, "it holds " + std::to_string(bytes.size()) + " bytes, not " +
                                                               std::to_string(kDataFileHeaderSize + journal->bytes)}));
    }
    // The hash covers header and payload together, just as keepPartial() computes it.
    if (sha256Hex(bytes) != journal->sha256) return refused(Tx(msgPartialChanged, {partialName, "SHA-256"}));
    // Bytes 16 and 17 of the header carry the kind code and the device type; both must be those of
    // the present request.
    if (bytes[16] != kindCode(save.result.dataKind) || bytes[17] != request.device.deviceType) {
        return refused(Tx(msgPartialChanged, {partialName, "its header is of another kind or device type"}));
    }
    // The step count is the journal's, not the request's, so that the job has the size it had when
    // the kept bytes were read.
    auto job = resolveReadJob(*save.window, readJobName(kindCode(save.result.dataKind)),
                              item ? ReadItem{*item, journal->itemStepsMinusOne} : ReadItem{});
    if (!job) return refused(job.error().message);
    const ReadPosition at = journal->restart;
    // A phase equal to the number of phases is valid and means that all of them were read; the
    // index into phases is used only below that. The last test ties the restart point to the
    // payload size: the bytes the job yields before it must be exactly those kept.
    if (job->name != journal->job || at.phase > job->phases.size() ||
        (at.phase < job->phases.size() && at.offset > job->phases[at.phase].count) ||
        fileBytesBefore(*job, at) != journal->bytes) {
        return refused(Tx(msgJournalUnreadable, {journalName, "its restart point does not fit the job"}));
    }
    if (!connection_) return refused("The controller cannot be identified here.");
    if (auto field = controllerDifference(journal->identity, connection_->identity())) {
        return refused(otherControllerText(journal->identity, connection_->identity(), *field));
    }
    // Apart from the comment lines, the save takes over nothing until every check has passed.
    save.job = std::move(*job);
    save.header.assign(bytes.begin(), bytes.begin() + kDataFileHeaderSize);
    save.kept.assign(bytes.begin() + kDataFileHeaderSize, bytes.end());
    save.position = at;
    save.sentBefore = journal->sent;
    // The identity stays that of the controller the first read began with, so a later retry is
    // also held against that one.
    save.identity = journal->identity;
    save.result.resumedFrom = journal->bytes;
    return {};
}

// Errors up to the move into save_ are returned and done is not called. From then on the function
// returns success and each outcome, a target that cannot be written included, goes through done.
// Start it only while no other save is running, since save_ is replaced.
Result<void> DeviceToFile::save(const SaveRequest& request, TransferView& view,
                                std::function<void(const SaveOutcome&)> done) {
    auto kind = requestKind(request);
    if (!kind) return kind.error();
    auto save = std::make_unique<Save>();
    save->request = request;
    save->result.dataKind = *kind;
    save->family = familyOfController(request.device.deviceType);
    save->window = &*save->family->read;
    save->title = readWindowTitle(*save->window, request.device.deviceType, request.device.manufacturerCode);
    if (request.resume) {
        if (auto loaded = loadKept(*save); !loaded) return loaded.error();
    } else {
        auto job = resolveReadJob(*save->window, readJobName(kindCode(*kind)), request.item.value_or(ReadItem{}));
        if (!job) return job.error();
        save->job = std::move(*job);
        const auto header = encodeDataFileHeader(kindCode(*kind), static_cast<std::uint8_t>(request.device.deviceType),
                                                 request.comment);
        save->header.assign(header.bytes.begin(), header.bytes.end());
        save->result.commentCut = header.commentCut;
        if (connection_) save->identity = connection_->identity();
    }
    // Needs the job, which either branch above has set; for a resume it is the size of the whole
    // read, not of the rest.
    save->result.totalBytes = fileByteCount(save->job);
    if (connection_ && retries_ > 0) save->retry.emplace(*connection_, retries_, timeouts_.silenceMs);
    save->done = std::move(done);
    save->view.hold(view);
    // The target is checked (its very name tried, and its temporary file made) before
    // a read that may take an hour; the file appears only at commit(), once every byte
    // is in, and a commit that cannot rename it keeps the data as a .recovered file.
    std::optional<Error> unusable;
    if (auto usable = checkSaveTarget(request.path, {}, request.existing); !usable) unusable = usable.error();
    if (!unusable) {
        auto opened = FileReplacer::open(request.path, {}, request.existing);
        if (opened) {
            save->file = std::make_shared<FileReplacer>(std::move(*opened));
        } else {
            unusable = opened.error();
        }
    }
    save_ = std::move(save);
    // Reported only now because end() takes its Save, with the callback and the view, from save_.
    if (unusable) {
        end(SaveOutcome::Kind::WriteFailed, unusable->message);
        return {};
    }
    if (request.resume) {
        // A resume has the index areas re-read as well; the check after a line lost during this
        // save leaves them out.
        check(true);
    } else {
        runFrom({});
    }
    return {};
}

void DeviceToFile::runFrom(ReadPosition position) {
    Save& save = *save_;
    // The engine counts its steps from the start of the shortened job, so runEnded() needs this
    // position to translate a stop back into the full job.
    save.runStart = position;
    TransferPlan plan = readPlan(*save.window, readJobFrom(*save.family, save.job, position));
    plan.sentBefore = save.sentBefore;
    engine_.setFlags(flagsOf(*save.window));
    engine_.run(std::move(plan), {}, timeouts_, &save.view, [this](const TransferResult& r) { runEnded(r); },
                save.title);
}

void DeviceToFile::runEnded(const TransferResult& result) {
    Save& save = *save_;
    if (result.ready()) {
        // The file's payload is what earlier runs kept, followed by what this run delivered.
        std::vector<std::uint8_t> payload = std::move(save.kept);
        payload.insert(payload.end(), engine_.fileBytes().begin(), engine_.fileBytes().end());
        auto written = save.file->append(save.header);
        if (written) written = save.file->append(payload);
        if (written) written = save.file->commit();
        if (!written) {
            save.file->discard();
            end(SaveOutcome::Kind::WriteFailed, written.error().message);
            return;
        }
        save.result.bytes = save.header.size() + payload.size();
        // Removed only after the commit, so partial files from an earlier read outlive a failed
        // write.
        removeFileIfPresent(partialPathOf(save.request.path));
        removeFileIfPresent(readJournalPathOf(save.request.path));
        end(SaveOutcome::Kind::Saved, {});
        return;
    }
    // What arrived counts up to the family's restart point at or before the last byte.
    const TransferStop& stop = engine_.stoppedAt();
    // Step 0 continues the phase the run began in, and later steps start at offset 0. For a run
    // begun at phase 2, offset 30: a stop after 5 answers in step 0 gives phase 2, offset 35; the
    // same stop in step 1 gives phase 3, offset 5.
    ReadPosition reached{save.runStart.phase + stop.step, stop.step == 0 ? save.runStart.offset : 0};
    if (stop.inStep) reached.offset += stop.answers;
    const ReadPosition restart = readRestart(*save.family, *save.window, save.job, reached);
    std::vector<std::uint8_t> all = std::move(save.kept);
    all.insert(all.end(), engine_.fileBytes().begin(), engine_.fileBytes().end());
    // Bytes past the restart point are dropped because they will be read again: with 900 received
    // and the restart at 768, 768 stay. The minimum keeps resize() from padding a shorter payload
    // with zeros.
    all.resize(std::min<std::size_t>(all.size(), fileBytesBefore(save.job, restart)));
    save.kept = std::move(all);
    save.position = restart;
    save.sentBefore = bytesSentBefore(*save.window, save.job, restart);
    // Tested after the kept bytes and the position are updated, because end() writes both to the
    // partial files.
    if (result.outcome == TransferOutcome::Cancelled) {
        end(SaveOutcome::Kind::Cancelled, lostDetail(result));
        return;
    }
    lineLost(result);
}

// Contact again while tries are left, then trust the kept bytes and go on.
void DeviceToFile::lineLost(const TransferResult& result) {
    Save& save = *save_;
    // Only a result that counts as lost contact is retried; any other failure ends the save at
    // once, with its bytes kept.
    if (!save.retry || !result.contactLost()) {
        end(SaveOutcome::Kind::Lost, lostDetail(result));
        return;
    }
    save.retry->begin(save.identity);
    // The detail is copied into the callback so that the first cause can still be reported, in
    // front of the reason why contact failed.
    save.retry->next(save.view, [this, detail = lostDetail(result)](const Result<void>& contact) {
        if (!contact) {
            end(SaveOutcome::Kind::Lost, detail + " " + contact.error().message);
            return;
        }
        check(false);
    });
}

// Re-reads what the kept bytes must agree with before the read goes on.
void DeviceToFile::check(bool indexAreas) {
    Save& save = *save_;
    ReadCheck check = readCheck(*save.family, *save.window, save.job, save.position, indexAreas);
    // With nothing to re-read, the read goes on at once.
    if (check.job.phases.empty()) {
        runFrom(save.position);
        return;
    }
    engine_.setFlags(flagsOf(*save.window));
    TransferPlan plan = readPlan(*save.window, check.job);
    // The total is that of the whole save rather than of the short check job, so the plan still
    // describes the full read.
    plan.total = save.job.expectedTotal;
    plan.sentBefore = save.sentBefore;
    engine_.run(std::move(plan), {}, timeouts_, &save.view,
                [this, check = std::move(check)](const TransferResult& r) { checked(r, check); }, save.title);
}

void DeviceToFile::checked(const TransferResult& result, const ReadCheck& check) {
    Save& save = *save_;
    if (result.outcome == TransferOutcome::Cancelled) {
        end(SaveOutcome::Kind::Cancelled, lostDetail(result));
        return;
    }
    if (!result.ready()) { // lost again: the kept bytes and the restart point stay
        lineLost(result);
        return;
    }
    // The re-read bytes lie back to back in the order of the ranges, so `at` runs on across them
    // while `offset` jumps within the kept payload. Ranges of 4 bytes at 0 and 2 bytes at 100
    // compare found[0..3] with kept[0..3], then found[4..5] with kept[100..101].
    const std::vector<std::uint8_t>& found = engine_.fileBytes();
    std::size_t at = 0;
    for (const KeptRange& range : check.ranges) {
        for (std::uint32_t k = 0; k < range.length; ++k, ++at) {
            const std::uint64_t offset = range.fileOffset + k;
            // An answer that is too short, or a range beyond the kept bytes, counts as a
            // difference; both bounds are tested before either index is used.
            if (at >= found.size() || offset >= save.kept.size() || found[at] != save.kept[offset]) {
                startOver("payload byte " + std::to_string(offset));
                return;
            }
        }
    }
    runFrom(save.position);
}

// Drops everything that rests on the old bytes and reads the job again from its first phase. The
// header stays, since request and comment are unchanged. The notice also remains in the outcome,
// so the caller learns of the restart after a successful save.
void DeviceToFile::startOver(const std::string& where) {
    Save& save = *save_;
    save.result.notice = Tx(msgDataChanged, {where});
    save.view.showRetrying(save.result.notice);
    save.kept.clear();
    save.position = {};
    save.sentBefore = 0;
    save.result.resumedFrom = 0;
    // No older bytes are left to match, so the controller connected now becomes the one that later
    // retries must find.
    if (connection_) save.identity = connection_->identity();
    runFrom({});
}

// The kept bytes stay beside the target with their journal, for a resume.
void DeviceToFile::keepPartial(Save& save) {
    save.result.keptBytes = save.kept.size();
    // With no payload nothing is written, and partial files already beside the target are left as
    // they are.
    if (save.kept.empty()) return;
    std::vector<std::uint8_t> partial = save.header;
    partial.insert(partial.end(), save.kept.begin(), save.kept.end());
    ReadJournal journal;
    journal.group = save.request.group;
    if (save.request.item) {
        journal.item = save.request.item->number;
        journal.itemStepsMinusOne = save.request.item->stepsMinusOne;
    }
    journal.comment = save.request.comment;
    journal.job = save.job.name;
    journal.restart = save.position;
    journal.bytes = save.kept.size();
    journal.total = save.result.totalBytes;
    journal.sent = save.sentBefore;
    journal.sha256 = sha256Hex(partial);
    journal.identity = save.identity;
    // The partial file goes first. If the journal cannot follow, an older journal left there
    // carries the hash of other bytes, and loadKept() refuses the pair.
    auto written = writeFileReplacing(partialPathOf(save.request.path), partial);
    if (written) written = writeFileReplacing(readJournalPathOf(save.request.path), encodeReadJournal(journal));
    if (!written) {
        save.result.keptBytes = 0;
        save.result.detail += " " + written.error().message;
    }
}

// The Save is destroyed when this returns, so callers return straight afterwards and no longer
// touch their reference to it. save_ is emptied first, which lets done start another save.
void DeviceToFile::end(SaveOutcome::Kind kind, std::string detail) {
    std::unique_ptr<Save> save = std::move(save_);
    if (save->file && kind != SaveOutcome::Kind::Saved) save->file->discard();
    save->result.kind = kind;
    // Set before keepPartial(), which appends its own error text to the detail.
    save->result.detail = std::move(detail);
    // A failed write keeps no partial files; only a lost or cancelled read does.
    if (kind == SaveOutcome::Kind::Lost || kind == SaveOutcome::Kind::Cancelled) keepPartial(*save);
    if (save->retry) save->result.retries = save->retry->contactsMade();
    save->view.release();
    if (save->done) save->done(save->result);
}

// While contact is being made again no read is there to report the cancel, so the save is ended
// here. Otherwise the engine is cancelled, and its Cancelled result reaches end() through
// runEnded() or checked().
void DeviceToFile::cancel() {
    if (save_ && save_->retry && save_->retry->running()) {
        save_->retry->cancel();
        end(SaveOutcome::Kind::Cancelled, "The read was cancelled.");
        return;
    }
    engine_.cancel();
}

// Contact attempts count as running too, although the engine is idle between the lost run and the
// next one.
bool DeviceToFile::running() const { return engine_.running() || (save_ && save_->retry && save_->retry->running()); }

std::string readWindowTitle(const ReadWindow& window, int deviceType, std::uint8_t manufacturerCode) {
    return windowTitle(Tx(txtDataCopyFromDevice), window.title, deviceType, manufacturerCode);
}

} // namespace ctl
