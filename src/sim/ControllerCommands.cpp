#include "sim/ControllerCommands.h"

#include <array>
#include <span>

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
        cursor_->write(byte);
        return std::nullopt;
    }

private:
    std::optional<MemoryImage::Cursor> cursor_;
};

// The commands every family shares for its memory. A family that differs redefines
// a code here, and the commands still to come (loader streams 0x05, the unit sort
// 0x15 and EEPROM write 0x08) are added the same way.
void addFamilyCommands(Family family, bool /*inLoader*/, CommandTable& table) {
    table.define({0x0F, std::nullopt, make<SetAddress>()});
    if (family == Family::Kv) table.define({kCmdInformation, std::nullopt, &makeInformationRead});
    table.define({0x12, std::nullopt, make<ByteRead>()});
    table.define({0x10, lc::kSeedSectorWrite, make<SectorWrite>()});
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
