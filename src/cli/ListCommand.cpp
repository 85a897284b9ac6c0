// controller-cli list --port P --group G [--json]
//
// The place or item list the file-to-device wizard's place page shows for a group,
// every place with the free ones marked: units (slot, name, free) from the unit
// library of the 32U and 64U families; shapes, programs, sequences, presets, records
// (number, name, steps or null, exists) from their information read, or the numbered
// places of the KV, Dorvik 12 and Halcyra 8. Names are the controller's own. A group
// the controller does not have exits 2; lost contact 3.
#include "cli/CliCommand.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <map>
#include <optional>

#include "cli/ControllerSession.h"
#include "core/copy/ItemLists.h"
#include "core/formats/DataKind.h"
#include "core/copy/InformationReads.h"
#include "core/copy/TransferEngine.h"

namespace ctl::cli {
namespace {

constexpr int kExitRefused = 2;
constexpr int kExitLost = 3;

struct ListOptions {
    SessionOptions session;
    std::string group;
    bool json = false;
};

const std::map<std::string, std::pair<SaveGroup, std::uint8_t>> kGroups = {
    {"units", {SaveGroup::Units, kindCode(DataKind::OneUnit)}},
    {"shapes", {SaveGroup::Shapes, kindCode(DataKind::OneShape)}},
    {"programs", {SaveGroup::Programs, kindCode(DataKind::OneProgram)}},
    {"sequences", {SaveGroup::Sequences, kindCode(DataKind::OneSequence)}},
    {"presets", {SaveGroup::Presets, kindCode(DataKind::OnePreset)}},
    {"records", {SaveGroup::Records, kindCode(DataKind::OneRecord)}},
};

// The groups of the numbered places, by device type: the place page's fixed lists.
bool numberedGroup(int type, SaveGroup group) {
    switch (type) {
    case 3: case 9: return group == SaveGroup::Programs;
    case 4: return group == SaveGroup::Programs || group == SaveGroup::Records;
    case 17: return group == SaveGroup::Programs || group == SaveGroup::Presets || group == SaveGroup::Records;
    default: return false;
    }
}

nlohmann::json itemsJson(const std::vector<ItemListEntry>& items) {
    nlohmann::json entries = nlohmann::json::array();
    for (const ItemListEntry& e : items) {
        entries.push_back({{"number", e.number}, {"name", e.name},
                           {"steps", e.steps ? nlohmann::json(*e.steps) : nlohmann::json(nullptr)},
                           {"exists", e.exists}});
    }
    return entries;
}

void runList(const ListOptions& o) {
    const auto group = kGroups.find(o.group);
    if (group == kGroups.end()) {
        throw CommandFailed("--group must be one of units, shapes, programs, sequences, presets, records.", kExitRefused);
    }
    ControllerSession session(o.session);
    session.connect(kExitLost);
    const int type = session.identity().gDeviceType;
    const UpgradeWindow* window = windowForFileType(type);
    const bool digi = window && (window->family == ControllerFamily::Digi32U || window->family == ControllerFamily::Digi64U);
    const auto [saveGroup, kind] = group->second;

    nlohmann::json entries;
    std::vector<std::string> lines;
    if (digi) {
        TransferEngine engine(session.link(), *window);
        std::optional<TransferResult> result;
        const TransferPlan plan =
            saveGroup == SaveGroup::Units ? unitNamesPlan(window->family) : itemNamesPlan(kind);
        engine.run(plan, {}, {static_cast<Millis>(o.session.timeoutSeconds * 1000.0), true}, nullptr,
                   [&](const TransferResult& r) { result = r; });
        while (!result) session.loop().runUntil([&] { return result.has_value(); }, std::chrono::seconds(60));
        if (result->outcome != TransferOutcome::Ready) {
            session.link().LinkClose();
            throw CommandFailed("Contact lost! " + result->detail, kExitLost);
        }
        if (saveGroup == SaveGroup::Units) {
            entries = nlohmann::json::array();
            for (const UnitSlotEntry& u : decodeUnitList(engine.buffer(), window->family)) {
                entries.push_back({{"slot", u.slot}, {"name", u.name}, {"free", u.free}});
                lines.push_back(u.free ? std::to_string(u.slot) + " - FREE" : unitEntryText(u));
            }
        } else {
            const auto items = decodeItemList(engine.buffer(), saveGroup);
            entries = itemsJson(items);
            for (const auto& e : items) lines.push_back(e.exists ? itemEntryText(e) : std::to_string(e.number) + " - FREE");
        }
    } else if (numberedGroup(type, saveGroup)) {
        const auto items = numberedItemList(saveGroup);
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
        std::cout << nlohmann::json{{"deviceType", type}, {"group", o.group}, {"entries", entries}}.dump(2) << "\n";
    } else {
        for (const auto& line : lines) std::cout << line << "\n";
    }
}

void setupList(CLI::App& app) {
    auto o = std::make_shared<ListOptions>();
    CLI::App* command = app.add_subcommand(
        "list", "Show the place list the file-to-device wizard offers for a group. Exit code 0 on success, 1 on "
                "other errors, 2 for a group the controller does not have, 3 on lost contact.");
    addSessionOptions(*command, o->session, "Seconds without a handshake event that end the command");
    command->add_option("--group", o->group, "units, shapes, programs, sequences, presets or records")->required();
    command->add_flag("--json", o->json, "Print one JSON object");
    command->callback([o] { runList(*o); });
}

const bool registered = registerCommand({"list", &setupList});

} // namespace
} // namespace ctl::cli
