// The two information reads of the 32U and 64U windows that fill the place page of the
// file-to-device wizard, and the lists decoded from the transfer buffer they leave.
//
//   "EsemenyLetezesNevek": the status bytes of every item group (B[0..159]) and the 32
//      names of one group (from B[256]: names 1..16 at 256 + 16(n-1), 17..32 at 264 + 16(n-1)).
//   "EgysegLetezesNevek": 17 bytes per unit slot; 32U: 16 name bytes then the status,
//      64U: the status then 16 name bytes. A 64U slot whose status marks it free is
//      skipped after its status byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/copy/SaveGroups.h"
#include "core/formats/ItemList.h"
#include "core/formats/MemoryMap.h"
#include "core/copy/TransferPlan.h"

namespace ctl {

inline constexpr const char* kJobItemNames = "EsemenyLetezesNevek";
inline constexpr const char* kJobUnitNames = "EgysegLetezesNevek";

// Item groups by their one-item kind: 14 shapes, 16 programs, 18 sequences, 20 presets,
// 22 records. Nothing for another kind.
TransferPlan itemNamesPlan(std::uint8_t oneItemKind);
TransferPlan unitNamesPlan(ControllerFamily family);
int unitSlotCount(ControllerFamily family);

// The save group of a one-item kind (14 shapes ... 22 records); the item list itself is
// decoded by decodeItemList (core/copy/ItemLists.h), which both copy directions share.
std::optional<SaveGroup> groupOfOneItemKind(std::uint8_t oneItemKind);
// Every slot of the unit list, free ones included, for either family's layout.
std::vector<UnitSlotEntry> decodeUnitList(std::span<const std::uint8_t> buffer, ControllerFamily family);

// The slot "Copy to free Place" takes: the lowest slot no occupied entry uses; nothing
// when the list has more entries than the place page allows (98 or 255).
std::optional<int> freeUnitSlot(std::span<const UnitSlotEntry> units, ControllerFamily family);
// Whether the place page lets the user pick `slot` for overwriting: an occupied slot,
// but never the first entry of the list.
bool unitSlotSelectable(std::span<const UnitSlotEntry> units, int slot);

} // namespace ctl
