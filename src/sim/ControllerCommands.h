// The commands a simulated controller understands, as a table run by one engine.
//
// A command starts with its command byte (mark parity); the space-parity bytes that
// follow (parameters, data, clock bytes) go to the same command until the next command
// byte. A guarded command first takes its 16 guard bytes GuardByte(i, seed); a wrong
// guard byte makes the controller ignore the rest of that command.
//
// Every family understands, besides the link commands (0x02 identity, 0x04 boot
// information, 0x0B baud switch, 0x13 disconnect, 0x14 restart into the loader):
//   0x0F set address: 3 address bytes low first (2 for the KV family's 16-bit memory);
//   0x12 byte read: the command byte and each clock byte 0x12 after it are answered
//        with the next memory byte from the address on, through the page buffer of a
//        paged memory (ReadBuffer.h);
//   0x10 sector write (guarded): each data byte is written from the address on.
// Paged memories run on across blocks as MemoryImage describes. What the controller
// refuses or breaks on it says in the command log (CommandLog.h).
//
// Extending: a family adds or replaces commands in addFamilyCommands
// (ControllerCommands.cpp), e.g. for the loader streams or the unit sort:
//
//   table.define({0x15, kSeedAlphabeticalSort, sessionOf<Sort>()});
//
// where the session uses ControllerContext::memory() and addressRegister(). Answers
// are one byte per received byte; a session returns std::nullopt for "no answer".
// The unit-library family's commands are in UnitLibraryCommands.h.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "core/link/Port.h"
#include "sim/CommandLog.h"
#include "sim/ControllerModels.h"
#include "sim/IdentityBlock.h"
#include "sim/MemoryImage.h"
#include "sim/ReadBuffer.h"

