// Handshake cycles through the ports alone (no link engine): a minimal driver raises
// RTS, sends one byte at CTS high, takes the answer, drops RTS and starts again at CTS
// low, as every data read does.
//
//   1. virtual time, simulated port: cycles per second of CPU (the ports' and the
//      simulator's own cost per cycle);
//   2. real-time loop, simulated port at 115200 baud: microseconds per cycle against
//      the line's own time per cycle.
//
// RFC 2217 has its own benchmark, bench_rfc2217. Each timed sleep of the real-time loop
// costs some tens of microseconds of CPU on a virtual machine: the simulated port's
// CPU figure is mostly its wake-ups.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

#include "PortCycles.h"
#include "core/link/RealtimeLoop.h"
#include "core/link/VirtualScheduler.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

using namespace ctl;
using ctl::bench::CycleDriver;

namespace {

constexpr int kBaud = bench::kPortBenchBaud;

double cpuSeconds(clockid_t clock) { return bench::clockSeconds(clock); }

// The controller in the benchmark answers at 115200 from the start.
sim::SimulatorSetup fastController() {
    auto setup = sim::parseSimulatorName("kv8");
    setup->controller.contactBaud = kBaud;
    return *setup;
}

void virtualTime(std::uint64_t cycles) {
    VirtualScheduler scheduler;
    SimulatedPort port("sim:kv8", scheduler, fastController());
    if (!port.open()) return;
    port.setRts(false);
    CycleDriver driver(port, cycles);
    const double cpuStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const Micros virtualStart = scheduler.now();
    driver.start();
    scheduler.runUntil([&] { return driver.done(); }, Micros{1} << 50);
    const double cpu = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double n = static_cast<double>(driver.cycles());
    std::printf("virtual time, simulated port at %d baud (no link engine):\n", kBaud);
    std::printf("  %.0f cycles in %.3f s CPU: %.0f cycles per second, %.0f ns per cycle\n", n, cpu,
                n / cpu, cpu * 1e9 / n);
    std::printf("  line time per cycle: %.1f us\n",
                static_cast<double>(scheduler.now() - virtualStart) / n);
}

void report(const char* title, std::uint64_t cycles, double wall, double loopCpu, double processCpu) {
    const double n = static_cast<double>(cycles);
    std::printf("%s:\n", title);
    std::printf("  %llu cycles in %.3f s: %.1f us per cycle\n", static_cast<unsigned long long>(cycles),
                wall, wall * 1e6 / n);
    std::printf("  CPU per byte: %.2f us on the loop thread, %.2f us in the whole process\n",
                loopCpu * 1e6 / n, processCpu * 1e6 / n);
}

template <typename Body>
void timed(const char* title, RealtimeLoop& loop, Port& port, std::uint64_t cycles, Body&& before) {
    CycleDriver driver(port, cycles);
    before();
    const double processStart = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double threadStart = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto wallStart = std::chrono::steady_clock::now();
    driver.start();
    loop.runUntil([&] { return driver.done(); }, std::chrono::seconds(120));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    report(title, driver.cycles(), wall, cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - threadStart,
           cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - processStart);
}

void simulatedRealTime(std::uint64_t cycles) {
    RealtimeLoop loop;
    SimulatedPort port("sim:kv8", loop, fastController());
    if (!port.open()) return;
    port.setRts(false);
    std::printf("(line time per cycle at %d baud with a 50 us turnaround: %lld us)\n", kBaud,
                static_cast<long long>(2 * sim::ControllerSimulator::byteTime(kBaud) + 100));
    timed("real-time loop, simulated port at 115200 baud", loop, port, cycles, [] {});
}

} // namespace

int main() {
    virtualTime(3'000'000);
    simulatedRealTime(5000);
    return 0;
}
