#include "core/copy/SaveGroups.h"

#include <algorithm>
#include <array>

#include "core/app/Texts.h"
#include "core/link/DeviceTypes.h"
#include "core/copy/ReadJob.h"
#include "core/copy/SaveTexts.h"

namespace ctl {
namespace {

using enum SaveGroup;

struct GroupRow {
    SaveGroup group;
    std::string_view cliName;
    std::string_view word; // empty: from the text tables
    DataKind all;
    DataKind one;
};

constexpr std::array<GroupRow, 7> kGroups = {{
    {AllData, "all-data", "", DataKind::AllData, DataKind::AllData},
    {Units, "units", "", DataKind::AllUnits, DataKind::OneUnit},
    {Shapes, "shapes", "Shape", DataKind::AllShapes, DataKind::OneShape},
    {Programs, "programs", "Program", DataKind::AllPrograms, DataKind::OneProgram},
    {Sequences, "sequences", "Sequence", DataKind::AllSequences, DataKind::OneSequence},
    {Presets, "presets", "Preset", DataKind::AllPresets, DataKind::OnePreset},
    {Records, "records", "Record", DataKind::AllRecords, DataKind::OneRecord},
}};

const GroupRow& row(SaveGroup group) { return kGroups[static_cast<std::size_t>(group)]; }

std::optional<ControllerFamily> family(int deviceType) {
    const ReadFamily* f = readFamilyOfDeviceType(deviceType);
    return f ? std::optional(f->family) : std::nullopt;
}

} // namespace

std::vector<SaveGroup> offeredGroups(int deviceType) {
    switch (deviceType) {
    case 3: case 9: return {AllData, Programs};
    case 4: return {AllData, Programs, Records};
    case 5: case 6: case 8: case 12: return {AllData, Units, Shapes, Programs, Sequences, Presets, Records};
    case 17: return {AllData, Programs, Records, Presets};
    case 18: case 19: case 20: case 21: case 22: case 23: case 24: case 29: case 30: case 31:
        return {AllData, Units};
    case 25: case 27: case 28: return {AllData};
    default: return {};
    }
}

bool groupOffered(int deviceType, SaveGroup group) {
    const auto groups = offeredGroups(deviceType);
    return std::find(groups.begin(), groups.end(), group) != groups.end();
}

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

ItemListSource itemListSource(int deviceType, SaveGroup group) {
    if (group == AllData || !groupOffered(deviceType, group)) return ItemListSource::None;
    const auto f = family(deviceType);
    if (f == ControllerFamily::Digi32U || f == ControllerFamily::Digi64U) {
        return group == Units ? ItemListSource::UnitList : ItemListSource::ItemList;
    }
    return ItemListSource::Numbered;
}

bool itemChoiceOffered(int deviceType, SaveGroup group) {
    if (itemListSource(deviceType, group) == ItemListSource::None) return false;
    // Programs of the 32U family are always saved together.
    return !(group == Programs && family(deviceType) == ControllerFamily::Digi32U);
}

int numberedPlaces(SaveGroup group) {
    switch (group) {
    case Programs: case Presets: return 32;
    case Records: return 12;
    default: return 0;
    }
}

int itemListGroupNumber(SaveGroup group) {
    switch (group) {
    case Shapes: return 1;
    case Programs: return 2;
    case Sequences: return 3;
    case Presets: return 4;
    case Records: return 5;
    default: return 0;
    }
}

std::string noGroupReason(int deviceType) {
    if (deviceType == 1 || deviceType == 2 || deviceType == 7) return St(SaveText::NoReadForUnitLibrary);
    return "Data of the " + OperationTypeName(deviceType) + " cannot be saved to a file.";
}

} // namespace ctl
