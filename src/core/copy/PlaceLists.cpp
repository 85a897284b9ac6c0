/*
 * Decodes the unit list from the transfer buffer, picks or checks slots for a copy, and formats
 * the place lines the user sees. The entries decodeUnitList yields are what freeUnitSlot,
 * unitSlotSelectable and unitPlaceLine take; leadingPlaceNumber reads a number back from the start
 * of a line. Slots and numbered places count from 1, and a family without units is treated as
 * having zero slots.
 */
#include "core/copy/PlaceLists.h"

#include <cctype>
#include <string_view>

#include "core/copy/ItemLists.h"
#include "core/formats/DataKind.h"

namespace ctl {
namespace {

constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kSlotBytes = 17;

std::string rightAligned(int number, std::size_t width) {
    std::string text = std::to_string(number);
    if (text.size() < width) text.insert(0, width - text.size(), ' ');
    return text;
}

std::string paddedName(const std::string& name) {
    std::string text = name.substr(0, kNameWidth);
    text.resize(kNameWidth, ' ');
    return text;
}

// Shapes and presets have no steps.
bool groupHasSteps(std::uint8_t kind) {
    return kind != kindCode(DataKind::OneShape) && kind != kindCode(DataKind::OnePreset);
}

int slotsOf(const Family& family) { return family.units ? family.units->count : 0; }

} // namespace

std::vector<UnitSlotEntry> decodeUnitList(std::span<const std::uint8_t> b, const Family& family) {
    if (!family.units || !family.units->statusFirst) return decodeUnitSlots(b, slotsOf(family));
    std::vector<UnitSlotEntry> units;
    // Stops at the last slot whose 17 bytes all lie in the buffer, so a short buffer gives a
    // shorter list: 40 bytes hold two slots.
    for (int slot = 1; slot <= family.units->count && static_cast<std::size_t>(slot) * kSlotBytes <= b.size(); ++slot) {
        const std::size_t at = kSlotBytes * static_cast<std::size_t>(slot - 1);
        UnitSlotEntry unit;
        unit.slot = slot;
        // Bit 0 set means free; the name of such a slot is not decoded.
        unit.free = (b[at] & 1) != 0;
        if (!unit.free) unit.name = decodeItemName(b.subspan(at + 1, kNameWidth));
        units.push_back(std::move(unit));
    }
    return units;
}

std::optional<int> freeUnitSlot(std::span<const UnitSlotEntry> units, const Family& family) {
    const int slots = slotsOf(family);
    // Index 0 stays unused, so a slot number indexes directly.
    std::vector<bool> used(static_cast<std::size_t>(slots) + 2, false);
    int entries = 0;
    for (const UnitSlotEntry& u : units) {
        if (u.free) continue;
        ++entries;
        if (u.slot >= 1 && static_cast<std::size_t>(u.slot) < used.size()) used[static_cast<std::size_t>(u.slot)] = true;
    }
    // With 99 slots, 99 occupied entries end here, while 98 still leave a slot to find. Zero slots
    // end here too, since 0 > -1.
    if (entries > slots - 1) return std::nullopt;
    for (int slot = 1; slot <= slots; ++slot) {
        if (!used[static_cast<std::size_t>(slot)]) return slot;
    }
    return std::nullopt;
}

bool unitSlotSelectable(std::span<const UnitSlotEntry> units, int slot) {
    bool first = true;
    for (const UnitSlotEntry& u : units) {
        if (u.free) continue;
        // The first entry is the first occupied one in list order; free entries before it do not
        // count.
        if (u.slot == slot) return !first;
        first = false;
    }
    return false;
}

std::string unitPlaceLine(const UnitSlotEntry& unit, const Family& family) {
    const int width = family.units ? family.units->numberWidth : 2;
    return rightAligned(unit.slot, static_cast<std::size_t>(width)) + " - " + paddedName(unit.name);
}

std::string itemPlaceLine(const ItemListEntry& item, std::uint8_t oneItemKind, const std::string& freeText) {
    std::string line = rightAligned(item.number, 2) + " - ";
    if (!item.exists) return line + freeText;
    line += paddedName(item.name);
    // The two spaces keep the columns aligned: "  (-)" and " ( 7)" both take five characters.
    if (!groupHasSteps(oneItemKind)) return line + "  (-)";
    return line + " (" + rightAligned(item.steps.value_or(0), 2) + ")";
}

std::vector<std::string> numberedPlaceLines(const Family& family, std::uint8_t kind) {
    const auto group = groupOfOneItemKind(kind);
    const auto dataKind = dataKindFromCode(kind);
    if (!group || !dataKind) return {};
    std::vector<std::string> lines;
    const int count = itemCount(family.id, *dataKind);
    for (int n = 1; n <= count; ++n) lines.push_back(rightAligned(n, 2) + " - " + groupText(*group));
    return lines;
}

std::optional<int> leadingPlaceNumber(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    int number = 0;
    std::size_t digits = 0;
    // Five digits at most, so the number cannot overflow int; "123456" gives 12345.
    for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && digits < 5; ++at, ++digits) {
        number = number * 10 + (line[at] - '0');
    }
    if (digits == 0) return std::nullopt;
    return number;
}

} // namespace ctl
