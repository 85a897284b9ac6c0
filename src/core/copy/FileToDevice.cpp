#include "core/copy/FileToDevice.h"

#include <algorithm>
#include <utility>

#include "core/app/Texts.h"
#include "core/common/MessageTexts.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/ItemLists.h"
#include "core/copy/PlaceLists.h"
#include "core/formats/DataKind.h"

namespace ctl {

namespace {

std::string contactLostText(const TransferResult& r) {
    return r.detail.empty() ? Tx(msgControllerStoppedAnswering) : r.detail;
}

} // namespace

FileToDevice::FileToDevice(Connection& connection) : connection_(connection), engine_(connection.link()) {}

Result<AcceptedFile> FileToDevice::choose(std::string_view fileName, std::vector<std::uint8_t> file) {
    chosen_.reset();
    file_.clear();
    nameSlot_ = 0;
    auto accepted = acceptFile(connection_.identity().gDeviceType, fileName, file);
    if (!accepted) return accepted.error();
    chosen_ = *accepted;
    file_ = std::move(file);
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

void FileToDevice::copy(const CopyRequest& request, TransferView& view, std::function<void(const CopyOutcome&)> done) {
    done_ = std::move(done);
    outcome_ = CopyOutcome{};
    written_.clear();
    if (!chosen_) {
        outcome_.refused = true;
        outcome_.detail = "No file is chosen.";
        finish(outcome_);
        return;
    }
    CopyTarget target = request.target;
    target.nameSlot = nameSlot_;
    auto planned = planCopy(*chosen_, file_, connection_.identity(), target, connection_.link().gBaudRate);
    if (!planned) { // refused before any byte was sent: the controller is as it was
        outcome_.refused = true;
        outcome_.detail = planned.error().message;
        finish(outcome_);
        return;
    }
    const auto whyNot = whyNoVerify();
    const bool verify = request.verify && !whyNot;
    if (request.verify && whyNot) outcome_.nothingVerified = whyNot;
    engine_.setFlags(flagsOf(*chosen_->route.window));
    engine_.setRecordWrites(verify);
    const auto onCopied = [this, verify, &view](const TransferResult& r) { copied(r, verify, view); };
    if (planned->reentry) {
        engine_.runReentry(onCopied);
    } else {
        engine_.run(std::move(planned->plan), file_, timeouts_, &view, onCopied, windowTitle());
    }
}

void FileToDevice::copied(const TransferResult& r, bool verify, TransferView& view) {
    outcome_.sent = r.sent;
    outcome_.detail = r.detail;
    switch (r.outcome) {
    case TransferOutcome::Ready: break;
    case TransferOutcome::Recontact: outcome_.kind = CopyOutcome::Kind::Recontact; break;
    case TransferOutcome::Lost:
    case TransferOutcome::LineFailed: outcome_.kind = CopyOutcome::Kind::Lost; break;
    case TransferOutcome::Cancelled: outcome_.kind = CopyOutcome::Kind::Cancelled; break;
    case TransferOutcome::Failed: outcome_.kind = CopyOutcome::Kind::Failed; break;
    }
    if (!r.ready()) {
        finish(outcome_);
        return;
    }
    // A controller upgraded from its loader now runs its new firmware.
    if (isFirmwareKind(chosen_->kind)) connection_.markFirmwareUsable();
    outcome_.kind = CopyOutcome::Kind::Ready;
    if (!verify) {
        finish(outcome_);
        return;
    }
    written_ = engine_.writtenRanges();
    if (written_.empty()) { // a sort of the unit library may have moved everything written
        outcome_.nothingVerified = Tx(msgNoVerifySort);
        finish(outcome_);
        return;
    }
    const Family& family = *familyOfController(connection_.identity().gDeviceType);
    engine_.setFlags(flagsOf(*family.read));
    engine_.setRecordWrites(false);
    engine_.run(readPlan(*family.read, verifyReadJob(*family.read, written_)), {}, {timeouts_.silenceMs, false}, &view,
                [this, &family](const TransferResult& read) { verifyRead(read, family); },
                windowTitle() + " - " + Tx(msgVerifyTick));
}

void FileToDevice::verifyRead(const TransferResult& read, const Family& family) {
    if (!read.ready()) {
        outcome_.duringVerify = true;
        outcome_.detail = read.detail.empty() ? Tx(msgReadDidNotFinish) : read.detail;
        outcome_.kind = read.outcome == TransferOutcome::Cancelled ? CopyOutcome::Kind::Cancelled : CopyOutcome::Kind::Lost;
        finish(outcome_);
        return;
    }
    outcome_.difference = firstDifference(family.memory.geometry, written_, engine_.fileBytes());
    outcome_.verified = !outcome_.difference.has_value();
    if (outcome_.difference) outcome_.kind = CopyOutcome::Kind::Mismatch;
    finish(outcome_);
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
