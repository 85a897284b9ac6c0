/*
 * Turns a show image into JSON and back by way of a decoded model, with a new show of the same
 * date as the common baseline. Export decodes both the given image and the new show with
 * loadEveryArea and lists the records on which the two models disagree. Import builds the new show
 * first, overwrites the named model records field by field, and encodes the model into the image
 * with storeEveryArea only after the last field has been accepted. Problems in the JSON travel as
 * exceptions through the reading helpers, and showFromJson turns them into an error result.
 */
#include "cli/ShowJson.h"

#include "core/events/SequenceEditing.h"
#include "core/events/ShowFile.h"
#include "core/events/ShowRecords.h"
#include "core/events/TimeProgramEditing.h"
#include "core/common/Cp1250.h"

#include <cstdio>
#include <functional>
#include <set>

namespace ctl::cli {
namespace {

// The position of a name is the event code in byte 19 of a time program, so reordering the table
// changes what is written and read. Export indexes it and import searches it.
constexpr const char* kEventNames[] = {"lamp off", "lamp on", "scene", "sequence"};
constexpr int kMaxStoredNumber = 0x10000; // a 16-bit index + 1

std::string trimmedName(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// Reads two bytes with the high byte first: 0x01, 0x2C gives 300. setU16 is the inverse for values
// 0 to 65535.
int u16(std::span<const std::uint8_t> r, std::size_t at) { return (r[at] << 8) | r[at + 1]; }
void setU16(std::span<std::uint8_t> r, std::size_t at, int value) {
    r[at] = static_cast<std::uint8_t>(value >> 8);
    r[at + 1] = static_cast<std::uint8_t>(value);
}

// The file date as YYYY-MM-DD.
FileDate fileDate(const ShowImage& image) { return {2000 + image.bytes[20], image.bytes[21], image.bytes[22]}; }
// Bytes 20 to 22 hold the year after 2000, the month and the day, so 24, 3, 9 stands for
// 2024-03-09.
std::string dateText(const ShowImage& image) {
    return isoDateText(image.bytes[20], image.bytes[21], image.bytes[22]);
}

FileDate parseDate(const std::string& text, const std::string& field) {
    FileDate date;
    char tail = 0;
    // The trailing %c catches leftover text: sscanf returns 3 for "2024-03-09" but 4 for
    // "2024-03-09x", which is refused. Each part is then checked against its own range.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &date.year, &date.month, &date.day, &tail) != 3 ||
        date.year < 2000 || date.year > 2099 || date.month < 1 || date.month > 12 || date.day < 1 || date.day > 31)
        fail(field, "\"" + text + "\" is not a date YYYY-MM-DD between 2000 and 2099");
    return date;
}

struct Reference {
    ShowImage image;
    ShowModel model;
};
// The model is loaded from the image after newShow has filled it, so its records are decoded just
// as those of a given image are. Export compares against this model; import edits it.
Reference newReference(FileDate date) {
    Reference r;
    newShow(r.image, r.model, date);
    loadEveryArea(r.image, r.model);
    return r;
}

json numberList(std::span<const int> values) { return json(std::vector<int>(values.begin(), values.end())); }

// ---- export ---------------------------------------------------------------------

json unitJson(const ShowUnit& u) {
    json names = json::array();
    for (int c = 0; c < u.channelCount; ++c) names.push_back(trimmedName(u.channelNames[c]));
    return json{{"channelCount", u.channelCount},   {"channelNames", names},
                {"dimmerChannel", u.dimmerChannel}, {"speedChannel", u.speedChannel},
                {"lampChannel", u.lampChannel},     {"cyanChannel", u.cyanChannel},
                {"magentaChannel", u.magentaChannel}, {"yellowChannel", u.yellowChannel},
                {"lampOnValue", u.lampOnValue},     {"lampOffValue", u.lampOffValue}};
}

json sceneJson(const ShowModel& m, int s) {
    const SceneFrame& frame = m.sceneFrames[s];
    // Counts down past the zeros at the end: values 0, 255, 0, 0 give used = 2 and the list [0,
    // 255], and a frame of zeros gives an empty list. Zeros before the last non-zero value stay,
    // since the position of a value counts.
    std::size_t used = frame.size();
    while (used > 0 && frame[used - 1] == 0) --used;
    return json{{"number", s + 1},
                {"name", trimmedName(m.sceneNames[s])},
                {"values", std::vector<int>(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(used))}};
}

// Scene indexes are stored from 0 and shown from 1, so index 0 becomes step 1; readSequence takes
// the 1 off again.
json sequenceJson(const SequenceRecord& r, int q) {
    const SequenceFields f = sequenceFields(r);
    std::vector<int> steps;
    for (int index : f.sceneIndexes) steps.push_back(index + 1);
    // A stored seconds byte above kStepSecondsMax is shown as 0, which keeps the output within the
    // range readSequence accepts.
    return json{{"number", q + 1},         {"name", trimmedName(recordName(r))},
                {"minutes", f.minutes},    {"seconds", r[17] <= kStepSecondsMax ? r[17] : 0},
                {"dimmerOverride", r[18]}, {"speedOverride", r[19]},
                {"steps", steps}};
}

json timeProgramJson(const TimeProgramRecord& r, int t) {
    // showTimeProgram gets a copy, so the caller's record stays as it is whatever the call does to
    // its argument. The event is taken from the copy after the call and has to be 0 to 3 there, as
    // it indexes kEventNames.
    TimeProgramRecord shown = r;
    const TimeProgramFields f = showTimeProgram(shown);
    return json{{"number", t + 1},    {"name", trimmedName(recordName(r))},
                {"hour", f.hour},     {"minute", f.minute},
                {"second", f.second}, {"event", kEventNames[shown[19]]},
                {"target", u16(r, 20) + 1}};
}

// The area decides how the record is decoded and which keys follow number and name. The decoded
// program numbers go out without the + 1 that steps and targets get, so 0 can stand for none.
json calendarJson(const CalendarRecord& r, CalendarArea area, int p) {
    json j{{"number", p + 1}, {"name", trimmedName(recordName(r))}};
    switch (area) {
    case CalendarArea::Day: j["slots"] = numberList(decodeDayProgram(r).timePrograms); break;
    case CalendarArea::Week: j["days"] = numberList(decodeWeekProgram(r).dayPrograms); break;
    case CalendarArea::Month: j["days"] = numberList(decodeMonthProgram(r).dayPrograms); break;
    case CalendarArea::Special: {
        const SpecialProgram x = decodeSpecialProgram(r);
        j["day"] = x.day;
        j["month"] = x.month;
        j["dayProgram"] = x.dayProgram;
        break;
    }
    }
    return j;
}

struct CalendarKey {
    CalendarArea area;
    const char* key;
};
constexpr CalendarKey kCalendarKeys[] = {{CalendarArea::Day, "dayPrograms"},
                                         {CalendarArea::Week, "weekPrograms"},
                                         {CalendarArea::Month, "monthPrograms"},
                                         {CalendarArea::Special, "specialPrograms"}};

// ---- import ---------------------------------------------------------------------

std::string nameOf(ObjectFields& o, std::size_t width) {
    const std::string name = o.text("name");
    if (utf8Length(name) > width) fail(o.field("name"), "longer than " + std::to_string(width) + " characters");
    return name;
}

int required(ObjectFields& o, const std::string& key, int min, int max) {
    if (!o.has(key)) fail(o.field(key), "missing");
    return o.integer(key, min, max);
}

// Reads a list whose length and entries are both bounded. Callers that copy the result into a
// fixed array rely on the length check here and make none of their own.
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
    for (std::size_t i = 0; i < list.size(); ++i)
        values.push_back(ObjectFields::integerValue(list[i], indexed(o.field(key), i + 1), min, max));
    return values;
}

// Walks a list of numbered records, refusing numbers out of range or listed twice.
void eachRecord(ObjectFields& top, const char* key, int count, const std::function<void(ObjectFields&, int)>& apply) {
    // An absent list is no error: the records of the new show stay as they are.
    if (!top.has(key)) return;
    const json& list = top.array(key);
    std::set<int> seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
        ObjectFields o(list[i], indexed(key, i + 1));
        const int number = required(o, "number", 1, count);
        // insert reports false when the number was already there, so a second record 3 is refused
        // before it can overwrite the first.
        if (!seen.insert(number).second) fail(o.field("number"), std::to_string(number) + " is listed twice");
        apply(o, number - 1);
        // Has to follow apply, since the record's other fields are read only there.
        o.refuseUnread("show", {});
    }
}

