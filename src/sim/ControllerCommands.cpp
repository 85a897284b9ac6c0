#include "sim/ControllerCommands.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "core/common/LinkConstants.h"
#include "sim/InformationBlock.h"

namespace ctl::sim {
namespace lc = link_constants;

namespace {

// Answers the block byte by byte: byte 0 for the command byte, byte k for the k-th
// clock byte after it; clock bytes past the end get no answer.
class BlockRead final : public CommandSession {
public:
    explicit BlockRead(bool identity) : identity_(identity) {}
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        return next(context);
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t) override {
        return next(context);
    }

private:
    std::optional<std::uint8_t> next(ControllerContext& context) {
        std::span<const std::uint8_t> block =
            identity_ ? std::span<const std::uint8_t>(context.identityBlock())
                      : std::span<const std::uint8_t>(context.bootBlock());
        if (index_ >= block.size()) return std::nullopt;
        return block[index_++];
    }
    bool identity_;
    std::size_t index_ = 0;
};

// 0x0B after its guards: one baud code; the controller changes speed after the cycle.
class BaudSwitch final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t code) override {
        if (done_) return std::nullopt;
        done_ = true;
        const int rate = rateOfBaudCode(code);
        if (rate != 0) context.atCycleEnd([&context, rate] { context.switchBaud(rate); });
        return std::nullopt;
    }

private:
    bool done_ = false;
};

// 0x13 after its guards: 0x13 again as data ends the contact.
class Disconnect final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (byte == 0x13) context.atCycleEnd([&context] { context.endContact(); });
        return std::nullopt;
    }
};

// The loader knows no guarded disconnect: the command byte alone ends the contact.
class LoaderDisconnect final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        context.atCycleEnd([&context] { context.endContact(); });
        return std::nullopt;
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext&, std::uint8_t) override {
        return std::nullopt;
    }
};

// 0x14 after its guards: the first clock byte restarts the controller into its loader.
class BootEnter final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t) override {
        if (!done_) context.atCycleEnd([&context] { context.restartIntoLoader(); });
        done_ = true;
        return std::nullopt;
    }

private:
    bool done_ = false;
};

template <typename Session, typename... Args>
std::function<std::unique_ptr<CommandSession>()> make(Args... args) {
    return [=] { return std::make_unique<Session>(args...); };
}

void defineCommon(CommandTable& table) {
    table.define({0x02, std::nullopt, make<BlockRead>(true)});
    table.define({0x04, std::nullopt, make<BlockRead>(false)});
    table.define({0x0B, lc::kSeedBaudSwitch, make<BaudSwitch>()});
}

// 0x0F: the address bytes, low byte first (three, or two for 16-bit memories), set the
// address counter.
class SetAddress final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        const int width = context.memory().geometry().addressBytes;
        if (received_ >= width) return std::nullopt;
        if (received_ == 0) context.addressRegister() = 0;
        context.addressRegister() |= std::uint32_t{byte} << (8 * received_++);
        return std::nullopt;
    }

private:
    int received_ = 0;
};

// 0x12: the command byte and every clock byte after it are answered by the next byte of
// memory from the address counter on.
class ByteRead final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        cursor_ = context.memory().at(context.addressRegister());
        return cursor_->read();
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext&, std::uint8_t) override {
        return cursor_->read();
    }

private:
    std::optional<MemoryImage::Cursor> cursor_;
};

// 0x10 after its guards: every data byte is written at the address counter on.
class SectorWrite final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (!cursor_) cursor_ = context.memory().at(context.addressRegister());
        cursor_->write(context.storedByte(byte));
        return std::nullopt;
    }

private:
    std::optional<MemoryImage::Cursor> cursor_;
};

// 0x15 after its guards: the closing 0x15 asks the unit library to sort itself.
class UnitSort final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (byte == 0x15 && !done_) context.unitSortRequested();
        done_ = true;
        return std::nullopt;
    }

private:
    bool done_ = false;
};

