/*
 * Checks the editing of calendar records, which keep their rows as bytes starting at offset 16,
 * and the texts shown for those rows. Adding to a row returns the row to select next, or -1 when
 * there is none, while clearing returns the same row. Day slots take two bytes, the other areas
 * one, and 255 marks an empty entry.
 */
#include "core/events/CalendarEditing.h"
#include "core/events/ShowFile.h"
#include "core/events/TimeProgramEditing.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

struct Calendars : ::testing::Test {
    ShowImage image;
    ShowModel model;
    void SetUp() override {
        newShow(image, model, FileDate{2020, 1, 1});
        loadEveryArea(image, model);
        // Index 2 gets a recognisable name, so rows that hold the value 2 show "Summer".
        setCalendarName(model.dayPrograms[2], "Summer");
    }
};

TEST_F(Calendars, NewDayProgramShowsTimeProgramOneInEverySlot) {
    const auto rows = calendarRowTexts(model.dayPrograms[0], CalendarArea::Day, model);
    ASSERT_EQ(rows.size(), 99u);
    for (const auto& row : rows) EXPECT_EQ(row, timeProgramEntry(model.timePrograms[0]));
}

TEST_F(Calendars, DaySlotAddAndDelete) {
    CalendarRecord& day = model.dayPrograms[0];
    EXPECT_EQ(clearRow(day, CalendarArea::Day, 4), 4);
    // Slot 4 starts at 16 + 2 * 4 = 24, and both of its bytes are set to 255.
    EXPECT_EQ(day[24], 255);
    EXPECT_EQ(day[25], 255);
    EXPECT_EQ(calendarRowTexts(day, CalendarArea::Day, model)[4], "----------------");
    EXPECT_EQ(addToRow(day, CalendarArea::Day, 4, 300), 5);
    // High byte first: 300 = 1 * 256 + 44.
    EXPECT_EQ(day[24], 1);
    EXPECT_EQ(day[25], 44);
    EXPECT_EQ(rowSourceIndex(day, CalendarArea::Day, 4), 300);
    EXPECT_EQ(addToRow(day, CalendarArea::Day, 98, 7), -1); // after the last slot no row is selected
}

TEST_F(Calendars, RowsOfEachArea) {
    struct Case { CalendarArea area; int row; int byte; const char* filled; const char* empty; };
    const Case cases[] = {
        {CalendarArea::Week, 0, 16, "Hétfő - Summer          ", "Hétfő - ----------------"},
        {CalendarArea::Week, 6, 22, "Vasárnap - Summer          ", "Vasárnap - ----------------"},
        {CalendarArea::Month, 30, 46, "31 - Summer          ", "31 - ----------------"},
        {CalendarArea::Special, 0, 18, "Summer          ", "---------------"},
    };
    for (const Case& c : cases) {
        // Starts from zeros, so the 2 and the 255 checked below can only come from the calls.
        CalendarRecord record{};
        addToRow(record, c.area, c.row, 2);
        EXPECT_EQ(record[c.byte], 2);
        EXPECT_EQ(calendarRowTexts(record, c.area, model)[c.row], c.filled);
        EXPECT_EQ(clearRow(record, c.area, c.row), c.row);
        EXPECT_EQ(record[c.byte], 255);
        EXPECT_EQ(calendarRowTexts(record, c.area, model)[c.row], c.empty);
    }
}

TEST_F(Calendars, WithNoRowSelectedAddAndDeleteChangeNothing) {
    CalendarRecord week{};
    EXPECT_EQ(addToRow(week, CalendarArea::Week, 6, 3), -1); // Sunday: nothing selected after it
    // Taken after the first add, which did write Sunday although it returned -1.
    const CalendarRecord before = week;
    EXPECT_EQ(addToRow(week, CalendarArea::Week, -1, 5), -1);
    EXPECT_EQ(clearRow(week, CalendarArea::Week, -1), -1);
    EXPECT_EQ(addToRow(week, CalendarArea::Week, 7, 5), -1);
    EXPECT_EQ(week, before);
}

TEST_F(Calendars, SpecialDate) {
    CalendarRecord x{};
    setSpecialDay(x, 31);
    setSpecialMonth(x, 11);
    // The day is stored one lower than shown, the month as given.
    EXPECT_EQ(x[16], 30);
    EXPECT_EQ(x[17], 11);
    EXPECT_EQ(specialDate(x), (SpecialDate{31, 11}));
    struct Case { int day, month; SpecialDate shown; };
    // Stored days above 30 or months above 11 fall back to day 1, month 0. The pair 30 and 11 is
    // the highest that still counts.
    for (const Case c : {Case{31, 12, {1, 0}}, Case{30, 11, {31, 11}}, Case{255, 255, {1, 0}}, Case{0, 0, {1, 0}}}) {
        x[16] = static_cast<std::uint8_t>(c.day);
        x[17] = static_cast<std::uint8_t>(c.month);
        EXPECT_EQ(specialDate(x), c.shown) << c.day << "/" << c.month;
    }
}

} // namespace
} // namespace ctl
