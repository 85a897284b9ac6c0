/*
 * Formats the trace as JSON Lines: one header object, then one object per event, each ended by a
 * newline. The line builders append to a string the caller owns, so a whole batch can gather in
 * one buffer. Texts pass through appendJsonString(), which repairs and escapes them, while an
 * identity is inserted as it is because it is already JSON. Event texts are looked up by number in
 * the trace's text table. The UTC timestamp used in headers and log file names is made here too.
 */
#include "core/trace/TraceJson.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "core/common/Cp1250.h"

namespace ctl {
namespace {

void appendNumber(std::string& out, std::int64_t value) {
    // The longest 64-bit value, with its sign, takes 20 characters. to_chars writes no terminating
    // zero, so the end pointer gives the length.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

void appendField(std::string& out, const char* name) {
    // The leading comma means that a field can only follow another one; each object's first field
    // is written by hand.
    out += ",\"";
    out += name;
    out += "\":";
}

void appendNumberField(std::string& out, const char* name, std::int64_t value) {
    appendField(out, name);
    appendNumber(out, value);
}

void appendTextField(std::string& out, const char* name, std::string_view value) {
    appendField(out, name);
    appendJsonString(out, value);
}

const char* parityName(Parity parity) { return parity == Parity::Mark ? "mark" : "space"; }

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xC5 announces two bytes, so 0xC5 0x82
        // passes, while 0x82 on its own gives 0 and fails. A sequence cut off by the end of the
        // text fails too.
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > text.size()) return false;
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

} // namespace

const char* traceKindName(TraceKind kind) {
    switch (kind) {
    case TraceKind::Open: return "open";
    case TraceKind::Close: return "close";
    case TraceKind::Rts: return "rts";
    case TraceKind::Cts: return "cts";
    case TraceKind::Tx: return "tx";
    case TraceKind::Rx: return "rx";
    case TraceKind::Parity: return "parity";
    case TraceKind::Baud: return "baud";
    case TraceKind::Phase: return "phase";
    case TraceKind::Timeout: return "timeout";
    case TraceKind::Retry: return "retry";
    case TraceKind::Outcome: return "outcome";
    case TraceKind::Error: return "error";
    case TraceKind::Identity: return "identity";
    }
    return "unknown";
}

// Appends the text with its quotes. Valid UTF-8 above the control characters is copied byte by
// byte, and only the quote, the backslash and control characters are escaped.
void appendJsonString(std::string& out, std::string_view text) {
    // Declared outside the if because text becomes a view of it and is read until the end of the
    // function.
    std::string repaired;
    if (!isValidUtf8(text)) {
        repaired = codePointsToUtf8(utf8ToCodePoints(text));
        text = repaired;
    }
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        // Where char is signed, a byte of 0x80 or more would be negative and pass for a control
        // character below.
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

// Every line starts with t and ev; the kind decides which other fields follow. Fields of the event
// that its kind does not use are not written, so their defaults never show up in the file.
void appendTraceEventLine(std::string& out, const TraceEvent& e, const TraceTexts& texts) {
    out += "{\"t\":";
    appendNumber(out, e.t);
    out += ",\"ev\":\"";
    out += traceKindName(e.kind);
    out += '"';
    switch (e.kind) {
    case TraceKind::Open:
        appendNumberField(out, "rts", e.level);
        appendNumberField(out, "cts", e.ctsAtOpen);
        appendNumberField(out, "baud", e.value);
        appendTextField(out, "parity", parityName(e.parity));
        break;
    case TraceKind::Close: break;
    case TraceKind::Rts:
    case TraceKind::Cts: appendNumberField(out, "level", e.level); break;
    case TraceKind::Tx:
    case TraceKind::Rx:
        appendNumberField(out, "byte", e.byte);
        appendTextField(out, "bit9", parityName(e.parity));
        appendNumberField(out, "baud", e.value);
        // -1 means that the port gave no report, and the field is then left out instead of being
        // written as false.
        if (e.parityError >= 0) {
            appendField(out, "parity_error");
            out += e.parityError ? "true" : "false";
        }
        break;
    case TraceKind::Parity:
    case TraceKind::Baud:
        if (e.kind == TraceKind::Parity) {
            appendTextField(out, "value", parityName(e.parity));
        } else {
            appendNumberField(out, "value", e.value);
        }
        if (e.requested >= 0) {
            appendNumberField(out, "requested", e.requested);
            // For a confirmed change t is the time of the confirmation, so it is repeated as
            // acked. An unconfirmed one has requested but no acked, and gets the unsent mark
            // below.
            if (!e.unsent) appendNumberField(out, "acked", e.t);
        }
        break;
    case TraceKind::Phase: appendTextField(out, "name", texts.text(e.texts[0])); break;
    case TraceKind::Timeout:
    case TraceKind::Retry:
    case TraceKind::Error: appendTextField(out, "reason", texts.text(e.texts[0])); break;
    case TraceKind::Outcome:
        appendTextField(out, "operation", texts.text(e.texts[0]));
        appendTextField(out, "result", texts.text(e.texts[1]));
        appendTextField(out, "reason", texts.text(e.texts[2]));
        if (e.hasExitCode) appendNumberField(out, "exit_code", e.value);
        break;
    case TraceKind::Identity:
        appendField(out, "identity");
        // Inserted without quotes or escapes, so the interned text must be a complete JSON value,
        // as identityTraceJson() builds it.
        out += texts.text(e.texts[0]);
        break;
    }
    if (e.unsent) out += ",\"unsent\":true";
    out += "}\n";
}

// Line state, identity and time-out are written as null while unknown, so these keys are present
// in every header. Only events_left_out is missing when it is unset.
void appendTraceHeaderLine(std::string& out, const TraceHeader& h) {
    out += "{\"t\":0,\"ev\":\"header\"";
    appendTextField(out, "format", kTraceFormatName);
    appendNumberField(out, "format_version", kTraceFormatVersion);
    appendTextField(out, "program", h.program);
    appendTextField(out, "side", h.side);
    appendTextField(out, "port", h.port);
    appendField(out, "command_line");
    out += '[';
    for (std::size_t i = 0; i < h.commandLine.size(); ++i) {
        if (i) out += ',';
        appendJsonString(out, h.commandLine[i]);
    }
    out += ']';
    appendTextField(out, "wall_clock", h.wallClockAtZero);
    appendField(out, "line");
    if (h.lineAtZero) {
        out += "{\"rts\":";
        // The bool becomes 1 or 0, the same form as in the open event.
        appendNumber(out, h.lineAtZero->rts);
        out += ",\"cts\":";
        appendNumber(out, h.lineAtZero->cts);
        out += ",\"baud\":";
        appendNumber(out, h.lineAtZero->baud);
        out += ",\"parity\":";
        appendJsonString(out, parityName(h.lineAtZero->parity));
        out += '}';
    } else {
        out += "null";
    }
    appendField(out, "identity");
    out += h.identityJson.empty() ? "null" : h.identityJson;
    appendField(out, "timeout_ms");
    if (h.timeoutMs) {
        appendNumber(out, *h.timeoutMs);
    } else {
        out += "null";
    }
    if (h.eventsLeftOut) appendNumberField(out, "events_left_out", static_cast<std::int64_t>(*h.eventsLeftOut));
    out += "}\n";
}

std::string currentUtcTimestamp() {
    using namespace std::chrono;
    const auto now = time_point_cast<microseconds>(system_clock::now());
    // Rounds down to midnight UTC; what is left after subtracting it is the time of day.
    const auto day = floor<days>(now);
    const year_month_day date{day};
    const hh_mm_ss time{now - day};
    char text[40];
    // Fixed widths keep the leading zeros: 42 microseconds give ".000042". The result has 27
    // characters, and SessionLineLog cuts it at the point to build file names.
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()), static_cast<long long>(time.subseconds().count()));
    return text;
}

} // namespace ctl
