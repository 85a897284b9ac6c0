/*
 * Checks the show export, import, check and info commands against a show built in memory through
 * the editing functions. editedShow() makes that show, and kEditedShowJson describes the same one
 * by hand, so the two must stay in step: a change to one needs the matching change in the other.
 * The tests compare whole images byte for byte, which also covers records nobody edited. Faulty
 * JSON, references to unnamed records and a file that is too short cover the failing side.
 */
#include "CliTestSupport.h"

#include "cli/ShowJson.h"
#include "core/events/CalendarEditing.h"
#include "core/events/EventEditorSession.h"
#include "core/events/SceneEditing.h"
#include "core/events/SequenceEditing.h"
#include "core/events/TimeProgramEditing.h"
#include "core/events/UnitEditing.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace ctl::cli {
namespace {

// Has to equal the date in kEditedShowJson, because the images built from both are compared byte
// for byte.
constexpr FileDate kDate{2024, 3, 9};

std::vector<std::uint8_t> fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A show built by the editing rules the dialogs use, from New, one edit in every area.
EventEditorSession editedShow() {
    // Edits go into the model, while the tests compare the image. That is why each group of edits
    // below ends with dialogClosed(..., true) for its area.
    EventEditorSession s;
    s.createNew(kDate);
    ShowModel& m = s.model();
    setChannelCount(m.unit, 4);
    // Only the first name is set. The other three keep the defaults that the JSON spells out as
    // Ch-02 to Ch-04.
    m.unit.channelNames[0] = "Dim";
    // Roles hold channel numbers counted from 1, so 1 is the channel named at index 0. Roles not
    // set here are 0 in the JSON.
    m.unit.dimmerChannel = 1;
    m.unit.cyanChannel = 2;
    m.unit.lampOnValue = 200;
    s.dialogClosed(EditorDialog::Unit, true);

    // Model arrays count from 0 and the JSON from 1: index 1 is scene number 2.
    m.sceneNames[1] = "Blue wash";
    // The true flag fills the column: the JSON has 255 for channel 1 in every frame, not just in
    // the first.
    commitCellText(m.sceneFrames[1], 4, 1, 1, "255", true);
    // Text above 255 wraps to a byte: 300 - 256 = 44. With false only one cell changes, frame 3,
    // channel 2, which is the tenth value of the JSON list: (3 - 1) * 4 + 2.
    commitCellText(m.sceneFrames[1], 4, 3, 2, "300", false);
    s.dialogClosed(EditorDialog::Scenes, true);

    // After the two appends and the deletion the JSON expects steps [1, 2]. The seconds are not
    // set here, so the 1 in the JSON is what a new sequence holds.
    SequenceRecord& q = m.sequences[0];
    setSequenceName(q, "Chase");
    appendStep(q, 1);
    appendStep(q, 2);
    deleteStep(q, 2);
    setStepMinutes(q, 0);
    setDimmerOverride(q, true, 180);
    s.dialogClosed(EditorDialog::Sequences, true);

    TimeProgramRecord& t = m.timePrograms[4];
    setTimeProgramName(t, "Dusk");
    setHour(t, 19);
    setMinute(t, 30);
    chooseEventKind(t, EventKind::Scene);
    // Index 1 is scene number 2, and it is this 2 that the JSON still gives as the target after
    // the event has become a lamp one.
    chooseEventItem(t, 1);
    chooseEventKind(t, EventKind::Lamp); // the stored index stays
    // The meaning of an item depends on the kind chosen before it: 1 was a scene above and is
    // "lamp on" here.
    chooseEventItem(t, 1);
    s.dialogClosed(EditorDialog::TimePrograms, true);

    setCalendarName(m.dayPrograms[0], "Weekday");
    // A cleared slot is written as 0 in the JSON. Together with the next line this gives slots
    // that begin 5, 0, 1: time program index 4, an empty slot, then the default.
    clearRow(m.dayPrograms[0], CalendarArea::Day, 1);
    addToRow(m.dayPrograms[0], CalendarArea::Day, 0, 4);
    s.dialogClosed(EditorDialog::DayPrograms, true);
    setCalendarName(m.weekPrograms[0], "Week");
    // Row 6 is the last day of the week, hence the single 0 at the end of the JSON days.
    clearRow(m.weekPrograms[0], CalendarArea::Week, 6);
    s.dialogClosed(EditorDialog::WeekPrograms, true);
    setCalendarName(m.monthPrograms[2], "March");
    // Puts day program index 0 on day 31. The other days of a new month program have it too, so
    // all 31 entries are 1 in the JSON.
    addToRow(m.monthPrograms[2], CalendarArea::Month, 30, 0);
    s.dialogClosed(EditorDialog::MonthPrograms, true);
    setCalendarName(m.specialPrograms[0], "New Year's Eve");
    // The day is passed as shown, but the month counts from 0: 11 is month 12 in the JSON.
    setSpecialDay(m.specialPrograms[0], 31);
    setSpecialMonth(m.specialPrograms[0], 11);
    s.dialogClosed(EditorDialog::SpecialPrograms, true);
    return s;
}

// The same show, written by hand as JSON.
const char* kEditedShowJson = R"({
  "file": {"deviceType": 28, "date": "2024-03-09"},
  "unit": {"channelCount": 4, "channelNames": ["Dim", "Ch-02", "Ch-03", "Ch-04"], "dimmerChannel": 1,
           "speedChannel": 0, "lampChannel": 0, "cyanChannel": 2, "magentaChannel": 0, "yellowChannel": 0,
           "lampOnValue": 200, "lampOffValue": 0},
  "scenes": [{"number": 2, "name": "Blue wash",
              "values": [255,0,0,0, 255,0,0,0, 255,44,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0,
                         255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255,0,0,0, 255]}],
  "sequences": [{"number": 1, "name": "Chase", "minutes": 0, "seconds": 1, "dimmerOverride": 180,
                 "speedOverride": 0, "steps": [1, 2]}],
  "timePrograms": [{"number": 5, "name": "Dusk", "hour": 19, "minute": 30, "second": 0, "event": "lamp on",
                    "target": 2}],
  "dayPrograms": [{"number": 1, "name": "Weekday", "slots": [5, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1]}],
  "weekPrograms": [{"number": 1, "name": "Week", "days": [1, 1, 1, 1, 1, 1, 0]}],
  "monthPrograms": [{"number": 3, "name": "March", "days": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}],
  "specialPrograms": [{"number": 1, "name": "New Year's Eve", "day": 31, "month": 12, "dayProgram": 1}]
})";

