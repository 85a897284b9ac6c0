// The simulated wire's timing when the loop runs tasks late, and wire=fast, which drops
// the timing. All in virtual time.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/link/VirtualScheduler.h"
#include "sim/ControllerSimulator.h"
#include "sim/SimulatorName.h"
#include "support/ForwardingScheduler.h"

namespace ctl::sim {
namespace {

// A loop that runs every delayed task `lateness` after its due time, as a busy
// real-time loop does, on virtual time.
class LateScheduler final : public ctl::testing::ForwardingScheduler {
public:
    explicit LateScheduler(Micros lateness, bool fewerWakeUps = false)
        : ForwardingScheduler(inner), lateness_(lateness), fewerWakeUps_(fewerWakeUps) {}
    void postAt(Micros time, Task task) override {
        dueTimes.insert(std::max(time, now()));
        inner.postAt(time + lateness_, std::move(task));
    }
    bool prefersFewerWakeUps() const override { return fewerWakeUps_; }

    VirtualScheduler inner;
    std::set<Micros> dueTimes; // each one a wake-up of a real loop

private:
    Micros lateness_;
    bool fewerWakeUps_;
};

// Runs identity-read cycles as the program does: each reaction made at once from
// inside the simulator's callback (byte on CTS high, RTS down on the answer, RTS up
// for the next cycle on CTS low).
class ReactingHost final : public HostEndListener {
public:
    ReactingHost(ControllerSimulator& simulator, int cycles) : simulator_(simulator), left_(cycles) {
        simulator_.setHostListener(this);
        simulator_.hostOpen();
        simulator_.hostSetRts(true);
    }
    bool finished() const { return left_ == 0 && !simulator_.cts(); }
    int answers() const { return answers_; }

private:
    void onCtsChanged(bool level) override {
        if (level) {
            simulator_.hostSetParity(sent_ % 128 == 0 ? Parity::Mark : Parity::Space);
            simulator_.hostWrite(0x02);
            ++sent_;
        } else if (left_ > 0) {
            simulator_.hostSetRts(true);
        }
    }
    void onByteFromController(std::uint8_t, Parity) override {
        ++answers_;
        --left_;
        simulator_.hostSetRts(false);
    }
    void onLineDropped(const std::string&) override {}

