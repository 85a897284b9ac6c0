#include "core/events/CalendarEditing.h"

#include "core/events/EditingText.h"
#include "core/events/ShowRecords.h"
#include "core/events/TimeProgramEditing.h"

#include <algorithm>

namespace ctl {
namespace {

// Indexed by the numeric value of CalendarArea, so the order here must match that enum. Rows in
// the code count from 0, so all offsets start at firstByte: month row 30 (day 31) is byte 16 + 30
// = 46.
constexpr CalendarRows kRows[] = {
    {kDayProgramSlots, 16, 2, kShowTimeProgramCount}, // day: slot i at bytes 14 + 2i, 15 + 2i
    {7, 16, 1, kShowCalendarProgramCount},            // week: weekday i at byte 15 + i
    {31, 16, 1, kShowCalendarProgramCount},           // month: day n at byte 15 + n
    {1, 18, 1, kShowCalendarProgramCount},            // special: byte 18
};

bool validRow(CalendarArea area, int row) { return row >= 0 && row < calendarRows(area).count; }

// A non-negative index is used unchecked, so the model must hold a day program for every number
// below the area's sourceCount.
std::string dayProgramName(const ShowModel& model, int index) {
    return index < 0 ? std::string(kEmptyRowText) : recordName(model.dayPrograms[index]);
}

} // namespace

const std::array<std::string_view, 7> kWeekdayNames = {"Hétfő",  "Kedd",    "Szerda",  "Csütörtök",
                                                      "Péntek", "Szombat", "Vasárnap"};
const std::array<std::string_view, 12> kMonthNames = {"Január",  "Február", "Március",   "Április",
                                                     "Május",   "Június",  "Július",    "Augusztus",
                                                     "Szeptember", "Október", "November", "December"};

const CalendarRows& calendarRows(CalendarArea area) { return kRows[static_cast<int>(area)]; }

int rowSourceIndex(const CalendarRecord& record, CalendarArea area, int row) {
    if (!validRow(area, row)) return -1;
    const CalendarRows& rows = calendarRows(area);
    const std::size_t at = rows.firstByte + rows.width * static_cast<std::size_t>(row);
    // Two-byte rows are stored high byte first: bytes 1 and 4 give 256 + 4 = 260.
    const int value = rows.width == 2 ? (record[at] << 8) | record[at + 1] : record[at];
    // A number at or past the limit counts as an empty row, so callers can index the model with
    // any result that isn't -1.
    return value < rows.sourceCount ? value : -1;
}

std::vector<std::string> calendarRowTexts(const CalendarRecord& record, CalendarArea area, const ShowModel& model) {
    std::vector<std::string> texts;
    for (int row = 0; row < calendarRows(area).count; ++row) {
        const int index = rowSourceIndex(record, area, row);
        switch (area) {
        case CalendarArea::Day:
            texts.push_back(index < 0 ? std::string(kEmptyRowText) : timeProgramEntry(model.timePrograms[index]));
            break;
        case CalendarArea::Week:
            texts.push_back(std::string(kWeekdayNames[row]) + " - " + dayProgramName(model, index));
            break;
        case CalendarArea::Month:
            texts.push_back(std::to_string(row + 1) + " - " + dayProgramName(model, index));
            break;
        case CalendarArea::Special: texts.push_back(specialStepText(record, model)); break;
        }
    }
    return texts;
}

int addToRow(CalendarRecord& record, CalendarArea area, int row, int sourceIndex) {
    const CalendarRows& rows = calendarRows(area);
    // A source out of range leaves the record untouched and keeps the selection on the row; a bad
    // row gives -1.
    if (!validRow(area, row) || sourceIndex < 0 || sourceIndex >= rows.sourceCount) return validRow(area, row) ? row : -1;
    const std::size_t at = rows.firstByte + rows.width * static_cast<std::size_t>(row);
    if (rows.width == 2) {
        record[at] = static_cast<std::uint8_t>(sourceIndex >> 8);
        record[at + 1] = static_cast<std::uint8_t>(sourceIndex);
    } else {
        record[at] = static_cast<std::uint8_t>(sourceIndex);
    }
    // The special area has a single row, so the general rule below would return -1 after every
    // add.
    if (area == CalendarArea::Special) return row;
    // Returns the row to fill next, so repeated adds walk down the list; after the last one, such
    // as week row 6, it is -1.
    return row + 1 < rows.count ? row + 1 : -1;
}

int clearRow(CalendarRecord& record, CalendarArea area, int row) {
    if (!validRow(area, row)) return -1;
    const CalendarRows& rows = calendarRows(area);
    const std::size_t at = rows.firstByte + rows.width * static_cast<std::size_t>(row);
    // Filling with 255 makes a one-byte row read 255 and a two-byte row 65535; rowSourceIndex
    // takes these as empty only while sourceCount doesn't exceed them.
    std::fill_n(record.begin() + static_cast<std::ptrdiff_t>(at), rows.width, std::uint8_t{255});
    return row;
}

std::vector<std::string> calendarProgramNames(const ShowModel& model, CalendarArea area) {
    std::vector<std::string> names;
    for (const CalendarRecord& record : model.calendar(area)) names.push_back(recordName(record));
    return names;
}

void setCalendarName(CalendarRecord& record, const std::string& name) {
    // The encoded name must end before byte 16, where the rows or the special date begin.
    const auto bytes = encodeShowName(name, kShowNameWidth);
    std::copy(bytes.begin(), bytes.end(), record.begin());
}

SpecialDate specialDate(const CalendarRecord& record) {
    const SpecialProgram program = decodeSpecialProgram(record);
    return {program.day, program.month - 1};
}
void setSpecialDay(CalendarRecord& record, int day) { record[16] = static_cast<std::uint8_t>(std::clamp(day, 1, 31) - 1); }
void setSpecialMonth(CalendarRecord& record, int monthIndex) {
    record[17] = static_cast<std::uint8_t>(std::clamp(monthIndex, 0, 11));
}

std::string specialStepText(const CalendarRecord& record, const ShowModel& model) {
    const int index = rowSourceIndex(record, CalendarArea::Special, 0);
    return index < 0 ? std::string(kEmptySpecialStepText) : recordName(model.dayPrograms[index]);
}

} // namespace ctl
