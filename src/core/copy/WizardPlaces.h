// The lines of the file-to-device wizard's place page, one place a line in a
// fixed-pitch font: unit slots, the items of the 32U and 64U families, and the
// numbered places of the KV, Dorvik 12 and Halcyra 8 families.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/formats/ItemList.h"
#include "core/formats/MemoryMap.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

enum class PlaceList : std::uint8_t {
    None,     // nothing to choose
    Units,    // the unit slots read from a 32U or 64U controller
    Items,    // the 32 items of one group read from a 32U or 64U controller
    Numbered, // fixed numbered places, nothing read
};

// Which list the place page shows for a one-item `kind` copied through `window`.
PlaceList placeListFor(const UpgradeWindow& window, std::uint8_t kind);

// "12 - <16-character name>"; the slot takes three characters in the 64U family.
std::string unitPlaceLine(const UnitSlotEntry& unit, ControllerFamily family);
// " 3 - <16-character name>  (-)" for shapes and presets, " 3 - <name> ( 7)" with the
// steps of the other groups, " 3 - <freeText>" for a free item.
std::string itemPlaceLine(const ItemListEntry& item, std::uint8_t oneItemKind, const std::string& freeText);
// " 1 - Program" ... for the numbered places of `kind` in `family`.
std::vector<std::string> numberedPlaceLines(ControllerFamily family, std::uint8_t kind);

// The number a line starts with, if any.
std::optional<int> leadingPlaceNumber(const std::string& line);

} // namespace ctl
