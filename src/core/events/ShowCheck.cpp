/*
 * Walks a show model and lists references that lead nowhere: role channels above the channel
 * count, steps, events and calendar rows naming empty or nonexistent targets, and special programs
 * sharing a date. checkShow runs the passes of one Checker in a fixed order, which is also the
 * order of the findings. The passes over records skip those with a blank name, and the same
 * blank-name test decides whether a target is empty. The model is only read.
 */
#include "core/events/ShowCheck.h"

#include "core/events/CalendarEditing.h"
#include "core/events/EditingText.h"
#include "core/events/SequenceEditing.h"
#include "core/events/ShowRecords.h"
#include "core/events/UnitEditing.h"

#include <map>
#include <utility>

namespace ctl {
namespace {

// Pairs a role with the wording its finding uses as the field.
struct RoleName {
    UnitRole role;
    const char* field;
};
constexpr RoleName kRoles[] = {{UnitRole::Dimmer, "dimmer channel"}, {UnitRole::Speed, "speed channel"},
                               {UnitRole::Lamp, "lamp channel"},     {UnitRole::Cyan, "cyan channel"},
                               {UnitRole::Magenta, "magenta channel"}, {UnitRole::Yellow, "yellow channel"}};

// Indexed by the CalendarArea value, so the order must follow that enum.
const char* const kCalendarRecordNames[] = {"Day program", "Week program", "Month program", "Special program"};
// The findings are English; the dialog's month list keeps its Hungarian names.
const char* const kEnglishMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};

std::string numbered(const std::string& what, int number) { return what + " " + std::to_string(number); }

// A record counts as used by its name alone: one with contents but a blank name is neither checked
// nor accepted as a target.
bool inUse(std::span<const std::uint8_t> record) { return !isBlankName(recordName(record)); }

// Collects findings over one model, which it holds by reference, so the model must outlive it.
class Checker {
public:
    explicit Checker(const ShowModel& model) : model_(model) {}

    void unit() {
        const ShowUnit& unit = model_.unit;
        for (const RoleName& r : kRoles) {
            const int channel = roleChannel(unit, r.role);
            // Takes the assigned channel from roleChannel, not effectiveRoleChannel, which the
            // scene code uses to treat such a role as having no channel. A channel equal to the
            // count passes.
            if (channel > unit.channelCount) {
                add("Unit", r.field,
                    "channel " + std::to_string(channel) + " is above the channel count " +
                        std::to_string(unit.channelCount));
            }
        }
    }

    // Each step is checked by itself, so an empty scene named by steps 2 and 5 gives two findings.
    void sequences() {
        for (int q = 0; q < kShowSequenceCount; ++q) {
            const SequenceRecord& record = model_.sequences[q];
            if (!inUse(record)) continue;
            const auto steps = sequenceFields(record).sceneIndexes;
            for (std::size_t i = 0; i < steps.size(); ++i) {
                scene(numbered("Sequence", q + 1), numbered("step", static_cast<int>(i) + 1), steps[i]);
            }
        }
    }

    void timePrograms() {
        for (int t = 0; t < kShowTimeProgramCount; ++t) {
            const TimeProgramRecord& record = model_.timePrograms[t];
            if (!inUse(record)) continue;
            // The index is stored high byte first and counts from 0. Byte 19 tells what it refers
            // to: 2 a scene, 3 a sequence; with other values it is not checked.
            const int index = (record[20] << 8) | record[21];
            if (record[19] == 2) scene(numbered("Time program", t + 1), "event", index);
            if (record[19] == 3) sequence(numbered("Time program", t + 1), "event", index);
        }
    }

    void calendars() {
        for (CalendarArea area : {CalendarArea::Day, CalendarArea::Week, CalendarArea::Month, CalendarArea::Special}) {
            const auto& records = model_.calendar(area);
            for (int p = 0; p < kShowCalendarProgramCount; ++p) {
                if (!inUse(records[p])) continue;
                const std::string name = numbered(kCalendarRecordNames[static_cast<int>(area)], p + 1);
                for (int row = 0; row < calendarRows(area).count; ++row) {
                    const int index = rowSourceIndex(records[p], area, row);
                    // Empty rows come back as -1 and are no fault.
                    if (index >= 0) calendarTarget(name, rowField(area, row), area, index);
                }
            }
        }
    }

