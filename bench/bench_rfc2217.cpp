// RFC 2217 on loopback against the simulator's own server (`controller-cli simulate`,
// a child process), next to a bare TCP ping-pong measured in the same run:
//
//   1. ping-pong: one-byte messages, three round trips per cycle (the three messages
//      each way of one handshake cycle), blocking sockets, no loop: the floor;
//   2. modelled wire at 115200 baud: time per cycle, the overhead over the modelled
//      line (the virtual-time cycle of the same controller) against the ping-pong;
//   3. wire=fast: time per cycle against the ping-pong; per cycle the CPU and context
//      switches of the program (all its threads) and of the server process;
//   4. with strace installed: system calls per cycle of each side, wire=fast.
//
// The client is this build's Rfc2217Port on the real-time loop, driven straight on the
// port (no link engine). --server-from DIR measures the server of another build (its
// controller-cli) beside this build's, in the same run.
//
// Usage: bench_rfc2217 [--cycles N] [--server-from DIR]
#include <dirent.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LinkBenchRead.h"
#include "PortCycles.h"
#include "core/link/RealtimeLoop.h"
#include "core/link/VirtualScheduler.h"
#include "ports/Rfc2217Port.h"
#include "ports/SimulatedPort.h"
#include "ports/TcpSocket.h"
#include "sim/SimulatorName.h"

using namespace ctl;
using namespace ctl::bench;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

int freePort() {
    auto probe = tcp::listenOn({"127.0.0.1", 0});
    if (!probe) return 0;
    tcp::SocketHandle fd = *probe;
    const int port = tcp::localPort(fd);
    tcp::closeSocket(fd);
    return port;
}

// CPU time and context switches of every thread of a process, from /proc.
struct TaskCounters {
    double cpu = 0;
    long long switches = 0;
    static TaskCounters of(pid_t pid) {
        TaskCounters c;
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (!dir) return c;
        while (dirent* entry = readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            const std::string task = tasks + "/" + entry->d_name;
            std::ifstream schedstat(task + "/schedstat");
            double nanoseconds = 0;
            if (schedstat >> nanoseconds) c.cpu += nanoseconds * 1e-9;
            std::ifstream status(task + "/status");
            std::string line;
            while (std::getline(status, line)) {
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
                    c.switches += std::atoll(line.substr(line.find(':') + 1).c_str());
                }
            }
        }
        closedir(dir);
        return c;
    }
    TaskCounters operator-(const TaskCounters& o) const { return {cpu - o.cpu, switches - o.switches}; }
};

// ---- 1. the bare ping-pong

double pingPongMicros(std::uint64_t cycles) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener, 1) != 0 ||
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::perror("bench_rfc2217: ping-pong");
        return 0;
    }
    const int yes = 1;
    const pid_t echo = fork();
    if (echo == 0) {
        const int peer = accept(listener, nullptr, nullptr);
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        char byte;
        while (recv(peer, &byte, 1, 0) == 1 && send(peer, &byte, 1, 0) == 1) {
        }
        std::_Exit(0);
    }
    close(listener);
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::perror("bench_rfc2217: ping-pong connect");
        return 0;
    }
    char byte = 'x';
    for (int i = 0; i < 300; ++i) (void)(send(fd, &byte, 1, 0) + recv(fd, &byte, 1, 0)); // warm-up
    const auto start = Clock::now();
    for (std::uint64_t i = 0; i < cycles * 3; ++i) {
        if (send(fd, &byte, 1, 0) != 1 || recv(fd, &byte, 1, 0) != 1) break;
    }
    const double perCycle = secondsSince(start) * 1e6 / static_cast<double>(cycles);
    close(fd);
    waitpid(echo, nullptr, 0);
    return perCycle;
}

// ---- the server: another process, from a build's controller-cli

