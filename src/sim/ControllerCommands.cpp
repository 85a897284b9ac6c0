#include "sim/ControllerCommands.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "sim/ControllerConstants.h"
#include "sim/InformationBlock.h"
#include "sim/UnitLibraryCommands.h"

namespace ctl::sim {
namespace lc = constants;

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

void defineCommon(CommandTable& table) {
    table.define({0x02, std::nullopt, sessionOf<BlockRead>(true)});
    table.define({0x04, std::nullopt, sessionOf<BlockRead>(false)});
    table.define({0x0B, lc::kSeedBaudSwitch, sessionOf<BaudSwitch>()});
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
        if (CommandRecord* record = context.logRecord()) record->address = context.addressRegister();
        return std::nullopt;
    }

private:
    int received_ = 0;
};

// 0x12: the command byte and every clock byte 0x12 after it are answered by the next
// byte of memory from the address counter on, through the read buffer.
class ByteRead final : public CommandSession {
public:
    std::optional<std::uint8_t> onCommandByte(ControllerContext& context) override {
        ReadBuffer& buffer = context.readBuffer();
        const std::uint32_t address = context.addressRegister();
        const std::optional<std::uint32_t> held = buffer.block();
        if (buffer.begin(address)) {
            context.note("stale bytes: the read at 0x" + hex(address, 6) + " answers the buffer of " +
                         (held ? "block 0x" + hex(*held, 0) : std::string("no block")));
        }
        return buffer.next();
    }
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (byte != kCmdByteRead) {
            if (!warned_) context.note("a clock byte other than 0x12 is not answered");
            warned_ = true;
            return std::nullopt;
        }
        return context.readBuffer().next();
    }

private:
    static std::string hex(std::uint32_t value, int digits) {
        char text[16];
        std::snprintf(text, sizeof text, "%0*X", digits, value);
        return text;
    }
    static constexpr std::uint8_t kCmdByteRead = 0x12;
    bool warned_ = false;
};

// 0x10 after its guards: every data byte is written at the address counter on.
class SectorWrite final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (!cursor_) {
            context.sectorWriteStarts(context.addressRegister());
            cursor_ = context.memory().at(context.addressRegister());
        }
        cursor_->write(context.storedByte(byte));
        return std::nullopt;
    }

private:
    std::optional<MemoryImage::Cursor> cursor_;
};

// 0x15 after its guards: the closing 0x15 asks the unit library to sort itself at the
// address counter.
class UnitSort final : public CommandSession {
public:
    std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) override {
        if (done_) return std::nullopt;
        if (byte == 0x15) {
            context.unitSortRequested(context.addressRegister());
        } else {
            context.note("the sort's closing byte is not 0x15");
        }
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
            loaderGuards_ = loaderGuards_ && byte == lc::kLoaderGuards[static_cast<std::size_t>(guards_ - 1)];
            streamGuards_ = streamGuards_ && byte == guardByte(guards_, lc::kSeedStream05);
            return std::nullopt;
        }
        if (data_.size() < kMaxStream) data_.push_back(byte);
        return std::nullopt;
    }
    void onEnd(ControllerContext& context) override {
        if (guards_ < 16) return context.note("the stream ended inside its guard bytes");
        const std::size_t half = data_.size() / 2;
        if (data_.size() % 2 != 0 || !std::equal(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(half),
                                                 data_.begin() + static_cast<std::ptrdiff_t>(half))) {
            return context.note("the stream is not one section sent twice: it is not taken");
        }
        if (loaderGuards_ && acceptsLoader_) {
            context.loaderStreamReceived(half > 0 ? data_.front() : context.options().loaderCode);
        } else if (streamGuards_) {
            context.sectionStreamReceived();
        } else {
            context.note(loaderGuards_ ? "a loader stream is taken only by the loader"
                                       : "the guard bytes are neither a loader's nor a section's");
        }
    }
    bool takesGuardByte() const override { return guards_ < 16; }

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
        if (!set_) {
            context.addressRegister() = byte;
            if (CommandRecord* record = context.logRecord()) record->address = byte;
        }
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

