#include "sim/ControllerSimulator.h"

#include "sim/InformationBlock.h"
#include "sim/MemorySeed.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>

#include "core/common/MessageTexts.h"
#include "sim/ControllerConstants.h"
#include "sim/SimRandom.h"

namespace ctl::sim {
namespace lc = constants;

namespace {
enum RandomStream : std::uint64_t { kGarbleStream = 1, kFaultStream = 2, kAnswerStream = 4 };

std::string hexAddress(std::uint32_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", address);
    return text;
}
} // namespace

struct ControllerSimulator::Core final : ControllerContext,
                                         std::enable_shared_from_this<ControllerSimulator::Core> {
    Core(Scheduler& s, SimulatorSetup st)
        : scheduler(s),
          setup(std::move(st)),
          memoryImage(familyProfile(setup.controller.family).memory),
          firmwareTable(sim::firmwareCommands(setup.controller.family)),
          loaderTable(sim::loaderCommands(setup.controller.family)),
          garbleRandom(SimRandom::stream(setup.faults.seed, kGarbleStream)),
          faultRandom(SimRandom::stream(setup.faults.seed, kFaultStream)),
          answerRandom(SimRandom::stream(setup.faults.seed, kAnswerStream)) {
        firmware = setup.controller.firmwarePresent;
        controllerBaud = setup.controller.contactBaud;
        if (setup.controller.patternMemory) seedMemoryPattern(memoryImage, setup.controller.family, setup.faults.seed);
        rebuildBlocks();
    }

    // ---------------------------------------------------------------- state
    Scheduler& scheduler;
    SimulatorSetup setup;
    MemoryImage memoryImage;
    CommandTable firmwareTable;
    CommandTable loaderTable;
    SimRandom garbleRandom;
    SimRandom faultRandom;
    SimRandom answerRandom;
    ReadBuffer pageBuffer{memoryImage};
    IdentityBlock identity{};
    BootBlock boot{};

    // host end
    HostEndListener* listener = nullptr;
    bool hostIsOpen = false;
    int hostBaud = 2400;
    Parity hostParity = Parity::Space;
    std::uint32_t hostGeneration = 0; // bytes to the host from before a close are dropped
    bool lineDropped = false;
    // The drop-at fault with a pause: the cable is out. The controller sees neither RTS
    // nor DTR of the host, and nothing passes; hostRts is what the host drives meanwhile.
    bool lineCut = false;
    bool hostRts = false;

    // wire
    Micros toControllerFreeAt = 0;
    Micros toHostFreeAt = 0;
    int bytesInFlightToController = 0;
    std::uint32_t toControllerGeneration = 0; // bytes on their way from before a close are void
    // Bytes on their way to the controller whose arrival is run late, together with the
    // answer it may lead to (see deferArrivals), oldest first.
    struct Arrival {
        Micros time;
        std::optional<std::uint8_t> byte;
        Parity parity;
        std::uint32_t generation;
    };
    std::vector<Arrival> lateArrivals;
    bool tracing = false;
    std::vector<WireRecord> records;
    bool logging = false;
    CommandLog commandLog;

    // controller
    bool firmware = true;
    bool isContacted = false;
    int controllerBaud = 2400;
    bool rts = false;
    bool ctsLevel = false;
    bool raisePending = false;
    bool dropPending = false;
    std::uint32_t ctsGeneration = 0; // a pending CTS edge of another generation is void
    bool byteThisCycle = false;
    Micros answerDoneAt = 0;
    std::uint64_t handshakeBytes = 0;
    std::uint32_t addressCounter = 0;
    CommandEngine engine;
    std::vector<std::function<void()>> cycleEndActions;
    std::optional<Micros> present; // set while one of the simulator's own events runs

    // ---------------------------------------------------------------- helpers
    // Runs `action` at `time`, which is then the controller's present. A wire event
    // follows from the due time of the event before it, not from when that one ran, so
    // a loop that runs a task late does not shift every later edge and byte.
    template <typename F>
    void at(Micros time, F action) {
        std::weak_ptr<Core> weak = weak_from_this();
        scheduler.postAt(time, [weak, time, action]() mutable {
            if (auto self = weak.lock()) {
                const PresentScope present(*self, time);
                action(*self);
            }
        });
    }

    // The controller's present while a call runs: the due time of the simulator's own
    // event, or, for a call from the host end, the moment the host makes it. A host
    // that reacts late to an event (a loop that woke late, a busy machine) is late on
    // the wire too, as with a real controller: the line time shows the program's
    // latency, and deliveryLateness() how late each event reached the host.
    struct PresentScope {
        PresentScope(Core& core, Micros time) : core(core), saved(core.present) { core.present = time; }
        ~PresentScope() { core.present = saved; }
        PresentScope(const PresentScope&) = delete;
        PresentScope& operator=(const PresentScope&) = delete;
        Core& core;
        std::optional<Micros> saved;
    };
    Micros now() const { return present ? *present : scheduler.now(); }
    PresentScope hostCall() {
        const Micros time = present ? std::max(*present, scheduler.now()) : scheduler.now();
        if (!lateArrivals.empty()) catchUpArrivals(time);
        return PresentScope(*this, time);
    }
    // An event of ours reaches the host now; it was due at the present.
    void delivered() {
        if (present) lateness.record(scheduler.now() - *present);
    }
    DeliveryLateness lateness;

    bool fastWire() const { return setup.controller.wire == WireTiming::Fast; }
    Micros wireByteTime(int rate) const { return fastWire() ? 0 : byteTime(rate); }
    Micros ctsDelay() const { return fastWire() ? 0 : setup.controller.ctsDelay; }

    void rebuildBlocks() {
        identity = buildIdentityBlock(setup.controller, firmware);
        boot = buildBootBlock(setup.controller);
    }

    // The firmware's commands once it runs, else the loader's.
    const CommandTable& commandTable() const override { return firmware ? firmwareTable : loaderTable; }

    bool silent() const {
        return (setup.faults.silentAfterBytes && handshakeBytes >= *setup.faults.silentAfterBytes) || flooding();
    }
    bool flooding() const { return setup.faults.floodAfterBytes && handshakeBytes >= *setup.faults.floodAfterBytes; }

    // The flood fault: a byte nobody asked for, one a byte time, until its time is up
    // or the host goes away.
    void startFlood() {
        const Micros until = now() + setup.faults.floodMicros;
        floodNext(until, hostGeneration, 0);
    }
    void floodNext(Micros until, std::uint32_t generation, std::uint8_t value) {
        if (generation != hostGeneration || now() >= until) return;
        sendToHost(value, false);
        const Micros step = std::max<Micros>(wireByteTime(controllerBaud), 1000);
        at(now() + step, [until, generation, value](Core& core) {
            core.floodNext(until, generation, static_cast<std::uint8_t>(value + 37));
        });
    }

    void record(bool toController, std::uint8_t byte, Parity parity,
                std::optional<std::uint8_t> received) {
        if (tracing) records.push_back({now(), toController, byte, parity, received});
    }

    // What a receiver at `receiverBaud` makes of a byte sent at `senderBaud`.
    std::optional<std::uint8_t> overWire(std::uint8_t byte, Parity& parity, int senderBaud,
                                         int receiverBaud) {
        if (senderBaud == receiverBaud) return byte;
        if (garbleRandom.next() & 1) return std::nullopt;
        parity = (garbleRandom.next() & 1) ? Parity::Mark : Parity::Space;
        return garbleRandom.otherByte(byte);
    }

    // ---------------------------------------------------------------- host end
    void hostWrite(std::uint8_t byte) {
        if (!hostIsOpen || lineDropped) return;
        if (lineCut) {
            record(true, byte, hostParity, std::nullopt);
            return;
        }
        Parity parity = hostParity;
        const std::optional<std::uint8_t> received =
            overWire(byte, parity, hostBaud, controllerBaud);
        record(true, byte, hostParity, received);
        const Micros start = std::max(now(), toControllerFreeAt);
        toControllerFreeAt = start + wireByteTime(hostBaud);
        ++bytesInFlightToController;
        const std::uint32_t generation = toControllerGeneration;
        if (deferArrivals()) {
            // Nothing reaches the host before an answer could, one byte time later: the
            // arrival runs then, at its own time, and its answer in the same wake-up.
            lateArrivals.push_back({toControllerFreeAt, received, parity, generation});
            const Micros latest = toControllerFreeAt + wireByteTime(controllerBaud);
            std::weak_ptr<Core> weak = weak_from_this();
            scheduler.postAt(latest, [weak, latest] {
                if (auto self = weak.lock()) self->catchUpArrivals(latest);
            });
            return;
        }
        at(toControllerFreeAt, [received, parity, generation](Core& core) {
            core.arrive(received, parity, generation);
        });
    }

    void arrive(std::optional<std::uint8_t> byte, Parity parity, std::uint32_t generation) {
        if (generation != toControllerGeneration) return;
        --bytesInFlightToController;
        onControllerReceives(byte, parity);
    }

    // Deferred arrivals on a loop whose wake-ups cost CPU. Not with the line-drop
    // fault: a drop reports to the listener at once, which a host call must not cause.
    bool deferArrivals() const {
        return scheduler.prefersFewerWakeUps() && !fastWire() && !setup.faults.dropLineAtByte;
    }

    // Runs the deferred arrivals due by `time`, each at its own time. Every host call
    // catches up first, so the host always acts on the controller as modelled.
    void catchUpArrivals(Micros time) {
        while (!lateArrivals.empty() && lateArrivals.front().time <= time) {
            const Arrival next = lateArrivals.front();
            lateArrivals.erase(lateArrivals.begin());
            const PresentScope present(*this, next.time);
            arrive(next.byte, next.parity, next.generation);
        }
    }

    void hostSetRts(bool on) {
        if (!hostIsOpen || lineDropped) on = false;
        hostRts = on;
        if (!lineCut) onRtsChanged(on);
    }

    void open() {
        hostIsOpen = true;
        lineDropped = false;
        ++hostGeneration;
    }

    // The host end went away: what was still on the wire is lost and the line is free
    // at once, so the next host does not wait behind the last one's bytes.
    void discardWire() {
        ++toControllerGeneration;
        lateArrivals.clear();
        bytesInFlightToController = 0;
        toControllerFreeAt = toHostFreeAt = now();
    }

    void close() {
        hostIsOpen = false;
        hostRts = false;
        ++hostGeneration;
        if (lineCut) return; // the controller does not see it
        onRtsChanged(false);
        // DTR off: the controller returns to waiting for contact (unless the drop fault
        // keeps its state: it does not follow DTR then).
        if (!setup.faults.dropKeepsState || !droppedOnce) resetLink();
    }

    // The drop fault: the port fails, or with a pause the cable is out for a while.
    void dropLine() {
        droppedOnce = true;
        if (setup.faults.dropMicros) return cutLine(*setup.faults.dropMicros);
        lineDropped = true;
        hostIsOpen = false;
        ++hostGeneration;
        onRtsChanged(false);
        if (!setup.faults.dropKeepsState) powerReset();
        if (listener) listener->onLineDropped(Tx(msgSimulatedLineDropped));
    }
    bool droppedOnce = false;

    // The cable is out: the host's CTS input falls at once and nothing passes until the
    // line is back. The controller sees RTS gone (its cycle ends) and either resets or
    // keeps its state.
    void cutLine(Micros pause) {
        const bool hostSawCts = ctsLevel && hostIsOpen;
        lineCut = true;
        onRtsChanged(false);
        if (!setup.faults.dropKeepsState) powerReset();
        if (hostSawCts && listener) listener->onCtsChanged(false);
        at(now() + pause, [](Core& core) { core.restoreLine(); });
    }

    // The cable is back: the controller sees the host's lines as they are now. A port
    // that was closed meanwhile has DTR off, which ends the contact.
    void restoreLine() {
        lineCut = false;
        if (!hostIsOpen) {
            if (!setup.faults.dropKeepsState) resetLink();
            return;
        }
        onRtsChanged(hostRts);
    }

    // Switched off and on: the contact, the command in progress and the page buffer
    // are gone; the memory stays.
    void powerReset() {
        resetLink();
        pageBuffer.clear();
        addressCounter = 0;
        awaitingContact = true;
    }
    // After a reset the controller takes no handshake before it has answered a contact
    // poll: a program that goes on without contact finds no CTS.
    bool awaitingContact = false;

    // ---------------------------------------------------------------- controller
    // DTR dropped or the line failed: the contact ends as a disconnect would end it.
    void resetLink() {
        ++ctsGeneration;
        raisePending = dropPending = false;
        ctsLevel = false;
        byteThisCycle = false;
        cycleEndActions.clear();
        endContact();
    }

    void onRtsChanged(bool on) {
        if (rts == on) return;
        rts = on;
        if (silent()) return;
        if (on && awaitingContact) return; // switched on again: only contact polls are answered
        if (on) {
            isContacted = true;
            if (dropPending) { // RTS came back before CTS fell: the cycle goes on
                dropPending = false;
                ++ctsGeneration;
            }
            if (!ctsLevel && !raisePending) {
                raisePending = true;
                const std::uint32_t generation = ++ctsGeneration;
                at(now() + ctsDelay(), [generation](Core& core) { core.raiseCts(generation); });
            }
        } else {
            if (raisePending) { // RTS fell before CTS rose: no cycle
                raisePending = false;
                ++ctsGeneration;
            }
            maybeEndCycle();
        }
    }

    void raiseCts(std::uint32_t generation) {
        if (generation != ctsGeneration) return;
        raisePending = false;
        if (!rts || silent()) return;
        const auto& dropAt = setup.faults.dropLineAtByte;
        if (dropAt && !droppedOnce && handshakeBytes + 1 == *dropAt) { // the cycle of that byte never starts
            dropLine();
            return;
        }
        ctsLevel = true;
        byteThisCycle = false;
        notifyCts(true);
    }

    void maybeEndCycle() {
        if (!ctsLevel || rts || dropPending) return;
        if (!byteThisCycle && bytesInFlightToController > 0) return; // its byte is coming
        dropPending = true;
        const std::uint32_t generation = ++ctsGeneration;
        at(std::max(now(), answerDoneAt) + ctsDelay(), [generation](Core& core) { core.dropCts(generation); });
    }

    void dropCts(std::uint32_t generation) {
        if (generation != ctsGeneration) return;
        dropPending = false;
        ctsLevel = false;
        std::vector<std::function<void()>> actions;
        actions.swap(cycleEndActions);
        for (auto& action : actions) action();
        notifyCts(false);
    }

    void notifyCts(bool level) {
        if (!listener || !hostIsOpen || lineCut) return;
        delivered();
        listener->onCtsChanged(level);
    }

    void onControllerReceives(std::optional<std::uint8_t> byte, Parity parity) {
        if (lineDropped || lineCut) return; // on the wire as the cable went
        if (!ctsLevel && !rts) {
            if (byte && !silent()) answerPoll(*byte);
            return;
        }
        if (!byte || silent()) { // lost on the wire, or the controller no longer listens
            if (!rts) maybeEndCycle();
            return;
        }
        byteThisCycle = true;
        ++handshakeBytes;
        if (setup.faults.floodAfterBytes && handshakeBytes == *setup.faults.floodAfterBytes) {
            startFlood();
            return;
        }
        std::optional<std::uint8_t> answer = engine.onByte(*this, *byte, parity);
        if (answer) {
            const bool wrongHere =
                setup.faults.wrongAnswerAtByte && handshakeBytes == *setup.faults.wrongAnswerAtByte;
            sendToHost(*answer, wrongHere);
        }
        if (!rts) maybeEndCycle();
    }

    void answerPoll(std::uint8_t byte) {
        const auto& poll = lc::kContactPoll;
        const auto position = std::find(poll.begin(), poll.end(), byte);
        if (position == poll.end()) return;
        awaitingContact = false;
        const auto& answer = firmware ? lc::kAnswerFirmware : lc::kAnswerLoader;
        sendToHost(answer[static_cast<std::size_t>(position - poll.begin())], false);
    }

    void sendToHost(std::uint8_t byte, bool forceWrong) {
        if (lineCut) return;
        if (forceWrong || faultRandom.chance(setup.faults.wrongAnswerProbability)) {
            byte = faultRandom.otherByte(byte);
        }
        Parity parity = Parity::Space;
        const std::optional<std::uint8_t> received =
            overWire(byte, parity, controllerBaud, hostBaud);
        record(false, byte, Parity::Space, received);
        const Micros start = std::max(now(), toHostFreeAt);
        toHostFreeAt = start + wireByteTime(controllerBaud);
        answerDoneAt = toHostFreeAt;
        if (!received) return;
        const std::uint32_t generation = hostGeneration;
        const std::uint8_t value = *received;
        at(toHostFreeAt, [generation, value, parity](Core& core) {
            if (generation != core.hostGeneration || !core.listener) return;
            core.delivered();
            core.listener->onByteFromController(value, parity);
        });
    }

    // ---------------------------------------------------------------- ControllerContext
    const ControllerOptions& options() const override { return setup.controller; }
    const IdentityBlock& identityBlock() const override { return identity; }
    const BootBlock& bootBlock() const override { return boot; }
    MemoryImage& memory() override { return memoryImage; }
    ReadBuffer& readBuffer() override { return pageBuffer; }
    std::uint32_t& addressRegister() override { return addressCounter; }
    void atCycleEnd(std::function<void()> action) override {
        cycleEndActions.push_back(std::move(action));
    }
    void switchBaud(int rate) override { controllerBaud = rate; }
    // Every contact ends here: what a command of this contact left waiting is forgotten.
    void endContact() override {
        engine.reset();
        unitCheck.reset();
        pendingName.clear();
        endUpgrade();
        isContacted = false;
        controllerBaud = setup.controller.contactBaud;
    }
    void restartIntoLoader() override {
        firmware = false;
        rebuildBlocks();
        endContact();
    }
    std::array<std::uint8_t, 256>& eeprom() override { return eepromBytes; }

    void commandBegins(std::uint8_t code) override {
        if (logging) commandLog.push_back(CommandRecord{code, addressCounter, {}, {}, {}, {}});
        if (std::exchange(section2Received, false)) {
            if (code == 0x0F) {
                beginPhase4();
            } else {
                note("section 2 is not followed by section 3: the firmware is not installed");
            }
        } else if (phase4 && (code == 0x0F ? lastCommand == 0x0F : code != 0x10)) {
            endUpgrade(); // another command, or an address command that led to no write (section 3 empty)
        }
        lastCommand = code;
    }
    std::uint8_t lastCommand = 0;
    CommandRecord* logRecord() override { return logging && !commandLog.empty() ? &commandLog.back() : nullptr; }
    void note(const std::string& text) override {
        CommandRecord* record = logRecord();
        if (!record) return;
        if (!record->note.empty()) record->note += "; ";
        record->note += text;
    }

    void loaderStreamReceived(std::uint8_t newLoaderCode) override { pendingLoaderCode = newLoaderCode; }
    void sectionStreamReceived() override {
        if (familyProfile(setup.controller.family).section3.empty()) {
            installFirmware();
        } else {
            section2Received = true; // section 3 must follow in this contact
        }
    }
    void installFirmware() {
        if (pendingLoaderCode) setup.controller.loaderCode = *std::exchange(pendingLoaderCode, std::nullopt);
        firmware = true;
        ++firmwareInstalls;
        rebuildBlocks();
    }

    // ---------------------------------------------------------------- phase 4
    // Section 3 of a four-phase upgrade: the loader takes the sector writes that follow
    // the section-2 stream as the pieces of the family's table, in order, each up to its
    // full length. A piece that ends short ends section 3; so does the last piece, full,
    // and any command other than an address or a sector write. A piece at another
    // address than the next one's, a piece longer than its own, or a write at a piece's
    // address after section 3 ended short leaves the controller in its loader. The
    // firmware runs from the first address command of phase 4 on, unless that happens.
    void beginPhase4() {
        installFirmware();
        phase4 = true;
        piece = 0;
        pieceBytes = 0;
        inPiece = false;
        endedShort = false;
    }
    void endUpgrade() {
        section2Received = false;
        phase4 = false;
        inPiece = false;
    }
    void breakFirmware(const std::string& why) {
        note(why + ": the controller stays in its loader");
        firmware = false;
        --firmwareInstalls;
        rebuildBlocks();
        endUpgrade();
    }
    void sectorWriteStarts(std::uint32_t address) override {
        lastWriteAddress = address;
        if (!phase4) return;
        const auto pieces = familyProfile(setup.controller.family).section3;
        if (inPiece) { // the piece before has ended
            endedShort = pieces[piece].length != 0 && pieceBytes < pieces[piece].length;
            inPiece = false;
            ++piece;
        }
        if (endedShort || piece >= pieces.size()) {
            for (std::size_t k = piece; k < pieces.size(); ++k) {
                if (address == pieces[k].address) {
                    return breakFirmware("section 3 ended with piece " + std::to_string(piece) + " short of its " +
                                         std::to_string(pieces[piece - 1].length) + " bytes, yet a write follows at " +
                                         hexAddress(address));
                }
            }
            endUpgrade(); // section 3 is complete; this is a write of its own
            return;
        }
        if (address != pieces[piece].address) {
            return breakFirmware("piece " + std::to_string(piece + 1) + " of section 3 belongs at " +
                                 hexAddress(pieces[piece].address) + ", not at " + hexAddress(address));
        }
        inPiece = true;
        pieceBytes = 0;
    }
    std::uint8_t storedByte(std::uint8_t byte) override {
        ++sectorBytes;
        if (phase4 && inPiece) {
            const std::uint32_t length = familyProfile(setup.controller.family).section3[piece].length;
            if (length != 0 && ++pieceBytes > length) {
                breakFirmware("piece " + std::to_string(piece + 1) + " of section 3 runs past its " +
                              std::to_string(length) + " bytes");
            }
        }
        const auto& fault = setup.faults.corruptWriteAtByte;
        return fault && *fault == sectorBytes ? static_cast<std::uint8_t>(~byte) : byte;
    }
    bool section2Received = false;
    bool phase4 = false;
    std::size_t piece = 0;
    std::uint32_t pieceBytes = 0;
    bool inPiece = false;
    bool endedShort = false;
    std::optional<std::uint32_t> lastWriteAddress;
    std::uint64_t sectorBytes = 0;

    // ---------------------------------------------------------------- unit library
    void unitSortRequested(std::uint32_t address) override {
        const auto rules = familyProfile(setup.controller.family).unitSorts;
        const bool unitAddress = std::any_of(rules.begin(), rules.end(), [&](const SortAddresses& r) {
            const std::uint32_t offset = address - r.base;
            return address >= r.base && (r.step == 0 ? offset == 0 : offset % r.step == 0 && offset / r.step < r.count);
        });
        if (!unitAddress) return note("no unit part ends at " + hexAddress(address) + ": nothing is sorted");
        if (lastWriteAddress != address) {
            return note("the sort at " + hexAddress(address) + " does not follow a write there: nothing is sorted");
        }
        ++unitSorts;
    }
    std::optional<std::uint8_t>& unitFirmwareCheck() override { return unitCheck; }
    std::optional<std::uint8_t> unitCheck;
    std::vector<std::string>& unitProfiles() override { return profiles; }
    std::string& pendingProfileName() override { return pendingName; }
    std::uint8_t nameCheckAnswer(bool stored) override {
        if (setup.controller.nameCheckAnswer) return *setup.controller.nameCheckAnswer;
        const std::uint8_t r = answerRandom.nextByte();
        return static_cast<std::uint8_t>(stored ? 99 + r % 157 : r % 99);
    }
    std::vector<std::string> profiles;
    std::string pendingName;

    std::array<std::uint8_t, 256> eepromBytes = [] {
        std::array<std::uint8_t, 256> e{};
        e.fill(0xFF);
        return e;
    }();
    std::optional<std::uint8_t> pendingLoaderCode;
    int firmwareInstalls = 0;
    int unitSorts = 0;
};

ControllerSimulator::ControllerSimulator(Scheduler& scheduler, SimulatorSetup setup)
    : core_(std::make_shared<Core>(scheduler, std::move(setup))) {
    const InformationBlock block = buildInformationBlock(core_->setup.controller);
    std::copy(block.begin(), block.end(), core_->eepromBytes.begin());
}

ControllerSimulator::~ControllerSimulator() = default;

void ControllerSimulator::setHostListener(HostEndListener* listener) { core_->listener = listener; }
void ControllerSimulator::hostOpen() { core_->open(); }
void ControllerSimulator::hostClose() {
    const auto present = core_->hostCall();
    core_->close();
}
void ControllerSimulator::hostDisconnect() {
    const auto present = core_->hostCall();
    core_->close();
    core_->discardWire();
}
void ControllerSimulator::hostSetBaud(int rate) { core_->hostBaud = rate; }
void ControllerSimulator::hostSetParity(Parity parity) { core_->hostParity = parity; }
void ControllerSimulator::hostSetRts(bool on) {
    const auto present = core_->hostCall();
    core_->hostSetRts(on);
}
void ControllerSimulator::hostWrite(std::uint8_t byte) {
    const auto present = core_->hostCall();
    core_->hostWrite(byte);
}
bool ControllerSimulator::cts() const { return core_->ctsLevel && core_->hostIsOpen && !core_->lineCut; }
std::size_t ControllerSimulator::hostBytesInFlight() const {
    return static_cast<std::size_t>(core_->bytesInFlightToController);
}

const SimulatorSetup& ControllerSimulator::setup() const { return core_->setup; }
bool ControllerSimulator::contacted() const { return core_->isContacted; }
bool ControllerSimulator::firmwarePresent() const { return core_->firmware; }
int ControllerSimulator::controllerBaud() const { return core_->controllerBaud; }
std::uint64_t ControllerSimulator::handshakeBytesReceived() const { return core_->handshakeBytes; }
const IdentityBlock& ControllerSimulator::identityBlock() const { return core_->identity; }
MemoryImage& ControllerSimulator::memory() { return core_->memoryImage; }
std::array<std::uint8_t, 256>& ControllerSimulator::eeprom() { return core_->eepromBytes; }
std::uint8_t ControllerSimulator::loaderCode() const { return core_->setup.controller.loaderCode; }
int ControllerSimulator::firmwareInstalls() const { return core_->firmwareInstalls; }
int ControllerSimulator::unitSortRequests() const { return core_->unitSorts; }
std::vector<std::string>& ControllerSimulator::unitProfiles() { return core_->profiles; }
CommandTable& ControllerSimulator::firmwareCommands() { return core_->firmwareTable; }
CommandTable& ControllerSimulator::loaderCommands() { return core_->loaderTable; }
void ControllerSimulator::powerCycle() { core_->powerReset(); }
bool ControllerSimulator::lineAway() const { return core_->lineCut; }
void ControllerSimulator::setTraceEnabled(bool enabled) { core_->tracing = enabled; }
void ControllerSimulator::setCommandLogEnabled(bool enabled) { core_->logging = enabled; }
const CommandLog& ControllerSimulator::commandLog() const { return core_->commandLog; }
void ControllerSimulator::clearCommandLog() { core_->commandLog.clear(); }
const std::vector<WireRecord>& ControllerSimulator::trace() const { return core_->records; }
void ControllerSimulator::clearTrace() { core_->records.clear(); }

const DeliveryLateness& ControllerSimulator::deliveryLateness() const { return core_->lateness; }
void ControllerSimulator::clearDeliveryLateness() { core_->lateness.clear(); }

Micros ControllerSimulator::byteTime(int rate) {
    if (rate <= 0) rate = 2400;
    return (Micros{11} * 1000 * 1000 + rate - 1) / rate;
}

} // namespace ctl::sim
