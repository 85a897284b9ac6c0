// controller-cli list --port P --group G [--json]
//
// The place or item list the file-to-device wizard's place page shows for a group,
// every place with the free ones marked: units (slot, name, free) from the unit
// library of the 32U and 64U families; shapes, programs, sequences, presets, records
// (number, name, steps or null, exists) from their information read, or the numbered
// places of the KV, Dorvik 12 and Halcyra 8. Names are the controller's own. A group
// the controller does not have exits 2; lost contact 3 (ExitCodes.h).
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/ExitCodes.h"
#include "cli/TerminalText.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <optional>

#include "cli/ControllerSession.h"
#include "core/copy/ItemLists.h"
#include "core/formats/DataKind.h"
#include "core/copy/PlaceLists.h"
#include "core/copy/SaveGroups.h"
#include "core/copy/FileToDevice.h"

namespace ctl::cli {
namespace {

struct ListOptions {
    SessionOptions session;
    std::string group;
    bool json = false;
};

// Maps the --group word to the save group, which decides how the entries are printed, and to the
// kind code of a single item, which the place lookup and the reader take.
const std::map<std::string, std::pair<SaveGroup, std::uint8_t>> kGroups = {
    {"units", {SaveGroup::Units, kindCode(DataKind::OneUnit)}},
    {"shapes", {SaveGroup::Shapes, kindCode(DataKind::OneShape)}},
    {"programs", {SaveGroup::Programs, kindCode(DataKind::OneProgram)}},
    {"sequences", {SaveGroup::Sequences, kindCode(DataKind::OneSequence)}},
    {"presets", {SaveGroup::Presets, kindCode(DataKind::OnePreset)}},
    {"records", {SaveGroup::Records, kindCode(DataKind::OneRecord)}},
};

// An entry without a step count gets an explicit null, so every entry has the same four keys.
nlohmann::json itemsJson(const std::vector<ItemListEntry>& items) {
    nlohmann::json entries = nlohmann::json::array();
    for (const ItemListEntry& e : items) {
        entries.push_back({{"number", e.number}, {"name", e.name},
                           {"steps", e.steps ? nlohmann::json(*e.steps) : nlohmann::json(nullptr)},
                           {"exists", e.exists}});
    }
    return entries;
}

// Checks the group, connects, then takes the entries from one of two sources: a read from the
// controller, or a numbered list derived from the device type. Either way both forms of output are
// filled, and printing waits until the session is disconnected, so a failed read prints no partial
// list.
void runList(const ListOptions& o) {
    const auto group = kGroups.find(o.group);
    if (group == kGroups.end()) {
        throw CommandFailed("--group must be one of units, shapes, programs, sequences, presets, records.", kExitRefused);
    }
    // The group is checked before this point, so a misspelt one is refused without contacting the
    // controller.
    ControllerSession session(withContactTime(o.session));
    session.connect();
    const int type = session.identity().gDeviceType;
    const CopyRoute route = copyRouteForFile(type);
    const auto [saveGroup, kind] = group->second;
    // A device type without a route has no window to look up, so the test must come before the
    // dereference; None then leaves the numbered list as the remaining choice.
    const PlaceList places = route ? placeListFor(*route.window, kind) : PlaceList::None;

    nlohmann::json entries;
    std::vector<std::string> lines;
    if (places == PlaceList::Units || places == PlaceList::Items) {
        FileToDevice reader(session.connection());
        // Seconds become milliseconds here: 2.5 gives 2500.
        reader.setTimeouts({static_cast<Millis>(o.session.timeoutSeconds * 1000.0), true});
        SilentTransferView quiet;
        std::optional<Result<PlaceChoices>> read;
        // The stop action holds a reference to reader, a local of this block, so it is cleared
        // after the wait, before reader is destroyed.
        session.setStopAction([&] { reader.cancel(); });
        reader.fetchPlaceList(type, kind, quiet, [&](const Result<PlaceChoices>& r) { read = r; });
        session.runUntil([&] { return read.has_value(); });
        session.setStopAction({});
        // A stop that comes after the list has arrived does not discard it. Without a result the
        // run has to end here, because the next line dereferences read.
        if (session.stopRequested() && (!read || !read->ok())) session.throwInterrupted("the list was not read");
        if (!read->ok()) throw CommandFailed("Contact lost! " + read->error().message, kExitLost);
        // The first star opens the optional, the second the Result.
        const PlaceChoices& choices = **read;
        if (saveGroup == SaveGroup::Units) {
            entries = nlohmann::json::array();
            for (const UnitSlotEntry& u : choices.units) {
                entries.push_back({{"slot", u.slot}, {"name", u.name}, {"free", u.free}});
                lines.push_back(u.free ? std::to_string(u.slot) + " - FREE" : unitEntryText(u));
            }
        } else {
            const auto& items = choices.items;
            entries = itemsJson(items);
            for (const auto& e : items) lines.push_back(e.exists ? itemEntryText(e) : std::to_string(e.number) + " - FREE");
        }
    } else if (itemListSource(type, saveGroup) == ItemListSource::Numbered) {
        const auto items = numberedItemList(*familyOfController(type), saveGroup);
        entries = itemsJson(items);
        for (const auto& e : items) lines.push_back(numberedEntryText(e));
    } else {
        session.disconnect();
        throw CommandFailed("The connected controller (device type " + std::to_string(type) + ") has no " + o.group +
                                " place list.",
                            kExitRefused);
    }
    session.disconnect();
    if (o.json) {
        // JSON takes the names as read, since dump does the escaping that JSON needs; the plain
        // lines go through terminalText instead.
        std::cout << nlohmann::json{{"deviceType", type}, {"group", o.group}, {"entries", entries}}.dump(2) << "\n";
    } else {
        for (const auto& line : lines) std::cout << terminalText(line) << "\n"; // the controller's names
    }
}

void setupList(CLI::App& app) {
    // The parsed values are written into this object after setupList has returned; the callback's
    // copy of the pointer keeps it alive until then.
    auto o = std::make_shared<ListOptions>();
    CLI::App* command = app.add_subcommand("list", "Show the place list the file-to-device wizard offers for a group.");
    command->footer(kExitCodeHelp);
    addSessionOptions(*command, o->session, "Seconds without a handshake event that end the command");
    command->add_option("--group", o->group, "units, shapes, programs, sequences, presets or records")->required();
    command->add_flag("--json", o->json, "Print one JSON object");
    command->callback([o] { runList(*o); });
}

// The initialiser runs at program start and registers the command, so no other code has to call
// setupList by name.
const bool listCommandRegistered = registerCommand({"list", &setupList});

} // namespace
} // namespace ctl::cli