// 0x05, the upgrade streams: 16 guard bytes, then a section sent twice. The guards
// say which stream it is: the loader guards L(i) bring a new loader (phase 1), the
// guards of the stream seed the firmware section (phase 3, one-phase upgrades). The
// stream counts only when it ends (the next command byte) with both copies equal.
// A new loader's code is the first byte of its section.
class UpgradeStream final : public CommandSession {
public:
    explicit UpgradeStream(bool acceptsLoader) : acceptsLoader_(acceptsLoader) {}
    std::optional<std::uint8_t> onDataByte(ControllerContext&, std::uint8_t byte) override {
        if (guards_ < 16) {
            ++guards_;
            loaderGuards_ = loaderGuards_ && byte == lc::loaderGuard(guards_);
            streamGuards_ = streamGuards_ && byte == guardByte(guards_, lc::kSeedStream05);
            return std::nullopt;
        }
        if (data_.size() < kMaxStream) data_.push_back(byte);
        return std::nullopt;
    }
    void onEnd(ControllerContext& context) override {
        if (guards_ < 16 || data_.size() % 2 != 0) return;
        const std::size_t half = data_.size() / 2;
        if (!std::equal(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(half),
                        data_.begin() + static_cast<std::ptrdiff_t>(half))) {
            return;
        }
        if (loaderGuards_ && acceptsLoader_) {
            context.loaderStreamReceived(half > 0 ? data_.front() : context.options().loaderCode);
        } else if (streamGuards_) {
            context.firmwareStreamReceived();
        }
    }

private:
    static constexpr std::size_t kMaxStream = 8u << 20;
    bool acceptsLoader_;
    int guards_ = 0;
    bool loaderGuards_ = true;
    bool streamGuards_ = true;
    std::vector<std::uint8_t> data_;
};

// KV family: 0x07 and one byte set the EEPROM address; 0x08 after its guards writes
// the EEPROM from there on. Command 09 answers the EEPROM's first 254 bytes, the
// information block (sim/InformationBlock.h).
class EepromAddress final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (!set_) context.addressRegister() = byte;
        set_ = true;
        return std::nullopt;
    }

private:
    bool set_ = false;
};

class EepromWrite final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        auto& eeprom = context.eeprom();
        const std::size_t at = (context.addressRegister() + written_++) & 0xFF;
        eeprom[at] = byte;
        return std::nullopt;
    }

private:
    std::uint32_t written_ = 0;
};

// The unit-library firmware download. 0x05 after its guards: section 1, whose check
// (the sum of its bytes, modulo 256) the controller keeps; 0x04 answers that check once
// a section 1 arrived (the boot block before); 0x06 (UnitName) with its guards and 00
// prepares the flash; 0x0E after its guards: the rest of the image, which installs the
// firmware.
class UnitSection1 final : public CommandSession {
public:
    // The command byte alone is also the free-place question: bits 0 and 1 say that a
    // free effect name and a free place exist, the upper four bits 3 that the presets
    // show their first name slot.
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        context.unitFirmwareCheck() = std::uint8_t{0};
        return context.unitProfiles().size() < kUnitLibraryCapacity ? 0x33 : 0x30;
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

// 0x06: the profile name (10 bytes, each answered; the answer to the last is 99 when a
// profile of that name is stored), or, after 16 guard bytes, the firmware's step 3.
class UnitName final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext&) override { return 0; }
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        name_.push_back(static_cast<char>(byte));
        if (name_.size() != 10) return 0;
        context.pendingProfileName() = name_;
        const auto& stored = context.unitProfiles();
        return std::find(stored.begin(), stored.end(), name_) != stored.end() ? 99 : 0;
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
        if (!installed_ && context.unitFirmwareCheck()) context.firmwareStreamReceived();
        installed_ = true;
        return std::nullopt;
    }

private:
    bool installed_ = false;
};

