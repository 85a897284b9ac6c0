// What the link benchmarks share: a repeated identity read through the SerialLink
// dispatchers (command 0x02, then one clock byte per answer byte, the cycle shape of
// every data read), contact and baud switch without the windows, the modelled line
// time of one cycle, measured in virtual time where nothing but the wire model moves
// the clock, and a busy neighbour for runs under contention.
#pragma once

#include <chrono>
#include <csignal>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "core/link/SerialLink.h"
#include "core/link/VirtualScheduler.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

namespace ctl::bench {

inline constexpr int kBenchRates[] = {2400, 9600, 57600, 115200};

inline double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

inline double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Reads with minimal handlers on opIdentRead: by default identity blocks over and
// over (the command byte again every 128 bytes); with blockLength 0 one command and
// then clock bytes only, as a long memory read (0x12) runs.
class RepeatedRead {
public:
    explicit RepeatedRead(SerialLink& link, std::uint8_t command = 0x02, int blockLength = 128)
        : link_(link), command_(command), blockLength_(blockLength) {
        link_.setHandlers(OpFlag::opIdentRead, {[this](std::uint8_t) { byte(); }, [this] { send(); },
                                                [this] { after(); }});
    }
    void start(std::uint64_t cycles) {
        target_ = cycles;
        cycles_ = 0;
        index_ = 0;
        finished_ = false;
        link_.beginOperation({});
        link_.setOp(OpFlag::opIdentRead, true);
        link_.LinkRaiseRts();
    }
    // The last cycle has ended (CTS dropped): the line is ready for the next start.
    bool done() const { return finished_; }
    std::uint64_t cycles() const { return cycles_; }

private:
    void send() {
        link_.LinkSetParity(index_ == 0 ? Parity::Mark : Parity::Space);
        link_.LinkSendByte(command_);
    }
    void byte() {
        ++index_;
        ++cycles_;
        link_.LinkDropRts();
    }
    void after() {
        if (cycles_ >= target_) {
            link_.setOp(OpFlag::opIdentRead, false);
            finished_ = true;
            return;
        }
        if (blockLength_ > 0 && index_ >= blockLength_) index_ = 0; // next block: command byte again
        link_.LinkRaiseRts();
    }

