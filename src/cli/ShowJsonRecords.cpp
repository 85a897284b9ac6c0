#include "cli/ShowJsonRecords.h"

#include "core/common/Cp1250.h"
#include "core/events/ShowModel.h"
#include "core/events/ShowRecords.h"

#include <algorithm>

namespace ctl::cli {
namespace {

constexpr const char* kEventNames[] = {"lamp off", "lamp on", "scene", "sequence"};
constexpr int kMaxStoredNumber = 0x10000; // a 16-bit index + 1

// ---- bytes -----------------------------------------------------------------------

int u16(std::span<const std::uint8_t> r, std::size_t at) { return (r[at] << 8) | r[at + 1]; }
void setU16(std::span<std::uint8_t> r, std::size_t at, int value) {
    r[at] = static_cast<std::uint8_t>(value >> 8);
    r[at + 1] = static_cast<std::uint8_t>(value);
}

// A name as the JSON text shows it: without the spaces and NUL bytes that pad it.
std::string shownName(std::span<const std::uint8_t> bytes) {
    std::size_t used = bytes.size();
    while (used > 0 && (bytes[used - 1] == ' ' || bytes[used - 1] == 0)) --used;
    return cp1250ToUtf8(bytes.first(used));
}

template <typename Record>
Record copyOf(std::span<const std::uint8_t> bytes) {
    Record record{};
    std::copy_n(bytes.begin(), record.size(), record.begin());
    return record;
}

// ---- reading given fields ----------------------------------------------------------

int required(ObjectFields& o, const std::string& key, int min, int max) {
    if (!o.has(key)) fail(o.field(key), "missing");
    return o.integer(key, min, max);
}

std::string nameText(const json& value, const std::string& field, std::size_t width) {
    if (!value.is_string()) fail(field, "expected a text");
    const std::string name = value.get<std::string>();
    if (utf8Length(name) > width) fail(field, "longer than " + std::to_string(width) + " characters");
    std::size_t position = 0;
    for (const char32_t cp : utf8ToCodePoints(name)) {
        ++position;
        std::uint8_t byte = 0;
        if (!codePointToCp1250(cp, byte))
            fail(field, "character " + std::to_string(position) + " is not in the controller's character set");
    }
    return name;
}

std::string requiredName(ObjectFields& o, std::size_t width) {
    if (!o.has("name")) fail(o.field("name"), "missing");
    return nameText(o.at("name"), o.field("name"), width);
}

std::vector<int> numbers(ObjectFields& o, const std::string& key, std::size_t minCount, std::size_t maxCount, int min,
                         int max) {
    if (!o.has(key)) fail(o.field(key), "missing");
    const json& list = o.array(key);
    if (list.size() < minCount || list.size() > maxCount) {
        fail(o.field(key), std::to_string(list.size()) + " entries; " +
                               (minCount == maxCount ? std::to_string(minCount)
                                                     : std::to_string(minCount) + ".." + std::to_string(maxCount)) +
                               " expected");
    }
    std::vector<int> values;
    values.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& value = list[i];
        // The field's name is made only for a value that is refused (a scene has 512).
        const bool inRange =
            value.is_number_unsigned()  ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(max) &&
                                              static_cast<long long>(value.get<std::uint64_t>()) >= min
            : value.is_number_integer() ? value.get<long long>() >= min && value.get<long long>() <= max
                                        : false;
        values.push_back(inRange ? static_cast<int>(value.get<long long>())
                                 : ObjectFields::integerValue(value, indexed(o.field(key), i + 1), min, max));
    }
    return values;
}

// ---- writing what changed ----------------------------------------------------------

void writeName(std::span<std::uint8_t> bytes, const std::string& name) {
    if (name == shownName(bytes)) return;
    const auto encoded = encodeShowName(name, bytes.size());
    std::copy(encoded.begin(), encoded.end(), bytes.begin());
}

// One byte whose reading is `read(byte)`: written as `encode(value)` when the value
// differs from that reading.
template <typename Read, typename Encode>
void writeByte(std::uint8_t& byte, int value, Read read, Encode encode) {
    if (value != read(byte)) byte = static_cast<std::uint8_t>(encode(value));
}
int plain(std::uint8_t b) { return b; }
int same(int v) { return v; }
// A channel or program number stored as its index: 0 (none) is written as 255.
auto numberBelow(int limit) {
    return [limit](std::uint8_t b) { return b < limit ? b + 1 : 0; };
}
int indexOrNone(int number) { return number == 0 ? 255 : number - 1; }
auto valueBelow(int limit) {
    return [limit](std::uint8_t b) { return b < limit ? b : 0; };
}

// ---- unit: the nine settings bytes, then the 32 channel names ----------------------

constexpr std::size_t kNamesAt = kUnitSettingsSize;

struct RoleKey {
    const char* key;
    std::size_t byte;
};
constexpr RoleKey kRoleKeys[] = {{"dimmerChannel", 1}, {"speedChannel", 2},   {"lampChannel", 3},
                                 {"cyanChannel", 6},   {"magentaChannel", 7}, {"yellowChannel", 8}};
constexpr std::size_t kLampOffByte = 4;
constexpr std::size_t kLampOnByte = 5;

int channelCountOf(std::uint8_t b) { return b % kShowMaxChannels + 1; }
std::span<const std::uint8_t> channelName(std::span<const std::uint8_t> unit, int c) {
    return unit.subspan(kNamesAt + kChannelNameWidth * static_cast<std::size_t>(c), kChannelNameWidth);
}

json unitFields(std::span<const std::uint8_t> b) {
    json names = json::array();
    const int count = channelCountOf(b[0]);
    for (int c = 0; c < count; ++c) names.push_back(shownName(channelName(b, c)));
    json j{{"channelCount", count}, {"channelNames", names}};
    for (const RoleKey& r : kRoleKeys) j[r.key] = numberBelow(kShowMaxChannels)(b[r.byte]);
    j["lampOnValue"] = b[kLampOnByte];
    j["lampOffValue"] = b[kLampOffByte];
    return j;
}

void writeUnit(ObjectFields& o, std::span<std::uint8_t> b) {
    const int count = required(o, "channelCount", 1, kShowMaxChannels);
    if (!o.has("channelNames")) fail(o.field("channelNames"), "missing");
    const json& names = o.array("channelNames");
    if (names.size() != static_cast<std::size_t>(count))
        fail(o.field("channelNames"),
             std::to_string(names.size()) + " names for " + std::to_string(count) + " channels");
    std::vector<std::string> given;
    for (std::size_t c = 0; c < names.size(); ++c)
        given.push_back(nameText(names[c], indexed(o.field("channelNames"), c + 1), kChannelNameWidth));
    std::vector<int> roles;
    for (const RoleKey& r : kRoleKeys) roles.push_back(required(o, r.key, 0, kShowMaxChannels));
    const int lampOn = required(o, "lampOnValue", 0, 255);
    const int lampOff = required(o, "lampOffValue", 0, 255);
    o.refuseUnread("show", {});

    writeByte(b[0], count, channelCountOf, [](int v) { return v - 1; });
    for (std::size_t c = 0; c < given.size(); ++c)
        writeName(b.subspan(kNamesAt + kChannelNameWidth * c, kChannelNameWidth), given[c]);
    for (std::size_t i = 0; i < roles.size(); ++i)
        writeByte(b[kRoleKeys[i].byte], roles[i], numberBelow(kShowMaxChannels), indexOrNone);
    writeByte(b[kLampOnByte], lampOn, plain, same);
    writeByte(b[kLampOffByte], lampOff, plain, same);
}

// ---- scenes: the 16-byte name, then the 512-byte frame -----------------------------

json sceneFields(std::span<const std::uint8_t> b) {
    const auto frame = b.subspan(kShowNameWidth);
    std::size_t used = frame.size();
    while (used > 0 && frame[used - 1] == 0) --used;
    return json{{"name", shownName(b.first(kShowNameWidth))},
                {"values", std::vector<int>(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(used))}};
}

void writeScene(ObjectFields& o, std::span<std::uint8_t> b) {
    const std::string name = requiredName(o, kShowNameWidth);
    const auto values = numbers(o, "values", 0, kSceneFrameSize, 0, 255);
    o.refuseUnread("show", {});
    writeName(b.first(kShowNameWidth), name);
    // Values left out at the end are zeros, as the export leaves them out.
    for (std::size_t i = 0; i < kSceneFrameSize; ++i)
        b[kShowNameWidth + i] = static_cast<std::uint8_t>(i < values.size() ? values[i] : 0);
}

// ---- sequences -------------------------------------------------------------------

json sequenceFields(std::span<const std::uint8_t> b) {
    // The seconds as stored: a step time of 0:00, which the controller plays as 0:01,
    // stays apart from a stored 0:01.
    return json{{"name", shownName(b.first(kShowNameWidth))},
                {"minutes", valueBelow(60)(b[16])},
                {"seconds", valueBelow(60)(b[17])},
                {"dimmerOverride", b[18]},
                {"speedOverride", b[19]},
                {"steps", decodeSequence(copyOf<SequenceRecord>(b)).sceneNumbers}};
}

void writeSequence(ObjectFields& o, std::span<std::uint8_t> b) {
    const std::string name = requiredName(o, kShowNameWidth);
    const int minutes = required(o, "minutes", 0, 59);
    const int seconds = required(o, "seconds", 0, 59);
    const int dimmer = required(o, "dimmerOverride", 0, 255);
    const int speed = required(o, "speedOverride", 0, 255);
    const auto steps = numbers(o, "steps", 0, kMaxSequenceSteps, 1, kMaxStoredNumber);
    o.refuseUnread("show", {});

    writeName(b.first(kShowNameWidth), name);
    writeByte(b[16], minutes, valueBelow(60), same);
    writeByte(b[17], seconds, valueBelow(60), same);
    writeByte(b[18], dimmer, plain, same);
    writeByte(b[19], speed, plain, same);
    if (steps != decodeSequence(copyOf<SequenceRecord>(b)).sceneNumbers) {
        b[20] = steps.empty() ? 255 : static_cast<std::uint8_t>(steps.size() - 1);
        for (std::size_t i = 0; i < steps.size(); ++i) setU16(b, 32 + 2 * i, steps[i] - 1);
    }
}

// ---- time programs ---------------------------------------------------------------

int eventCode(std::uint8_t b) { return b <= 3 ? b : 0; } // a larger code is shown as lamp off

json timeProgramFields(std::span<const std::uint8_t> b) {
    return json{{"name", shownName(b.first(kShowNameWidth))},
                {"hour", valueBelow(24)(b[16])},
                {"minute", valueBelow(60)(b[17])},
                {"second", valueBelow(60)(b[18])},
                {"event", kEventNames[eventCode(b[19])]},
                // Kept for lamp events too, which keep the index in the record.
                {"target", u16(b, 20) + 1}};
}

void writeTimeProgram(ObjectFields& o, std::span<std::uint8_t> b) {
    const std::string name = requiredName(o, kShowNameWidth);
    const int hour = required(o, "hour", 0, 23);
    const int minute = required(o, "minute", 0, 59);
    const int second = required(o, "second", 0, 59);
    if (!o.has("event")) fail(o.field("event"), "missing");
    const std::string event = o.text("event");
    const auto found = std::find(std::begin(kEventNames), std::end(kEventNames), event);
    if (found == std::end(kEventNames))
        fail(o.field("event"), "\"" + event + "\" is none of lamp off, lamp on, scene, sequence");
    const int target = required(o, "target", 1, kMaxStoredNumber);
    o.refuseUnread("show", {});

    writeName(b.first(kShowNameWidth), name);
    writeByte(b[16], hour, valueBelow(24), same);
    writeByte(b[17], minute, valueBelow(60), same);
    writeByte(b[18], second, valueBelow(60), same);
    writeByte(b[19], static_cast<int>(found - std::begin(kEventNames)), eventCode, same);
    if (target != u16(b, 20) + 1) setU16(b, 20, target - 1);
}

// ---- day, week, month and special programs ---------------------------------------

json dayProgramFields(std::span<const std::uint8_t> b) {
    return json{{"name", shownName(b.first(kShowNameWidth))},
                {"slots", decodeDayProgram(copyOf<CalendarRecord>(b)).timePrograms}};
}

void writeDayProgram(ObjectFields& o, std::span<std::uint8_t> b) {
    const std::string name = requiredName(o, kShowNameWidth);
    const auto slots = numbers(o, "slots", kDayProgramSlots, kDayProgramSlots, 0, kShowTimeProgramCount);
    o.refuseUnread("show", {});
    writeName(b.first(kShowNameWidth), name);
    const auto current = decodeDayProgram(copyOf<CalendarRecord>(b)).timePrograms;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (slots[i] != current[i]) setU16(b, 16 + 2 * i, slots[i] == 0 ? 0xFFFF : slots[i] - 1);
    }
}

