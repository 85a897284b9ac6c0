// Handshake cycles through the ports alone (no link engine): a minimal driver raises
// RTS, sends one byte at CTS high, takes the answer, drops RTS and starts again at CTS
// low, as every data read does.
//
//   1. virtual time, simulated port: cycles per second of CPU (the ports' and the
//      simulator's own cost per cycle);
//   2. real-time loop, simulated port at 115200 baud: microseconds per cycle against
//      the line's own time per cycle;
//   3. RFC 2217 on loopback to the simulator's server (its own loop on a second
//      thread): microseconds per cycle, and CPU per byte of the program's side (the
//      loop thread) and of the whole process, server included.
//
// Under the real-time loop, waits shorter than 150 us are spent yielding (see
// RealtimeLoop.cpp), so a loop with the simulator on it shows near 100 % CPU.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <thread>

#include "core/common/LinkConstants.h"
#include "core/link/RealtimeLoop.h"
#include "core/link/VirtualScheduler.h"
#include "ports/Rfc2217Port.h"
#include "ports/Rfc2217Server.h"
#include "ports/SimulatedPort.h"
#include "sim/ControllerCommands.h"
#include "sim/SimulatorName.h"

using namespace ctl;

namespace {

constexpr int kBaud = 115200;

double cpuSeconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The controller in the benchmark answers at 115200 from the start.
sim::SimulatorSetup fastController() {
    auto setup = sim::parseSimulatorName("kv8");
    setup->controller.contactBaud = kBaud;
    return *setup;
}

// Reads identity blocks over and over: 0x02 with mark parity, then space clock bytes.
class CycleDriver final : public PortListener {
public:
    CycleDriver(Port& port, std::uint64_t cycles) : port_(port), target_(cycles) {
        port_.setListener(this);
    }
    void start() {
        (void)port_.setBaud(kBaud);
        port_.setRts(true);
    }
    bool done() const { return cycles_ >= target_ || failed_; }
    std::uint64_t cycles() const { return cycles_; }

    void onCtsChanged() override {
        if (done()) return;
        if (port_.cts()) {
            (void)port_.setParity(index_ == 0 ? Parity::Mark : Parity::Space);
            port_.writeByte(0x02);
        } else {
            port_.setRts(true);
        }
    }
    void onDataAvailable() override {
        while (port_.readByte()) {
            ++cycles_;
            index_ = (index_ + 1) % 128;
            port_.setRts(false);
        }
    }
    void onPortFailed(const Error& error) override {
        std::fprintf(stderr, "bench_ports: %s\n", error.message.c_str());
        failed_ = true;
    }

private:
    Port& port_;
    std::uint64_t target_;
    std::uint64_t cycles_ = 0;
    int index_ = 0;
    bool failed_ = false;
};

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

void rfc2217Loopback(std::uint64_t cycles) {
    RealtimeLoop serverLoop;
    Rfc2217Server server(serverLoop, fastController());
    if (!server.listen({"127.0.0.1", 0})) return;
    double serverCpu = 0;
    std::thread serverThread([&] {
        const double start = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
        serverLoop.run();
        serverCpu = cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - start;
    });

    RealtimeLoop loop;
    Rfc2217Port port("rfc2217://127.0.0.1", {"127.0.0.1", server.port()}, loop);
    if (auto opened = port.open(); !opened) {
        std::fprintf(stderr, "bench_ports: %s\n", opened.error().message.c_str());
    } else {
        port.setRts(false);
        loop.runFor(std::chrono::milliseconds(50));
        timed("real-time loop, RFC 2217 on loopback at 115200 baud", loop, port, cycles, [] {});
        port.close();
    }
    serverLoop.post([&] { server.stop(); serverLoop.quit(); });
    serverThread.join();
    std::printf("  CPU per byte of the server's loop thread (the simulated controller): %.2f us\n",
                serverCpu * 1e6 / static_cast<double>(cycles));
}

} // namespace

int main() {
    virtualTime(3'000'000);
    simulatedRealTime(5000);
    rfc2217Loopback(5000);
    return 0;
}
