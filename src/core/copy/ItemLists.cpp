/*
 * Turns the raw bytes of a list read into slot and item entries, and entries into the text lines a
 * list shows. The decoders keep free and missing places, marked by a flag, and the two filters at
 * the end drop them for display. A numbered list skips the buffer and takes its length from the
 * family, yet yields the same entry type, so the same filter works on it.
 */
#include "core/copy/ItemLists.h"

#include <algorithm>
#include <iterator>

#include "core/common/Cp1250.h"
#include "core/common/DisplayCharset.h"

namespace ctl {
namespace {

constexpr std::size_t kSlotBytes = 17;
constexpr std::size_t kStatusBytesPerGroup = 32;
constexpr std::size_t kNamesStart = 256;      // 0-based: position 257
// Names 1 to 16 end at 511; the eight bytes up to here belong to no name.
constexpr std::size_t kSecondNamePage = 520;  // 0-based: names 17..32
constexpr std::uint8_t kExists = 128;

std::string padded(const std::string& text, std::size_t width) {
    std::string result = text;
    // Counts characters rather than bytes, because an accented letter takes two bytes in UTF-8 and
    // would otherwise get too little padding. Longer text is not cut.
    for (std::size_t n = utf8Length(text); n < width; ++n) result += ' ';
    return result;
}

std::string number(int n, bool rightAlign) {
    const std::string digits = std::to_string(n);
    return (rightAlign && n < 10 ? " " : "") + digits;
}

bool hasSteps(SaveGroup group) {
    return group == SaveGroup::Programs || group == SaveGroup::Sequences || group == SaveGroup::Records;
}

} // namespace

std::string decodeItemName(std::span<const std::uint8_t> bytes) {
    std::string name = decodeDisplayText(bytes);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

std::vector<UnitSlotEntry> decodeUnitSlots(std::span<const std::uint8_t> buffer, int slots) {
    std::vector<UnitSlotEntry> entries;
    // Stops at the first slot that does not fit completely, so the result can be shorter than
    // `slots`: 40 bytes give two entries.
    for (int k = 0; k < slots && (static_cast<std::size_t>(k) + 1) * kSlotBytes <= buffer.size(); ++k) {
        const auto slot = buffer.subspan(static_cast<std::size_t>(k) * kSlotBytes, kSlotBytes);
        entries.push_back({k + 1, decodeItemName(slot.first(kNameLength)), (slot[kNameLength] & 1) != 0});
    }
    return entries;
}

std::vector<ItemListEntry> decodeItemList(std::span<const std::uint8_t> buffer, SaveGroup group) {
    std::vector<ItemListEntry> entries;
    const int g = itemListGroupNumber(group);
    // A group without a list number, or a buffer under 776 bytes, gives an empty list; the size
    // check covers the second name page to its end.
    if (g == 0 || buffer.size() < kSecondNamePage + 16 * kNameLength) return entries;
    for (int n = 1; n <= 32; ++n) {
        // Group 3, item 20: status at 64 + 19 = 83, name at 520 + 48 = 568.
        const std::uint8_t status = buffer[kStatusBytesPerGroup * static_cast<std::size_t>(g - 1) + static_cast<std::size_t>(n - 1)];
        const std::size_t name = n <= 16 ? kNamesStart + 16 * static_cast<std::size_t>(n - 1)
                                         : kSecondNamePage + 16 * static_cast<std::size_t>(n - 17);
        ItemListEntry entry{n, decodeItemName(buffer.subspan(name, kNameLength)), std::nullopt, status >= kExists};
        // Status 128 means one step and 131 four. Below 128 the result is zero or negative, so
        // read `steps` only together with `exists`.
        if (hasSteps(group)) entry.steps = status - 127;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<ItemListEntry> numberedItemList(const Family& family, SaveGroup group) {
    std::vector<ItemListEntry> entries;
    const int places = itemCount(family.id, savedKind(group, false));
    for (int n = 1; n <= places; ++n) entries.push_back({n, groupText(group), std::nullopt, true});
    return entries;
}

std::string unitEntryText(const UnitSlotEntry& entry) {
    return number(entry.slot, true) + " - " + padded(entry.name, kNameLength);
}

std::string itemEntryText(const ItemListEntry& entry) {
    std::string text = number(entry.number, true) + " - " + padded(entry.name, kNameLength);
    // The extra blank makes "(-)" as wide as a bracketed two-digit step count, which keeps the
    // column straight.
    if (!entry.steps) return text + "  (-)";
    const std::string steps = std::to_string(*entry.steps);
    return text + " (" + (steps.size() < 2 ? " " : "") + steps + ")";
}

std::string numberedEntryText(const ItemListEntry& entry) {
    return number(entry.number, true) + " - " + entry.name;
}

// Entries keep their own slot numbers, so after filtering a position in the result no longer tells
// the slot.
std::vector<UnitSlotEntry> occupiedSlots(const std::vector<UnitSlotEntry>& slots) {
    std::vector<UnitSlotEntry> result;
    std::copy_if(slots.begin(), slots.end(), std::back_inserter(result), [](const auto& s) { return !s.free; });
    return result;
}

std::vector<ItemListEntry> existingItems(const std::vector<ItemListEntry>& items) {
    std::vector<ItemListEntry> result;
    std::copy_if(items.begin(), items.end(), std::back_inserter(result), [](const auto& i) { return i.exists; });
    return result;
}

} // namespace ctl
