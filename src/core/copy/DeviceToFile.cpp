#include "core/copy/DeviceToFile.h"

#include <algorithm>
#include <memory>

#include "core/app/Texts.h"
#include "core/common/MessageTexts.h"
#include "core/link/DeviceTypes.h"
#include "core/formats/DataFileHeader.h"
#include "core/files/FileReplacer.h"

namespace ctl {
namespace {

std::string lostDetail(const TransferResult& outcome) {
    return outcome.detail.empty() ? Tx(msgReadDidNotFinish) : outcome.detail;
}

SaveOutcome::Kind outcomeKind(const TransferResult& outcome) {
    return outcome.outcome == TransferOutcome::Cancelled ? SaveOutcome::Kind::Cancelled : SaveOutcome::Kind::Lost;
}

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

std::vector<int> GroupItemList::entryNumbers() const {
    std::vector<int> numbers;
    if (source == ItemListSource::UnitList) {
        for (const auto& slot : occupiedSlots(units)) numbers.push_back(slot.slot);
    } else {
        for (const auto& item : existingItems(items)) numbers.push_back(item.number);
    }
    return numbers;
}

std::optional<ReadItem> GroupItemList::readItem(int number) const {
    const auto numbers = entryNumbers();
    if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) return std::nullopt;
    ReadItem item{number, 0};
    if (source != ItemListSource::UnitList) {
        const ItemListEntry& entry = items[static_cast<std::size_t>(number - 1)];
        if (entry.steps) item.stepsMinusOne = *entry.steps - 1; // the status minus 128
    }
    return item;
}

std::optional<std::string> GroupItemList::entryName(int number) const {
    if (!readItem(number)) return std::nullopt;
    if (source == ItemListSource::UnitList) return units[static_cast<std::size_t>(number - 1)].name;
    return items[static_cast<std::size_t>(number - 1)].name;
}

bool GroupItemList::nameShared(int number) const {
    const auto name = entryName(number);
    if (!name) return false;
    const auto numbers = entryNumbers();
    return std::any_of(numbers.begin(), numbers.end(), [&](int other) { return other != number && entryName(other) == name; });
}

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
    return savedKind(request.group, !request.item.has_value());
}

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
    const int slots = units ? findReadJob(window, kUnitListJob)->repeat : 0;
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

Result<void> DeviceToFile::save(const SaveRequest& request, TransferView& view,
                                std::function<void(const SaveOutcome&)> done) {
    auto kind = requestKind(request);
    if (!kind) return kind.error();
    const ReadWindow& window = *familyOfController(request.device.deviceType)->read;
    auto job = resolveReadJob(window, readJobName(kindCode(*kind)), request.item.value_or(ReadItem{}));
    if (!job) return job.error();
    const auto header = encodeDataFileHeader(kindCode(*kind), static_cast<std::uint8_t>(request.device.deviceType),
                                             request.comment);
    SaveOutcome result;
    result.dataKind = *kind;
    result.commentCut = header.commentCut;
    // The target is checked (its very name tried, and its temporary file made) before
    // a read that may take an hour; the file appears only at commit(), once every byte
    // is in, and a commit that cannot rename it keeps the data as a .recovered file.
    const auto writeFailed = [&](const Error& error) {
        result.kind = SaveOutcome::Kind::WriteFailed;
        result.detail = error.message;
        done(result);
        return Result<void>{};
    };
    if (auto usable = checkSaveTarget(request.path, {}, request.existing); !usable) return writeFailed(usable.error());
    auto opened = FileReplacer::open(request.path, {}, request.existing);
    if (!opened) return writeFailed(opened.error());
    auto file = std::make_shared<FileReplacer>(std::move(*opened));
    read(window, *job, readWindowTitle(window, request.device.deviceType, request.device.manufacturerCode), view,
         [this, header, file, result, done = std::move(done)](const TransferResult& outcome) mutable {
                    if (!outcome.ready()) {
                        file->discard();
                        result.kind = outcomeKind(outcome);
                        result.detail = lostDetail(outcome);
                        done(result);
                        return;
                    }
                    auto written = file->append(header.bytes);
                    if (written) written = file->append(engine_.fileBytes());
                    if (written) written = file->commit();
                    if (!written) {
                        file->discard();
                        result.kind = SaveOutcome::Kind::WriteFailed;
                        result.detail = written.error().message;
                    } else {
                        result.bytes = header.bytes.size() + engine_.fileBytes().size();
                    }
                    done(result);
                });
    return {};
}

std::string readWindowTitle(const ReadWindow& window, int deviceType, std::uint8_t manufacturerCode) {
    return windowTitle(Tx(txtDataCopyFromDevice), window.title, deviceType, manufacturerCode);
}

} // namespace ctl
