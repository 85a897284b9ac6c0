#include "sim/ControllerSimulator.h"
#include "sim/MemorySeed.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "core/app/MessageTexts.h"
#include "core/common/LinkConstants.h"
#include "sim/SimRandom.h"

namespace ctl::sim {
namespace lc = link_constants;

namespace {
enum RandomStream : std::uint64_t { kGarbleStream = 1, kFaultStream = 2 };
}

struct ControllerSimulator::Core final : ControllerContext,
                                         std::enable_shared_from_this<ControllerSimulator::Core> {
    Core(Scheduler& s, SimulatorSetup st)
        : scheduler(s),
          setup(std::move(st)),
          memoryImage(familyProfile(setup.controller.family).memory),
          firmwareTable(sim::firmwareCommands(setup.controller.family)),
          loaderTable(sim::loaderCommands(setup.controller.family)),
          garbleRandom(SimRandom::stream(setup.faults.seed, kGarbleStream)),
          faultRandom(SimRandom::stream(setup.faults.seed, kFaultStream)) {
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
    IdentityBlock identity{};
    BootBlock boot{};

    // host end
    HostEndListener* listener = nullptr;
    bool hostIsOpen = false;
    int hostBaud = 2400;
    Parity hostParity = Parity::Space;
    std::uint32_t hostGeneration = 0; // bytes to the host from before a close are dropped
    bool lineDropped = false;

    // wire
    Micros toControllerFreeAt = 0;
    Micros toHostFreeAt = 0;
    int bytesInFlightToController = 0;
    bool tracing = false;
    std::vector<WireRecord> records;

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

    // ---------------------------------------------------------------- helpers
    template <typename F>
    void after(Micros delay, F action) {
        std::weak_ptr<Core> weak = weak_from_this();
        scheduler.postDelayed(std::max<Micros>(delay, 0), [weak, action]() mutable {
            if (auto self = weak.lock()) action(*self);
        });
    }

    void rebuildBlocks() {
        identity = buildIdentityBlock(setup.controller, firmware);
        boot = buildBootBlock(setup.controller);
    }

    const CommandTable& table() const { return firmware ? firmwareTable : loaderTable; }

    bool silent() const {
        return setup.faults.silentAfterBytes && handshakeBytes >= *setup.faults.silentAfterBytes;
    }

    void record(bool toController, std::uint8_t byte, Parity parity,
                std::optional<std::uint8_t> received) {
        if (tracing) records.push_back({scheduler.now(), toController, byte, parity, received});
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
        Parity parity = hostParity;
        const std::optional<std::uint8_t> received =
            overWire(byte, parity, hostBaud, controllerBaud);
        record(true, byte, hostParity, received);
        const Micros start = std::max(scheduler.now(), toControllerFreeAt);
        toControllerFreeAt = start + byteTime(hostBaud);
        ++bytesInFlightToController;
        after(toControllerFreeAt - scheduler.now(), [received, parity](Core& core) {
            --core.bytesInFlightToController;
            core.onControllerReceives(received, parity);
        });
    }

    void hostSetRts(bool on) {
        if (!hostIsOpen || lineDropped) on = false;
        onRtsChanged(on);
    }

    void open() {
        hostIsOpen = true;
        lineDropped = false;
        ++hostGeneration;
    }

    void close() {
        hostIsOpen = false;
        ++hostGeneration;
        onRtsChanged(false);
        // DTR off: the controller returns to waiting for contact.
        resetLink();
    }

    void dropLine() {
        lineDropped = true;
        hostIsOpen = false;
        ++hostGeneration;
        onRtsChanged(false);
        resetLink();
        if (listener) listener->onLineDropped(Tx(msgSimulatedLineDropped));
    }

    // ---------------------------------------------------------------- controller
    void resetLink() {
        ++ctsGeneration;
        raisePending = dropPending = false;
        ctsLevel = false;
        byteThisCycle = false;
        cycleEndActions.clear();
        engine.reset();
        isContacted = false;
        controllerBaud = setup.controller.contactBaud;
    }

    void onRtsChanged(bool on) {
        if (rts == on) return;
        rts = on;
        if (silent()) return;
        if (on) {
            isContacted = true;
            if (dropPending) { // RTS came back before CTS fell: the cycle goes on
                dropPending = false;
                ++ctsGeneration;
            }
            if (!ctsLevel && !raisePending) {
                raisePending = true;
                const std::uint32_t generation = ++ctsGeneration;
                after(setup.controller.ctsDelay, [generation](Core& core) { core.raiseCts(generation); });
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
        ctsLevel = true;
        byteThisCycle = false;
        notifyCts(true);
    }

    void maybeEndCycle() {
        if (!ctsLevel || rts || dropPending) return;
        if (!byteThisCycle && bytesInFlightToController > 0) return; // its byte is coming
        dropPending = true;
        const std::uint32_t generation = ++ctsGeneration;
        const Micros at = std::max(scheduler.now(), answerDoneAt) + setup.controller.ctsDelay;
        after(at - scheduler.now(), [generation](Core& core) { core.dropCts(generation); });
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
        if (listener && hostIsOpen) listener->onCtsChanged(level);
    }

    void onControllerReceives(std::optional<std::uint8_t> byte, Parity parity) {
        if (lineDropped) return;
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
        if (setup.faults.dropLineAtByte && handshakeBytes == *setup.faults.dropLineAtByte) {
            dropLine();
            return;
        }
        std::optional<std::uint8_t> answer = engine.onByte(*this, table(), *byte, parity);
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
        const auto& answer = firmware ? lc::kAnswerFirmware : lc::kAnswerLoader;
        sendToHost(answer[static_cast<std::size_t>(position - poll.begin())], false);
    }

    void sendToHost(std::uint8_t byte, bool forceWrong) {
        if (forceWrong || faultRandom.chance(setup.faults.wrongAnswerProbability)) {
            byte = faultRandom.otherByte(byte);
        }
        Parity parity = Parity::Space;
        const std::optional<std::uint8_t> received =
            overWire(byte, parity, controllerBaud, hostBaud);
        record(false, byte, Parity::Space, received);
        const Micros start = std::max(scheduler.now(), toHostFreeAt);
        toHostFreeAt = start + byteTime(controllerBaud);
        answerDoneAt = toHostFreeAt;
        if (!received) return;
        const std::uint32_t generation = hostGeneration;
        const std::uint8_t value = *received;
        after(toHostFreeAt - scheduler.now(), [generation, value, parity](Core& core) {
            if (generation != core.hostGeneration || !core.listener) return;
            core.listener->onByteFromController(value, parity);
        });
    }

    // ---------------------------------------------------------------- ControllerContext
    const ControllerOptions& options() const override { return setup.controller; }
    const IdentityBlock& identityBlock() const override { return identity; }
    const BootBlock& bootBlock() const override { return boot; }
    MemoryImage& memory() override { return memoryImage; }
    std::uint32_t& addressRegister() override { return addressCounter; }
    void atCycleEnd(std::function<void()> action) override {
        cycleEndActions.push_back(std::move(action));
    }
    void switchBaud(int rate) override { controllerBaud = rate; }
    void endContact() override {
        engine.reset();
        isContacted = false;
        controllerBaud = setup.controller.contactBaud;
    }
    void restartIntoLoader() override {
        firmware = false;
        rebuildBlocks();
        endContact();
    }
};

ControllerSimulator::ControllerSimulator(Scheduler& scheduler, SimulatorSetup setup)
    : core_(std::make_shared<Core>(scheduler, std::move(setup))) {}

ControllerSimulator::~ControllerSimulator() = default;

void ControllerSimulator::setHostListener(HostEndListener* listener) { core_->listener = listener; }
void ControllerSimulator::hostOpen() { core_->open(); }
void ControllerSimulator::hostClose() { core_->close(); }
void ControllerSimulator::hostSetBaud(int rate) { core_->hostBaud = rate; }
void ControllerSimulator::hostSetParity(Parity parity) { core_->hostParity = parity; }
void ControllerSimulator::hostSetRts(bool on) { core_->hostSetRts(on); }
void ControllerSimulator::hostWrite(std::uint8_t byte) { core_->hostWrite(byte); }
bool ControllerSimulator::cts() const { return core_->ctsLevel && core_->hostIsOpen; }

const SimulatorSetup& ControllerSimulator::setup() const { return core_->setup; }
bool ControllerSimulator::contacted() const { return core_->isContacted; }
bool ControllerSimulator::firmwarePresent() const { return core_->firmware; }
int ControllerSimulator::controllerBaud() const { return core_->controllerBaud; }
std::uint64_t ControllerSimulator::handshakeBytesReceived() const { return core_->handshakeBytes; }
const IdentityBlock& ControllerSimulator::identityBlock() const { return core_->identity; }
MemoryImage& ControllerSimulator::memory() { return core_->memoryImage; }
CommandTable& ControllerSimulator::firmwareCommands() { return core_->firmwareTable; }
CommandTable& ControllerSimulator::loaderCommands() { return core_->loaderTable; }
void ControllerSimulator::setTraceEnabled(bool enabled) { core_->tracing = enabled; }
const std::vector<WireRecord>& ControllerSimulator::trace() const { return core_->records; }
void ControllerSimulator::clearTrace() { core_->records.clear(); }

Micros ControllerSimulator::byteTime(int rate) {
    if (rate <= 0) rate = 2400;
    return (Micros{11} * 1000 * 1000 + rate - 1) / rate;
}

} // namespace ctl::sim
