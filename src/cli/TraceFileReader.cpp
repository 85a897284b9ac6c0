/*
 * Splits the file, held in memory as a whole, into lines, parses each as JSON and hands the first
 * header, then the events of known kinds, to the caller's callbacks, so a caller can build its
 * result without a list of events. A missing or mistyped number or text mostly falls back to a
 * default, while broken JSON or a missing header ends the read with an error. Such an error can
 * come after callbacks have run, so the caller must then drop what it has built.
 */
#include "cli/TraceFileReader.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "core/files/FileReader.h"

namespace ctl::cli {
namespace {

// A trace of the longest backup is under a gigabyte.
constexpr std::size_t kMaxTraceBytes = std::size_t{4} << 30;

using Json = nlohmann::json;

// The loop takes Identity as the last enumerator. A kind placed after it would not be found here,
// and its lines would be skipped without a word.
std::optional<TraceKind> kindNamed(std::string_view name) {
    for (int k = 0; k <= static_cast<int>(TraceKind::Identity); ++k) {
        const auto kind = static_cast<TraceKind>(k);
        if (name == traceKindName(kind)) return kind;
    }
    return std::nullopt;
}

// A string or a fraction counts as missing: "level": "1" and "level": 1.0 both give the fallback.
std::int64_t integer(const Json& j, const char* name, std::int64_t otherwise = 0) {
    const auto found = j.find(name);
    return found != j.end() && found->is_number_integer() ? found->get<std::int64_t>() : otherwise;
}

std::string text(const Json& j, const char* name) {
    const auto found = j.find(name);
    return found != j.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Anything but "mark", a missing field included, reads as space.
Parity parityOf(const Json& j, const char* name) { return text(j, name) == "mark" ? Parity::Mark : Parity::Space; }

TraceHeader headerOf(const Json& j) {
    TraceHeader h;
    h.program = text(j, "program");
    h.side = text(j, "side");
    h.port = text(j, "port");
    if (const auto args = j.find("command_line"); args != j.end() && args->is_array()) {
        for (const auto& a : *args) {
            if (a.is_string()) h.commandLine.push_back(a.get<std::string>());
        }
    }
    h.wallClockAtZero = text(j, "wall_clock");
    if (const auto line = j.find("line"); line != j.end() && line->is_object()) {
        h.lineAtZero = TraceLineState{integer(*line, "rts") != 0, integer(*line, "cts") != 0,
                                      static_cast<int>(integer(*line, "baud")), parityOf(*line, "parity")};
    }
    if (const auto identity = j.find("identity"); identity != j.end() && identity->is_object()) {
        h.identityJson = identity->dump();
    }
    if (const auto timeout = j.find("timeout_ms"); timeout != j.end() && timeout->is_number_integer()) {
        h.timeoutMs = timeout->get<std::int64_t>();
    }
    // The parser stores a non-negative integer as unsigned, so this test also drops a negative
    // count, which get() would turn into a huge one.
    if (const auto left = j.find("events_left_out"); left != j.end() && left->is_number_unsigned()) {
        h.eventsLeftOut = left->get<std::uint64_t>();
    }
    return h;
}

TraceEvent eventOf(const Json& j, TraceKind kind, TraceTexts& texts) {
    TraceEvent e;
    e.kind = kind;
    e.t = integer(j, "t");
    e.unsent = j.value("unsent", false);
    switch (kind) {
    case TraceKind::Open:
        // An open event shares its fields with other kinds: level holds RTS and value the baud
        // rate.
        e.level = integer(j, "rts") != 0;
        e.ctsAtOpen = integer(j, "cts") != 0;
        e.value = static_cast<std::int32_t>(integer(j, "baud"));
        e.parity = parityOf(j, "parity");
        break;
    case TraceKind::Rts:
    case TraceKind::Cts: e.level = integer(j, "level") != 0; break;
    case TraceKind::Tx:
    case TraceKind::Rx:
        e.byte = static_cast<std::uint8_t>(integer(j, "byte"));
        e.parity = parityOf(j, "bit9");
        e.value = static_cast<std::int32_t>(integer(j, "baud"));
        // There are three states: 1 for an error, 0 for none, and the field's initial value when
        // the trace does not say.
        if (const auto error = j.find("parity_error"); error != j.end() && error->is_boolean()) {
            e.parityError = error->get<bool>() ? 1 : 0;
        }
        break;
    case TraceKind::Parity: e.parity = parityOf(j, "value"); break;
    case TraceKind::Baud: e.value = static_cast<std::int32_t>(integer(j, "value")); break;
    case TraceKind::Phase: e.texts[0] = texts.intern(text(j, "name")); break;
    case TraceKind::Timeout:
    case TraceKind::Retry:
    case TraceKind::Error: e.texts[0] = texts.intern(text(j, "reason")); break;
    case TraceKind::Outcome:
        e.texts = {texts.intern(text(j, "operation")), texts.intern(text(j, "result")),
                   texts.intern(text(j, "reason"))};
        // The flag is needed because value alone could not tell exit code 0 from no exit code.
        if (const auto code = j.find("exit_code"); code != j.end() && code->is_number_integer()) {
            e.hasExitCode = true;
            e.value = code->get<std::int32_t>();
        }
        break;
    case TraceKind::Identity:
        if (const auto identity = j.find("identity"); identity != j.end()) e.texts[0] = texts.intern(identity->dump());
        break;
    case TraceKind::Close: break;
    }
    // Here the fallback is -1, so that an event without the field differs from one that holds 0.
    if (kind == TraceKind::Parity || kind == TraceKind::Baud) e.requested = integer(j, "requested", -1);
    return e;
}

} // namespace

Result<TraceFileContents> readTraceFile(const std::string& path, TraceTexts& texts,
                                        const std::function<void(const TraceHeader&)>& onHeader,
                                        const std::function<void(const TraceEvent&)>& onEvent) {
    auto read = readFilePrefix(path, kMaxTraceBytes);
    if (!read) return read.error();
    if (read->longer) return makeError("\"" + path + "\" is larger than any line trace (4 GB).");
    // The view points into the bytes of `read`, which must stay alive and unchanged until the loop
    // is over.
    const std::string_view all(reinterpret_cast<const char*>(read->bytes.data()), read->bytes.size());

    TraceFileContents contents;
    bool headerSeen = false;
    std::size_t lineNumber = 0;
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t newline = all.find('\n', at);
        const bool complete = newline != std::string_view::npos;
        const std::string_view line = all.substr(at, complete ? newline - at : std::string_view::npos);
        // Steps past the newline before any `continue`, so the loop moves on in each case: in
        // "a\nb" the first line is "a" and `at` becomes 2; then "b" has no newline and `at`
        // becomes 3, the end.
        at = complete ? newline + 1 : all.size();
        ++lineNumber;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
        Json j = Json::parse(line, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            // Only a line without its newline can be a cut write. The same damage in a finished
            // line means the file is no trace, so that is an error.
            if (!complete) {
                contents.notes.push_back("the last line of " + path + " is cut short and was left out");
                break;
            }
            return makeError("\"" + path + "\", line " + std::to_string(lineNumber) + ": not a line trace event (JSON).");
        }
        const std::string ev = text(j, "ev");
        if (!j.contains("t") || ev.empty()) {
            return makeError("\"" + path + "\", line " + std::to_string(lineNumber) + ": an event needs \"t\" and \"ev\".");
        }
        if (ev == "header") {
            // A further header is skipped, so onHeader runs once and the first header stays in
            // force.
            if (!headerSeen) {
                contents.header = headerOf(j);
                onHeader(contents.header);
            }
            headerSeen = true;
            continue;
        }
        // Callers create their builder in onHeader, so no event may reach onEvent before it.
        if (!headerSeen) return makeError("\"" + path + "\" does not begin with a line trace header.");
        if (const auto kind = kindNamed(ev)) onEvent(eventOf(j, *kind, texts));
    }
    // An empty file, or one of blank lines, ends up here.
    if (!headerSeen) return makeError("\"" + path + "\" holds no line trace.");
    return contents;
}

} // namespace ctl::cli
