// Editing rules of the time program dialog on one raw 32-byte record, and the entry
// text that the time program and day program dialogs list.
#pragma once

#include "core/events/ShowModel.h"

#include <string>
#include <vector>

namespace ctl {

enum class EventKind { Lamp, Scene, Sequence };

// "<16 name characters> - h:m:s - <event>", the event "Lamp Off", "Lamp On",
// "Scene <n>" or "Sequence <n>" (n = stored index + 1, 1 for an index above 998).
std::string timeProgramEntry(const TimeProgramRecord& record);

// What the dialog shows of a record.
struct TimeProgramFields {
    int hour = 0;
    int minute = 0;
    int second = 0;
    EventKind kind = EventKind::Lamp;
    // The event list's selected item: 0 "Off" or 1 "On" for a lamp event, else the
    // stored scene or sequence index (which may lie beyond the 999 names).
    int selectedItem = 0;
};

// Showing a record: an event code above 3 is set to 0 (lamp off) in the record.
TimeProgramFields showTimeProgram(TimeProgramRecord& record);

void setTimeProgramName(TimeProgramRecord& record, const std::string& name);
void setHour(TimeProgramRecord& record, int hour);
void setMinute(TimeProgramRecord& record, int minute);
void setSecond(TimeProgramRecord& record, int second);
// A radio button: lamp turns a scene or sequence event into lamp off; scene and
// sequence set the code and keep the stored index.
void chooseEventKind(TimeProgramRecord& record, EventKind kind);
// The event list closed up on `item`: the lamp code (0 Off, 1 On), or the scene or
// sequence index stored high byte first.
void chooseEventItem(TimeProgramRecord& record, int item);

// What a time program previews.
struct TimePreview {
    EventKind kind = EventKind::Lamp; // Lamp: nothing to preview
    int index = 0;                    // scene or sequence index
};
// Lamp events and indexes above 998 preview nothing.
TimePreview timePreview(const TimeProgramRecord& record);

} // namespace ctl