// Week and month programs: one day program byte per row from byte 16.
template <std::size_t Rows>
json dayListFields(std::span<const std::uint8_t> b) {
    std::vector<int> days;
    for (std::size_t i = 0; i < Rows; ++i) days.push_back(numberBelow(kShowCalendarProgramCount)(b[16 + i]));
    return json{{"name", shownName(b.first(kShowNameWidth))}, {"days", days}};
}

template <std::size_t Rows>
void writeDayList(ObjectFields& o, std::span<std::uint8_t> b) {
    const std::string name = requiredName(o, kShowNameWidth);
    const auto days = numbers(o, "days", Rows, Rows, 0, kShowCalendarProgramCount);
    o.refuseUnread("show", {});
    writeName(b.first(kShowNameWidth), name);
    for (std::size_t i = 0; i < Rows; ++i)
        writeByte(b[16 + i], days[i], numberBelow(kShowCalendarProgramCount), indexOrNone);
}

json specialProgramFields(std::span<const std::uint8_t> b) {
    const SpecialProgram x = decodeSpecialProgram(copyOf<CalendarRecord>(b));
    return json{{"name", shownName(b.first(kShowNameWidth))},
                {"day", x.day},
                {"month", x.month},
                {"dayProgram", x.dayProgram}};
}

void writeSpecialProgram(ObjectFields& o, std::span<std::uint8_t> b) {
    const std::string name = requiredName(o, kShowNameWidth);
    const int day = required(o, "day", 1, 31);
    const int month = required(o, "month", 1, 12);
    const int dayProgram = required(o, "dayProgram", 0, kShowCalendarProgramCount);
    o.refuseUnread("show", {});
    writeName(b.first(kShowNameWidth), name);
    const SpecialProgram x = decodeSpecialProgram(copyOf<CalendarRecord>(b));
    if (day != x.day) b[16] = static_cast<std::uint8_t>(day - 1);
    if (month != x.month) b[17] = static_cast<std::uint8_t>(month - 1);
    writeByte(b[18], dayProgram, numberBelow(kShowCalendarProgramCount), indexOrNone);
}