    SerialLink& link_;
    const std::uint8_t command_;
    const int blockLength_;
    std::uint64_t target_ = 0;
    std::uint64_t cycles_ = 0;
    int index_ = 0;
    bool finished_ = false;
};

inline sim::SimulatorSetup setupFor(const std::string& name) {
    auto setup = sim::parseSimulatorName(name);
    if (!setup) {
        std::fprintf(stderr, "bench: %s\n", setup.error().message.c_str());
        std::exit(1);
    }
    return *setup;
}

using DoneRunner = std::function<bool(const std::function<bool()>&)>;

// Contacts the simulated controller and switches it to `baud`. The simulator is
// contacted on any open line once RTS is raised: skip the polling and go straight to
// the basic layout's baud switch.
inline void connectAt(SerialLink& link, int baud, const DoneRunner& runUntil) {
    link.LinkSetBaud(2400);
    bool switched = static_cast<bool>(link.LinkOpen());
    if (switched) {
        switched = false;
        link.LinkDropRts();
        link.LinkRegisterCtsTrigger();
        link.gBaudRate = baud;
        link.startBaudSwitch([&] { switched = true; });
        runUntil([&] { return switched; });
    }
    if (!switched) {
        std::fprintf(stderr, "bench: no contact with the simulator at %d baud\n", baud);
        std::exit(1);
    }
}

struct CycleTimes {
    std::uint64_t cycles = 0;
    double wall = 0; // seconds
    double cpu = 0;  // seconds of the whole process
    double wallPerCycleMicros() const { return wall * 1e6 / static_cast<double>(cycles); }
    double cpuPerCycleMicros() const { return cpu * 1e6 / static_cast<double>(cycles); }
};

// Runs `cycles` cycles of `read` to the end with `runUntil`.
inline CycleTimes timeCycles(RepeatedRead& read, std::uint64_t cycles, const DoneRunner& runUntil) {
    const double cpuStart = cpuSeconds();
    const double wallStart = wallSeconds();
    read.start(cycles);
    runUntil([&] { return read.done(); });
    return {read.cycles(), wallSeconds() - wallStart, cpuSeconds() - cpuStart};
}

// The modelled line time of one cycle of the read at `baud`: the virtual time it takes.
inline double modelledCycleMicros(const std::string& model, int baud) {
    VirtualScheduler scheduler;
    SimulatedPort port("sim:" + model, scheduler, setupFor(model));
    SerialLink link(scheduler, &port);
    const DoneRunner run = [&](const std::function<bool()>& done) {
        return scheduler.runUntil(done, Micros{1} << 50);
    };
    connectAt(link, baud, run);
    RepeatedRead read(link);
    constexpr std::uint64_t kCycles = 1280; // ten whole blocks
    const Micros start = scheduler.now();
    read.start(kCycles);
    run([&] { return read.done(); });
    return static_cast<double>(scheduler.now() - start) / static_cast<double>(kCycles);
}

// Cycles for about `seconds` of modelled line time at `baud`.
inline std::uint64_t cyclesFor(double seconds, double modelledMicros) {
    const auto cycles = static_cast<std::uint64_t>(seconds * 1e6 / modelledMicros);
    return cycles < 100 ? 100 : cycles;
}

// The read at one rate on a real-time scheduler, next to the modelled line time.
struct RateFigures {
    int baud = 0;
    double modelledMicros = 0; // per cycle
    CycleTimes times;
    sim::DeliveryLateness lateness; // of the timed cycles' events
    double overTheLine() const { return times.wallPerCycleMicros() / modelledMicros - 1.0; }
    double cpuShare() const { return times.cpu / times.wall; }
};

// Contacts `model` on `scheduler` at `baud`, warms up, then times about `seconds` of
// line time; `measuring` is called just before the timed cycles start.
inline RateFigures measureAt(Scheduler& scheduler, const DoneRunner& run, const std::string& model, int baud,
                             double seconds, const std::function<void()>& measuring = {}) {
    RateFigures figures;
    figures.baud = baud;
    figures.modelledMicros = modelledCycleMicros(model, baud);
    SimulatedPort port("sim:" + model, scheduler, setupFor(model));
    SerialLink link(scheduler, &port);
    connectAt(link, baud, run);
    RepeatedRead read(link);
    timeCycles(read, 200, run); // warm-up: queues at their working size, waits tuned
    if (measuring) measuring();
    port.simulator().clearDeliveryLateness();
    figures.times = timeCycles(read, cyclesFor(seconds, figures.modelledMicros), run);
    figures.lateness = port.simulator().deliveryLateness();
    return figures;
}

// One row: the wall time of the cycles against the modelled line time (the simulator
// takes each of the program's calls at the moment it is made, so every microsecond the
// program reacts late shows here), how late the events reached the program, and CPU.
inline void printRate(const RateFigures& f) {
    std::printf("  %6d baud: %6llu cycles, %8.1f us per cycle, modelled %8.1f: x %.3f (%+.2f %%); "
                "events late by median %lld, 99th %lld, max %lld us; CPU %5.1f %% of a core (%.1f us per cycle)",
                f.baud, static_cast<unsigned long long>(f.times.cycles), f.times.wallPerCycleMicros(),
                f.modelledMicros, f.overTheLine() + 1.0, f.overTheLine() * 100.0,
                static_cast<long long>(f.lateness.quantile(0.5)), static_cast<long long>(f.lateness.quantile(0.99)),
                static_cast<long long>(f.lateness.max()), f.cpuShare() * 100.0, f.times.cpuPerCycleMicros());
}

// A process that keeps the CPU this one runs on busy, pinned to it together with this
// process (which drops to nice 19), for as long as it lives: the figures then show
// what the program loses when it shares its core. The neighbour forks off before the
// priority drops, so it keeps the normal one.
class BusyNeighbour {
public:
    BusyNeighbour() {
        const int cpu = sched_getcpu();
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(cpu < 0 ? 0 : cpu, &set);
        sched_setaffinity(0, sizeof set, &set);
        std::fflush(stdout);
        pid_ = fork();
        if (pid_ == 0) {
            for (;;) asm volatile("" ::: "memory"); // busy, and never optimised away
        }
        setpriority(PRIO_PROCESS, 0, 19); // this process yields to it, as a background job would
    }
    ~BusyNeighbour() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    BusyNeighbour(const BusyNeighbour&) = delete;
    BusyNeighbour& operator=(const BusyNeighbour&) = delete;

private:
    pid_t pid_ = -1;
};

} // namespace ctl::bench
