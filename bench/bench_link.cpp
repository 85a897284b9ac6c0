// Handshake cycles of the link: one byte per RTS/CTS cycle through the SerialLink
// dispatchers, the port and the controller simulator. Every row is a ratio against the
// modelled line time (the virtual time the same cycles take) or a count per cycle:
//
//   1. virtual time: cycles per CPU second, and heap allocations per cycle once warm,
//      the simulator included;
//   2. an idle real-time loop (the `simulate` command with no client): CPU and wake-ups;
//   3. the real-time loop on the simulated line at 2400, 9600, 57 600 and 115 200 baud:
//      wall time over the modelled line time (the simulator takes each call of the
//      program when it is made, so latency shows), how late the events reached the
//      program (median, 99th percentile, maximum), CPU share of one core, allocations;
//   4. the same with wire=fast (no wire timing): cycles as fast as the loop turns.
//
// RFC 2217 has its own benchmark (bench_rfc2217).
//
// Arguments: [virtual cycles] [seconds of line time per rate] [only this rate]
// [--contended: rows 3 and 4 again beside a busy process on the same core].
#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "LinkBenchRead.h"
#include "core/link/RealtimeLoop.h"

using namespace ctl;
using namespace ctl::bench;

// Every heap allocation of the process, counted.
namespace {
std::atomic<std::uint64_t> allocations{0};
}
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

std::uint64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }

void virtualTime(std::uint64_t cycles) {
    VirtualScheduler scheduler;
    SimulatedPort port("sim:kv8", scheduler, setupFor("kv8"));
    SerialLink link(scheduler, &port);
    const DoneRunner run = [&](const std::function<bool()>& done) {
        return scheduler.runUntil(done, Micros{1} << 50);
    };
    connectAt(link, 115200, run);
    RepeatedRead read(link);
    timeCycles(read, 10'000, run); // warm-up: every queue and table at its working size
    const std::uint64_t allocationsStart = allocationCount();
    const std::uint64_t eventsStart = scheduler.eventsRun();
    const Micros virtualStart = scheduler.now();
    const CycleTimes times = timeCycles(read, cycles, run);
    const double perCycle = 1.0 / static_cast<double>(times.cycles);
    std::printf("virtual time, simulated line at 115200 baud:\n");
    std::printf("  %llu cycles: %.0f cycles per CPU second (%.0f ns per cycle, %.1f events per cycle)\n",
                static_cast<unsigned long long>(times.cycles), 1.0 / (times.cpu * perCycle),
                times.cpuPerCycleMicros() * 1e3, static_cast<double>(scheduler.eventsRun() - eventsStart) * perCycle);
    std::printf("  modelled line time %.1f us per cycle\n",
                static_cast<double>(scheduler.now() - virtualStart) * perCycle);
    std::printf("  heap allocations per cycle, warm, the simulator included: %.4f (%llu in all)\n",
                static_cast<double>(allocationCount() - allocationsStart) * perCycle,
                static_cast<unsigned long long>(allocationCount() - allocationsStart));

    // A long memory read: one command byte, then clock bytes only.
    RepeatedRead memoryRead(link, 0x12, 0);
    timeCycles(memoryRead, 10'000, run);
    const std::uint64_t memoryStart = allocationCount();
    const CycleTimes memoryTimes = timeCycles(memoryRead, cycles, run);
    std::printf("  long memory read (0x12 and clock bytes): %llu heap allocations in %llu cycles\n",
                static_cast<unsigned long long>(allocationCount() - memoryStart),
                static_cast<unsigned long long>(memoryTimes.cycles));
}

void idleLoop() {
    RealtimeLoop loop;
    SimulatedPort port("sim:kv8", loop, setupFor("kv8"));
    const double cpuStart = cpuSeconds();
    std::thread runner([&] { loop.run(); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    loop.quit();
    runner.join();
    std::printf("idle real-time loop, 1 s: %.3f %% of a core, %llu wake-ups\n",
                (cpuSeconds() - cpuStart) * 100.0, static_cast<unsigned long long>(loop.wakeUps()));
}

// One rate on the real-time loop: the figures of about `seconds` of line time.
void realTimeAt(const std::string& model, int baud, double seconds) {
    RealtimeLoop loop;
    const DoneRunner run = [&](const std::function<bool()>& done) {
        return loop.runUntil(done, std::chrono::seconds(600));
    };
    std::uint64_t allocationsStart = 0;
    const RateFigures figures =
        measureAt(loop, run, model, baud, seconds, [&] { allocationsStart = allocationCount(); });
    printRate(figures);
    std::printf("; %.4f allocations per cycle; spin margin %lld us\n",
                static_cast<double>(allocationCount() - allocationsStart) / static_cast<double>(figures.times.cycles),
                static_cast<long long>(loop.spinMargin()));
}

void fastWire(std::uint64_t cycles) {
    RealtimeLoop loop;
    SimulatedPort port("sim:kv8,wire=fast", loop, setupFor("kv8,wire=fast"));
    SerialLink link(loop, &port);
    const DoneRunner run = [&](const std::function<bool()>& done) {
        return loop.runUntil(done, std::chrono::seconds(60));
    };
    connectAt(link, 115200, run);
    RepeatedRead read(link);
    const CycleTimes times = timeCycles(read, cycles, run);
    std::printf("real-time loop, simulated line with wire=fast: %.2f us per cycle, %.2f us CPU per cycle\n",
                times.wallPerCycleMicros(), times.cpuPerCycleMicros());
}

} // namespace

int main(int argc, char** argv) {
    bool contended = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--contended") contended = true;
        else args.emplace_back(argv[i]);
    }
    const std::uint64_t virtualCycles = args.size() > 0 ? std::stoull(args[0]) : 3'000'000;
    const double seconds = args.size() > 1 ? std::stod(args[1]) : 5.0;
    const int onlyRate = args.size() > 2 ? std::stoi(args[2]) : 0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // rows appear as they are measured
    virtualTime(virtualCycles);
    idleLoop();
    const auto realTimeRows = [&] {
        for (int baud : kBenchRates) {
            if (onlyRate == 0 || onlyRate == baud) realTimeAt("kv8", baud, seconds);
        }
        fastWire(20'000);
    };
    std::printf("real-time loop on the simulated line (kv8), %.0f s of line time per rate:\n", seconds);
    realTimeRows();
    if (contended) {
        BusyNeighbour neighbour;
        std::printf("the same beside a busy process on the same core:\n");
        realTimeRows();
    }
    return 0;
}
