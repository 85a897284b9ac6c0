#include "core/formats/MemoryMap.h"

#include "core/formats/MemoryMapFamilies.h"

#include <algorithm>
#include <array>

namespace ctl {
namespace {

constexpr std::array<ControllerFamily, 6> kFamilies = {
    ControllerFamily::Digi32U, ControllerFamily::Digi64U,  ControllerFamily::Qz1,
    ControllerFamily::Halcyra8, ControllerFamily::Dorvik12, ControllerFamily::Kv};

} // namespace

const FamilyLayout& familyLayout(ControllerFamily family) {
    switch (family) {
    case ControllerFamily::Digi32U: return digi32ULayout();
    case ControllerFamily::Digi64U: return digi64ULayout();
    case ControllerFamily::Qz1: return qz1Layout();
    case ControllerFamily::Halcyra8: return halcyra8Layout();
    case ControllerFamily::Dorvik12: return dorvik12Layout();
    case ControllerFamily::Kv: return kvLayout();
    }
    return digi32ULayout();
}

std::span<const ControllerFamily> allFamilies() { return kFamilies; }

std::optional<ControllerFamily> familyOfDeviceType(int deviceType) {
    for (ControllerFamily family : kFamilies) {
        const auto& types = familyLayout(family).deviceTypes;
        if (std::find(types.begin(), types.end(), deviceType) != types.end()) return family;
    }
    return std::nullopt;
}

int itemCount(ControllerFamily family, DataKind kind) {
    for (const ItemKind& item : familyLayout(family).items) {
        if (item.kind == kind) return item.count;
    }
    return 0;
}

std::optional<std::vector<PayloadPart>> payloadParts(ControllerFamily family, DataKind kind, int n) {
    const FamilyLayout& layout = familyLayout(family);
    for (const AreaPayload& area : layout.areas) {
        if (area.kind == kind) return std::vector<PayloadPart>(area.parts.begin(), area.parts.end());
    }
    const int count = itemCount(family, kind);
    if (count == 0 || n < 1 || n > count) return std::nullopt;
    return layout.itemPayload(kind, n);
}

std::size_t payloadSize(std::span<const PayloadPart> parts) {
    std::size_t total = 0;
    for (const PayloadPart& part : parts) total += part.length;
    return total;
}

} // namespace ctl