// channelCount is read first because the number of names has to match it. Channel names past that
// count keep what the new show gave them.
void readUnit(ObjectFields& o, ShowUnit& u) {
    u.channelCount = required(o, "channelCount", 1, kShowMaxChannels);
    if (!o.has("channelNames")) fail(o.field("channelNames"), "missing");
    const json& names = o.array("channelNames");
    if (names.size() != static_cast<std::size_t>(u.channelCount))
        fail(o.field("channelNames"), std::to_string(names.size()) + " names for " + std::to_string(u.channelCount) +
                                          " channels");
    for (std::size_t c = 0; c < names.size(); ++c) {
        const std::string field = indexed(o.field("channelNames"), c + 1);
        if (!names[c].is_string()) fail(field, "expected a text");
        u.channelNames[c] = names[c].get<std::string>();
        if (utf8Length(u.channelNames[c]) > kChannelNameWidth) fail(field, "longer than 8 characters");
    }
    u.dimmerChannel = required(o, "dimmerChannel", 0, kShowMaxChannels);
    u.speedChannel = required(o, "speedChannel", 0, kShowMaxChannels);
    u.lampChannel = required(o, "lampChannel", 0, kShowMaxChannels);
    u.cyanChannel = required(o, "cyanChannel", 0, kShowMaxChannels);
    u.magentaChannel = required(o, "magentaChannel", 0, kShowMaxChannels);
    u.yellowChannel = required(o, "yellowChannel", 0, kShowMaxChannels);
    u.lampOnValue = required(o, "lampOnValue", 0, 255);
    u.lampOffValue = required(o, "lampOffValue", 0, 255);
    o.refuseUnread("show", {});
}