// The commands every family shares for its memory, and the family's own. A family
// that differs redefines a code here.
void addFamilyCommands(Family family, bool inLoader, CommandTable& table) {
    table.define({0x0F, std::nullopt, sessionOf<SetAddress>()});
    if (family == Family::Kv) table.define({kCmdInformation, std::nullopt, informationRead()});
    table.define({0x12, std::nullopt, sessionOf<ByteRead>()});
    table.define({0x10, lc::kSeedSectorWrite, sessionOf<SectorWrite>()});
    // The stream checks its guards itself: the loader takes two kinds of stream.
    table.define({0x05, std::nullopt, sessionOf<UpgradeStream>(inLoader)});
    if (family == Family::Digi32U || family == Family::Digi64U) {
        table.define({0x15, lc::kSeedAlphabeticalSort, sessionOf<UnitSort>()});
    }
    if (family == Family::UnitLibrary) addUnitLibraryCommands(table);
    if (family == Family::Kv) {
        table.define({0x07, std::nullopt, sessionOf<EepromAddress>()});
        table.define({0x08, lc::kSeedEepromWrite, sessionOf<EepromWrite>()});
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
    firmware.define({0x13, lc::kSeedDisconnect, sessionOf<Disconnect>()});
    firmware.define({0x14, lc::kSeedBootEnter, sessionOf<BootEnter>()});
    addFamilyCommands(family, false, firmware);
    return firmware;
}

CommandTable loaderCommands(Family family) {
    CommandTable loader;
    defineCommon(loader);
    loader.define({0x13, std::nullopt, sessionOf<LoaderDisconnect>()});
    addFamilyCommands(family, true, loader);
    return loader;
}

std::uint8_t guardByte(int i, std::uint8_t seed) { return lc::guardByte(i, seed); }

int rateOfBaudCode(std::uint8_t code) {
    constexpr std::array<int, 6> kRates = {2400, 9600, 19200, 38400, 57600, 115200};
    return code < kRates.size() ? kRates[code] : 0;
}

std::optional<std::uint8_t> CommandEngine::onByte(ControllerContext& context, std::uint8_t byte, Parity parity) {
    if (parity == Parity::Mark) {
        if (session_ && !rejected_) session_->onEnd(context);
        reset();
        context.commandBegins(byte);
        const CommandDefinition* definition = context.commandTable().find(byte);
        if (definition == nullptr) { // unknown command: it and its bytes are ignored
            context.note("unknown command");
            return std::nullopt;
        }
        session_ = SessionInStorage(definition->create(storage_));
        guardSeed_ = definition->guardSeed;
        return answered(context, session_->onCommandByte(context));
    }
    CommandRecord* record = context.logRecord();
    if (!session_ || rejected_) {
        if (record) record->data.push_back(byte);
        return std::nullopt;
    }
    if (guardSeed_ && guardsSeen_ < 16) {
        ++guardsSeen_;
        if (record) record->guards.push_back(byte);
        if (byte != guardByte(guardsSeen_, *guardSeed_)) {
            rejected_ = true;
            context.note("wrong guard byte " + std::to_string(guardsSeen_) + ": the command is ignored");
        }
        return std::nullopt;
    }
    if (record) (session_->takesGuardByte() ? record->guards : record->data).push_back(byte);
    return answered(context, session_->onDataByte(context, byte));
}

std::optional<std::uint8_t> CommandEngine::answered(ControllerContext& context, std::optional<std::uint8_t> answer) {
    if (answer) {
        if (CommandRecord* record = context.logRecord()) record->answers.push_back(*answer);
    }
    return answer;
}

void CommandEngine::reset() {
    session_.reset();
    guardSeed_.reset();
    guardsSeen_ = 0;
    rejected_ = false;
}

} // namespace ctl::sim