namespace ctl::sim {

inline constexpr std::size_t kUnitLibraryCapacity = 16;

class CommandTable;

// What a command may see and change of its controller.
class ControllerContext {
public:
    virtual ~ControllerContext() = default;
    virtual const ControllerOptions& options() const = 0;
    virtual const IdentityBlock& identityBlock() const = 0;
    virtual const BootBlock& bootBlock() const = 0;
    virtual MemoryImage& memory() = 0;
    // The commands the controller understands now (its firmware's, or its loader's).
    virtual const CommandTable& commandTable() const = 0;
    // The path byte reads take through the memory (a paged memory's page buffer).
    virtual ReadBuffer& readBuffer() = 0;
    // The controller's address counter, set by an address command and used by the
    // memory commands that follow it.
    virtual std::uint32_t& addressRegister() = 0;
    // Runs `action` when the current handshake cycle has ended (CTS dropped): a baud
    // switch, the end of the contact or a restart takes effect only then.
    virtual void atCycleEnd(std::function<void()> action) = 0;
    virtual void switchBaud(int rate) = 0;
    // Back to waiting for contact at the contact baud.
    virtual void endContact() = 0;
    // Restarts into the loader: firmware missing, answers "LDR", contact baud.
    virtual void restartIntoLoader() = 0;
    // The KV family's EEPROM (its information block is bytes 0..253).
    virtual std::array<std::uint8_t, 256>& eeprom() = 0;
    // A command byte arrived; the command it starts has not begun yet (the one before
    // has ended). The controller's own sequences (an upgrade's phases) look at it.
    virtual void commandBegins(std::uint8_t code) = 0;
    // The record of the command in progress while the command log is on, else null.
    virtual CommandRecord* logRecord() = 0;
    // Says in the command's record what the controller refused or broke on.
    virtual void note(const std::string& text) = 0;
    // An upgrade stream arrived whole (both copies equal). A loader stream brings the
    // loader code of the new loader. A firmware section stream installs the firmware
    // of a one-phase upgrade at once; in a four-phase upgrade section 3 must follow it
    // in this contact, at the family's addresses (phase 4).
    virtual void loaderStreamReceived(std::uint8_t newLoaderCode) = 0;
    virtual void sectionStreamReceived() = 0;
    // A sector write's data begins at `address`, after its guards.
    virtual void sectorWriteStarts(std::uint32_t address) = 0;
    // The byte a sector write stores for `byte` (a memory fault may change it).
    virtual std::uint8_t storedByte(std::uint8_t byte) = 0;
    // The unit library was asked to sort itself at `address`; it does so only at the
    // address of a unit's last part that was just written.
    virtual void unitSortRequested(std::uint32_t address) = 0;
    // The unit-library controllers' check of the firmware section 1 received in this
    // contact (nothing before one arrived).
    virtual std::optional<std::uint8_t>& unitFirmwareCheck() = 0;
    // The unit library's stored profile names (the controller holds at most
    // kUnitLibraryCapacity), and the name of the profile being downloaded.
    virtual std::vector<std::string>& unitProfiles() = 0;
    virtual std::string& pendingProfileName() = 0;
    // The answer to the last byte of a name check: above 98 when the name is stored.
    virtual std::uint8_t nameCheckAnswer(bool stored) = 0;
};

// One running command, from its command byte to the next command byte.
class CommandSession {
public:
    virtual ~CommandSession() = default;
    // The command byte itself arrived (after it, for a guarded command, the guards).
    virtual std::optional<std::uint8_t> onCommandByte(ControllerContext&) { return std::nullopt; }
    // A space-parity byte after the command byte (and after the guards, if guarded).
    virtual std::optional<std::uint8_t> onDataByte(ControllerContext& context, std::uint8_t byte) = 0;
    // The next command byte arrived: the command is complete.
    virtual void onEnd(ControllerContext&) {}
    // A command that checks its guard bytes itself: the next byte is one of them.
    virtual bool takesGuardByte() const { return false; }
};

// A controller runs one command at a time: its session lives in one fixed block of
// storage that every command byte reuses, so a transfer allocates nothing per command.
inline constexpr std::size_t kSessionStorage = 192;
struct SessionStorage {
    alignas(std::max_align_t) unsigned char bytes[kSessionStorage];
};
struct SessionEnd {
    void operator()(CommandSession* session) const { session->~CommandSession(); }
};
using SessionInStorage = std::unique_ptr<CommandSession, SessionEnd>;
// Makes a command's session in `storage` (empty before the call).
using SessionFactory = std::function<CommandSession*(SessionStorage& storage)>;

struct CommandDefinition {
    std::uint8_t code = 0;
    std::optional<std::uint8_t> guardSeed; // set: 16 guard bytes follow the command byte
    SessionFactory create;
};

// A table entry's factory: each command byte gets a new Session(args...).
template <typename Session, typename... Args>
SessionFactory sessionOf(Args... args) {
    static_assert(sizeof(Session) <= kSessionStorage && alignof(Session) <= alignof(std::max_align_t),
                  "a command session must fit the controller's session storage");
    return [=](SessionStorage& storage) -> CommandSession* { return ::new (storage.bytes) Session(args...); };
}

class CommandTable {
public:
    // Adds the command, replacing one with the same code.
    void define(CommandDefinition definition);
    void remove(std::uint8_t code);
    const CommandDefinition* find(std::uint8_t code) const;

private:
    std::map<std::uint8_t, CommandDefinition> commands_;
};

// The commands of a running firmware, and of the loader a controller without usable
// firmware sits in; both with the family's own commands added.
CommandTable firmwareCommands(Family family);
CommandTable loaderCommands(Family family);

// The i-th guard byte (i = 1..16) of a guarded command with `seed`.
std::uint8_t guardByte(int i, std::uint8_t seed);
// The rate of a baud code 0..5 (2400..115200); 0 when the code is not one of them.
int rateOfBaudCode(std::uint8_t code);

// Routes received bytes to the command they belong to.
class CommandEngine {
public:
    CommandEngine() = default;
    CommandEngine(const CommandEngine&) = delete; // the session lives in this object
    CommandEngine& operator=(const CommandEngine&) = delete;

    // The answer byte to `byte`, if any. A command byte is looked up in the table the
    // controller runs once the command before has ended (which may have installed a
    // firmware).
    std::optional<std::uint8_t> onByte(ControllerContext& context, std::uint8_t byte, Parity parity);
    // Forgets the command in progress.
    void reset();

private:
    static std::optional<std::uint8_t> answered(ControllerContext& context, std::optional<std::uint8_t> answer);

    SessionStorage storage_;
    SessionInStorage session_; // in storage_
    std::optional<std::uint8_t> guardSeed_;
    int guardsSeen_ = 0;
    bool rejected_ = false;
};

} // namespace ctl::sim
