#include "core/copy/WizardPlaces.h"

#include <cctype>
#include <string_view>

#include "core/formats/DataKind.h"

namespace ctl {
namespace {

constexpr std::size_t kNameWidth = 16;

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

bool isDigi(ControllerFamily family) {
    return family == ControllerFamily::Digi32U || family == ControllerFamily::Digi64U;
}

// Shapes and presets have no steps.
bool groupHasSteps(std::uint8_t kind) {
    return kind != kindCode(DataKind::OneShape) && kind != kindCode(DataKind::OnePreset);
}

std::string_view numberedPlaceName(std::uint8_t kind) {
    if (kind == kindCode(DataKind::OneProgram)) return "Program";
    if (kind == kindCode(DataKind::OnePreset)) return "Preset";
    if (kind == kindCode(DataKind::OneRecord)) return "Record";
    return {};
}

} // namespace

PlaceList placeListFor(const UpgradeWindow& window, std::uint8_t kind) {
    if (!isSingleItemKind(kind)) return PlaceList::None;
    if (isDigi(window.family)) {
        return kind == kindCode(DataKind::OneUnit) ? PlaceList::Units : PlaceList::Items;
    }
    return numberedPlaceLines(window.family, kind).empty() ? PlaceList::None : PlaceList::Numbered;
}

std::string unitPlaceLine(const UnitSlotEntry& unit, ControllerFamily family) {
    const std::size_t width = family == ControllerFamily::Digi64U ? 3 : 2;
    return rightAligned(unit.slot, width) + " - " + paddedName(unit.name);
}

std::string itemPlaceLine(const ItemListEntry& item, std::uint8_t oneItemKind, const std::string& freeText) {
    std::string line = rightAligned(item.number, 2) + " - ";
    if (!item.exists) return line + freeText;
    line += paddedName(item.name);
    if (!groupHasSteps(oneItemKind)) return line + "  (-)";
    return line + " (" + rightAligned(item.steps.value_or(0), 2) + ")";
}

std::vector<std::string> numberedPlaceLines(ControllerFamily family, std::uint8_t kind) {
    const std::string_view name = numberedPlaceName(kind);
    const auto dataKind = dataKindFromCode(kind);
    if (name.empty() || !dataKind || isDigi(family)) return {};
    std::vector<std::string> lines;
    const int count = itemCount(family, *dataKind);
    for (int n = 1; n <= count; ++n) lines.push_back(rightAligned(n, 2) + " - " + std::string(name));
    return lines;
}

std::optional<int> leadingPlaceNumber(const std::string& line) {
    std::size_t at = 0;
    while (at < line.size() && line[at] == ' ') ++at;
    int number = 0;
    std::size_t digits = 0;
    for (; at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && digits < 5; ++at, ++digits) {
        number = number * 10 + (line[at] - '0');
    }
    if (digits == 0) return std::nullopt;
    return number;
}

} // namespace ctl