void readSequence(ObjectFields& o, SequenceRecord& r) {
    setSequenceName(r, nameOf(o, kShowNameWidth));
    r[16] = static_cast<std::uint8_t>(required(o, "minutes", 0, kStepMinutesMax));
    r[17] = static_cast<std::uint8_t>(required(o, "seconds", 0, kStepSecondsMax));
    r[18] = static_cast<std::uint8_t>(required(o, "dimmerOverride", 0, 255));
    r[19] = static_cast<std::uint8_t>(required(o, "speedOverride", 0, 255));
    const auto steps = numbers(o, "steps", 0, kMaxSequenceSteps, 1, kMaxStoredNumber);
    // Clears the two-byte step slots from byte 32 on and resets byte 20 before the first
    // appendStep, so that no former step remains behind a shorter list. With no steps at all, byte
    // 20 stays 255.
    for (int i = 0; i < kMaxSequenceSteps; ++i) setU16(r, 32 + 2 * static_cast<std::size_t>(i), 0);
    r[20] = 255;
    for (int number : steps) appendStep(r, number - 1);
}

void readTimeProgram(ObjectFields& o, TimeProgramRecord& r) {
    setTimeProgramName(r, nameOf(o, kShowNameWidth));
    r[16] = static_cast<std::uint8_t>(required(o, "hour", 0, 23));
    r[17] = static_cast<std::uint8_t>(required(o, "minute", 0, 59));
    r[18] = static_cast<std::uint8_t>(required(o, "second", 0, 59));
    const std::string event = o.text("event");
    int code = -1;
    for (int c = 0; c < 4; ++c) {
        if (event == kEventNames[c]) code = c;
    }
    if (code < 0) fail(o.field("event"), "\"" + event + "\" is none of lamp off, lamp on, scene, sequence");
    r[19] = static_cast<std::uint8_t>(code);
    // The target is required for lamp events too and is stored from 0: 4 becomes 3, and the upper
    // limit 65536 becomes 65535, the largest two-byte value.
    setU16(r, 20, required(o, "target", 1, kMaxStoredNumber) - 1);
}

// Each case fills a program struct and leaves the byte layout to its encode function. The list
// lengths are exact, so std::copy writes just that many entries; 0 is accepted in them as no
// program.
void readCalendar(ObjectFields& o, CalendarArea area, CalendarRecord& r) {
    const std::string name = nameOf(o, kShowNameWidth);
    switch (area) {
    case CalendarArea::Day: {
        DayProgram d;
        d.name = name;
        const auto slots = numbers(o, "slots", kDayProgramSlots, kDayProgramSlots, 0, kShowTimeProgramCount);
        std::copy(slots.begin(), slots.end(), d.timePrograms.begin());
        encodeDayProgram(d, r);
        break;
    }
    case CalendarArea::Week: {
        WeekProgram w;
        w.name = name;
        const auto days = numbers(o, "days", 7, 7, 0, kShowCalendarProgramCount);
        std::copy(days.begin(), days.end(), w.dayPrograms.begin());
        encodeWeekProgram(w, r);
        break;
    }
    case CalendarArea::Month: {
        MonthProgram m;
        m.name = name;
        const auto days = numbers(o, "days", 31, 31, 0, kShowCalendarProgramCount);
        std::copy(days.begin(), days.end(), m.dayPrograms.begin());
        encodeMonthProgram(m, r);
        break;
    }
    case CalendarArea::Special: {
        SpecialProgram x;
        x.name = name;
        x.day = required(o, "day", 1, 31);
        x.month = required(o, "month", 1, 12);
        x.dayProgram = required(o, "dayProgram", 0, kShowCalendarProgramCount);
        encodeSpecialProgram(x, r);
        break;
    }
    }
}

