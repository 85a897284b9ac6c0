#include "core/families/SaveGroup.h"

#include <array>

#include "core/app/Texts.h"

namespace ctl {
namespace {

using enum SaveGroup;

struct GroupRow {
    SaveGroup group;
    std::string_view cliName;
    std::string_view word; // empty: from the text tables
    DataKind all;
    DataKind one;
    int listNumber; // in the item-list job: 1 shapes .. 5 records
};

constexpr std::array<GroupRow, 7> kGroups = {{
    {AllData, "all-data", "", DataKind::AllData, DataKind::AllData, 0},
    {Units, "units", "", DataKind::AllUnits, DataKind::OneUnit, 0},
    {Shapes, "shapes", "Shape", DataKind::AllShapes, DataKind::OneShape, 1},
    {Programs, "programs", "Program", DataKind::AllPrograms, DataKind::OneProgram, 2},
    {Sequences, "sequences", "Sequence", DataKind::AllSequences, DataKind::OneSequence, 3},
    {Presets, "presets", "Preset", DataKind::AllPresets, DataKind::OnePreset, 4},
    {Records, "records", "Record", DataKind::AllRecords, DataKind::OneRecord, 5},
}};

const GroupRow& row(SaveGroup group) { return kGroups[static_cast<std::size_t>(group)]; }

} // namespace

std::string groupText(SaveGroup group) {
    if (group == AllData) return Tx(txtAllData);
    if (group == Units) return Tx(txtProjectorLibrary);
    return std::string(row(group).word);
}

std::string_view groupCliName(SaveGroup group) { return row(group).cliName; }

std::optional<SaveGroup> groupFromCliName(std::string_view name) {
    for (const GroupRow& r : kGroups) {
        if (r.cliName == name) return r.group;
    }
    return std::nullopt;
}

DataKind savedKind(SaveGroup group, bool allItems) { return allItems ? row(group).all : row(group).one; }

std::optional<SaveGroup> groupOfOneItemKind(std::uint8_t kind) {
    for (const GroupRow& r : kGroups) {
        if (r.group != AllData && kindCode(r.one) == kind) return r.group;
    }
    return std::nullopt;
}

int itemListGroupNumber(SaveGroup group) { return row(group).listNumber; }

} // namespace ctl
