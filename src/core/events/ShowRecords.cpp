/*
 * Turns raw show records into structs with 1-based numbers and back again. Decoding accepts any
 * byte values and replaces those out of range with fallbacks; encoding works on an existing record
 * and changes just the bytes of its fields. Callers should therefore pass the record already held
 * in the model, not a fresh one, if its other bytes are to survive. Week and month programs share
 * one pair of templates.
 */
#include "core/events/ShowRecords.h"

#include <algorithm>

namespace ctl {
namespace {

// Largest stored indexes, one below the largest number: 998 for time programs and 98 for calendar
// programs.
constexpr int kMaxTimeProgramIndex = kShowTimeProgramCount - 1;
constexpr int kMaxCalendarIndex = kShowCalendarProgramCount - 1;

// The high byte comes first: bytes 1 and 44 read as 256 + 44 = 300.
int readU16Be(std::span<const std::uint8_t> r, std::size_t at) { return (r[at] << 8) | r[at + 1]; }
void writeU16Be(std::span<std::uint8_t> r, std::size_t at, int value) {
    r[at] = static_cast<std::uint8_t>(value >> 8);
    r[at + 1] = static_cast<std::uint8_t>(value);
}
std::uint8_t toByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }
// Expects a limit that is the first invalid value: with limit 60, 59 stays 59 and 60 becomes 0.
int belowOr0(std::uint8_t value, int limit) { return value < limit ? value : 0; }

// Writes the full 16 bytes, so the padding wipes the tail of a longer earlier name.
void writeName(std::span<std::uint8_t> record, const std::string& name) {
    const auto bytes = encodeShowName(name, kShowNameWidth);
    std::copy(bytes.begin(), bytes.end(), record.begin());
}

// A one-byte day program index: number = index + 1, above 98 none; none is written as 255.
int dayProgramFromByte(std::uint8_t b) { return b <= kMaxCalendarIndex ? b + 1 : 0; }
// Number 99 is stored as 98; 0 and numbers above 99 are stored as 255.
std::uint8_t dayProgramByte(int number) {
    return number >= 1 && number <= kShowCalendarProgramCount ? static_cast<std::uint8_t>(number - 1) : 255;
}

// Week and month programs: the name, then one day-program byte per day from byte 16.
constexpr std::size_t kDayListOffset = 16;

// The length of the program's own array sets how many bytes are read: 7 for a week, bytes 16 to
// 22, and 31 for a month, bytes 16 to 46.
template <typename Program>
Program decodeDayList(const CalendarRecord& r) {
    Program program;
    program.name = recordName(r);
    for (std::size_t i = 0; i < program.dayPrograms.size(); ++i)
        program.dayPrograms[i] = dayProgramFromByte(r[kDayListOffset + i]);
    return program;
}

template <typename Program>
void encodeDayList(const Program& program, CalendarRecord& r) {
    writeName(r, program.name);
    for (std::size_t i = 0; i < program.dayPrograms.size(); ++i)
        r[kDayListOffset + i] = dayProgramByte(program.dayPrograms[i]);
}

} // namespace

// The record must hold at least 16 bytes, which is a precondition of taking the first part of a
// span.
std::string recordName(std::span<const std::uint8_t> record) { return decodeShowName(record.first(kShowNameWidth)); }

Sequence decodeSequence(const SequenceRecord& r) {
    Sequence s;
    s.name = recordName(r);
    s.stepMinutes = belowOr0(r[16], 60);
    s.stepSeconds = belowOr0(r[17], 60);
    // Runs after the range fallbacks, so stored values 70 and 80 first become 0:00 and then 0:01.
    if (s.stepMinutes == 0 && s.stepSeconds == 0) s.stepSeconds = 1;
    s.dimmerOverride = r[18];
    s.speedOverride = r[19];
    // Byte 20 holds the index of the last step, not a count: 0 means one step, 98 means 99 steps,
    // and 99 or more means none. The last possible step sits at bytes 228 and 229, within the
    // record.
    if (r[20] < kMaxSequenceSteps) {
        for (int i = 0; i <= r[20]; ++i) s.sceneNumbers.push_back(readU16Be(r, 32 + 2 * i) + 1);
    }
    return s;
}