// ---- places ----------------------------------------------------------------------

std::vector<AreaRun> unitPlace(int) {
    return {{show_area::kUnitSettings, 0, kUnitSettingsSize},
            {show_area::kChannelNames, 0, kShowMaxChannels * kChannelNameWidth}};
}
std::vector<AreaRun> scenePlace(int s) {
    const auto i = static_cast<std::size_t>(s);
    return {{show_area::kSceneNames, kShowNameWidth * i, kShowNameWidth},
            {show_area::kSceneContents, kSceneFrameSize * i, kSceneFrameSize}};
}
template <std::size_t FirstPage, std::size_t Size>
std::vector<AreaRun> recordPlace(int r) {
    return {{FirstPage, Size * static_cast<std::size_t>(r), Size}};
}

const ShowRecordKind kKinds[] = {
    {"unit", 1, false, unitPlace, unitFields, writeUnit},
    {"scenes", kShowSceneCount, true, scenePlace, sceneFields, writeScene},
    {"sequences", kShowSequenceCount, true, recordPlace<show_area::kSequences, kSequenceRecordSize>, sequenceFields,
     writeSequence},
    {"timePrograms", kShowTimeProgramCount, true, recordPlace<show_area::kTimePrograms, kTimeProgramRecordSize>,
     timeProgramFields, writeTimeProgram},
    {"dayPrograms", kShowCalendarProgramCount, true, recordPlace<show_area::kDayPrograms, kCalendarRecordSize>,
     dayProgramFields, writeDayProgram},
    {"weekPrograms", kShowCalendarProgramCount, true, recordPlace<show_area::kWeekPrograms, kCalendarRecordSize>,
     dayListFields<7>, writeDayList<7>},
    {"monthPrograms", kShowCalendarProgramCount, true, recordPlace<show_area::kMonthPrograms, kCalendarRecordSize>,
     dayListFields<31>, writeDayList<31>},
    {"specialPrograms", kShowCalendarProgramCount, true,
     recordPlace<show_area::kSpecialPrograms, kCalendarRecordSize>, specialProgramFields, writeSpecialProgram},
};

} // namespace

std::span<const ShowRecordKind> showRecordKinds() { return kKinds; }

std::vector<std::uint8_t> recordBytes(const ShowImage& image, const std::vector<AreaRun>& place) {
    std::size_t size = 0;
    for (const AreaRun& run : place) size += run.length;
    std::vector<std::uint8_t> bytes(size);
    std::size_t at = 0;
    for (const AreaRun& run : place) {
        readArea(image, run.firstPage, run.index, std::span(bytes).subspan(at, run.length));
        at += run.length;
    }
    return bytes;
}

void putRecordBytes(ShowImage& image, const std::vector<AreaRun>& place, std::span<const std::uint8_t> bytes) {
    std::size_t at = 0;
    for (const AreaRun& run : place) {
        writeArea(image, run.firstPage, run.index, bytes.subspan(at, run.length));
        at += run.length;
    }
}

std::vector<std::size_t> recordOffsets(const std::vector<AreaRun>& place) {
    std::vector<std::size_t> offsets;
    for (const AreaRun& run : place)
        for (std::size_t i = 0; i < run.length; ++i) offsets.push_back(areaFileOffset(run.firstPage, run.index + i));
    return offsets;
}

} // namespace ctl::cli