struct Server {
    pid_t pid = -1;
    int port = 0;
    Server(const std::string& binDir, bool fastWire, const std::vector<std::string>& wrapper = {}) {
        port = freePort();
        const std::string model = fastWire ? "kv8,wire=fast" : "kv8";
        std::vector<std::string> args = wrapper;
        for (std::string a : {binDir + "/controller-cli", std::string("simulate"), std::string("--model"), model}) {
            args.push_back(std::move(a));
        }
        args.push_back("--listen");
        args.push_back("127.0.0.1:" + std::to_string(port));
        args.push_back("--seed");
        args.push_back("1");
        std::fflush(stdout);
        pid = fork();
        if (pid == 0) {
            std::freopen("/dev/null", "w", stdout);
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            std::_Exit(127);
        }
    }
    ~Server() {
        if (pid > 0) {
            kill(pid, SIGINT);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The client's port, connected (retrying while the server starts).
bool connectPort(RealtimeLoop& loop, std::unique_ptr<Rfc2217Port>& port, int serverPort) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        port = std::make_unique<Rfc2217Port>("rfc2217://bench", tcp::Endpoint{"127.0.0.1", serverPort}, loop);
        port->setAnswerTimeout(1000);
        if (port->open().ok() && loop.runUntil([&] { return !port->connecting(); }, std::chrono::seconds(2)) &&
            port->isOpen()) {
            // The controller answers at its contact baud: switch it to the bench's rate,
            // from a quiet line (RTS and CTS low).
            port->setRts(false);
            loop.runUntil([&] { return !port->cts(); }, std::chrono::seconds(2));
            SerialLink link(loop, port.get());
            connectAt(link, kPortBenchBaud, [&](const std::function<bool()>& done) {
                return loop.runUntil(done, std::chrono::seconds(10));
            });
            port->setListener(nullptr);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::fprintf(stderr, "bench_rfc2217: no server on port %d\n", serverPort);
    return false;
}

struct CycleFigures {
    std::uint64_t cycles = 0;
    double wallMicros = 0; // per cycle
    TaskCounters client, server; // per run
};

CycleFigures runCycles(int serverPort, pid_t serverPid, std::uint64_t cycles) {
    CycleFigures f;
    RealtimeLoop loop;
    std::unique_ptr<Rfc2217Port> port;
    if (!connectPort(loop, port, serverPort)) return f;
    {
        CycleDriver warmUp(*port, 300);
        warmUp.start();
        loop.runUntil([&] { return warmUp.done(); }, std::chrono::seconds(30));
        loop.runUntil([&] { return !port->cts(); }, std::chrono::seconds(2)); // the last cycle's end
    }
    CycleDriver driver(*port, cycles);
    const TaskCounters client0 = TaskCounters::of(getpid()), server0 = TaskCounters::of(serverPid);
    const auto start = Clock::now();
    driver.start();
    loop.runUntil([&] { return driver.done(); }, std::chrono::seconds(300));
    const double wall = secondsSince(start);
    f.client = TaskCounters::of(getpid()) - client0;
    f.server = TaskCounters::of(serverPid) - server0;
    f.cycles = driver.cycles();
    f.wallMicros = f.cycles ? wall * 1e6 / static_cast<double>(f.cycles) : 0;
    port->close();
    return f;
}

// The modelled line time of one cycle of the driver at 115200 (virtual time).
double modelledMicros() {
    VirtualScheduler scheduler;
    auto setup = sim::parseSimulatorName("kv8");
    setup->controller.contactBaud = kPortBenchBaud;
    SimulatedPort port("sim:kv8", scheduler, *setup);
    (void)port.open();
    port.setRts(false);
    scheduler.runUntilIdle();
    CycleDriver driver(port, 1280);
    const Micros start = scheduler.now();
    driver.start();
    scheduler.runUntil([&] { return driver.done(); }, Micros{1} << 40);
    return static_cast<double>(scheduler.now() - start) / static_cast<double>(driver.cycles());
}

// ---- 4. system calls, counted by strace

std::string findStrace() {
    for (const char* path : {"/usr/bin/strace", "/bin/strace"}) {
        if (access(path, X_OK) == 0) return path;
    }
    return {};
}

// The "total" calls of an strace -c summary.
double straceTotal(const std::string& file) {
    std::ifstream in(file);
    std::string line;
    double total = -1;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (!w.empty() && w.back() == "total" && w.size() >= 4) total = std::atof(w[3].c_str());
    }
    return total;
}

// The client half alone, for strace: connects and runs `cycles` cycles.
int clientOnly(int serverPort, std::uint64_t cycles) {
    RealtimeLoop loop;
    std::unique_ptr<Rfc2217Port> port;
    if (!connectPort(loop, port, serverPort)) return 1;
    CycleDriver driver(*port, cycles);
    driver.start();
    loop.runUntil([&] { return driver.done(); }, std::chrono::seconds(300));
    port->close();
    return driver.cycles() == cycles ? 0 : 1;
}

void countSystemCalls(const std::string& strace, const std::string& binDir, const char* self, std::uint64_t cycles,
                      const char* label) {
    // Two client runs of different lengths: the difference is what the cycles cost,
    // without the set-up of either process.
    double perCycle[2] = {0, 0}; // client, server
    double totals[2][2] = {};
    const std::uint64_t lengths[2] = {cycles, cycles * 2};
    for (int run = 0; run < 2; ++run) {
        const std::string serverFile = "/tmp/bench_rfc2217.server." + std::to_string(getpid());
        const std::string clientFile = "/tmp/bench_rfc2217.client." + std::to_string(getpid());
        Server server(binDir, true, {strace, "-f", "-c", "-o", serverFile});
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::fflush(stdout);
        const pid_t client = fork();
        if (client == 0) {
            std::freopen("/dev/null", "w", stdout);
            const std::string port = std::to_string(server.port), n = std::to_string(lengths[run]);
            execl(strace.c_str(), strace.c_str(), "-f", "-c", "-o", clientFile.c_str(), self, "--client-only",
                  port.c_str(), n.c_str(), static_cast<char*>(nullptr));
            std::_Exit(127);
        }
        waitpid(client, nullptr, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The server under strace ends on Ctrl+C; strace then writes its summary.
        std::ifstream children("/proc/" + std::to_string(server.pid) + "/task/" + std::to_string(server.pid) +
                               "/children");
        pid_t traced = 0;
        if (children >> traced && traced > 0) kill(traced, SIGINT);
        else kill(server.pid, SIGTERM);
        waitpid(server.pid, nullptr, 0);
        server.pid = -1;
        totals[run][0] = straceTotal(clientFile);
        totals[run][1] = straceTotal(serverFile);
        std::remove(clientFile.c_str());
        std::remove(serverFile.c_str());
    }
    for (int side = 0; side < 2; ++side) {
        perCycle[side] = (totals[1][side] - totals[0][side]) / static_cast<double>(cycles);
    }
    std::printf("  system calls per cycle (strace -c, wire=fast), %s: program %.1f, server %.1f\n", label,
                perCycle[0], perCycle[1]);
}

} // namespace

int main(int argc, char** argv) {
    std::uint64_t cycles = 5000;
    std::vector<std::pair<std::string, std::string>> servers; // label, bin dir
    std::string self = argv[0];
    const std::string ownDir = self.substr(0, self.rfind('/') == std::string::npos ? 0 : self.rfind('/'));
    servers.push_back({"this build's server", ownDir.empty() ? "." : ownDir});
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--client-only" && i + 2 < argc) return clientOnly(std::atoi(argv[i + 1]), std::stoull(argv[i + 2]));
        if (a == "--cycles" && i + 1 < argc) cycles = std::stoull(argv[++i]);
        else if (a == "--server-from" && i + 1 < argc) {
            servers.push_back({std::string("server of ") + argv[i + 1], argv[i + 1]});
            ++i;
        }
        else {
            std::fprintf(stderr, "usage: bench_rfc2217 [--cycles N] [--server-from DIR]\n");
            return 2;
        }
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    signal(SIGPIPE, SIG_IGN);

    const double modelled = modelledMicros();
    std::printf("RFC 2217 on loopback at %d baud, %llu cycles each (modelled line %.1f us per cycle), each row\n"
                "next to a bare TCP ping-pong on loopback (three 1-byte round trips) measured just before it:\n",
                kPortBenchBaud, static_cast<unsigned long long>(cycles), modelled);
    for (const auto& [label, dir] : servers) {
        CycleFigures modelledWire, fast;
        double pingPong[2] = {};
        {
            Server server(dir, false);
            pingPong[0] = pingPongMicros(cycles);
            modelledWire = runCycles(server.port, server.pid, cycles);
        }
        {
            Server server(dir, true);
            pingPong[1] = pingPongMicros(cycles);
            fast = runCycles(server.port, server.pid, cycles);
        }
        const double n = static_cast<double>(fast.cycles ? fast.cycles : 1);
        const double overhead = modelledWire.wallMicros - modelled;
        std::printf("  %s:\n", label.c_str());
        std::printf("    modelled wire: %.1f us per cycle, %.1f us over the line = x %.2f the ping-pong (%.1f us)\n",
                    modelledWire.wallMicros, overhead, overhead / pingPong[0], pingPong[0]);
        std::printf("    wire=fast: %.1f us per cycle = x %.2f the ping-pong (%.1f us)\n", fast.wallMicros,
                    fast.wallMicros / pingPong[1], pingPong[1]);
        std::printf("    per cycle, wire=fast: program %.1f us CPU, %.2f context switches; server %.1f us CPU, "
                    "%.2f context switches\n",
                    fast.client.cpu * 1e6 / n, static_cast<double>(fast.client.switches) / n,
                    fast.server.cpu * 1e6 / n, static_cast<double>(fast.server.switches) / n);
    }
    if (const std::string strace = findStrace(); !strace.empty()) {
        for (const auto& [label, dir] : servers) countSystemCalls(strace, dir, argv[0], 2000, label.c_str());
    } else {
        std::printf("  (strace not installed: no system call counts)\n");
    }
    return 0;
}
