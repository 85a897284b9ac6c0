// The fields of the raw show records kept in ShowModel, with the reading rules of the
// controller: out-of-range bytes read as the documented fallbacks. Encoding writes the
// fields and leaves the record's unused bytes as they were. Numbers are 1-based (scene,
// sequence, time and day program numbers); 0 means none.
#pragma once

#include "core/events/ShowModel.h"

#include <array>
#include <string>
#include <vector>

namespace ctl {

inline constexpr int kMaxSequenceSteps = 99;
inline constexpr int kDayProgramSlots = 99;

struct Sequence {
    std::string name;
    int stepMinutes = 0;    // 0..59
    int stepSeconds = 1;    // 0..59; a step time of 0:00 reads as 0:01
    int dimmerOverride = 0; // 0 = no override
    int speedOverride = 255; // 255 = no override
    std::vector<int> sceneNumbers; // the steps, at most 99
    bool operator==(const Sequence&) const = default;
};
Sequence decodeSequence(const SequenceRecord& record);
void encodeSequence(const Sequence& sequence, SequenceRecord& record);

enum class TimeEvent : std::uint8_t { LampOff = 0, LampOn = 1, Scene = 2, Sequence = 3 };

struct TimeProgram {
    std::string name;
    int hour = 0;
    int minute = 0;
    int second = 0;
    TimeEvent event = TimeEvent::LampOff;
    int target = 0; // scene or sequence number for the Scene and Sequence events
    bool operator==(const TimeProgram&) const = default;
};
TimeProgram decodeTimeProgram(const TimeProgramRecord& record);
void encodeTimeProgram(const TimeProgram& program, TimeProgramRecord& record);

struct DayProgram {
    std::string name;
    std::array<int, kDayProgramSlots> timePrograms{}; // 0 = empty slot
    bool operator==(const DayProgram&) const = default;
};
DayProgram decodeDayProgram(const CalendarRecord& record);
void encodeDayProgram(const DayProgram& program, CalendarRecord& record);

struct WeekProgram {
    std::string name;
    std::array<int, 7> dayPrograms{}; // Monday..Sunday, 0 = none
    bool operator==(const WeekProgram&) const = default;
};
WeekProgram decodeWeekProgram(const CalendarRecord& record);
void encodeWeekProgram(const WeekProgram& program, CalendarRecord& record);

struct MonthProgram {
    std::string name;
    std::array<int, 31> dayPrograms{}; // day 1..31 of the month, 0 = none
    bool operator==(const MonthProgram&) const = default;
};
MonthProgram decodeMonthProgram(const CalendarRecord& record);
void encodeMonthProgram(const MonthProgram& program, CalendarRecord& record);

struct SpecialProgram {
    std::string name;
    int day = 1;   // day of the month, as stored + 1
    int month = 1; // 1 = January, as stored + 1
    int dayProgram = 0;
    bool operator==(const SpecialProgram&) const = default;
};
SpecialProgram decodeSpecialProgram(const CalendarRecord& record);
void encodeSpecialProgram(const SpecialProgram& program, CalendarRecord& record);

// The 16-character name at the start of any of these records.
std::string recordName(std::span<const std::uint8_t> record);

} // namespace ctl
