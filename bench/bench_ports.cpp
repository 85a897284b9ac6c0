// Handshake cycles through the ports alone (no link engine): a minimal driver raises
// RTS, sends one byte at CTS high, takes the answer, drops RTS and starts again at CTS
// low, as every data read does.
//
//   1. virtual time, simulated port: cycles per second of CPU (the ports' and the
//      simulator's own cost per cycle);
//   2. real-time loop, simulated port at 115200 baud: microseconds per cycle against
//      the line's own time per cycle;
//   3. RFC 2217 on loopback to the simulator's server (in a child process, so that
//      the figures are the program's alone): microseconds per cycle, and per cycle the
//      program's CPU (all its threads) and context switches. System calls per cycle:
//      run the two halves apart under strace, see main().
//
// Each timed sleep of the real-time loop costs some tens of microseconds of CPU on a
// virtual machine: the simulated port's CPU figure is mostly its wake-ups.
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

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

// The program's side of RFC 2217, as the kernel counts it for this process: CPU time
// of all its threads and context switches. (System calls have no counter a process can
// read; count them by hand with the two halves, see main().)
struct ProcessCounters {
    double cpu = 0;
    long contextSwitches = 0;

    static ProcessCounters now() {
        ProcessCounters c;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        c.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        c.contextSwitches = usage.ru_nvcsw + usage.ru_nivcsw;
        return c;
    }
};

// Serves the benchmark's controller on `port` until killed (its own process, so that
// the client's figures are the program's alone).
[[noreturn]] void serveRfc2217(int port, bool announce) {
    RealtimeLoop serverLoop;
    Rfc2217Server server(serverLoop, fastController());
    if (auto listening = server.listen({"127.0.0.1", port}); !listening) {
        std::fprintf(stderr, "bench_ports: %s\n", listening.error().message.c_str());
        std::_Exit(1);
    }
    if (announce) std::printf("serving on 127.0.0.1:%d\n", server.port());
    std::fflush(stdout);
    serverLoop.run(); // until killed
    std::_Exit(0);
}

void rfc2217Client(int serverPort, std::uint64_t cycles) {
    RealtimeLoop loop;
    Rfc2217Port port("rfc2217://127.0.0.1", {"127.0.0.1", serverPort}, loop);
    if (!port.open() || !loop.runUntil([&] { return !port.connecting(); }, std::chrono::seconds(5)) ||
        !port.isOpen()) {
        std::fprintf(stderr, "bench_ports: no RFC 2217 server on port %d\n", serverPort);
        return;
    }
    port.setRts(false);
    loop.runFor(std::chrono::milliseconds(50));
    CycleDriver driver(port, cycles);
    const ProcessCounters before = ProcessCounters::now();
    const auto wallStart = std::chrono::steady_clock::now();
    driver.start();
    loop.runUntil([&] { return driver.done(); }, std::chrono::seconds(120));
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const ProcessCounters after = ProcessCounters::now();
    port.close();
    const double n = static_cast<double>(driver.cycles());
    std::printf("RFC 2217 on loopback at %d baud, the program's side (server in another process):\n", kBaud);
    std::printf("  %.0f cycles in %.3f s: %.1f us per cycle\n", n, wall, wall * 1e6 / n);
    std::printf("  per cycle: %.1f us CPU (all the program's threads), %.2f context switches\n",
                (after.cpu - before.cpu) * 1e6 / n,
                static_cast<double>(after.contextSwitches - before.contextSwitches) / n);
}

void rfc2217Loopback(std::uint64_t cycles) {
    int freePort = 0;
    if (auto probe = tcp::listenOn({"127.0.0.1", 0})) {
        tcp::SocketHandle fd = *probe;
        freePort = tcp::localPort(fd);
        tcp::closeSocket(fd);
    }
    std::fflush(stdout);
    const pid_t server = fork();
    if (server == 0) {
        serveRfc2217(freePort, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    rfc2217Client(freePort, cycles);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
}

} // namespace

// Without arguments: every figure. For counting system calls by hand, the RFC 2217
// halves run apart:
//   bench_ports rfc2217-server PORT &   strace -c -f bench_ports rfc2217-client PORT
int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "rfc2217-server") == 0) serveRfc2217(std::atoi(argv[2]), true);
    if (argc == 3 && std::strcmp(argv[1], "rfc2217-client") == 0) {
        rfc2217Client(std::atoi(argv[2]), 5000);
        return 0;
    }
    virtualTime(3'000'000);
    simulatedRealTime(5000);
    rfc2217Loopback(5000);
    return 0;
}
