#include "core/families/MemoryMap.h"

#include "core/families/Family.h"

namespace ctl {

int itemCount(ControllerFamily id, DataKind kind) {
    for (const ItemKind& item : family(id).memory.items) {
        if (item.kind == kind) return item.count;
    }
    return 0;
}

std::optional<std::vector<PayloadPart>> payloadParts(ControllerFamily id, DataKind kind, int n) {
    const MemoryLayout& memory = family(id).memory;
    for (const AreaPayload& area : memory.areas) {
        if (area.kind == kind) return std::vector<PayloadPart>(area.parts.begin(), area.parts.end());
    }
    const int count = itemCount(id, kind);
    if (count == 0 || n < 1 || n > count) return std::nullopt;
    return memory.itemPayload(kind, n);
}

std::size_t payloadSize(std::span<const PayloadPart> parts) {
    std::size_t total = 0;
    for (const PayloadPart& part : parts) total += part.length;
    return total;
}

} // namespace ctl
