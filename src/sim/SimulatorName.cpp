/*
 * Turns a comma-separated simulator name into a SimulatorSetup. The text before the first comma
 * picks the model, whose defaults are loaded first; the key=value items after it are then applied
 * from left to right, so a repeated key ends with its last value. Numbers, bytes and dates go
 * through shared parsers, which return an error with the key and the refused text. The first bad
 * item ends the parse, and the partly filled setup is dropped with it.
 */
#include "sim/SimulatorName.h"

#include <charconv>
#include <cstdlib>
#include <limits>

namespace ctl::sim {
namespace {

// The quotes keep an empty or blank input visible in an error text.
std::string quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Takes the whole text or nothing: from_chars stops at the first character it cannot use, so ptr
// must have reached the end. "0x1F" gives 31, "12x" stops at the x and fails, and "-1" fails
// because an unsigned type takes no minus sign. The maximum itself is allowed.
Result<std::uint64_t> parseNumber(std::string_view key, std::string_view text,
                                  std::uint64_t maximum) {
    int base = 10;
    std::string_view digits = text;
    // from_chars does not know the prefix, so it is cut off here. It needs a character behind it:
    // a bare "0x" stays decimal, reads the 0 and fails at the x. A leading zero alone changes
    // nothing, so "010" is 10.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    std::uint64_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [ptr, ec] = std::from_chars(digits.data(), end, value, base);
    // When the number overflows 64 bits, from_chars leaves value at 0, which would pass the range
    // test; only ec tells.
    if (digits.empty() || ec != std::errc() || ptr != end || value > maximum) {
        return makeError("Simulator option " + std::string(key) + ": " + quoted(text) +
                         " is not a number from 0 to " + std::to_string(maximum));
    }
    return value;
}

Result<std::uint8_t> parseByte(std::string_view key, std::string_view text) {
    auto value = parseNumber(key, text, 255);
    if (!value) return value.error();
    return static_cast<std::uint8_t>(*value);
}

// Each part goes through parseByte, so it may be 0 to 255, with or without a leading zero. The
// date is built in a local and returned only when all three parts have parsed.
Result<IdentityDate> parseDate(std::string_view key, std::string_view text) {
    IdentityDate date;
    std::uint8_t* parts[3] = {&date.year, &date.month, &date.day};
    std::string_view rest = text;
    for (int i = 0; i < 3; ++i) {
        // The first two parts end at a dash and the last takes what is left. "24-03-15" gives 24,
        // 03 and 15; "24-03" finds no second dash and fails; in "24-03-15-1" the last part is
        // "15-1", which is no number.
        const std::size_t dash = i < 2 ? rest.find('-') : rest.size();
        if (dash == std::string_view::npos) {
            return makeError("Simulator option " + std::string(key) + ": " + quoted(text) +
                             " is not a date YY-MM-DD");
        }
        auto part = parseByte(key, rest.substr(0, dash));
        if (!part) return part.error();
        *parts[i] = *part;
        // For the last part dash equals the size, and substr(dash + 1) would throw, hence the
        // test.
        rest = dash < rest.size() ? rest.substr(dash + 1) : std::string_view{};
    }
    return date;
}

} // namespace

// Keys are compared exactly, case included. A value is checked in full before anything is stored,
// so a failed call leaves setup as it was.
Result<void> applySimulatorOption(SimulatorSetup& setup, std::string_view key,
                                  std::string_view value) {
    ControllerOptions& c = setup.controller;
    FaultOptions& f = setup.faults;
    auto byteInto = [&](std::uint8_t& field) -> Result<void> {
        auto parsed = parseByte(key, value);
        if (!parsed) return parsed.error();
        field = *parsed;
        return {};
    };
    // Storing a number fills the optional, so an explicit 0 stays distinct from an option that was
    // not given.
    auto countInto = [&](std::optional<std::uint64_t>& field) -> Result<void> {
        auto parsed = parseNumber(key, value, std::numeric_limits<std::uint64_t>::max());
        if (!parsed) return parsed.error();
        field = *parsed;
        return {};
    };
    auto dateInto = [&](IdentityDate& field) -> Result<void> {
        auto parsed = parseDate(key, value);
        if (!parsed) return parsed.error();
        field = *parsed;
        return {};
    };

    if (key == "firmware") {
        if (value != "present" && value != "missing") {
            return makeError("Simulator option firmware: use present or missing, not " + quoted(value));
        }
        c.firmwarePresent = value == "present";
        return {};
    }
    if (key == "layout") {
        if (value != "basic" && value != "extended") {
            return makeError("Simulator option layout: use basic or extended, not " + quoted(value));
        }
        c.layout = value == "basic" ? IdentityLayout::Basic : IdentityLayout::Extended;
        return {};
    }
    if (key == "baud") {
        if (value != "2400" && value != "9600") {
            return makeError("Simulator option baud: the contact baud is 2400 or 9600, not " + quoted(value));
        }
        // The value is compared as text, so only these two spellings get here; 0x2580 is refused
        // although it equals 9600.
        c.contactBaud = value == "2400" ? 2400 : 9600;
        return {};
    }
    if (key == "loader") return byteInto(c.loaderCode);
    if (key == "manufacturer") return byteInto(c.manufacturerCode);
    if (key == "boot") return byteInto(c.bootVersion);
    if (key == "serial") {
        // The limit is the largest 32-bit value, so the cast below loses nothing.
        auto parsed = parseNumber(key, value, 0xFFFFFFFFu);
        if (!parsed) return parsed.error();
        c.serialNumber = static_cast<std::uint32_t>(*parsed);
        return {};
    }
    if (key == "version") {
        const std::size_t dot = value.find('.');
        if (dot == std::string_view::npos) {
            return makeError("Simulator option version: use MAJOR.MINOR, not " + quoted(value));
        }
        // The split is at the first dot: "1.2.3" leaves "2.3" for the minor part, which fails.
        // Both parts are parsed before either is stored, so a bad minor part cannot leave a new
        // major one behind.
        auto major = parseByte(key, value.substr(0, dot));
        if (!major) return major.error();
        auto minor = parseByte(key, value.substr(dot + 1));
        if (!minor) return minor.error();
        c.versionMajor = *major;
        c.versionMinor = *minor;
        return {};
    }
    if (key == "name-slot") {
        // Slots 1 to 4 become the upper digit 3, 6, 9 or C of the free-place answer; 0 leaves that
        // digit 0.
        auto parsed = parseNumber(key, value, 4);
        if (!parsed) return parsed.error();
        c.unitNameSlot = static_cast<std::uint8_t>(*parsed);
        return {};
    }
    if (key == "name-answer") {
        auto parsed = parseByte(key, value);
        if (!parsed) return parsed.error();
        c.nameCheckAnswer = *parsed;
        return {};
    }
    if (key == "produced") return dateInto(c.productionDate);
    if (key == "released") return dateInto(c.releaseDate);
    if (key == "cts-delay") {
        // The limit is ten seconds, counted in microseconds.
        auto parsed = parseNumber(key, value, 10'000'000);
        if (!parsed) return parsed.error();
        c.ctsDelay = static_cast<Micros>(*parsed);
        return {};
    }
    if (key == "memory") {
        if (value != "erased" && value != "pattern") {
            return makeError("Simulator option memory: use erased or pattern, not " + quoted(value));
        }
        c.patternMemory = value == "pattern";
        return {};
    }
    if (key == "wire") {
        if (value != "modelled" && value != "fast") {
            return makeError("Simulator option wire: use modelled or fast, not " + quoted(value));
        }
        c.wire = value == "fast" ? WireTiming::Fast : WireTiming::Modelled;
        return {};
    }
    if (key == "seed") {
        auto parsed = parseNumber(key, value, std::numeric_limits<std::uint64_t>::max());
        if (!parsed) return parsed.error();
        f.seed = *parsed;
        return {};
    }
    if (key == "silent-after") return countInto(f.silentAfterBytes);
    if (key == "flood-after") return countInto(f.floodAfterBytes);
    if (key == "flood-for") {
        // Given in milliseconds and kept in microseconds: 250 becomes 250000. The 32-bit limit on
        // the input keeps the product below about 4.3 trillion.
        auto parsed = parseNumber(key, value, std::numeric_limits<std::uint32_t>::max());
        if (!parsed) return parsed.error();
        f.floodMicros = static_cast<Micros>(*parsed) * 1000;
        return {};
    }
    if (key == "drop-at") return countInto(f.dropLineAtByte);
    if (key == "drop-for") {
        auto parsed = parseNumber(key, value, std::numeric_limits<std::uint32_t>::max());
        if (!parsed) return parsed.error();
        f.dropMicros = static_cast<Micros>(*parsed) * 1000;
        return {};
    }
    if (key == "drop-mode") {
        if (value != "reset" && value != "keep") {
            return makeError("Simulator option drop-mode: use reset or keep, not " + quoted(value));
        }
        f.dropKeepsState = value == "keep";
        return {};
    }
    if (key == "wrong-at") return countInto(f.wrongAnswerAtByte);
    if (key == "corrupt-write") return countInto(f.corruptWriteAtByte);
    if (key == "wrong-probability") {
        char* end = nullptr;
        // strtod needs a terminating zero, which a view into the middle of a longer name does not
        // have, so the text is copied first.
        const std::string text(value);
        const double p = std::strtod(text.c_str(), &end);
        // An empty text has to be refused by itself: strtod converts nothing, end stays at the
        // start, which is also the end, and the result 0 would pass. The range is written as a
        // negated "inside" test because NaN fails every comparison and is refused that way.
        if (text.empty() || end != text.c_str() + text.size() || !(p >= 0.0 && p <= 1.0)) {
            return makeError("Simulator option wrong-probability: " + quoted(value) +
                             " is not a probability from 0 to 1");
        }
        f.wrongAnswerProbability = p;
        return {};
    }
    return makeError("Unknown simulator option " + quoted(key));
}

Result<SimulatorSetup> parseSimulatorName(std::string_view name) {
    const std::size_t comma = name.find(',');
    // Without a comma the count is npos and substr takes the whole name.
    const std::string_view modelName = name.substr(0, comma);
    const ModelInfo* model = findModel(modelName);
    if (model == nullptr) {
        return makeError("Unknown simulator model " + quoted(modelName) +
                         "; the models are: " + simulatorModelList());
    }
    SimulatorSetup setup;
    // The defaults come before the loop, since they replace the whole controller part and would
    // wipe out options already applied.
    setup.controller = defaultOptions(*model);
    std::string_view rest = comma == std::string_view::npos ? std::string_view{} : name.substr(comma + 1);
    while (!rest.empty()) {
        const std::size_t next = rest.find(',');
        const std::string_view item = rest.substr(0, next);
        // The rest moves on before the item is looked at, so each round uses up text and the loop
        // ends. One trailing comma leaves nothing and is accepted; two commas in a row give an
        // empty item, which fails below for want of an equals sign.
        rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        const std::size_t equals = item.find('=');
        if (equals == std::string_view::npos) {
            return makeError("Simulator option " + quoted(item) + " needs a value (name=value)");
        }
        // Only the first equals sign splits, so later ones belong to the value. An empty key, as
        // in "=5", is passed on and refused there as unknown.
        auto applied = applySimulatorOption(setup, item.substr(0, equals), item.substr(equals + 1));
        if (!applied) return applied.error();
    }
    return setup;
}

std::string simulatorModelList() {
    std::string list;
    for (const auto& model : simulatorModels()) {
        if (!list.empty()) list += ", ";
        list += std::string(model.alias) + " (" + std::to_string(model.deviceType) + ")";
    }
    return list;
}

// Written by hand, not derived from the comparisons in applySimulatorOption: a controller option
// added, renamed or given other values there has to be changed here too.
std::string simulatorSettingsHelp() {
    return "firmware=present|missing, layout=basic|extended, baud=2400|9600, loader=N, manufacturer=N, "
           "serial=N, version=M.N, boot=N, produced=YY-MM-DD, released=YY-MM-DD, cts-delay=MICROSECONDS, "
           "wire=modelled|fast (fast: no wire timing, bytes as fast as the loop turns), "
           "memory=erased|pattern (pattern: seeded bytes with a few named units and items), "
           "name-slot=0..4, name-answer=N (unit-library controllers: the preset name slot, the name-check answer)";
}

} // namespace ctl::sim
