/*
 * Carries out a one-byte-at-a-time RTS/CTS handshake with a controller over a Port. Received bytes
 * and CTS changes come in as listener calls; the operation flags, searched in a fixed order,
 * decide whose handlers get them, and those handlers answer through the line primitives. The baud
 * switch and the restart into the loader take the same route: a start method sets a flag and
 * raises RTS, then send and after handlers alternate until the last cycle. Both need
 * LinkRegisterCtsTrigger() on an open port first, since CTS changes are ignored until then. A line
 * failure clears the flags before the operation's hook hears of it.
 */
#include "core/link/SerialLink.h"

#include <algorithm>
#include <utility>

#include "core/common/MessageTexts.h"
#include "core/common/LinkConstants.h"

namespace ctl {
namespace {

// A rate's position is the code sent to the controller, so the order is part of the protocol:
// 57600 stands at position 4 and goes out as 4.
constexpr std::array<int, 6> kLinkBaudRates = {2400, 9600, 19200, 38400, 57600, 115200};

using F = OpFlag;

// Data dispatch: three independent groups, the first set flag of each gets the byte.
constexpr std::array kDataGroupA = {F::opContact, F::opIdentRead, F::opBootInfoRead,
                                    F::opLetoltes2};
constexpr std::array kDataGroupB = {F::opLetoltes7,  F::opLetoltes8,  F::opLetoltes9,
                                    F::opLetoltes10, F::opLetoltes11, F::opLetoltes12,
                                    F::opLetoltes13};
constexpr std::array kDataGroupC = {
    F::opKv8AdatOlv,       F::opUpgrDorv12Data,  F::opDorv12AdatOlv,     F::opUpgrHalc8Data,
    F::opHalc8AdatOlv,     F::opTamDig32uAdatOlv, F::opTamDig64uAdatOlv, F::opUpgrTamDigiData,
    F::opUpgrTamDigi64Data, F::opQz1AdatOlv};

// Modem-status dispatch: group A first set flag only, then opLetoltes5 and opLetoltes6
// each on its own, then group C first set flag only.
constexpr std::array kModemGroupA = {F::opBaudSwitch, F::opIdentRead, F::opBootInfoRead,
                                     F::opLetoltes1,  F::opLetoltes2, F::opLetoltes3,
                                     F::opLetoltes4};
constexpr std::array kModemSingles = {F::opLetoltes5, F::opLetoltes6};
constexpr std::array kModemGroupC = {
    F::opLetoltes7,        F::opLetoltes8,        F::opLetoltes9,        F::opLetoltes10,
    F::opLetoltes11,       F::opLetoltes12,       F::opLetoltes13,       F::opUpgrKv8Ph1,
    F::opUpgrKv8Data,      F::opKv8AdatOlv,       F::opUpgrDorv12Ph1,    F::opUpgrDorv12Data,
    F::opDorv12AdatOlv,    F::opUpgrHalc8Ph1,     F::opUpgrHalc8Data,    F::opHalc8AdatOlv,
    F::opBootEnter,        F::opUpgrTamDigiPh1,   F::opUpgrTamDigiPh2,   F::opUpgrTamDigiPh3,
    F::opTamDig32uAdatOlv, F::opUpgrTamDigiPh4,   F::opUpgrTamDigiData,  F::opUpgrTamDigi64Ph1,
    F::opUpgrTamDigi64Ph2, F::opUpgrTamDigi64Ph3, F::opTamDig64uAdatOlv, F::opUpgrTamDigi64Ph4,
    F::opUpgrTamDigi64Data, F::opUpgrVnt768Ph1,   F::opUpgrVnt768Ph2,    F::opUpgrVnt768Ph3,
    F::opUpgrVnt768Ph4,    F::opUpgrVnt768Data,   F::opUpgrQz1Ph1,       F::opUpgrQz1Ph2,
    F::opUpgrQz1Ph3,       F::opUpgrQz1Ph4,       F::opQz1AdatOlv,       F::opUpgrQz1Data,
    F::opDisconnect};

// The result points into the group, not into the flags, so it stays valid when the handler it
// leads to clears or sets flags. Null when no flag of the group is set.
template <std::size_t N>
const OpFlag* firstSet(const std::array<OpFlag, N>& group, const std::array<bool, kOpFlagCount>& flags) {
    for (const OpFlag& flag : group) {
        if (flags[index(flag)]) return &flag;
    }
    return nullptr;
}

} // namespace

std::uint8_t GuardByte(int i, std::uint8_t seed) {
    const auto& table = link_constants::kGuardTable;
    if (i < 1 || i > static_cast<int>(table.size())) return seed; // outside 1..16: no entry
    // i counts from 1, the table from 0. The sum wraps at 8 bits: an entry of 0xF0 with seed 0x20
    // would give 0x10.
    return static_cast<std::uint8_t>(table[static_cast<std::size_t>(i - 1)] + seed);
}

std::uint8_t BaudCode(int rate) {
    const auto* found = std::find(kLinkBaudRates.begin(), kLinkBaudRates.end(), rate);
    // 9600 gives 1. A result of 0 means either 2400 or an unlisted rate; IsLinkBaudRate() tells
    // the two apart.
    return found == kLinkBaudRates.end() ? 0 : static_cast<std::uint8_t>(found - kLinkBaudRates.begin());
}

bool IsLinkBaudRate(int rate) {
    return std::find(kLinkBaudRates.begin(), kLinkBaudRates.end(), rate) != kLinkBaudRates.end();
}

SerialLink::SerialLink(Scheduler& scheduler, Port* port) : scheduler_(scheduler) {
    setHandlers(OpFlag::opBaudSwitch,
                {{}, [this] { baudSwitchSend(); }, [this] { baudSwitchAfter(); }});
    setHandlers(OpFlag::opBootEnter,
                {{}, [this] { bootEnterSend(); }, [this] { bootEnterAfter(); }});
    // Last, so that both link-level handlers are in place before the port can report anything.
    setPort(port);
}

// Tasks still queued on the scheduler hold only a weak reference to alive_ and return without
// touching the link once it is gone.
SerialLink::~SerialLink() {
    *alive_ = false;
    if (port_) port_->setListener(nullptr);
}

void SerialLink::setPort(Port* port) {
    // Setting the same port again must not close a line in use.
    if (port_ == port) return;
    if (port_) {
        // Closed while port_ still names the old port, because LinkClose() works on port_.
        LinkClose();
        port_->setListener(nullptr);
    }
    port_ = port;
    if (port_) port_->setListener(this);
}

// ---- Primitives ----

Result<void> SerialLink::LinkOpen() {
    if (!port_) return makeError(Tx(msgNoPortSelected));
    if (port_->isOpen()) return {};
    // A registration does not carry over to a new connection; CTS changes stay unserved until
    // LinkRegisterCtsTrigger().
    gCtsTrigger = false;
    auto opened = port_->open();
    // Taken only after a successful open, so a failed one leaves no hold behind.
    if (opened) fineTimer_.emplace();
    return opened;
}

void SerialLink::LinkClose() {
    // Cleared before the close, so that a CTS change reported while the port closes is ignored.
    // Flags and hooks stay as they are.
    gCtsTrigger = false;
    if (port_ && port_->isOpen()) port_->close();
    fineTimer_.reset();
}

bool SerialLink::LinkIsOpen() const { return port_ && port_->isOpen(); }

bool SerialLink::LinkConnecting() const { return port_ && port_->connecting(); }

void SerialLink::LinkSetBaud(int rate) {
    if (!port_) return;
    // The caller gets no result: failFromPrimitive() clears the flags, closes the port and reports
    // the failure later from the loop.
    if (auto set = port_->setBaud(rate); !set) failFromPrimitive(set.error());
}

int SerialLink::LinkBaud() const { return port_ ? port_->baud() : 0; }

void SerialLink::LinkSetParity(Parity parity) {
    // LinkSendData() comes through here for each byte. In a baud switch the first guard byte
    // changes mark to space, and the 16 sends after it return here.
    if (!port_ || port_->parity() == parity) return;
    if (auto set = port_->setParity(parity); !set) failFromPrimitive(set.error());
}

Parity SerialLink::LinkParity() const { return port_ ? port_->parity() : Parity::Space; }

void SerialLink::LinkRaiseRts() {
    if (LinkIsOpen()) port_->setRts(true);
}

void SerialLink::LinkDropRts() {
    if (LinkIsOpen()) port_->setRts(false);
}

void SerialLink::LinkSendCommand(std::uint8_t command) {
    LinkSetParity(Parity::Mark);
    LinkSendByte(command);
}

void SerialLink::LinkSendData(std::uint8_t data) {
    LinkSetParity(Parity::Space);
    LinkSendByte(data);
}

void SerialLink::LinkSendByte(std::uint8_t byte) {
    gOutByte = byte;
    if (LinkIsOpen()) port_->writeByte(gOutByte);
}

std::size_t SerialLink::LinkUnsentBytes() const { return LinkIsOpen() ? port_->unsentBytes() : 0; }

void SerialLink::LinkDiscardInput() {
    if (!LinkIsOpen()) return;
    // Also ends when a read yields nothing, even if the port still counts bytes as waiting.
    while (port_->bytesWaiting() > 0 && port_->readByte()) {
    }
}

void SerialLink::LinkRegisterCtsTrigger() { gCtsTrigger = LinkIsOpen(); }

// ---- Flags and operations ----

void SerialLink::setHandlers(OpFlag flag, OpHandlers handlers, const void* owner) {
    handlers_[index(flag)] = std::move(handlers);
    owners_[index(flag)] = owner;
}

void SerialLink::clearHandlers(OpFlag flag) {
    handlers_[index(flag)] = OpHandlers{};
    owners_[index(flag)] = nullptr;
}

void SerialLink::clearHandlers(OpFlag flag, const void* owner) {
    // If another owner has registered since, its handlers stay.
    if (owners_[index(flag)] == owner) clearHandlers(flag);
}

void SerialLink::clearAllOps() { flags_.fill(false); }

bool SerialLink::anyOp() const {
    return std::any_of(flags_.begin(), flags_.end(), [](bool on) { return on; });
}

void SerialLink::beginOperation(OperationHooks hooks) {
    clearAllOps();
    baudSwitchDone_ = nullptr;
    bootEnterDone_ = nullptr;
    // The new hooks are installed before the old operation is told, so its onSuperseded must not
    // call endOperation(): that would drop the hooks of the new one.
    const auto superseded = std::exchange(hooks_, std::move(hooks)).onSuperseded;
    if (superseded) superseded();
}

void SerialLink::endOperation() { hooks_ = OperationHooks{}; }

void SerialLink::setLineLostHandler(std::function<void(const Error&)> handler) {
    lineLost_ = std::move(handler);
}

void SerialLink::activity() {
    if (hooks_.onActivity) hooks_.onActivity();
}

void SerialLink::reportFailure(const Error& error) {
    clearAllOps();
    gCtsTrigger = false;
    // Copies: a hook may begin another operation and replace them.
    const auto onFailure = hooks_.onFailure;
    const auto lineLost = lineLost_;
    // Emptied before the calls, so that an operation begun inside onFailure keeps its own hooks
    // and the failed one is told only once.
    hooks_ = OperationHooks{};
    if (onFailure) onFailure(error);
    if (lineLost) lineLost(error);
}

void SerialLink::failFromPrimitive(const Error& error) {
    clearAllOps(); // no handler may act on the failed line any more
    if (port_) port_->close();
    gCtsTrigger = false;
    // Reported from the loop, not from inside the handler that hit the failure.
    std::weak_ptr<bool> alive = alive_;
    // The error is captured by value, as the reference belongs to a local of the calling primitive
    // that is gone when the task runs.
    scheduler_.post([this, alive, error] {
        if (auto still = alive.lock(); still && *still) reportFailure(error);
    });
}

// ---- Dispatchers ----

void SerialLink::serveByte(OpFlag flag, std::uint8_t byte) {
    // The handler runs in place, not from a copy, so it must not replace or clear its own flag's
    // handlers while running. The same holds in serveCts().
    if (auto& handler = handlers_[index(flag)].onByte) handler(byte);
}

void SerialLink::serveCts(OpFlag flag, bool high) {
    auto& handlers = handlers_[index(flag)];
    auto& handler = high ? handlers.onSend : handlers.onAfter;
    // Before the handler and even when there is none, so the watchdog restarts on the CTS change
    // itself.
    activity();
    if (handler) handler();
}

void SerialLink::onDataAvailable() {
    if (!LinkIsOpen()) return;
    if (port_->bytesWaiting() == 0) return; // already read by an earlier dispatch
    const auto received = port_->readByte();
    if (!received) return;
    const std::uint8_t b = *received;
    // The flags are read afresh for each group: if a handler of group A sets a flag of group B,
    // that flag's handler gets this same byte too. With no flag set the byte is read and dropped.
    if (const OpFlag* flag = firstSet(kDataGroupA, flags_)) serveByte(*flag, b);
    if (const OpFlag* flag = firstSet(kDataGroupB, flags_)) serveByte(*flag, b);
    if (const OpFlag* flag = firstSet(kDataGroupC, flags_)) serveByte(*flag, b);
    // One byte per notification. A port that reports a burst with one notification
    // gets another dispatch from the loop for each further byte.
    if (LinkIsOpen() && port_->bytesWaiting() > 0 && !redispatchQueued_) {
        // Keeps one redispatch queued at a time. A burst of three bytes takes this call and two
        // posted ones, each posting the next while bytes remain.
        redispatchQueued_ = true;
        std::weak_ptr<bool> alive = alive_;
        scheduler_.post([this, alive] {
            if (auto still = alive.lock(); !still || !*still) return;
            // Reset before the call, or onDataAvailable() could not queue the dispatch for the
            // byte after this one.
            redispatchQueued_ = false;
            onDataAvailable();
        });
    }
}

void SerialLink::onCtsChanged() {
    if (!LinkIsOpen() || !gCtsTrigger) return;
    const bool high = port_->cts(); // read once: the same level for every group
    if (const OpFlag* flag = firstSet(kModemGroupA, flags_)) serveCts(*flag, high);
    // A flag set by the group A handler just served is already seen here and gets the same change
    // at the same level.
    for (OpFlag flag : kModemSingles) {
        if (flags_[index(flag)]) serveCts(flag, high);
    }
    if (const OpFlag* flag = firstSet(kModemGroupC, flags_)) serveCts(*flag, high);
    // Re-arm: the port reports every change, so the registration just stays while
    // the port is open.
    gCtsTrigger = LinkIsOpen();
}

void SerialLink::onPortFailed(const Error& error) {
    fineTimer_.reset(); // the port closed itself
    reportFailure(error);
}

// ---- Baud switch ----

void SerialLink::startBaudSwitch(std::function<void()> done) {
    baudSwitchDone_ = std::move(done);
    trace_.phase("baud switch");
    gBaudStep = 0;
    // Step counter and flag are set before RTS rises, because the controller's CTS answer is
    // routed by the flag and read against the counter.
    setOp(OpFlag::opBaudSwitch, true);
    LinkRaiseRts();
}

void SerialLink::baudSwitchSend() {
    if (gBaudStep >= kGuardedCommandCycles) return; // a stray rise after the last cycle
    // Step 0 sends the command with mark parity, steps 1 to 16 the guard bytes and step 17 the
    // baud code, 18 cycles in all.
    if (gBaudStep == 0) {
        LinkSetParity(Parity::Mark);
        LinkRaiseRts();
        LinkSendByte(kCmdBaudSwitch);
    } else if (gBaudStep <= 16) {
        LinkSendData(GuardByte(gBaudStep, link_constants::kSeedBaudSwitch));
    } else {
        LinkSendData(BaudCode(gBaudRate));
    }
    // Counted before RTS drops: the CTS fall that follows makes baudSwitchAfter() compare the new
    // value. It is 18 after the baud code, which ends the command.
    ++gBaudStep;
    LinkDropRts();
}

void SerialLink::baudSwitchAfter() {
    if (gBaudStep < kGuardedCommandCycles) {
        LinkRaiseRts();
        return;
    }
    setOp(OpFlag::opBaudSwitch, false);
    // The controller now runs at the rate of the code it was sent. For a configured
    // rate outside the six that code is 0 (2400 baud): follow it there too, or a
    // controller contacted at 9600 would be lost.
    LinkSetBaud(kLinkBaudRates[BaudCode(gBaudRate)]);
    // The member is emptied before the call, so `done` may start another baud switch and store a
    // new callback.
    if (auto done = std::exchange(baudSwitchDone_, nullptr)) done();
}

// ---- Restart into the loader ----

void SerialLink::startBootEnter(std::function<void()> done) {
    bootEnterDone_ = std::move(done);
    trace_.phase("restart into loader");
    // bootEnterSend() sets no parity at step 0, so the command byte relies on mark being set here.
    LinkSetParity(Parity::Mark);
    gStepCount = 0;
    setOp(OpFlag::opBootEnter, true);
    LinkRaiseRts();
}

void SerialLink::bootEnterSend() {
    // Stays 0x00 for the 18th cycle (step 17), which goes out with the space parity left by the
    // guard bytes.
    std::uint8_t byte = 0x00;
    if (gStepCount == 0) {
        byte = kCmdBootEnter;
    } else if (gStepCount <= 16) {
        LinkSetParity(Parity::Space);
        byte = GuardByte(gStepCount, link_constants::kSeedBootEnter);
    }
    LinkSendByte(byte);
    ++gStepCount;
    LinkDropRts();
}

void SerialLink::bootEnterAfter() {
    // The counter has already moved on: 17 after the last guard byte asks for one more cycle, 18
    // ends the command.
    if (gStepCount <= 17) {
        LinkRaiseRts();
        return;
    }
    setOp(OpFlag::opBootEnter, false);
    // opDisconnect stands behind opBootEnter in group C, so left set it would be the next flag
    // served.
    setOp(OpFlag::opDisconnect, false);
    // Must precede the close, as LinkDropRts() does nothing on a closed port.
    LinkDropRts();
    LinkClose();
    // Runs with the port closed: to go on, the caller has to open it and register the CTS trigger
    // again.
    if (auto done = std::exchange(bootEnterDone_, nullptr)) done();
}

const char* opFlagName(OpFlag flag) {
    // The names must follow the order of index(flag). A missing entry at the end would still
    // compile and yield a null pointer.
    static constexpr std::array<const char*, kOpFlagCount> kNames = {
        "opContact", "opIdentRead", "opBootInfoRead", "opBaudSwitch", "opBootEnter",
        "opDisconnect", "opLetoltes1", "opLetoltes2", "opLetoltes3", "opLetoltes4",
        "opLetoltes5", "opLetoltes6", "opLetoltes7", "opLetoltes8", "opLetoltes9",
        "opLetoltes10", "opLetoltes11", "opLetoltes12", "opLetoltes13", "opKv8AdatOlv",
        "opDorv12AdatOlv", "opTamDig32uAdatOlv", "opHalc8AdatOlv", "opTamDig64uAdatOlv",
        "opQz1AdatOlv", "opUpgrKv8Ph1", "opUpgrKv8Data", "opUpgrDorv12Ph1",
        "opUpgrDorv12Data", "opUpgrHalc8Ph1", "opUpgrHalc8Data", "opUpgrTamDigiPh1",
        "opUpgrTamDigiPh2", "opUpgrTamDigiPh3", "opUpgrTamDigiPh4", "opUpgrTamDigiData",
        "opUpgrTamDigi64Ph1", "opUpgrTamDigi64Ph2", "opUpgrTamDigi64Ph3",
        "opUpgrTamDigi64Ph4", "opUpgrTamDigi64Data", "opUpgrVnt768Ph1", "opUpgrVnt768Ph2",
        "opUpgrVnt768Ph3", "opUpgrVnt768Ph4", "opUpgrVnt768Data", "opUpgrQz1Ph1",
        "opUpgrQz1Ph2", "opUpgrQz1Ph3", "opUpgrQz1Ph4", "opUpgrQz1Data"};
    return kNames[index(flag)];
}

} // namespace ctl
