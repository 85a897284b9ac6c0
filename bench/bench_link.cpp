// Handshake throughput of the link: one byte per RTS/CTS cycle through the SerialLink
// dispatchers, the simulated port and the controller simulator.
//
//   1. virtual time: cycles per second of real CPU (the simulator's wire timing only
//      moves the virtual clock), the figure that bounds how fast a simulated transfer
//      or a test runs;
//   2. the real-time loop on the simulated line: microseconds per cycle at the wire
//      speed of 115200 baud, and the CPU time the program spends per byte;
//   3. the same over RFC 2217 on loopback, against the simulator's own server running
//      its own loop on a second thread.
//
// The read used is the identity read (command 0x02, then one clock byte per answer
// byte), repeated: the same cycle shape as every data read.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>

#include "core/link/RealtimeLoop.h"
#include "core/link/SerialLink.h"
#include "core/link/VirtualScheduler.h"
#include "ports/Rfc2217Port.h"
#include "ports/Rfc2217Server.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

using namespace ctl;

namespace {

double cpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Reads identity blocks over and over with minimal handlers on opIdentRead.
class RepeatedRead {
public:
    explicit RepeatedRead(SerialLink& link) : link_(link) {
        link_.setHandlers(OpFlag::opIdentRead, {[this](std::uint8_t) { byte(); }, [this] { send(); },
                                                [this] { after(); }});
    }
    void start(std::uint64_t cycles) {
        target_ = cycles;
        cycles_ = 0;
        index_ = 0;
        link_.beginOperation({});
        link_.setOp(OpFlag::opIdentRead, true);
        link_.LinkRaiseRts();
    }
    bool done() const { return cycles_ >= target_; }
    std::uint64_t cycles() const { return cycles_; }

private:
    void send() {
        link_.LinkSetParity(index_ == 0 ? Parity::Mark : Parity::Space);
        link_.LinkSendByte(0x02);
    }
    void byte() {
        ++index_;
        ++cycles_;
        link_.LinkDropRts();
    }
    void after() {
        if (done()) {
            link_.setOp(OpFlag::opIdentRead, false);
            return;
        }
        if (index_ >= 128) index_ = 0; // next block: command byte again
        link_.LinkRaiseRts();
    }

    SerialLink& link_;
    std::uint64_t target_ = 0;
    std::uint64_t cycles_ = 0;
    int index_ = 0;
};

// Contacts the simulated controller and switches it to `baud`, without the windows.
template <typename Runner>
bool connect(SerialLink& link, int baud, Runner&& runUntil) {
    // The simulator is contacted on any open line once RTS is raised: skip the polling
    // and go straight to the basic layout's baud switch.
    link.LinkSetBaud(2400);
    if (!link.LinkOpen()) return false;
    link.LinkDropRts();
    link.LinkRegisterCtsTrigger();
    link.gBaudRate = baud;
    bool switched = false;
    link.startBaudSwitch([&] { switched = true; });
    return runUntil([&] { return switched; });
}

sim::SimulatorSetup setupFor(const char* model) {
    auto setup = sim::parseSimulatorName(model);
    if (!setup) {
        std::fprintf(stderr, "bench_link: %s\n", setup.error().message.c_str());
        std::exit(1);
    }
    return *setup;
}

// Runs `cycles` handshake cycles of `read` to the end with `run`; the wall and CPU
// seconds they took.
struct CycleTimes {
    double wall;
    double cpu;
};
template <typename Runner>
CycleTimes timeCycles(RepeatedRead& read, std::uint64_t cycles, Runner&& run) {
    const double cpuStart = cpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    read.start(cycles);
    run([&] { return read.done(); });
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count(),
            cpuSeconds() - cpuStart};
}

