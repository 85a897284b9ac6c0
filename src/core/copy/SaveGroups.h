// The groups of data the save wizard and `controller-cli read` offer for a connected
// device type, the kind each saves, and where a group's item list comes from.
//
// Choices for the types without a group in the table: the unit-library controllers
// (1, 2, 7) have no read from the device, so no group is offered and the hint says
// why; 27 and 28 have the QZ1 read window and get "All data"; 31 takes the 64U copies
// and reads as the 64U family does.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The groups in list order; empty for a type with no read (see hint below).
std::vector<SaveGroup> offeredGroups(int deviceType);
bool groupOffered(int deviceType, SaveGroup group);

// "All data", "Projector Library" (text tables), "Shape", "Program", ... (same in every language).
std::string groupText(SaveGroup group);
// all-data, units, shapes, programs, sequences, presets, records.
std::string_view groupCliName(SaveGroup group);
std::optional<SaveGroup> groupFromCliName(std::string_view name);

// The kind a save writes: all items (or "All data"), or the one chosen.
DataKind savedKind(SaveGroup group, bool allItems);

ItemListSource itemListSource(int deviceType, SaveGroup group);
// False where the items are saved only together: "All data" and the 32U programs.
bool itemChoiceOffered(int deviceType, SaveGroup group);
// Places of a numbered list (32 programs or presets, 12 records); 0 for other lists.
int numberedPlaces(SaveGroup group);
// The group number of the item-list job: 1 shapes .. 5 records.
int itemListGroupNumber(SaveGroup group);

// The page-0 hint when a type offers no group at all: why, in the current language.
std::string noGroupReason(int deviceType);

} // namespace ctl
