#include "core/families/UnitLibrary.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/common/LinkConstants.h"
#include "core/common/MessageTexts.h"
#include "core/families/ClassicProfileCheck.h"
#include "core/families/FamilyDefinitions.h"
#include "core/link/SerialLink.h"

namespace ctl {
namespace lc = link_constants;

namespace {

constexpr std::uint32_t kSectionsStart = 64;
constexpr std::size_t kCheckByteOffset = 32;
constexpr std::array<std::size_t, 4> kSizeOffsets = {33, 42, 51, 60};
constexpr std::uint8_t kCmdCheck = 0x04;
constexpr std::uint8_t kCmdStep3 = 0x06;
constexpr std::uint8_t kCmdSection2 = 0x0E;

std::vector<HeadByte> guarded(std::uint8_t command, std::uint8_t seed) {
    std::vector<HeadByte> head;
    addGuarded(head, command, seed);
    return head;
}

// A firmware step under its flag opLetoltes1..6 and the window's 4000 ms.
TransferStep sectionStep(int flag, std::vector<HeadByte> head, std::uint32_t offset, std::uint32_t length, int passes) {
    TransferStep step;
    step.mode = StepMode::SectionStream;
    step.phaseFlag = static_cast<std::uint8_t>(flag);
    step.phaseTimeout = true;
    step.head = std::move(head);
    step.body = stepBody(BodySource::File, offset, length, passes);
    return step;
}

constexpr std::uint32_t kAnswerAt = 16; // where the answers of the profile steps land
constexpr std::uint32_t kNameOffset = 576, kNameLength = 10;
constexpr std::uint32_t kMakerOffset = 586, kMakerLength = 12;
constexpr std::uint32_t kParametersOffset = 320, kParametersLength = 255;
constexpr std::uint32_t kChannelNamesOffset = 598, kChannelNameLength = 9;
constexpr std::uint8_t kRecordDone = 0x80;

// A command byte and file bytes, every one answered (the last answer at kAnswerAt),
// texts with the comment mask removed, under the silence limit.
TransferStep answeredStep(int flag, std::optional<std::uint8_t> command, std::uint32_t offset, std::uint32_t length,
                          bool masked) {
    TransferStep step;
    step.mode = StepMode::SectionStream;
    step.phaseFlag = static_cast<std::uint8_t>(flag);
    if (command) step.head = {{*command, Parity::Mark, kAnswerAt}};
    step.body = stepBody(BodySource::File, offset, length, 1);
    step.body.fileAnswersTo = kAnswerAt;
    if (masked) step.body.xorMask = lc::kCommentMask;
    return step;
}

} // namespace

TransferPlan freePlaceCheckPlan() {
    TransferPlan plan;
    plan.jobName = kJobFreePlaceCheck;
    auto index = std::make_shared<int>(0);
    plan.next = [index](std::span<const std::uint8_t> b) -> std::optional<TransferStep> {
        switch ((*index)++) {
        case 0: {
            TransferStep ask;
            ask.phaseFlag = 7;
            ask.head = {{kCmdStream, Parity::Mark, 0}};
            return ask;
        }
        case 1:
            if ((b[0] & 3) != 3) return std::nullopt; // no place: no name check
            return answeredStep(8, std::uint8_t{0x06}, kNameOffset, kNameLength, true);
        default:
            return std::nullopt;
        }
    };
    return plan;
}

FreePlaceAnswer decodeFreePlaceAnswer(std::span<const std::uint8_t> b) {
    FreePlaceAnswer a;
    a.freeBits = b[0] & 3;
    switch (b[0] >> 4) {
    case 0x3: a.nameSlot = 1; break;
    case 0x6: a.nameSlot = 2; break;
    case 0x9: a.nameSlot = 3; break;
    case 0xC: a.nameSlot = 4; break;
    default: a.nameSlot = 0; break;
    }
    a.jobName = kJobFreePlaceCheck;
    if (a.freeBits != 3) {
        a.jobName = (a.freeBits & 1) ? "NincsSzabadEffekt" : "NincsSzabadHely";
        return a;
    }
    a.nameExists = b[kAnswerAt] > 98;
    if (a.nameExists) a.jobName = "MarLetezikIlyenNevu";
    return a;
}

TransferPlan profileDownloadPlan(std::span<const std::uint8_t> file, int nameSlot) {
    TransferPlan plan;
    plan.total = static_cast<std::int64_t>(file.size()) - 64;
    const int channels = file[kProfileChannelCountOffset] + 1;
    plan.steps.push_back(answeredStep(9, std::uint8_t{0x06}, kNameOffset, kNameLength, true));
    plan.steps.push_back(answeredStep(10, std::uint8_t{0x07}, kMakerOffset, kMakerLength, true));
    plan.steps.push_back(answeredStep(11, std::uint8_t{0x08}, kParametersOffset, kParametersLength, false));
    plan.steps.push_back(answeredStep(12, std::uint8_t{0x09}, kChannelNamesOffset,
                                      kChannelNameLength * static_cast<std::uint32_t>(channels), true));
    TransferStep presets;
    presets.phaseFlag = 13;
    presets.head = {{0x0C, Parity::Mark, kAnswerAt}};
    plan.steps.push_back(std::move(presets));
    // Every record of every channel's list (up to its 255 record or its 32nd): the value
    // byte and the shown name slot; when the controller does not mark the record done,
    // all five name slots.
    std::vector<std::uint32_t> records;
    std::uint32_t at = kProfilePresetsOffset;
    for (int c = 0; c < channels; ++c) {
        for (int r = 0; r < kProfileMaxPresets && at + kProfilePresetRecord <= file.size(); ++r) {
            records.push_back(at);
            const bool last = file[at] == kPresetTerminator;
            at += kProfilePresetRecord;
            if (last) break;
        }
    }
    auto state = std::make_shared<std::pair<std::size_t, int>>(0, 0); // record, part
    auto fixed = std::make_shared<std::vector<TransferStep>>(std::move(plan.steps));
    plan.steps.clear();
    const auto slot = static_cast<std::uint32_t>(nameSlot);
    plan.next = [fixed, records, state, slot](std::span<const std::uint8_t> b) -> std::optional<TransferStep> {
        auto& [record, part] = *state;
        if (!fixed->empty()) {
            TransferStep step = std::move(fixed->front());
            fixed->erase(fixed->begin());
            return step;
        }
        if (record >= records.size()) return std::nullopt;
        const std::uint32_t r = records[record];
        switch (part) {
        case 0:
            part = 1;
            return answeredStep(13, std::nullopt, r, 1, false);
        case 1:
            part = 2;
            return answeredStep(13, std::nullopt, r + 1 + kChannelNameLength * slot, kChannelNameLength, true);
        default:
            part = 0;
            ++record;
            if ((b[kAnswerAt] & kRecordDone) != 0) return TransferStep{}; // nothing more for this record
            return answeredStep(13, std::nullopt, r + 1, 5 * kChannelNameLength, true);
        }
    };
    return plan;
}

Result<UnitFirmwareImage> readUnitFirmwareImage(std::span<const std::uint8_t> f) {
    if (f.size() < kSectionsStart) {
        return makeError(Tx(msgImageShorterThanHeader, {std::to_string(f.size())}));
    }
    UnitFirmwareImage image;
    image.checkByte = f[kCheckByteOffset];
    std::uint64_t end = kSectionsStart;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t at = kSizeOffsets[i];
        image.sections[i] = std::uint32_t{f[at]} | std::uint32_t{f[at + 1]} << 8 | std::uint32_t{f[at + 2]} << 16;
        end += image.sections[i];
        if (end > f.size()) {
            return makeError(Tx(msgUnitSectionPastEnd, {std::to_string(i + 1), std::to_string(at)}));
        }
    }
    return image;
}