// Reads the file part first, since the new show cannot be made without its date. The device type
// goes into byte 17 afterwards, over whatever newShow put there.
ShowImage readShow(const json& document) {
    ObjectFields top(document, "", "show");
    if (!top.has("file")) fail("file", "missing");
    ObjectFields file(top.at("file"), "file");
    const int deviceType = required(file, "deviceType", 0, 255);
    if (!isAcceptedShowType(kShowFileKind, static_cast<std::uint8_t>(deviceType)))
        fail(file.field("deviceType"), std::to_string(deviceType) + " is none of 25, 27, 28");
    if (!file.has("date")) fail(file.field("date"), "missing");
    Reference show = newReference(parseDate(file.text("date"), file.field("date")));
    show.image.bytes[17] = static_cast<std::uint8_t>(deviceType);
    file.refuseUnread("show", {});

    ShowModel& m = show.model;
    if (top.has("unit")) {
        ObjectFields unit(top.at("unit"), "unit");
        readUnit(unit, m.unit);
    }
    eachRecord(top, "scenes", kShowSceneCount, [&](ObjectFields& o, int s) {
        m.sceneNames[s] = nameOf(o, kShowNameWidth);
        const auto values = numbers(o, "values", 0, kSceneFrameSize, 0, 255);
        // Cleared first because the list may be shorter than the frame: [0, 255] must leave zeros
        // behind its two values.
        m.sceneFrames[s].fill(0);
        std::copy(values.begin(), values.end(), m.sceneFrames[s].begin());
    });
    eachRecord(top, "sequences", kShowSequenceCount, [&](ObjectFields& o, int q) { readSequence(o, m.sequences[q]); });
    eachRecord(top, "timePrograms", kShowTimeProgramCount,
               [&](ObjectFields& o, int t) { readTimeProgram(o, m.timePrograms[t]); });
    for (const CalendarKey& k : kCalendarKeys) {
        eachRecord(top, k.key, kShowCalendarProgramCount,
                   [&](ObjectFields& o, int p) { readCalendar(o, k.area, m.calendar(k.area)[p]); });
    }
    top.refuseUnread("show", {});
    // Comes last, so that it encodes all accepted changes and a refused field never gets as far as
    // the image.
    storeEveryArea(m, show.image);
    // A member of a local object is not moved implicitly on return, so without std::move the image
    // would be copied.
    return std::move(show.image);
}

} // namespace

// The unit is written in full whether or not it differs from a new show, and a list without
// differing records is written as an empty array.
json showToJson(const ShowImage& image) {
    ShowModel m;
    loadEveryArea(image, m);
    const Reference fresh = newReference(fileDate(image));

    json j{{"file", {{"deviceType", image.bytes[17]}, {"date", dateText(image)}}}, {"unit", unitJson(m.unit)}};
    json scenes = json::array();
    for (int s = 0; s < kShowSceneCount; ++s) {
        if (m.sceneNames[s] != fresh.model.sceneNames[s] || m.sceneFrames[s] != fresh.model.sceneFrames[s])
            scenes.push_back(sceneJson(m, s));
    }
    j["scenes"] = scenes;
    json sequences = json::array();
    for (int q = 0; q < kShowSequenceCount; ++q) {
        if (m.sequences[q] != fresh.model.sequences[q]) sequences.push_back(sequenceJson(m.sequences[q], q));
    }
    j["sequences"] = sequences;
    json times = json::array();
    for (int t = 0; t < kShowTimeProgramCount; ++t) {
        if (m.timePrograms[t] != fresh.model.timePrograms[t]) times.push_back(timeProgramJson(m.timePrograms[t], t));
    }
    j["timePrograms"] = times;
    for (const CalendarKey& k : kCalendarKeys) {
        json list = json::array();
        for (int p = 0; p < kShowCalendarProgramCount; ++p) {
            if (m.calendar(k.area)[p] != fresh.model.calendar(k.area)[p])
                list.push_back(calendarJson(m.calendar(k.area)[p], k.area, p));
        }
        j[k.key] = list;
    }
    return j;
}

// A FieldError brings the message made by the reading helpers, a library exception its own text;
// other exception types pass through to the caller.
Result<ShowImage> showFromJson(const json& document) {
    try {
        return readShow(document);
    } catch (const FieldError& e) {
        return makeError(e.message);
    } catch (const nlohmann::json::exception& e) {
        // A field of an unexpected type that a typed read did not catch.
        return makeError(e.what());
    }
}

} // namespace ctl::cli