// The commands every family shares for its memory, and the family's own. A family
// that differs redefines a code here.
void addFamilyCommands(Family family, bool inLoader, CommandTable& table) {
    table.define({0x0F, std::nullopt, make<SetAddress>()});
    if (family == Family::Kv) table.define({kCmdInformation, std::nullopt, &makeInformationRead});
    table.define({0x12, std::nullopt, make<ByteRead>()});
    table.define({0x10, lc::kSeedSectorWrite, make<SectorWrite>()});
    // The stream checks its guards itself: the loader takes two kinds of stream.
    table.define({0x05, std::nullopt, make<UpgradeStream>(inLoader)});
    if (family == Family::Digi32U || family == Family::Digi64U) {
        table.define({0x15, lc::kSeedAlphabeticalSort, make<UnitSort>()});
    }
    if (family == Family::UnitLibrary) {
        table.define({0x05, lc::kSeedStream05, make<UnitSection1>()});
        table.define({0x04, std::nullopt, make<UnitCheckOrBootBlock>()});
        table.define({0x06, std::nullopt, make<UnitName>()});
        table.define({0x07, std::nullopt, make<AnswerEach>()});
        table.define({0x08, std::nullopt, make<AnswerEach>()});
        table.define({0x09, std::nullopt, make<AnswerEach>()});
        table.define({0x0C, std::nullopt, make<UnitPresets>()});
        table.define({0x0E, lc::kSeedUnitFirmwareSection2, make<UnitFirmwareRest>()});
    }
    if (family == Family::Kv) {
        table.define({0x07, std::nullopt, make<EepromAddress>()});
        table.define({0x08, lc::kSeedEepromWrite, make<EepromWrite>()});
    }
}

} // namespace

void CommandTable::define(CommandDefinition definition) {
    const std::uint8_t code = definition.code;
    commands_.insert_or_assign(code, std::move(definition));
}

void CommandTable::remove(std::uint8_t code) { commands_.erase(code); }

const CommandDefinition* CommandTable::find(std::uint8_t code) const {
    auto it = commands_.find(code);
    return it == commands_.end() ? nullptr : &it->second;
}

CommandTable firmwareCommands(Family family) {
    CommandTable firmware;
    defineCommon(firmware);
    firmware.define({0x13, lc::kSeedDisconnect, make<Disconnect>()});
    firmware.define({0x14, lc::kSeedBootEnter, make<BootEnter>()});
    addFamilyCommands(family, false, firmware);
    return firmware;
}

CommandTable loaderCommands(Family family) {
    CommandTable loader;
    defineCommon(loader);
    loader.define({0x13, std::nullopt, make<LoaderDisconnect>()});
    addFamilyCommands(family, true, loader);
    return loader;
}

std::uint8_t guardByte(int i, std::uint8_t seed) {
    return static_cast<std::uint8_t>(lc::kGuardTable[static_cast<std::size_t>(i - 1)] + seed);
}

int rateOfBaudCode(std::uint8_t code) {
    constexpr std::array<int, 6> kRates = {2400, 9600, 19200, 38400, 57600, 115200};
    return code < kRates.size() ? kRates[code] : 0;
}

std::optional<std::uint8_t> CommandEngine::onByte(ControllerContext& context,
                                                  const CommandTable& table, std::uint8_t byte,
                                                  Parity parity) {
    if (parity == Parity::Mark) {
        if (session_ && !rejected_) session_->onEnd(context);
        reset();
        const CommandDefinition* definition = table.find(byte);
        if (definition == nullptr) return std::nullopt; // unknown command: ignored
        session_ = definition->create();
        guardSeed_ = definition->guardSeed;
        return session_->onCommandByte(context);
    }
    if (!session_ || rejected_) return std::nullopt;
    if (guardSeed_ && guardsSeen_ < 16) {
        ++guardsSeen_;
        if (byte != guardByte(guardsSeen_, *guardSeed_)) rejected_ = true;
        return std::nullopt;
    }
    return session_->onDataByte(context, byte);
}

void CommandEngine::reset() {
    session_.reset();
    guardSeed_.reset();
    guardsSeen_ = 0;
    rejected_ = false;
}

} // namespace ctl::sim