TransferPlan unitFirmwarePlan(const UnitFirmwareImage& image) {
    const auto& s = image.sections;
    TransferPlan plan;
    plan.total = 2 * (std::int64_t{s[0]} + s[1] + s[2] + s[3]);
    auto index = std::make_shared<int>(0);
    plan.next = [image, index](std::span<const std::uint8_t> buffer) -> std::optional<TransferStep> {
        const auto& s = image.sections;
        const std::uint32_t at2 = kSectionsStart + s[0];
        switch ((*index)++) {
        case 0:
            return sectionStep(1, guarded(kCmdStream, lc::kSeedStream05), kSectionsStart, s[0], 1);
        case 1: {
            TransferStep check;
            check.phaseFlag = 2;
            check.phaseTimeout = true;
            check.head = {{kCmdCheck, Parity::Mark, 0}};
            return check;
        }
        case 2: {
            if (buffer[0] != image.checkByte) {
                char text[120];
                std::snprintf(text, sizeof text,
                              "The controller answered 0x%02X to the firmware check; the image expects 0x%02X.",
                              buffer[0], image.checkByte);
                TransferStep stop;
                stop.failure = text;
                return stop;
            }
            TransferStep step3 = sectionStep(3, guarded(kCmdStep3, lc::kSeedUnitFirmwareStep3), 0, 0, 1);
            step3.head.push_back(spaceByte(0x00));
            step3.phaseTimeout = false; // step 3 has no time-out of its own
            return step3;
        }
        case 3:
            return sectionStep(4, guarded(kCmdSection2, lc::kSeedUnitFirmwareSection2), at2, s[1], 2);
        case 4:
            return sectionStep(5, {}, at2 + s[1], s[2], 2);
        case 5:
            return sectionStep(6, {}, at2 + s[1] + s[2], s[3], 2);
        default:
            return std::nullopt;
        }
    };
    return plan;
}

