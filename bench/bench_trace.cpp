// The line trace's cost: the same handshake cycles (one clock byte and its answer, the
// shape of every data read) with no trace, with --trace (every event to a file,
// written by its own thread) and with --trace-last (a ring of 100 000 events).
//
//   1. virtual time, simulated line at 115200 baud: CPU per cycle and per event, on the
//      loop's thread (what the handshake path pays) and in the whole process (the
//      writer thread included), and the modelled line time, which must not change;
//   2. the real-time loop at 2400 and 115200 baud: time over the modelled line, with
//      and without the trace;
//   3. trace size per handshake, and what a whole digi 64U backup would write.
//
// Arguments: [virtual cycles] [seconds of line time per real-time rate]
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "LinkBenchRead.h"
#include "core/link/RealtimeLoop.h"
#include "core/trace/LineTrace.h"
#include "core/trace/TracingPort.h"

using namespace ctl;
using namespace ctl::bench;

namespace {

enum class Tracing { None, File, Ring };
constexpr std::size_t kRingEvents = 100'000;
constexpr double kDigi64uBackupBytes = 1'892'352; // one handshake per byte read

const char* name(Tracing t) {
    switch (t) {
    case Tracing::None: return "no trace      ";
    case Tracing::File: return "--trace       ";
    case Tracing::Ring: return "--trace-last  ";
    }
    return "";
}

double threadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::string traceFile() {
    return (std::filesystem::temp_directory_path() / ("bench_trace-" + std::to_string(getpid()) + ".jsonl")).string();
}

struct Run {
    CycleTimes times;
    double loopCpu = 0; // the loop's thread only
    Micros lineTime = 0; // on the scheduler's clock
    std::uint64_t events = 0;
    std::uintmax_t fileBytes = 0;
};

// `cycles` cycles on `scheduler` through a port traced as `tracing` asks.
Run measure(Scheduler& scheduler, const DoneRunner& run, const std::string& model, int baud, std::uint64_t cycles,
            Tracing tracing) {
    const std::string file = traceFile();
    std::unique_ptr<LineTrace> trace;
    TraceHeader header;
    header.program = "bench_trace";
    if (tracing == Tracing::File) trace = std::move(*LineTrace::toFile(scheduler, header, file));
    if (tracing == Tracing::Ring) trace = LineTrace::lastEventsInMemory(scheduler, header, kRingEvents);
    std::unique_ptr<Port> port = std::make_unique<SimulatedPort>("sim:" + model, scheduler, setupFor(model));
    if (trace) port = std::make_unique<TracingPort>(std::move(port), *trace);
    Run result;
    {
        SerialLink link(scheduler, port.get());
        link.trace().attach(trace.get());
        connectAt(link, baud, run);
        RepeatedRead read(link);
        timeCycles(read, 200, run); // warm-up
        const std::uint64_t eventsBefore = trace ? trace->eventCount() : 0;
        const Micros start = scheduler.now();
        const double loopStart = threadCpuSeconds();
        result.times = timeCycles(read, cycles, run);
        result.loopCpu = threadCpuSeconds() - loopStart;
        result.lineTime = scheduler.now() - start;
        result.events = trace ? trace->eventCount() - eventsBefore : 0;
        const double cpuStart = cpuSeconds();
        if (trace) (void)trace->finish(false); // the writer's last batch belongs to the cost
        result.times.cpu += cpuSeconds() - cpuStart;
    }
    port.reset();
    std::error_code ec;
    result.fileBytes = tracing == Tracing::File ? std::filesystem::file_size(file, ec) : 0;
    std::filesystem::remove(file, ec);
    return result;
}

void virtualTime(std::uint64_t cycles) {
    std::printf("virtual time, simulated line at 115200 baud, %llu cycles:\n", static_cast<unsigned long long>(cycles));
    Run none;
    for (Tracing tracing : {Tracing::None, Tracing::File, Tracing::Ring}) {
        VirtualScheduler scheduler;
        const DoneRunner run = [&](const std::function<bool()>& done) {
            return scheduler.runUntil(done, Micros{1} << 50);
        };
        const Run r = measure(scheduler, run, "kv8", 115200, cycles, tracing);
        const double perCycle = 1.0 / static_cast<double>(r.times.cycles);
        std::printf("  %s loop thread %.3f us CPU per cycle, process %.3f us; modelled line %.3f us per cycle",
                    name(tracing), r.loopCpu * 1e6 * perCycle, r.times.cpu * 1e6 * perCycle,
                    static_cast<double>(r.lineTime) * perCycle);
        if (tracing == Tracing::None) {
            none = r;
        } else {
            const double events = static_cast<double>(r.events);
            std::printf("\n    %.2f events per cycle; added CPU per event: %.3f us on the loop's thread, %.3f us in all;"
                        " line time %s",
                        events * perCycle, (r.loopCpu - none.loopCpu) * 1e6 / events,
                        (r.times.cpu - none.times.cpu) * 1e6 / events,
                        r.lineTime == none.lineTime ? "unchanged" : "CHANGED");
            if (tracing == Tracing::File) {
                const double perHandshake = static_cast<double>(r.fileBytes) * perCycle;
                std::printf("\n    trace %.1f bytes per handshake (%.1f per event); a whole digi 64U backup: %.0f MB",
                            perHandshake, static_cast<double>(r.fileBytes) / events,
                            perHandshake * kDigi64uBackupBytes / 1e6);
            }
        }
        std::printf("\n");
    }
}

void realTime(int baud, double seconds) {
    const double modelled = modelledCycleMicros("kv8", baud);
    const std::uint64_t cycles = cyclesFor(seconds, modelled);
    std::printf("  %6d baud, %llu cycles, modelled %.1f us per cycle:", baud, static_cast<unsigned long long>(cycles),
                modelled);
    for (Tracing tracing : {Tracing::None, Tracing::File, Tracing::Ring}) {
        RealtimeLoop loop;
        const DoneRunner run = [&](const std::function<bool()>& done) {
            return loop.runUntil(done, std::chrono::seconds(600));
        };
        const Run r = measure(loop, run, "kv8", baud, cycles, tracing);
        std::printf("\n    %s %+6.2f %% over the line, CPU %4.1f %% of a core", name(tracing),
                    (r.times.wallPerCycleMicros() / modelled - 1.0) * 100.0, r.times.cpu / r.times.wall * 100.0);
    }
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    const std::uint64_t virtualCycles = argc > 1 ? std::stoull(argv[1]) : 1'000'000;
    const double seconds = argc > 2 ? std::stod(argv[2]) : 5.0;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    virtualTime(virtualCycles);
    std::printf("real-time loop on the simulated line (kv8), %.0f s of line time per rate:\n", seconds);
    for (int baud : {2400, 115200}) realTime(baud, seconds);
    return 0;
}
