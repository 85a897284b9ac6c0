// controller-cli trace summary FILE [--json]
// controller-cli trace vcd FILE -o OUT.vcd [--from US] [--to US]
//
// Reads a line trace written by --trace. `summary` says where the time went and where
// and why a session failed; `vcd` turns it into a waveform for GTKWave, PulseView or
// sigrok-cli. Exit code 0, or 1 when the trace cannot be read or the dump not written.
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/TraceFileReader.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>

#include "core/files/FileReplacer.h"
#include "core/trace/TraceJson.h"
#include "core/trace/TraceSummary.h"
#include "core/trace/TraceVcd.h"

namespace ctl::cli {
namespace {

// Gaps are measured against the command's own time-out; a trace without one gets the
// silence limit of the reads and copies.
constexpr Micros kDefaultGapLimit = 10'000'000;
// sigrok samples a dump at 1 MHz: longer than this it gets slow to open.
constexpr Micros kLongDump = 60'000'000;

struct SummaryOptions {
    std::string file;
    bool json = false;
};

struct VcdOptions {
    std::string file;
    std::string output;
    std::optional<Micros> from;
    std::optional<Micros> to;
};

// Six decimals keep each microsecond visible: 1234567 gives "1.234567 s".
std::string seconds(Micros t) {
    char text[40];
    std::snprintf(text, sizeof text, "%.6f s", static_cast<double>(t) / 1e6);
    return text;
}

// Three decimals reach down to one microsecond: 1500 gives "1.500 ms".
std::string millis(Micros t) {
    char text[40];
    std::snprintf(text, sizeof text, "%.3f ms", static_cast<double>(t) / 1e3);
    return text;
}

// The event as its trace line, without the newline.
std::string eventLine(const TraceEvent& e, const TraceTexts& texts) {
    std::string line;
    appendTraceEventLine(line, e, texts);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    return line;
}

// Turns a read error into a CommandFailed, so callers carry on only with a complete read. Notes
// about left-out lines go to stderr, which keeps the --json object on stdout parseable.
template <typename Start, typename Feed>
TraceFileContents readOrFail(const std::string& file, TraceTexts& texts, Start start, Feed feed) {
    auto contents = readTraceFile(file, texts, start, feed);
    if (!contents) throw CommandFailed(contents.error().message);
    for (const std::string& note : contents->notes) std::cerr << "controller-cli: " << note << "\n";
    return std::move(*contents);
}

// Times stay whole microseconds, as the _us names say, and a value the trace does not hold becomes
// null instead of a missing key, so a script can rely on the same top-level keys in each summary.
nlohmann::json summaryJson(const TraceHeader& header, const TraceSummary& s, const TraceTexts& texts) {
    nlohmann::json j;
    j["program"] = header.program;
    j["side"] = header.side;
    j["port"] = header.port;
    j["wall_clock"] = header.wallClockAtZero;
    j["identity"] = s.identityJson.empty() ? nlohmann::json(nullptr) : nlohmann::json::parse(s.identityJson, nullptr, false);
    j["events"] = s.events;
    j["duration_us"] = s.duration;
    j["phases"] = nlohmann::json::array();
    for (const auto& p : s.phases) {
        // A phase holds its start and end, and the duration is derived here: start 2000 and end
        // 5000 give duration_us 3000.
        j["phases"].push_back({{"name", p.name}, {"start_us", p.start}, {"duration_us", p.end - p.start},
                               {"sent", p.sent}, {"received", p.received}, {"handshakes", p.handshakes}});
    }
    j["handshakes"] = {{"count", s.handshakes}, {"median_us", s.median}, {"p99_us", s.p99}, {"max_us", s.max}};
    j["slowest"] = nlohmann::json::array();
    for (const auto& h : s.slowest) {
        j["slowest"].push_back({{"start_us", h.start}, {"duration_us", h.duration}, {"phase", h.phase}, {"offset", h.offset}});
    }
    j["gap_limit_us"] = s.gapLimit;
    j["gaps"] = nlohmann::json::array();
    for (const auto& g : s.gaps) j["gaps"].push_back({{"start_us", g.start}, {"length_us", g.length}, {"phase", g.phase}});
    if (s.failure) {
        nlohmann::json before = nlohmann::json::array();
        // The trace line is parsed back so that the event nests as an object with the same fields
        // as in the trace file, not as a quoted string.
        for (const auto& e : s.beforeFailure) before.push_back(nlohmann::json::parse(eventLine(e, texts)));
        j["failure"] = {{"event", nlohmann::json::parse(eventLine(*s.failure, texts))}, {"before", before}};
    } else {
        j["failure"] = nullptr;
    }
    // This is the full count; the list below can be shorter, so a reader must not take the length
    // of the array for the number of anomalies.
    j["anomaly_count"] = s.anomalyCount;
    j["anomalies"] = nlohmann::json::array();
    for (const auto& a : s.anomalies) {
        j["anomalies"].push_back({{"t", a.t}, {"kind", a.kind}, {"detail", a.detail}, {"phase", a.phase}});
    }
    // Null tells a trace without a recorded program end from one that ended with exit code 0.
    j["exit_code"] = s.programEnd ? nlohmann::json(s.programEnd->value) : nlohmann::json(nullptr);
    return j;
}

// "Tamrode digi 32U (device type 5), serial number 105001, software v.3.07".
std::string identityLine(const std::string& identityJson) {
    const auto id = nlohmann::json::parse(identityJson, nullptr, false);
    // Parsing runs with exceptions off, so unparsable text gives a discarded value, which is no
    // object either; both cases show the text as it stands.
    if (!id.is_object()) return identityJson;
    std::string line = id.value("type_name", std::string("?")) + " (device type " +
                       std::to_string(id.value("device_type", 0)) + ")";
    // The type is tested before get(), which would throw on a string and end the whole summary
    // over one field.
    if (id.contains("serial_number") && id["serial_number"].is_number()) {
        line += ", serial number " + std::to_string(id["serial_number"].get<std::uint64_t>());
    }
    if (id.contains("software_version") && id["software_version"].is_string()) {
        line += ", software " + id["software_version"].get<std::string>();
    }
    // A missing field counts as usable, so the warning appears only when the identity says false
    // outright.
    if (id.value("firmware_usable", true) == false) line += ", firmware missing";
    return line;
}

void printSummary(const TraceHeader& header, const TraceSummary& s, const TraceTexts& texts) {
    std::cout << "Trace of the " << header.side << " side on " << header.port << " by " << header.program
              << ", started " << header.wallClockAtZero << "\n";
    if (!s.identityJson.empty()) std::cout << "Controller: " << identityLine(s.identityJson) << "\n";
    std::cout << "Duration: " << seconds(s.duration) << ", " << s.events << " events";
    if (header.eventsLeftOut) std::cout << " (the last ones; " << *header.eventsLeftOut << " before them left out)";
    std::cout << "\n";
    if (s.programEnd) {
        std::cout << "Ended: exit code " << s.programEnd->value;
        // An outcome event keeps operation, result and reason in texts 0 to 2, in the order
        // eventOf stores them, so index 2 is the reason.
        const std::string reason = texts.text(s.programEnd->texts[2]);
        if (!reason.empty()) std::cout << ", " << reason;
        std::cout << "\n";
    }

    std::cout << "\nPhases (start, duration, bytes sent, received, handshakes):\n";
    for (const auto& p : s.phases) {
        // Only the number columns go through the fixed buffer. The phase name comes from the trace
        // and can have any length, so it is streamed after the row instead of being cut by
        // snprintf.
        char row[120];
        std::snprintf(row, sizeof row, "  %14s %12s %8llu %8llu %8llu  ", seconds(p.start).c_str(),
                      millis(p.end - p.start).c_str(), static_cast<unsigned long long>(p.sent),
                      static_cast<unsigned long long>(p.received), static_cast<unsigned long long>(p.handshakes));
        std::cout << row << p.name << "\n";
    }
    if (s.phases.empty()) std::cout << "  none\n";

    std::cout << "\nHandshakes: " << s.handshakes;
    // Without a handshake there is nothing to take a median or a percentile of, so the line ends
    // after the 0.
    if (s.handshakes > 0) {
        std::cout << ", median " << millis(s.median) << ", 99th percentile " << millis(s.p99) << ", max " << millis(s.max);
    }
    std::cout << "\n";
    if (!s.slowest.empty()) std::cout << "Slowest:\n";
    for (const auto& h : s.slowest) {
        std::cout << "  " << millis(h.duration) << " at " << seconds(h.start) << ", handshake " << h.offset << " of "
                  << (h.phase.empty() ? "(no phase)" : h.phase) << "\n";
    }

    std::cout << "\nSilences of " << millis(s.gapLimit) << " or more:" << (s.gaps.empty() ? " none" : "") << "\n";
    for (const auto& g : s.gaps) {
        std::cout << "  " << millis(g.length) << " from " << seconds(g.start) << " in " << g.phase << "\n";
    }

    std::cout << "\nFailure: " << (s.failure ? eventLine(*s.failure, texts) : "none") << "\n";
    if (s.failure) {
        std::cout << "Events before it:\n";
        for (const auto& e : s.beforeFailure) std::cout << "  " << eventLine(e, texts) << "\n";
    }

    std::cout << "\nAnomalies: " << (s.anomalyCount == 0 ? std::string("none") : std::to_string(s.anomalyCount)) << "\n";
    for (const auto& a : s.anomalies) {
        std::cout << "  " << seconds(a.t) << " " << a.kind << ": " << a.detail;
        if (!a.phase.empty()) std::cout << " (" << a.phase << ")";
        std::cout << "\n";
    }
    // The list can hold fewer entries than were counted: with 250 counted and 100 listed this
    // prints "... and 150 more". The test also keeps the unsigned subtraction from wrapping.
    if (s.anomalyCount > s.anomalies.size()) {
        std::cout << "  ... and " << s.anomalyCount - s.anomalies.size() << " more\n";
    }
}

// The builder needs the header and the gap limit, so it is created in the header callback.
// readTraceFile calls that before the first event and fails when no header turns up, so the
// builder exists both in the event callback and at finish().
void runSummary(const SummaryOptions& o) {
    TraceTexts texts;
    std::optional<TraceSummaryBuilder> builder;
    const auto contents = readOrFail(
        o.file, texts,
        [&](const TraceHeader& header) {
            // The header gives milliseconds and the builder takes microseconds: a time-out of 5000
            // ms becomes a limit of 5,000,000 us, and a trace without one gets 10 s.
            const Micros gapLimit = header.timeoutMs ? *header.timeoutMs * 1000 : kDefaultGapLimit;
            builder.emplace(header, texts, gapLimit);
        },
        [&](const TraceEvent& e) { builder->add(e); });
    const TraceHeader& header = contents.header;
    const TraceSummary summary = builder->finish();
    if (o.json) {
        std::cout << summaryJson(header, summary, texts).dump(2) << "\n";
    } else {
        printSummary(header, summary, texts);
    }
}

// Options are checked first, then the trace is streamed into the builder, and the output is
// touched only once the whole trace has been read and the dump is complete in memory. A trace that
// cannot be read therefore leaves an existing output file as it was.
void runVcd(const VcdOptions& o) {
    refuseOutputThatIsAnInput(o.output, {o.file});
    // Equal bounds pass: --from 500 --to 500 is accepted, while --from 500 --to 499 is refused.
    if (o.from && o.to && *o.to < *o.from) throw CommandFailed("--to must not come before --from.", 1);
    TraceTexts texts;
    // Texts and header are declared before the builder that is handed them, so they are destroyed
    // after it. The header is copied here because the contents readOrFail returns are not kept.
    TraceHeader header;
    std::optional<TraceVcdBuilder> builder;
    // Without --from the window starts at 0; without --to its end stays open.
    const TraceWindow window{o.from.value_or(0), o.to};
    readOrFail(
        o.file, texts,
        [&](const TraceHeader& h) {
            header = h;
            builder.emplace(header, texts, window);
        },
        [&](const TraceEvent& e) { builder->add(e); });
    const std::string dump = builder->finish(std::string("controller-cli v.") + CONTROLLER_VERSION);
    if (auto written = writeFileReplacing(o.output, dump, std::vector<std::string>{o.file}); !written) {
        throw CommandFailed(written.error().message);
    }
    std::cout << "Wrote " << o.output << ": " << builder->wireCount() << " wires, " << builder->lastTime()
              << " us\n";
    // Only a warning, as the dump is already written. At 1 MHz, 60 seconds come to 60 million
    // samples; a dump of exactly that length still passes in silence.
    if (builder->lastTime() > kLongDump) {
        std::cerr << "controller-cli: the dump spans " << seconds(builder->lastTime())
                  << "; sigrok-cli and PulseView read it as 1 MHz samples, so cut a window with --from and --to\n";
    }
}

// CLI11 writes the parsed values into the option structs after this function has returned, and the
// callbacks read them later still. Each callback therefore holds a shared_ptr to its struct; a
// local struct captured by reference would be gone by then.
void setupTrace(CLI::App& app) {
    CLI::App* trace = app.add_subcommand("trace", "Read a line trace written by --trace.");
    // `trace` alone does nothing useful, so the parser demands one of the two subcommands.
    trace->require_subcommand(1);

    auto s = std::make_shared<SummaryOptions>();
    CLI::App* summary = trace->add_subcommand(
        "summary", "Phases with their times and bytes, handshake times, silences, the events before a failure, "
                   "and anomalies of the line.");
    summary->add_option("file", s->file, "The trace file")->required();
    summary->add_flag("--json", s->json, "Print one JSON object");
    summary->callback([s] { runSummary(*s); });

    auto v = std::make_shared<VcdOptions>();
    CLI::App* vcd = trace->add_subcommand(
        "vcd", "Write the trace as a Value Change Dump (1-bit wires, 1 us) for GTKWave, PulseView or sigrok-cli.");
    vcd->add_option("file", v->file, "The trace file")->required();
    vcd->add_option("-o,--output", v->output, "The .vcd file to write")->required();
    // The target is an optional, which stays empty when the option is not given, so runVcd can
    // tell an absent bound from a 0.
    vcd->add_option("--from", v->from, "Start of the window, microseconds into the trace (the dump's #0)")
        ->check(CLI::NonNegativeNumber);
    vcd->add_option("--to", v->to, "End of the window, microseconds into the trace")->check(CLI::NonNegativeNumber);
    vcd->callback([v] { runVcd(*v); });
}

// Initialising this constant registers the command, so no other code has to name setupTrace.
const bool traceCommandRegistered = registerCommand({"trace", &setupTrace});

} // namespace
} // namespace ctl::cli
