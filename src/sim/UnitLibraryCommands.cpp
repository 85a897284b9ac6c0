#include "sim/UnitLibraryCommands.h"

#include <algorithm>
#include <string>

#include "sim/ControllerConstants.h"

namespace ctl::sim {
namespace {

// The unit-library firmware download. 0x05 after its guards: section 1, whose check
// (the sum of its bytes, modulo 256) the controller keeps; 0x04 answers that check once
// a section 1 arrived (the boot block before); 0x06 (UnitName) with its guards and 00
// prepares the flash; 0x0E after its guards: the rest of the image, which installs the
// firmware.
class UnitSection1 final : public CommandSession {
public:
    // The command byte alone is also the free-place question: bits 0 and 1 say that a
    // free effect name and a free place exist, the upper four bits which name slot the
    // presets show.
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        context.unitFirmwareCheck() = std::uint8_t{0};
        const std::uint8_t slot = context.options().unitNameSlot;
        const auto upper = static_cast<std::uint8_t>(slot >= 1 && slot <= 4 ? 3 * slot : 0);
        const std::uint8_t free = context.unitProfiles().size() < kUnitLibraryCapacity ? 3 : 0;
        return static_cast<std::uint8_t>(upper << 4 | free);
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        context.unitFirmwareCheck() = static_cast<std::uint8_t>(*context.unitFirmwareCheck() + byte);
        return std::nullopt;
    }
};

class UnitCheckOrBootBlock final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        if (context.unitFirmwareCheck()) return *context.unitFirmwareCheck();
        return next(context);
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t) override {
        if (context.unitFirmwareCheck()) return std::nullopt;
        return next(context);
    }

private:
    std::optional<std::uint8_t> next(ControllerContext& context) {
        if (index_ >= context.bootBlock().size()) return std::nullopt;
        return context.bootBlock()[index_++];
    }
    std::size_t index_ = 0;
};

// 0x06: the profile name (10 bytes, each answered; the answer to the last is above 98
// when a profile of that name is stored), or, after 16 guard bytes, the firmware's
// step 3.
class UnitName final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext&) override { return 0; }
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        name_.push_back(static_cast<char>(byte));
        if (name_.size() != 10) return 0;
        context.pendingProfileName() = name_;
        const auto& stored = context.unitProfiles();
        return context.nameCheckAnswer(std::find(stored.begin(), stored.end(), name_) != stored.end());
    }

private:
    std::string name_;
};

// 0x07, 0x08, 0x09: manufacturer, parameters, channel names; every byte answered.
class AnswerEach final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext&) override { return 0; }
    std::optional<std::uint8_t> onDataByte(ControllerContext&, std::uint8_t) override { return 0; }
};

// 0x0C: the preset records. Each is a value byte and one 9-byte name slot; the answer to
// the slot's last byte has bit 7 set when the record is complete (here: an odd value
// byte), else the five slots follow (45 bytes). The profile is stored at the command.
class UnitPresets final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        auto& stored = context.unitProfiles();
        const std::string name = context.pendingProfileName();
        if (std::find(stored.begin(), stored.end(), name) == stored.end()) stored.push_back(name);
        return 0;
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext&, std::uint8_t byte) override {
        ++position_;
        if (position_ == 1) value_ = byte;
        if (position_ == 10) {
            const bool done = (value_ & 1) != 0;
            if (done) position_ = 0;
            return done ? 0x80 : 0x00;
        }
        if (position_ == 55) position_ = 0;
        return 0;
    }

private:
    int position_ = 0;
    std::uint8_t value_ = 0;
};

class UnitFirmwareRest final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t) override {
        if (!installed_ && context.unitFirmwareCheck()) context.sectionStreamReceived();
        installed_ = true;
        return std::nullopt;
    }

private:
    bool installed_ = false;
};

} // namespace

void addUnitLibraryCommands(CommandTable& table) {
    table.define({0x05, constants::kSeedStream05, sessionOf<UnitSection1>()});
    table.define({0x04, std::nullopt, sessionOf<UnitCheckOrBootBlock>()});
    table.define({0x06, std::nullopt, sessionOf<UnitName>()});
    table.define({0x07, std::nullopt, sessionOf<AnswerEach>()});
    table.define({0x08, std::nullopt, sessionOf<AnswerEach>()});
    table.define({0x09, std::nullopt, sessionOf<AnswerEach>()});
    table.define({0x0C, std::nullopt, sessionOf<UnitPresets>()});
    table.define({0x0E, constants::kSeedUnitFirmwareSection2, sessionOf<UnitFirmwareRest>()});
}

} // namespace ctl::sim
