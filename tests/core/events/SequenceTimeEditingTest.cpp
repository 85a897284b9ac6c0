/*
 * Checks the functions that edit sequence and time program records directly in their raw bytes,
 * with no decoded copy in between. Setters clamp what they are given, while readers replace a byte
 * that is out of range with a fallback, so the tests use both setters and direct byte writes to
 * reach the two paths. Step functions return the position to select next, or -1 when no step is
 * left. Numbers of two bytes are stored high byte first.
 */
#include "core/events/SequenceEditing.h"
#include "core/events/ShowFile.h"
#include "core/events/TimeProgramEditing.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

// Byte 20 holds the number of steps less one, so 255 stands for an empty list and the first append
// takes it to 0. Starting from plain zeros would leave a step of scene index 0 in front of the
// requested ones.
SequenceRecord sequenceOf(std::initializer_list<int> sceneIndexes) {
    SequenceRecord r{};
    r[20] = 255;
    for (int index : sceneIndexes) EXPECT_TRUE(appendStep(r, index));
    return r;
}

TEST(SequenceEditing, NewShowSequenceShowsOneStepOfSceneOne) {
    const SequenceFields f = sequenceFields(SequenceRecord{});
    EXPECT_EQ(f.stepCount, 1);
    EXPECT_EQ(f.sceneIndexes, std::vector<int>{0});
    EXPECT_EQ(f.minutes, 0);
    EXPECT_EQ(f.seconds, 1);
    EXPECT_FALSE(f.dimmerOverridden);
    // The two overrides have different "off" values: 0 for the dimmer and 255 for the speed. A
    // zeroed record therefore overrides the speed with 0.
    EXPECT_TRUE(f.speedOverridden);
    EXPECT_EQ(f.speed, 0);
}

TEST(SequenceEditing, StepListOperations) {
    SequenceRecord r = sequenceOf({10, 20, 30});
    EXPECT_EQ(r[20], 2);
    // Steps start at byte 32 with two bytes each, so the third one is at 32 + 2 * 2 = 36.
    EXPECT_EQ(r[36], 0);
    EXPECT_EQ(r[37], 30);

    // Moving the second step up exchanges the first two two-byte entries.
    EXPECT_EQ(moveStepUp(r, 1), 0);
    EXPECT_EQ(sequenceFields(r).sceneIndexes, (std::vector<int>{20, 10, 30}));
    EXPECT_EQ(moveStepUp(r, 0), 0);   // first cannot move up
    EXPECT_EQ(moveStepDown(r, 2), 2); // last cannot move down
    EXPECT_EQ(moveStepDown(r, 0), 1);
    EXPECT_EQ(sequenceFields(r).sceneIndexes, (std::vector<int>{10, 20, 30}));

    // Deleting the second of A, B, C leaves A, C; byte 20 becomes 1; the freed entry is zeroed.
    EXPECT_EQ(deleteStep(r, 1), 1);
    EXPECT_EQ(sequenceFields(r).sceneIndexes, (std::vector<int>{10, 30}));
    EXPECT_EQ(r[20], 1);
    EXPECT_EQ(r[36], 0);
    EXPECT_EQ(r[37], 0);
    EXPECT_EQ(deleteStep(r, 1), 0); // the removed one was the last: the new last is selected
    // Removing the one remaining step takes byte 20 from 0 to 255, the empty mark; a further
    // delete changes nothing.
    EXPECT_EQ(deleteStep(r, 0), -1);
    EXPECT_EQ(r[20], 255);
    EXPECT_EQ(deleteStep(r, 0), -1);
    EXPECT_TRUE(sequenceFields(r).sceneIndexes.empty());
}

TEST(SequenceEditing, AFullSequenceRefusesAnotherStep) {
    SequenceRecord r{};
    // 99 steps is a fixed limit and not a lack of room: a hundredth entry would start at byte 230
    // of a 256-byte record.
    r[20] = 98; // 99 steps
    EXPECT_FALSE(appendStep(r, 5));
    EXPECT_EQ(r[20], 98);
    EXPECT_EQ(r[32 + 2 * 99], 0);
}

TEST(SequenceEditing, StepTimeRules) {
    SequenceRecord r{};
    r[17] = 0;
    // The return value is the seconds after the change, because setting the minutes can alter them
    // too.
    EXPECT_EQ(setStepMinutes(r, 0), 1); // 0:00 becomes 0:01
    EXPECT_EQ(r[17], 1);
    EXPECT_EQ(setStepMinutes(r, 99), 1);
    EXPECT_EQ(r[16], 59); // minutes above 59 would read back as 0
    setStepSeconds(r, 0);
    EXPECT_EQ(r[17], 0);
    EXPECT_EQ(sequenceFields(r).minutes, 59);
    r[16] = 75;
    EXPECT_EQ(sequenceFields(r).minutes, 0);
}

TEST(SequenceEditing, OverrideBoxes) {
    SequenceRecord r{};
    setDimmerOverride(r, true, 200);
    setSpeedOverride(r, true, 254);
    EXPECT_EQ(r[18], 200);
    EXPECT_EQ(r[19], 254);
    // When an override is switched off, the value passed with it is ignored and the "off" value is
    // stored.
    setDimmerOverride(r, false, 200);
    setSpeedOverride(r, false, 10);
    EXPECT_EQ(r[18], 0);
    EXPECT_EQ(r[19], 255);
    const SequenceFields f = sequenceFields(r);
    EXPECT_FALSE(f.dimmerOverridden);
    EXPECT_FALSE(f.speedOverridden);
}