    // Reports each later program on a date against the first one there: if 4, 7 and 9 share a
    // date, 7 and 9 are reported and both name 4.
    void specialDates() {
        std::map<std::pair<int, int>, int> firstOnDate;
        for (int x = 0; x < kShowCalendarProgramCount; ++x) {
            const CalendarRecord& record = model_.specialPrograms[x];
            if (!inUse(record)) continue;
            // Dates are compared as the dialog shows them, so a stored day above 30 collides with
            // day 1 of its month.
            const SpecialDate date = specialDate(record);
            // emplace leaves an existing entry alone, which keeps the lowest program number for
            // the date.
            const auto [it, inserted] = firstOnDate.emplace(std::pair{date.monthIndex, date.day}, x + 1);
            if (!inserted) {
                add(numbered("Special program", x + 1), "date",
                    std::to_string(date.day) + " " + kEnglishMonths[date.monthIndex] +
                        " is also the date of special program " + std::to_string(it->second));
            }
        }
    }

    // Public so that checkShow can move the list out once the passes are done.
    std::vector<ShowFinding> findings;

private:
    void add(std::string record, std::string field, std::string problem) {
        findings.push_back({std::move(record), std::move(field), std::move(problem)});
    }

    static std::string rowField(CalendarArea area, int row) {
        switch (area) {
        case CalendarArea::Day: return numbered("slot", row + 1);
        case CalendarArea::Week: return std::string(kWeekdayNames[row]);
        case CalendarArea::Month: return numbered("day", row + 1);
        case CalendarArea::Special: return "step";
        }
        // Reached only with a value outside the four areas.
        return {};
    }

    void scene(const std::string& record, const std::string& field, int index) {
        // The range test must come first, as the name lookup below would otherwise read past the
        // array. Index 999 is reported as scene 1000, which does not exist.
        if (index >= kShowSceneCount) {
            add(record, field, "names scene " + std::to_string(index + 1) + ", which does not exist");
        } else if (isBlankName(model_.sceneNames[index])) {
            add(record, field, "names scene " + std::to_string(index + 1) + ", which is empty");
        }
    }

    // Same order as in scene, but a sequence is judged by the name inside its record, where scenes
    // have a separate name list.
    void sequence(const std::string& record, const std::string& field, int index) {
        if (index >= kShowSequenceCount) {
            add(record, field, "names sequence " + std::to_string(index + 1) + ", which does not exist");
        } else if (!inUse(model_.sequences[index])) {
            add(record, field, "names sequence " + std::to_string(index + 1) + ", which is empty");
        }
    }

    void calendarTarget(const std::string& record, const std::string& field, CalendarArea area, int index) {
        // Rows of a day program name time programs; those of the other three areas name day
        // programs.
        const bool timeProgram = area == CalendarArea::Day;
        const bool used = timeProgram ? inUse(model_.timePrograms[index]) : inUse(model_.dayPrograms[index]);
        if (!used) {
            add(record, field,
                std::string("names ") + (timeProgram ? "time program " : "day program ") + std::to_string(index + 1) +
                    ", which is empty");
        }
    }

    const ShowModel& model_;
};

} // namespace

std::vector<ShowFinding> checkShow(const ShowModel& model) {
    Checker checker(model);
    checker.unit();
    checker.sequences();
    checker.timePrograms();
    checker.calendars();
    checker.specialDates();
    // A member is not moved out by a plain return, so without std::move the list would be copied.
    return std::move(checker.findings);
}

// Gives lines such as "Sequence 3, step 2: names scene 7, which is empty".
std::string findingText(const ShowFinding& finding) {
    return finding.record + ", " + finding.field + ": " + finding.problem;
}

} // namespace ctl
