// The groups of data a controller's memory is saved by (the save wizard's list and
// `controller-cli read --group`), the kinds they save and where their item lists come
// from. Which groups a family offers is in its definition (Family.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/formats/DataKind.h"

namespace ctl {

enum class SaveGroup : std::uint8_t { AllData, Units, Shapes, Programs, Sequences, Presets, Records };

// Where the item list of a group comes from.
enum class ItemListSource : std::uint8_t {
    None,       // "All data": no list, everything is saved
    Numbered,   // built without asking the controller: "Program", "Record", "Preset" places
    UnitList,   // the controller's unit library (job "EgysegLetezesNevek")
    ItemList,   // the controller's items of the group (job "EsemenyLetezesNevek")
};

// "All data", "Projector Library" (text tables), "Shape", "Program", ... (same in every language).
std::string groupText(SaveGroup group);
// all-data, units, shapes, programs, sequences, presets, records.
std::string_view groupCliName(SaveGroup group);
std::optional<SaveGroup> groupFromCliName(std::string_view name);

// The kind a save writes: all items (or "All data"), or the one chosen.
DataKind savedKind(SaveGroup group, bool allItems);
// The group of a one-item kind (12 units, 14 shapes ... 22 records); nothing for another kind.
std::optional<SaveGroup> groupOfOneItemKind(std::uint8_t kind);
// The group number of the item-list job: 1 shapes .. 5 records.
int itemListGroupNumber(SaveGroup group);

} // namespace ctl
