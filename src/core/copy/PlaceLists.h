// The copy wizard's place page: the lists of places in the controller a one-item file
// may go to, one place a line in a fixed-pitch font. Which list a kind gets is in its
// window's definition (placeListFor in Family.h); the unit and item lists come from
// the family's information reads, whose bytes in the transfer buffer are decoded here:
//
//   "EsemenyLetezesNevek": the status bytes of every item group (B[0..159]) and the 32
//      names of one group (from B[256]: names 1..16 at 256 + 16(n-1), 17..32 at 264 + 16(n-1)).
//   "EgysegLetezesNevek": 17 bytes per unit slot, the status byte first or after the
//      16 name bytes, as the family's UnitSlots say.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/copy/ItemList.h"
#include "core/families/Family.h"

namespace ctl {

// Every slot of the unit list, free ones included.
std::vector<UnitSlotEntry> decodeUnitList(std::span<const std::uint8_t> buffer, const Family& family);

// The slot "Copy to free Place" takes: the lowest slot no occupied entry uses; nothing
// when the list has more entries than the place page allows (one less than the slots).
std::optional<int> freeUnitSlot(std::span<const UnitSlotEntry> units, const Family& family);
// Whether the place page lets the user pick `slot` for overwriting: an occupied slot,
// but never the first entry of the list.
bool unitSlotSelectable(std::span<const UnitSlotEntry> units, int slot);

// "12 - <16-character name>"; the slot number as wide as the family's.
std::string unitPlaceLine(const UnitSlotEntry& unit, const Family& family);
// " 3 - <16-character name>  (-)" for shapes and presets, " 3 - <name> ( 7)" with the
// steps of the other groups, " 3 - <freeText>" for a free item.
std::string itemPlaceLine(const ItemListEntry& item, std::uint8_t oneItemKind, const std::string& freeText);
// " 1 - Program" ... for the numbered places of `kind` in `family`.
std::vector<std::string> numberedPlaceLines(const Family& family, std::uint8_t kind);

// The number a line starts with, if any.
std::optional<int> leadingPlaceNumber(const std::string& line);

} // namespace ctl