namespace {

using F = OpFlag;
constexpr std::array<OpFlag, 13> kPhaseFlags = {F::opLetoltes1,  F::opLetoltes2,  F::opLetoltes3, F::opLetoltes4,
                                                F::opLetoltes5,  F::opLetoltes6,  F::opLetoltes7, F::opLetoltes8,
                                                F::opLetoltes9,  F::opLetoltes10, F::opLetoltes11, F::opLetoltes12,
                                                F::opLetoltes13};
constexpr std::array<std::uint8_t, 3> kControllers = {1, 2, 7};
// Classic-layout profiles carry device type 0.
constexpr std::array<std::uint8_t, 4> kFileTypes = {0, 1, 2, 7};
constexpr std::array kFirmware = {FirmwareRoute{0, {}, FirmwarePath::UnitLibrary}};
constexpr std::array kPlaces = {PlaceRule{1, PlaceList::FreePlaceCheck}};

Result<TransferPlan> dataPlan(std::uint8_t kind, const CopyTarget& target, std::span<const std::uint8_t> file) {
    if (kind != 1) return noStepsForKind(kind, "unit-library");
    constexpr std::size_t kDeviceTypeOffset = 17;
    if (file.size() > kDeviceTypeOffset && file[kDeviceTypeOffset] != 0) {
        return makeError(Tx(msgClassicNeedsType0, {std::to_string(file[kDeviceTypeOffset])}));
    }
    if (auto ok = checkClassicProfile(file); !ok) return ok.error();
    return profileDownloadPlan(file, target.nameSlot);
}

std::vector<PayloadPart> noItems(DataKind, int) { return {}; }

// The free-place and name check and the profile download run under the silence limit;
// the firmware steps keep the window's 4000 ms, but for step 3. The download has no
// way to cancel.
constexpr std::array kWindows = {CopyWindow{
    "TfrmLetoltesFolyamat", kFileTypes, F::opLetoltes7, kPhaseFlags, kUnitLibraryTimeoutMs,
    TitleStyle::OperationName, kFirmware, kPlaces, std::nullopt, &dataPlan, msgNoCancelUnitLibrary}};

// The profile download has no addresses: a lost one starts again whole, without the
// free-place check, which the part already sent would now fail.
constexpr Family kFamily{ControllerFamily::UnitLibrary, "unit library", kControllers,
                         MemoryLayout{{}, {}, {}, &noItems}, {}, std::nullopt, std::nullopt, nullptr, kWindows,
                         UnitProfileFormat::None, {}, {}, RestartRule{0, {}, true}};

} // namespace

const Family& unitLibraryFamily() { return kFamily; }

} // namespace ctl