void encodeSequence(const Sequence& s, SequenceRecord& r) {
    writeName(r, s.name);
    r[16] = toByte(std::clamp(s.stepMinutes, 0, 59));
    r[17] = toByte(std::clamp(s.stepSeconds, 0, 59));
    r[18] = toByte(s.dimmerOverride);
    r[19] = toByte(s.speedOverride);
    // Steps past the 99th are not written.
    const int steps = std::min<int>(static_cast<int>(s.sceneNumbers.size()), kMaxSequenceSteps);
    // An empty list needs 255 because 0 already means one step.
    r[20] = steps == 0 ? 255 : static_cast<std::uint8_t>(steps - 1);
    // Scene 300 is stored as 299, bytes 1 and 43. Positions after the last step keep their old
    // bytes, which decoding ignores.
    for (int i = 0; i < steps; ++i) writeU16Be(r, 32 + 2 * i, std::clamp(s.sceneNumbers[i] - 1, 0, 0xFFFF));
}

TimeProgram decodeTimeProgram(const TimeProgramRecord& r) {
    TimeProgram t;
    t.name = recordName(r);
    t.hour = belowOr0(r[16], 24);
    t.minute = belowOr0(r[17], 60);
    t.second = belowOr0(r[18], 60);
    // The range is checked before the cast, so an unknown event byte reads as LampOff, not as a
    // value outside the enum.
    t.event = r[19] <= 3 ? static_cast<TimeEvent>(r[19]) : TimeEvent::LampOff;
    // Lamp events have no target, so it stays 0 whatever bytes 20 and 21 hold.
    if (t.event == TimeEvent::Scene || t.event == TimeEvent::Sequence) t.target = readU16Be(r, 20) + 1;
    return t;
}

void encodeTimeProgram(const TimeProgram& t, TimeProgramRecord& r) {
    writeName(r, t.name);
    r[16] = toByte(std::clamp(t.hour, 0, 23));
    r[17] = toByte(std::clamp(t.minute, 0, 59));
    r[18] = toByte(std::clamp(t.second, 0, 59));
    r[19] = static_cast<std::uint8_t>(t.event);
    // For lamp events the old target bytes stay in the record.
    if (t.event == TimeEvent::Scene || t.event == TimeEvent::Sequence) {
        writeU16Be(r, 20, std::clamp(t.target - 1, 0, 0xFFFF));
    }
}

DayProgram decodeDayProgram(const CalendarRecord& r) {
    DayProgram d;
    d.name = recordName(r);
    for (int i = 1; i <= kDayProgramSlots; ++i) {
        // Slots count from 1, so slot 1 is at byte 16 and slot 99 at byte 212.
        const int index = readU16Be(r, 14 + 2 * i);
        // Index 998 gives program 999; anything higher, such as 65535, gives an empty slot.
        d.timePrograms[i - 1] = index <= kMaxTimeProgramIndex ? index + 1 : 0;
    }
    return d;
}

void encodeDayProgram(const DayProgram& d, CalendarRecord& r) {
    writeName(r, d.name);
    for (int i = 1; i <= kDayProgramSlots; ++i) {
        const int number = d.timePrograms[i - 1];
        if (number >= 1 && number <= kShowTimeProgramCount) {
            writeU16Be(r, 14 + 2 * i, number - 1);
        } else {
            // Both bytes are set to 255, which reads back as index 65535 and so as empty.
            r[14 + 2 * i] = 255;
            r[15 + 2 * i] = 255;
        }
    }
}

WeekProgram decodeWeekProgram(const CalendarRecord& r) { return decodeDayList<WeekProgram>(r); }
void encodeWeekProgram(const WeekProgram& w, CalendarRecord& r) { encodeDayList(w, r); }
MonthProgram decodeMonthProgram(const CalendarRecord& r) { return decodeDayList<MonthProgram>(r); }
void encodeMonthProgram(const MonthProgram& m, CalendarRecord& r) { encodeDayList(m, r); }

SpecialProgram decodeSpecialProgram(const CalendarRecord& r) {
    SpecialProgram x;
    x.name = recordName(r);
    // Stored days above 30 and months above 11 name no date: they read as day 1 and January.
    x.day = r[16] <= 30 ? r[16] + 1 : 1;
    x.month = r[17] <= 11 ? r[17] + 1 : 1;
    // Shares the index rule of the week and month lists, so a byte above 98 means no day program.
    x.dayProgram = dayProgramFromByte(r[18]);
    return x;
}

// Day and month are stored one lower than shown: 24 December becomes 23 and 11.
void encodeSpecialProgram(const SpecialProgram& x, CalendarRecord& r) {
    writeName(r, x.name);
    r[16] = toByte(x.day - 1);
    r[17] = toByte(x.month - 1);
    r[18] = dayProgramByte(x.dayProgram);
}

} // namespace ctl
