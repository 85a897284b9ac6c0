// The item lists of the save wizard and of the file-to-device place choice, decoded
// from what a list job leaves in the transfer buffer (or numbered without asking the
// controller), and their list texts.
//
//   unit list:  17 bytes a slot, the 16 name bytes first and the status byte last
//               (status bit 0 set: free slot)
//   item list:  the status bytes, 32 a group (shapes, programs, sequences, presets,
//               records) from position 1, the group's names from 257 (names 17 to 32
//               from 521: the first name page holds 264 bytes)
//
// Names are the controller's display characters (bytes 0..6 are accented capitals and
// é), decoded to UTF-8 with trailing blanks trimmed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/copy/ItemList.h"
#include "core/families/Family.h"

namespace ctl {

inline constexpr int kNameLength = 16;

// Every slot of the unit list (free ones included), in slot order.
std::vector<UnitSlotEntry> decodeUnitSlots(std::span<const std::uint8_t> buffer, int slots);
// Every item 1..32 of the group, existing or not.
std::vector<ItemListEntry> decodeItemList(std::span<const std::uint8_t> buffer, SaveGroup group);
// The places of a numbered list of the family (all "exist"), named by the group's word.
std::vector<ItemListEntry> numberedItemList(const Family& family, SaveGroup group);
// A 16-byte name as the controller stores it, display characters decoded to UTF-8,
// trailing blanks trimmed.
std::string decodeItemName(std::span<const std::uint8_t> bytes);

// " 7 - Spot 575        ": the slot with one leading space below 10, " - ", the name
// padded to 16 characters.
std::string unitEntryText(const UnitSlotEntry& entry);
// " 3 - Shape 3           (-)" for shapes and presets, " 3 - Sequence 3        ( 4)"
// with the steps right-aligned in two for the others.
std::string itemEntryText(const ItemListEntry& entry);
// " 7 - Program": the number right-aligned in two, " - ", the group's word.
std::string numberedEntryText(const ItemListEntry& entry);

// The offered entries of a list as the wizard shows them: occupied slots, existing items.
std::vector<UnitSlotEntry> occupiedSlots(const std::vector<UnitSlotEntry>& slots);
std::vector<ItemListEntry> existingItems(const std::vector<ItemListEntry>& items);

} // namespace ctl
