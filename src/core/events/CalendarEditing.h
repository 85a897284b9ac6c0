// Editing rules of the day, week, month and special program dialogs. The four differ
// only in their rows (count, width and place of each row's value), kept in one table
// and run by the same add and delete.
#pragma once

#include "core/events/ShowModel.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

struct CalendarRows {
    int count;               // rows of the dialog
    std::size_t firstByte;   // record byte of row 1
    std::size_t width;       // bytes per row: 2 (high byte first) or 1
    int sourceCount;         // records the rows name: 999 time programs or 99 day programs
};
const CalendarRows& calendarRows(CalendarArea area);

// The weekday names, Monday first, the same in every language.
extern const std::array<std::string_view, 7> kWeekdayNames;
// The month names of the special program, January first.
extern const std::array<std::string_view, 12> kMonthNames;

// The stored index of a row (0-based row), or -1 when the row is empty.
int rowSourceIndex(const CalendarRecord& record, CalendarArea area, int row);

// The texts of the rows: for the day programs each filled slot shows its time
// program's entry text; week and month rows put the weekday or day number and " - "
// before the day program's name; empty rows show dashes.
std::vector<std::string> calendarRowTexts(const CalendarRecord& record, CalendarArea area, const ShowModel& model);

// Add: the selected row (0-based; -1 none) := the source index; returns the row to
// select next, the one after it, or -1 after the last. With no row selected nothing
// changes and -1 comes back. The special program's one row stays selected.
int addToRow(CalendarRecord& record, CalendarArea area, int row, int sourceIndex);
// Delete: the selected row becomes empty (255 in each of its bytes); the row stays
// selected. With no row selected nothing changes.
int clearRow(CalendarRecord& record, CalendarArea area, int row);

// The names of the 99 programs of an area, as its program list shows them.
std::vector<std::string> calendarProgramNames(const ShowModel& model, CalendarArea area);
void setCalendarName(CalendarRecord& record, const std::string& name);

// Special programs: the date as the dialog shows it. A stored day above 30 shows as
// day 1 and a month above 11 as January.
struct SpecialDate {
    int day = 1;        // 1..31
    int monthIndex = 0; // 0 = January
    bool operator==(const SpecialDate&) const = default;
};
SpecialDate specialDate(const CalendarRecord& record);
void setSpecialDay(CalendarRecord& record, int day);
void setSpecialMonth(CalendarRecord& record, int monthIndex);
// What the read-only step field shows: the day program's name, or 15 dashes.
std::string specialStepText(const CalendarRecord& record, const ShowModel& model);

} // namespace ctl