    ControllerSimulator& simulator_;
    int left_;
    int sent_ = 0;
    int answers_ = 0;
};

SimulatorSetup setup(const char* name) {
    auto parsed = parseSimulatorName(name);
    EXPECT_TRUE(parsed.ok());
    return *parsed;
}

// Virtual time the cycles take under a loop that is `lateness` late on every task.
Micros timeOfCycles(const char* model, Micros lateness, int cycles, bool fewerWakeUps = false,
                    std::size_t* wakeUps = nullptr) {
    LateScheduler scheduler(lateness, fewerWakeUps);
    ControllerSimulator simulator(scheduler, setup(model));
    ReactingHost host(simulator, cycles);
    const Micros start = scheduler.now();
    EXPECT_TRUE(scheduler.inner.runUntil([&] { return host.finished(); }, Micros{1} << 40));
    EXPECT_EQ(host.answers(), cycles);
    if (wakeUps) *wakeUps = scheduler.dueTimes.size();
    return scheduler.now() - start;
}

// What the host sees, with times: CTS edges and answer bytes.
struct SeenEvent {
    Micros time;
    int what; // 0 / 1: CTS low / high; 0x100 + byte: an answer
    bool operator==(const SeenEvent&) const = default;
};

// A host that acts from outside the simulator's callbacks, at times of its own: each
// cycle it drops RTS a little after its byte reached the controller, before the answer.
std::vector<SeenEvent> earlyDropCycles(bool fewerWakeUps) {
    struct Recorder final : HostEndListener {
        Scheduler* scheduler = nullptr;
        std::vector<SeenEvent> seen;
        void onCtsChanged(bool level) override { seen.push_back({scheduler->now(), level ? 1 : 0}); }
        void onByteFromController(std::uint8_t byte, Parity) override {
            seen.push_back({scheduler->now(), 0x100 + byte});
        }
        void onLineDropped(const std::string&) override {}
    };
    LateScheduler scheduler(0, fewerWakeUps);
    ControllerSimulator simulator(scheduler, setup("kv8"));
    Recorder host;
    host.scheduler = &scheduler;
    simulator.setHostListener(&host);
    simulator.hostOpen();
    const Micros byteTime = ControllerSimulator::byteTime(2400);
    for (int i = 0; i < 6; ++i) {
        simulator.hostSetRts(true);
        EXPECT_TRUE(scheduler.inner.runUntil([&] { return simulator.cts(); }, 1'000'000));
        simulator.hostSetParity(i == 0 ? Parity::Mark : Parity::Space);
        simulator.hostWrite(0x02);
        scheduler.inner.advanceBy(byteTime + 10); // arrived, not yet answered
        simulator.hostSetRts(false);
        EXPECT_TRUE(scheduler.inner.runUntil([&] { return !simulator.cts(); }, 1'000'000));
    }
    return host.seen;
}

// A host call counts when the host makes it: a host that reacts late to the CTS edges
// and answers of every cycle is late on the wire in every cycle, as with a controller.
TEST(WireSchedule, LateReactionsDelayEveryCycle) {
    constexpr int kCycles = 50;
    constexpr Micros kLate = 6'000;
    for (const bool fewerWakeUps : {false, true}) {
        const Micros onTime = timeOfCycles("kv8", 0, kCycles, fewerWakeUps);
        // Every cycle takes the turnaround twice and two byte times at the contact baud.
        EXPECT_EQ(onTime, kCycles * (2 * 50 + 2 * ControllerSimulator::byteTime(2400)));
        // The host reacts to three events a cycle (CTS up, the answer, CTS down), each
        // one lateness late; the byte reaching the controller is nobody's reaction.
        const Micros late = timeOfCycles("kv8", kLate, kCycles, fewerWakeUps);
        EXPECT_GT(late, onTime + kCycles * 2 * kLate) << fewerWakeUps;
        EXPECT_LE(late, onTime + kCycles * 3 * kLate) << fewerWakeUps;
    }
}

// Each CTS edge and answer is recorded with how late it reached the host.
TEST(WireSchedule, DeliveryLatenessIsWhatTheLoopAddedToEachEvent) {
    for (const Micros late : {Micros{0}, Micros{37}}) {
        LateScheduler scheduler(late);
        ControllerSimulator simulator(scheduler, setup("kv8"));
        ReactingHost host(simulator, 20);
        ASSERT_TRUE(scheduler.inner.runUntil([&] { return host.finished(); }, Micros{1} << 40));
        const DeliveryLateness& seen = simulator.deliveryLateness();
        EXPECT_EQ(seen.count(), 20u * 3) << late; // CTS up, answer, CTS down
        EXPECT_EQ(seen.quantile(0.5), late);
        EXPECT_EQ(seen.quantile(0.99), late);
        EXPECT_EQ(seen.max(), late);
        simulator.clearDeliveryLateness();
        EXPECT_EQ(simulator.deliveryLateness().count(), 0u);
    }
}

TEST(WireSchedule, ArrivalsRunWithTheirAnswerOnALoopThatPrefersFewerWakeUps) {
    constexpr int kCycles = 50;
    std::size_t wakeUpsOnTime = 0, wakeUpsDeferred = 0;
    const Micros onTime = timeOfCycles("kv8", 0, kCycles, false, &wakeUpsOnTime);
    EXPECT_EQ(timeOfCycles("kv8", 0, kCycles, true, &wakeUpsDeferred), onTime);
    EXPECT_EQ(timeOfCycles("kv8", 6'000, kCycles, true), timeOfCycles("kv8", 6'000, kCycles, false));
    // One wake-up fewer per cycle: the arrival runs in the wake-up of its answer.
    EXPECT_EQ(wakeUpsDeferred, wakeUpsOnTime - kCycles);
}

TEST(WireSchedule, HostCallsSeeDeferredArrivalsAsModelled) {
    const std::vector<SeenEvent> onTime = earlyDropCycles(false);
    ASSERT_EQ(onTime.size(), 6u * 3);
    EXPECT_EQ(earlyDropCycles(true), onTime);
}

TEST(WireSchedule, FastWireTakesNoTime) {
    EXPECT_EQ(timeOfCycles("kv8,wire=fast", 0, 300), 0);
}

TEST(WireSchedule, WireOptionIsModelledOrFast) {
    EXPECT_EQ(setup("kv8,wire=modelled").controller.wire, WireTiming::Modelled);
    EXPECT_EQ(setup("kv8").controller.wire, WireTiming::Modelled);
    const auto wrong = parseSimulatorName("kv8,wire=slow");
    ASSERT_FALSE(wrong.ok());
    EXPECT_EQ(wrong.error().message, "Simulator option wire: use modelled or fast, not 'slow'");
}

} // namespace
} // namespace ctl::sim