using ShowCommands = TempFolderTest;

TEST_F(ShowCommands, ExportAndImportGiveBackTheEditedShowByteForByte) {
    EventEditorSession edited = editedShow();
    ASSERT_TRUE(edited.save(path("edited.bin")));
    ASSERT_EQ(run({"show", "export", path("edited.bin"), "-o", path("edited.json")}).exitCode, 0);
    const CliRun imported = run({"show", "import", path("edited.json"), "-o", path("again.bin")});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // Compares with the image in memory, not with edited.bin, so an error in save() cannot cancel
    // itself out.
    EXPECT_EQ(fileBytes(path("again.bin")), edited.image().bytes);

    // The JSON lists exactly the records that were edited.
    const auto exported = json::parse(fileBytes(path("edited.json")));
    EXPECT_EQ(exported["scenes"].size(), 1u);
    // The exported lists leave out unused records, so a position is not a record number: time
    // program 5 is at index 0.
    EXPECT_EQ(exported["timePrograms"][0]["name"], "Dusk");
    EXPECT_EQ(exported["sequences"][0]["steps"], json({1, 2}));
}

TEST_F(ShowCommands, AShowWrittenAsJsonGivesTheSameBytesAsEditing) {
    // Calls the converter directly, which keeps the command line and file handling out of this
    // comparison.
    const auto image = showFromJson(json::parse(kEditedShowJson));
    ASSERT_TRUE(image) << image.error().message;
    const auto edited = editedShow(); // kept: the expected bytes live inside it
    const auto& expected = edited.image().bytes;
    // Equal sizes must be certain before the loop indexes both. Comparing byte by byte then names
    // the first offset that differs, where a vector comparison would print two whole images.
    ASSERT_EQ(image->bytes.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(image->bytes[i], expected[i]) << "offset " << i;
}

TEST_F(ShowCommands, ImportRefusesFaultyJsonNamingTheFieldAndWritesNothing) {
    struct Case { std::string edit; std::string message; };
    // Each edit is spliced in after a valid "file" object, so the fault is in the edit alone. The
    // index in a message is the position in the list counted from 1, not the record's number: the
    // second entry with number 4 is reported as specialPrograms[2]. Where an edit has several
    // faults, the message expected is for the first: the last case has a name of 21 characters and
    // also no values, and the name is named.
    const Case cases[] = {
        {R"("colour": 1)", "colour: unknown field"},
        {R"("unit": {"channelCount": 2})", "unit.channelNames: missing"},
        {R"("unit": {"channelCount": 2, "channelNames": ["a","b"], "dimmerChannel": 0, "speedChannel": 0,
            "lampChannel": 0, "cyanChannel": 0, "magentaChannel": 0, "yellowChannel": 0, "lampOnValue": 0,
            "lampOffValue": 0, "strobe": 3})", "unit.strobe: unknown field"},
        {R"("timePrograms": [{"number": 1, "name": "x", "hour": 24, "minute": 0, "second": 0, "event": "scene",
            "target": 1}])", "timePrograms[1].hour: 24 is outside 0..23"},
        {R"("timePrograms": [{"number": 1, "name": "x", "hour": 2, "minute": 0, "second": 0, "event": "fog",
            "target": 1}])", "timePrograms[1].event: \"fog\" is none of"},
        {R"("sequences": [{"number": 1, "name": "x", "minutes": 60, "seconds": 0, "dimmerOverride": 0,
            "speedOverride": 255, "steps": []}])", "sequences[1].minutes: 60 is outside 0..59"},
        {R"("specialPrograms": [{"number": 4, "name": "a", "day": 1, "month": 1, "dayProgram": 0},
            {"number": 4, "name": "b", "day": 1, "month": 1, "dayProgram": 0}])", "specialPrograms[2].number: 4 is listed twice"},
        {R"("weekPrograms": [{"number": 1, "name": "w", "days": [1, 2]}])", "weekPrograms[1].days: 2 entries; 7 expected"},
        {R"("scenes": [{"number": 1, "name": "This name is too long", "values": []}])", "scenes[1].name: longer than 16"},
    };
    // Written once, before the loop, so damage done by one case would also show in those after it.
    const std::string target = write("target.bin", "earlier");
    for (const Case& c : cases) {
        const std::string source = write("bad.json", R"({"file": {"deviceType": 28, "date": "2024-03-09"}, )" + c.edit + "}");
        const CliRun r = run({"show", "import", source, "-o", target});
        EXPECT_NE(r.exitCode, 0) << c.edit;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(fileBytes(target), std::vector<std::uint8_t>({'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    }
}

TEST_F(ShowCommands, CheckExitsOneWithFindingsAndInfoListsTheRecordsInUse) {
    EventEditorSession show = editedShow();
    // The day program's other slots name time program 1, which a new show leaves unnamed.
    CliRun check;
    ASSERT_TRUE(show.save(path("show.bin")));
    check = run({"show", "check", path("show.bin")});
    EXPECT_EQ(check.exitCode, 1);
    // Slot 3 is the first to be reported, as slot 1 names "Dusk" and slot 2 was cleared.
    EXPECT_NE(check.out.find("Day program 1, slot 3: names time program 1, which is empty"), std::string::npos)
        << check.out;
    // A name is what makes a time program count as filled, so this one edit settles the findings
    // for all the remaining slots.
    setTimeProgramName(show.model().timePrograms[0], "Off");
    show.dialogClosed(EditorDialog::TimePrograms, true);
    ASSERT_TRUE(show.save(path("show.bin")));
    check = run({"show", "check", path("show.bin")});
    EXPECT_EQ(check.exitCode, 0) << check.out;

    setTimeProgramName(show.model().timePrograms[6], "Late");
    // The kind has to be chosen before the item, because the item is read according to the kind.
    chooseEventKind(show.model().timePrograms[6], EventKind::Sequence);
    chooseEventItem(show.model().timePrograms[6], 998);
    setSequenceName(show.model().sequences[998], "");
    show.dialogClosed(EditorDialog::TimePrograms, true);
    // Two areas were edited, so both need closing before the save.
    show.dialogClosed(EditorDialog::Sequences, true);
    ASSERT_TRUE(show.save(path("faulty.bin")));
    check = run({"show", "check", path("faulty.bin"), "--json"});
    EXPECT_EQ(check.exitCode, 1);
    const auto findings = json::parse(check.out)["findings"];
    // Exactly one finding: the fault is in the time program that refers to the sequence, and the
    // rest of the show passes.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0]["record"], "Time program 7");
    EXPECT_EQ(findings[0]["field"], "event");

    // Reads show.bin, saved before the faulty edits, so "Late" is not in it.
    const CliRun info = run({"show", "info", path("show.bin"), "--json"});
    ASSERT_EQ(info.exitCode, 0) << info.err;
    const auto j = json::parse(info.out);
    EXPECT_EQ(j["channelCount"], 4);
    EXPECT_EQ(j["roles"]["dimmer"], 1);
    EXPECT_EQ(j["namedScenes"], json::parse(R"([{"number": 2, "name": "Blue wash"}])"));
    // "Dusk" is second here because time program 1 was named "Off" above. The entry pads the name
    // to 16 characters and prints the seconds without a leading zero.
    EXPECT_EQ(j["timePrograms"][1]["entry"], "Dusk             - 19:30:0 - Lamp On");
    EXPECT_EQ(j["specialPrograms"][0]["name"], "New Year's Eve");

    write("short.bin", "tiny");
    const CliRun refused = run({"show", "info", path("short.bin")});
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("short.bin\" holds 4 bytes"), std::string::npos) << refused.err;
}

} // namespace
} // namespace ctl::cli