TEST(SequenceEditing, StepTextsAndPreviewWalk) {
    const std::vector<std::string> names = {"Red", "Blue"};
    // Scene index 1500 has no entry in the two names, so dashes take the place of a name.
    const auto texts = sequenceStepTexts(sequenceOf({1, 0, 1500}), names);
    EXPECT_EQ(texts, (std::vector<std::string>{"Blue", "Red", "----------------"}));
    EXPECT_EQ(nextPreviewStep(0, 3), 1);
    EXPECT_EQ(nextPreviewStep(2, 3), 0);
    EXPECT_EQ(nextPreviewStep(7, 3), 0); // a counter past a shorter sequence starts again
    EXPECT_EQ(nextPreviewStep(0, 0), -1);
}

// Writes the bytes directly, past the clamping setters, so that a record can hold an hour of 24 or
// an unknown event code. Index 998 is split into 3 and 230, since 3 * 256 + 230 = 998.
TimeProgramRecord timeRecord(const char* name, int h, int m, int s, int code, int index) {
    TimeProgramRecord r{};
    setTimeProgramName(r, name);
    r[16] = static_cast<std::uint8_t>(h);
    r[17] = static_cast<std::uint8_t>(m);
    r[18] = static_cast<std::uint8_t>(s);
    r[19] = static_cast<std::uint8_t>(code);
    r[20] = static_cast<std::uint8_t>(index >> 8);
    r[21] = static_cast<std::uint8_t>(index);
    return r;
}

TEST(TimeProgramEditing, EntryTexts) {
    struct Case { TimeProgramRecord record; const char* entry; };
    // An hour of 24, a minute of 60 and a second of 61 are each shown as 0. Index 998 is the last
    // valid one and appears as 999; 999 falls back to the first entry.
    const Case cases[] = {
        {timeRecord("Dusk", 19, 5, 0, 1, 0), "Dusk             - 19:5:0 - Lamp On"},
        {timeRecord("X", 24, 60, 61, 0, 0), "X                - 0:0:0 - Lamp Off"},
        {timeRecord("X", 1, 2, 3, 2, 41), "X                - 1:2:3 - Scene 42"},
        {timeRecord("X", 1, 2, 3, 3, 998), "X                - 1:2:3 - Sequence 999"},
        {timeRecord("X", 1, 2, 3, 3, 999), "X                - 1:2:3 - Sequence 1"},
        {timeRecord("X", 1, 2, 3, 7, 5), "X                - 1:2:3 - Lamp Off"},
    };
    for (const Case& c : cases) EXPECT_EQ(timeProgramEntry(c.record), c.entry);
    // A new show's record: 16 NUL name bytes.
    EXPECT_EQ(timeProgramEntry(TimeProgramRecord{}), std::string(16, '\0') + " - 0:0:0 - Lamp Off");
}

TEST(TimeProgramEditing, ShowingAndChoosingEvents) {
    TimeProgramRecord r = timeRecord("X", 1, 2, 3, 7, 5);
    // Showing a record can also change it, so it needs a writable one.
    TimeProgramFields f = showTimeProgram(r);
    EXPECT_EQ(r[19], 0); // code 7 is written back as lamp off
    EXPECT_EQ(f.kind, EventKind::Lamp);
    EXPECT_EQ(f.selectedItem, 0);

    chooseEventKind(r, EventKind::Scene);
    chooseEventItem(r, 300);
    EXPECT_EQ(r[19], 2);
    EXPECT_EQ(r[20], 1);
    EXPECT_EQ(r[21], 44);
    // Switching to sequence keeps the stored index.
    chooseEventKind(r, EventKind::Sequence);
    f = showTimeProgram(r);
    EXPECT_EQ(f.kind, EventKind::Sequence);
    EXPECT_EQ(f.selectedItem, 300);
    EXPECT_EQ(timePreview(r).kind, EventKind::Sequence);
    EXPECT_EQ(timePreview(r).index, 300);
    // Lamp turns the event off and keeps the index bytes; "On" then sets code 1.
    chooseEventKind(r, EventKind::Lamp);
    EXPECT_EQ(r[19], 0);
    EXPECT_EQ(r[21], 44);
    chooseEventItem(r, 1);
    EXPECT_EQ(r[19], 1);
    // Choosing the kind that is already set must not switch a lamp event from on to off.
    chooseEventKind(r, EventKind::Lamp);
    EXPECT_EQ(r[19], 1);
    EXPECT_EQ(timePreview(r).kind, EventKind::Lamp);
    EXPECT_EQ(timePreview(timeRecord("X", 0, 0, 0, 2, 999)).kind, EventKind::Lamp);
}

TEST(TimeProgramEditing, TimeFieldsAreKeptInRange) {
    TimeProgramRecord r{};
    // Setters go to the nearest limit, so 30 becomes 23, whereas a stored 24 reads as 0.
    setHour(r, 30);
    setMinute(r, -1);
    setSecond(r, 59);
    EXPECT_EQ(r[16], 23);
    EXPECT_EQ(r[17], 0);
    EXPECT_EQ(r[18], 59);
}

} // namespace
} // namespace ctl
