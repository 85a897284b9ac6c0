// controller-cli show: shows of the outdoor controller, offline.
//
//   show new -o SHOW.bin                  a new show
//   show info SHOW.bin [--json]           channels, roles, records in use
//   show check SHOW.bin [--json]          what will not play as expected (exit 1 when found)
//   show export SHOW.bin -o SHOW.json     the show as JSON text
//   show import SHOW.json -o SHOW.bin     the show a JSON text describes, all or nothing
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/TerminalText.h"
#include "cli/JsonLayout.h"
#include "cli/ShowJson.h"

#include "core/events/CalendarEditing.h"
#include "core/events/EditingText.h"
#include "core/events/EventEditorSession.h"
#include "core/events/ShowCheck.h"
#include "core/events/ShowRecords.h"
#include "core/events/TimeProgramEditing.h"
#include "core/events/UnitEditing.h"
#include "core/formats/FileIo.h"

#include <iostream>

namespace ctl::cli {
namespace {

// A JSON show is far smaller than this even with every record listed.
constexpr std::size_t kMaxShowJsonBytes = 64u << 20;

// One set of options serves every subcommand: `input` is a show file, except for import, where it
// is the JSON text. `new` reads only `output`; `info` and `check` leave `output` empty.
struct ShowOptions {
    std::string input;
    std::string output;
    bool json = false;
};

// Returned by value, so the result outlives the local session. A file that does not open ends the
// command here, and callers always get a loaded model.
ShowModel openModel(const std::string& path) {
    EventEditorSession session;
    const OpenOutcome outcome = session.open(path);
    if (!outcome.ok()) throw CommandFailed(outcome.message);
    return session.model();
}

// Strips the padding of a fixed-width name, spaces and NUL bytes in any mix, from the end only:
// "AB", a NUL and two spaces give "AB". Leading spaces stay, and a name that is all padding
// becomes empty.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

// The name alone decides: a record with a blank name counts as unused whatever its other bytes
// hold.
bool inUse(std::span<const std::uint8_t> record) { return !isBlankName(recordName(record)); }

struct RoleLabel {
    UnitRole role;
    const char* name;
};
// Each name is both the key under "roles" in the JSON and the label on the terminal. showInfo()
// and printInfo() walk this same table, so a role added here appears in both.
constexpr RoleLabel kRoleLabels[] = {{UnitRole::Dimmer, "dimmer"}, {UnitRole::Speed, "speed"},
                                     {UnitRole::Lamp, "lamp"},     {UnitRole::Cyan, "cyan"},
                                     {UnitRole::Magenta, "magenta"}, {UnitRole::Yellow, "yellow"}};
// Indexed by the CalendarArea value 0 to 3, like kCalendarTitles below; the order of both tables
// must follow that enum, or programs are listed under the wrong heading.
constexpr const char* kCalendarLabels[] = {"dayPrograms", "weekPrograms", "monthPrograms", "specialPrograms"};
constexpr const char* kCalendarTitles[] = {"Day programs", "Week programs", "Month programs", "Special programs"};

// Scenes and sequences are all named in a new show: "named" lists those whose name is
// not the new show's.
json namedRecords(const std::vector<std::string>& names, const std::vector<std::string>& defaults) {
    json list = json::array();
    // `defaults` is read at the same index as `names`, so it must be at least as long.
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Both sides are trimmed, so a default name that differs only in its padding is not
        // listed. The comparison is per position: scene 3 bearing the default name of scene 4 is
        // listed.
        if (!isBlankName(names[i]) && trimmed(names[i]) != trimmed(defaults[i]))
            list.push_back({{"number", i + 1}, {"name", trimmed(names[i])}});
    }
    return list;
}

// Gathers everything `show info` reports into one JSON object, which is either dumped as it is or
// laid out by printInfo(). A key renamed here must be renamed there too. Record numbers are index
// + 1, as users count them.
json showInfo(const ShowModel& m) {
    ShowImage freshImage;
    ShowModel fresh;
    // Only the default scene and sequence names are taken from this fresh show, so its date does
    // not matter.
    newShow(freshImage, fresh, FileDate{});
    json roles = json::object();
    for (const RoleLabel& r : kRoleLabels) roles[r.name] = roleChannel(m.unit, r.role);

    std::vector<std::string> sequenceNames, defaultSequenceNames;
    for (int q = 0; q < kShowSequenceCount; ++q) {
        sequenceNames.push_back(recordName(m.sequences[q]));
        defaultSequenceNames.push_back(recordName(fresh.sequences[q]));
    }
    // These totals count every name that is not blank, default names included, unlike the named
    // lists. With one scene renamed in a new show, scenesInUse is still the full count while
    // namedScenes has a single entry.
    int scenesInUse = 0;
    for (const auto& name : m.sceneNames) scenesInUse += isBlankName(name) ? 0 : 1;
    int sequencesInUse = 0;
    for (const auto& name : sequenceNames) sequencesInUse += isBlankName(name) ? 0 : 1;

    json info{{"channelCount", m.unit.channelCount},
              {"roles", roles},
              {"lampOnValue", m.unit.lampOnValue},
              {"lampOffValue", m.unit.lampOffValue},
              {"scenesInUse", scenesInUse},
              {"namedScenes", namedRecords(m.sceneNames, fresh.sceneNames)},
              {"sequencesInUse", sequencesInUse},
              {"namedSequences", namedRecords(sequenceNames, defaultSequenceNames)}};
    json times = json::array();
    for (int t = 0; t < kShowTimeProgramCount; ++t) {
        if (inUse(m.timePrograms[t])) times.push_back({{"number", t + 1}, {"entry", timeProgramEntry(m.timePrograms[t])}});
    }
    info["timePrograms"] = times;
    for (int a = 0; a < 4; ++a) {
        json list = json::array();
        const auto& records = m.calendar(static_cast<CalendarArea>(a));
        for (int p = 0; p < kShowCalendarProgramCount; ++p) {
            if (inUse(records[p])) list.push_back({{"number", p + 1}, {"name", trimmed(recordName(records[p]))}});
        }
        info[kCalendarLabels[a]] = list;
    }
    return info;
}

// Every element must hold "number" and `field`: the list is const, and looking up an absent key in
// a const JSON object is undefined. Names come from the show file, so they pass through
// terminalText() before they are printed.
void printNumberedList(const char* title, const json& list, const char* field) {
    std::cout << title << ": " << list.size() << "\n";
    for (const auto& item : list) {
        std::cout << "  " << item["number"].get<int>() << "  " << terminalText(item[field].get<std::string>()) << "\n";
    }
}

void printInfo(const std::string& path, const json& info) {
    std::cout << "Show " << path << "\n";
    std::cout << "Channels: " << info["channelCount"].get<int>() << "\n";
    std::cout << "Roles:";
    for (const RoleLabel& r : kRoleLabels) {
        // Channel 0 means the role is not assigned and prints as "-", so a show with only a dimmer
        // on channel 1 starts "Roles: dimmer 1 speed -".
        const int channel = info["roles"][r.name].get<int>();
        std::cout << " " << r.name << " " << (channel == 0 ? std::string("-") : std::to_string(channel));
    }
    std::cout << "; lamp on " << info["lampOnValue"].get<int>() << ", off " << info["lampOffValue"].get<int>() << "\n";
    std::cout << "Scenes in use: " << info["scenesInUse"].get<int>() << "\n";
    printNumberedList("Named scenes", info["namedScenes"], "name");
    std::cout << "Sequences in use: " << info["sequencesInUse"].get<int>() << "\n";
    printNumberedList("Named sequences", info["namedSequences"], "name");
    printNumberedList("Time programs in use", info["timePrograms"], "entry");
    for (int a = 0; a < 4; ++a) printNumberedList(kCalendarTitles[a], info[kCalendarLabels[a]], "name");
}

// With --json the output is an object even when nothing is found, then with an empty "findings"
// list.
void runCheck(const ShowOptions& o) {
    const auto findings = checkShow(openModel(o.input));
    if (o.json) {
        json list = json::array();
        for (const auto& f : findings) list.push_back({{"record", f.record}, {"field", f.field}, {"problem", f.problem}});
        std::cout << json{{"findings", list}}.dump(2) << "\n";
    } else if (findings.empty()) {
        std::cout << o.input << ": nothing found.\n";
    } else {
        for (const auto& f : findings) std::cout << terminalText(findingText(f)) << "\n";
    }
    // Thrown only after the findings are printed, so standard output is complete and the exception
    // merely adds the count and the failing exit code.
    if (!findings.empty()) {
        throw CommandFailed(o.input + ": " + std::to_string(findings.size()) +
                            (findings.size() == 1 ? " finding" : " findings"));
    }
}

// The span views the bytes of `text` without copying them or adding a terminator, so the file
// holds exactly the text.
void writeText(const std::string& path, const std::string& text) {
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    if (auto written = writeFileReplacing(path, bytes); !written) throw CommandFailed(written.error().message);
}

void setupShow(CLI::App& app) {
    CLI::App* show = app.add_subcommand("show", "Show files of the outdoor controller");
    // Exactly one subcommand must be given, which is why they can all bind to the same options
    // object. The callbacks run after this function has returned; each holds the shared pointer by
    // value to keep the options alive.
    show->require_subcommand(1);
    auto o = std::make_shared<ShowOptions>();

    CLI::App* created = show->add_subcommand("new", "Write a new show: 32 channels, default names, empty programs");
    created->add_option("-o,--output", o->output, "Show file to write")->required();
    created->callback([o] {
        EventEditorSession session;
        session.createNew();
        if (auto saved = saveShow(o->output, session.image()); !saved) throw CommandFailed(saved.error().message);
        std::cout << "Wrote a new show to " << o->output << " (" << session.image().bytes.size() << " bytes).\n";
    });

    CLI::App* info = show->add_subcommand("info", "Channel count, roles and the records in use of a show");
    info->add_option("SHOW", o->input, "Show file")->required();
    info->add_flag("--json", o->json, "Print JSON");
    info->callback([o] {
        const json summary = showInfo(openModel(o->input));
        if (o->json) {
            std::cout << summary.dump(2) << "\n";
        } else {
            printInfo(o->input, summary);
        }
    });

    CLI::App* check = show->add_subcommand(
        "check", "List what will not play as expected: names of empty records, roles above the channel count, "
                 "special programs sharing a date (exit 1 when anything is found)");
    check->add_option("SHOW", o->input, "Show file")->required();
    check->add_flag("--json", o->json, "Print JSON");
    check->callback([o] { runCheck(*o); });

    CLI::App* exported = show->add_subcommand("export", "Write a show as JSON text");
    exported->add_option("SHOW", o->input, "Show file")->required();
    exported->add_option("-o,--output", o->output, "JSON file to write")->required();
    // Export works on the image rather than the model openModel() returns, because showToJson()
    // compares bytes with a new show and lists under "raw" those the fields cannot reproduce.
    exported->callback([o] {
        EventEditorSession session;
        const OpenOutcome outcome = session.open(o->input);
        if (!outcome.ok()) throw CommandFailed(outcome.message);
        writeText(o->output, jsonLayoutText(showToJson(session.image())));
        std::cout << "Wrote " << o->output << ".\n";
    });

    CLI::App* imported = show->add_subcommand("import", "Write the show a JSON text describes");
    imported->add_option("JSON", o->input, "JSON show")->required();
    imported->add_option("-o,--output", o->output, "Show file to write")->required();
    imported->callback([o] {
        // The whole image is built in memory first. A text that showFromJson() refuses ends the
        // command before saveShow(), leaving any existing output file as it was.
        auto image = showFromJson(readJsonFile(o->input, kMaxShowJsonBytes, "a show"));
        if (!image) throw CommandFailed("\"" + o->input + "\": " + image.error().message);
        if (auto saved = saveShow(o->output, *image); !saved) throw CommandFailed(saved.error().message);
        std::cout << "Wrote " << o->output << " (" << image->bytes.size() << " bytes).\n";
    });
}

// Initialising this constant at program start is what registers the command; its value is not
// used, and nothing else here refers to setupShow().
const bool showCommandRegistered = registerCommand({"show", &setupShow});

} // namespace
} // namespace ctl::cli
