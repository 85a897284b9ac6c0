#include "core/events/CalendarEditing.h"
#include "core/events/SequenceEditing.h"
#include "core/events/ShowCheck.h"
#include "core/events/ShowFile.h"
#include "core/events/TimeProgramEditing.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

ShowModel newModel() {
    ShowImage image;
    ShowModel model;
    newShow(image, model, FileDate{2020, 1, 1});
    loadEveryArea(image, model);
    return model;
}

TEST(ShowCheck, ANewShowHasNoFindings) { EXPECT_TRUE(checkShow(newModel()).empty()); }

TEST(ShowCheck, FindsOnePlantedFaultOfEachKind) {
    ShowModel m = newModel();
    m.unit.channelCount = 8;
    m.unit.cyanChannel = 12;
    m.unit.yellowChannel = 8;                    // the last channel: no finding
    m.unit.dimmerChannel = 9;                    // just above

    m.sceneNames[4] = "";                       // scene 5 is empty
    setSequenceName(m.sequences[1], "");         // sequence 2 is empty
    appendStep(m.sequences[0], 4);               // sequence 1, step 2 -> scene 5

    setTimeProgramName(m.timePrograms[0], "Evening");
    chooseEventKind(m.timePrograms[0], EventKind::Sequence);
    chooseEventItem(m.timePrograms[0], 1);       // -> sequence 2
    setTimeProgramName(m.timePrograms[1], "Night");
    chooseEventKind(m.timePrograms[1], EventKind::Scene);
    chooseEventItem(m.timePrograms[1], 4);       // -> scene 5

    setCalendarName(m.dayPrograms[0], "Weekday");
    for (int row = 0; row < 99; ++row) clearRow(m.dayPrograms[0], CalendarArea::Day, row);
    addToRow(m.dayPrograms[0], CalendarArea::Day, 0, 0);
    addToRow(m.dayPrograms[0], CalendarArea::Day, 2, 2); // time program 3 is empty

    setCalendarName(m.weekPrograms[0], "Week");
    for (int row = 0; row < 7; ++row) addToRow(m.weekPrograms[0], CalendarArea::Week, row, 0);
    addToRow(m.weekPrograms[0], CalendarArea::Week, 6, 1); // Sunday -> day program 2, empty
    setCalendarName(m.monthPrograms[0], "Month");
    for (int row = 0; row < 31; ++row) clearRow(m.monthPrograms[0], CalendarArea::Month, row);
    addToRow(m.monthPrograms[0], CalendarArea::Month, 9, 5); // day 10 -> day program 6, empty

    setCalendarName(m.specialPrograms[0], "Christmas");
    setCalendarName(m.specialPrograms[3], "Xmas again");
    for (int x : {0, 3}) {
        setSpecialDay(m.specialPrograms[x], 25);
        setSpecialMonth(m.specialPrograms[x], 11);
        addToRow(m.specialPrograms[x], CalendarArea::Special, 0, 0);
    }

    const std::vector<std::string> expected = {
        "Unit, dimmer channel: channel 9 is above the channel count 8",
        "Unit, cyan channel: channel 12 is above the channel count 8",
        "Sequence 1, step 2: names scene 5, which is empty",
        "Time program 1, event: names sequence 2, which is empty",
        "Time program 2, event: names scene 5, which is empty",
        "Day program 1, slot 3: names time program 3, which is empty",
        "Week program 1, Vasárnap: names day program 2, which is empty",
        "Month program 1, day 10: names day program 6, which is empty",
        "Special program 4, date: 25 December is also the date of special program 1",
    };
    std::vector<std::string> texts;
    for (const auto& finding : checkShow(m)) texts.push_back(findingText(finding));
    EXPECT_EQ(texts, expected);
}

TEST(ShowCheck, RecordsNotInUseAndIndexesBeyondTheLists) {
    ShowModel m = newModel();
    // A blank-named day program naming empty time programs is not in use.
    setCalendarName(m.dayPrograms[5], "   ");
    // A sequence step and a time program naming indexes that do not exist.
    SequenceRecord& q = m.sequences[0];
    q[32] = 0x03; q[33] = 0xE7; // scene index 999
    setTimeProgramName(m.timePrograms[0], "T");
    m.timePrograms[0][19] = 2;
    // The highest index two bytes can hold, 65535, must be reported as 65536 and not wrap round to
    // 0.
    m.timePrograms[0][20] = 0xFF; m.timePrograms[0][21] = 0xFF;
    std::vector<std::string> texts;
    for (const auto& finding : checkShow(m)) texts.push_back(findingText(finding));
    EXPECT_EQ(texts, (std::vector<std::string>{"Sequence 1, step 1: names scene 1000, which does not exist",
                                               "Time program 1, event: names scene 65536, which does not exist"}));
}

} // namespace
} // namespace ctl