void virtualTime(std::uint64_t cycles) {
    VirtualScheduler scheduler;
    SimulatedPort port("sim:kv8", scheduler, setupFor("kv8"));
    SerialLink link(scheduler, &port);
    const auto run = [&](const std::function<bool()>& done) {
        return scheduler.runUntil(done, Micros{1} << 50);
    };
    if (!connect(link, 115200, run) || port.simulator().controllerBaud() != 115200) {
        std::fprintf(stderr, "bench_link: no contact with the simulator\n");
        std::exit(1);
    }
    RepeatedRead read(link);
    const Micros virtualStart = scheduler.now();
    const std::uint64_t eventsStart = scheduler.eventsRun();
    const auto [wall, cpu] = timeCycles(read, cycles, run);
    const double virtualSeconds = static_cast<double>(scheduler.now() - virtualStart) * 1e-6;
    std::printf("virtual time, simulated line at 115200 baud:\n");
    std::printf("  %llu handshake cycles in %.3f s wall, %.3f s CPU\n",
                static_cast<unsigned long long>(read.cycles()), wall, cpu);
    std::printf("  %.0f cycles per second of CPU (%.0f ns per cycle, %.1f events per cycle)\n",
                static_cast<double>(read.cycles()) / cpu, cpu * 1e9 / static_cast<double>(read.cycles()),
                static_cast<double>(scheduler.eventsRun() - eventsStart) / static_cast<double>(read.cycles()));
    std::printf("  simulated line time: %.1f us per cycle (%.1f s of line time)\n",
                virtualSeconds * 1e6 / static_cast<double>(read.cycles()), virtualSeconds);
}

// Cycles over `port` under a real-time loop; prints the figures under `title`.
void realTime(const char* title, RealtimeLoop& loop, Port& port, std::uint64_t cycles) {
    SerialLink link(loop, &port);
    const auto run = [&](const std::function<bool()>& done) {
        return loop.runUntil(done, std::chrono::seconds(60));
    };
    if (!connect(link, 115200, run)) {
        std::fprintf(stderr, "bench_link: no contact with the simulator (real time)\n");
        std::exit(1);
    }
    RepeatedRead read(link);
    const auto [wall, cpu] = timeCycles(read, cycles, run);
    std::printf("%s:\n", title);
    std::printf("  %llu handshake cycles in %.3f s: %.1f us per cycle, %.2f us CPU per byte\n",
                static_cast<unsigned long long>(read.cycles()), wall,
                wall * 1e6 / static_cast<double>(read.cycles()), cpu * 1e6 / static_cast<double>(read.cycles()));
}

void simulatedLine(std::uint64_t cycles) {
    RealtimeLoop loop;
    SimulatedPort port("sim:kv8", loop, setupFor("kv8"));
    realTime("real-time loop, simulated line at 115200 baud", loop, port, cycles);
}

void rfc2217Loopback(std::uint64_t cycles) {
    RealtimeLoop serverLoop;
    Rfc2217Server server(serverLoop, setupFor("kv8"));
    if (auto listening = server.listen({"127.0.0.1", 0}); !listening) {
        std::fprintf(stderr, "bench_link: %s\n", listening.error().message.c_str());
        return;
    }
    std::thread serverThread([&] { serverLoop.run(); });
    {
        RealtimeLoop loop;
        Rfc2217Port port("rfc2217://127.0.0.1:" + std::to_string(server.port()),
                         {"127.0.0.1", server.port()}, loop);
        realTime("real-time loop, RFC 2217 on loopback to the simulator at 115200 baud", loop, port, cycles);
    }
    serverLoop.post([&] { server.stop(); });
    serverLoop.quit();
    serverThread.join();
}

} // namespace

int main(int argc, char** argv) {
    const std::uint64_t virtualCycles = argc > 1 ? std::stoull(argv[1]) : 3'000'000;
    const std::uint64_t realCycles = argc > 2 ? std::stoull(argv[2]) : 5'000;
    virtualTime(virtualCycles);
    simulatedLine(realCycles);
    rfc2217Loopback(realCycles);
    return 0;
}
