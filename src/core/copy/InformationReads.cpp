/*
 * Plans the reads that bring item or unit names and their status bytes into the transfer buffer,
 * then turns the unit bytes into slot entries and picks a slot from them. Plans and decoders meet
 * only through buffer positions, so an offset changed on one side must change on the other. The
 * 64U unit plan is produced step by step, because a status byte already received decides whether
 * the rest of a name is read.
 */
#include "core/copy/InformationReads.h"

#include <memory>

#include "core/projector/ProfileTextCoding.h"
#include "core/copy/ItemLists.h"
#include "core/formats/DataKind.h"
#include "core/copy/StepBuilder.h"

namespace ctl {

namespace {

constexpr std::size_t kNamesInBuffer = 256;

// The areas lie 512 bytes apart, 32 names of 16 bytes; a kind not listed falls through to the last
// area instead of failing.
std::uint32_t nameArea(std::uint8_t kind) {
    switch (kind) {
    case kindCode(DataKind::OneShape): return 0x044600;
    case kindCode(DataKind::OneProgram): return 0x044800;
    case kindCode(DataKind::OneSequence): return 0x044A00;
    case kindCode(DataKind::OnePreset): return 0x044C00;
    default: return 0x044E00;
    }
}

std::string decodeName(std::span<const std::uint8_t> bytes) {
    std::string name = decodeProfileText(bytes, ProfileTextCoding::Display);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

} // namespace

TransferPlan itemNamesPlan(std::uint8_t kind) {
    StepBuilder s(688);
    // The 520 name bytes fill B[256..775], exactly the minimum size decodeItemList accepts; the
    // status bytes of all five groups come along whichever kind is asked.
    s.read(0x040700, 160, 0).read(nameArea(kind), 520, static_cast<std::uint32_t>(kNamesInBuffer));
    TransferPlan plan = s.take();
    plan.jobName = kJobItemNames;
    return plan;
}

int unitSlotCount(ControllerFamily family) { return family == ControllerFamily::Digi64U ? 256 : 99; }

TransferPlan unitNamesPlan(ControllerFamily family) {
    TransferPlan plan;
    plan.jobName = kJobUnitNames;
    if (family != ControllerFamily::Digi64U) {
        // 99 slots at 27 each; the 64U total below is 256 at 29.
        plan.total = 2673;
        for (std::uint32_t u = 0; u < 99; ++u) {
            plan.steps.push_back(byteRead(0x05F100 + 256 * u, 16, 17 * u));
            plan.steps.push_back(byteRead(0x05F191 + 256 * u, 1, 17 * u + 16));
        }
        return plan;
    }
    // 64U: per slot two name bytes, the status byte, and the other 14 name bytes only
    // when the slot is in use (a free slot is skipped, 18 bytes counted as sent).
    plan.total = 7424;
    // Copies of the plan share this counter, so a plan serves one run and a repeated read needs a
    // new one.
    auto k = std::make_shared<std::uint32_t>(0);
    plan.next = [k](std::span<const std::uint8_t> b) -> std::optional<TransferStep> {
        if (*k >= 768) return std::nullopt;
        const std::uint32_t u = *k / 3;
        const std::uint32_t page = 0x150000 + 512 * u;
        std::optional<TransferStep> step;
        switch (*k % 3) {
        case 0: step = byteRead(page, 1, 17 * u + 1); break;
        case 1: step = byteRead(page + 0x91, 0, 17 * u); break;
        default:
            // The status read of the step before must have reached the buffer by the time this
            // step is requested.
            if ((b[17 * u] & 1) == 0) {
                step = byteRead(page + 2, 13, 17 * u + 3);
                break;
            }
            ++*k; // free slot: on to the next one, its 18 bytes counted as sent
            // This call has to deliver a step, so it issues the next slot's first read itself:
            // after free slot index 4, k goes 14, 15, 16 and the next call reads slot 5's status.
            // Past the last slot an empty step still carries the 18, so the count reaches the
            // total.
            step = *k >= 768 ? TransferStep{} : byteRead(page + 512, 1, 17 * (u + 1) + 1);
            step->extraSent = 18;
            break;
        }
        ++*k;
        return step;
    };
    return plan;
}

std::optional<SaveGroup> groupOfOneItemKind(std::uint8_t kind) {
    switch (kind) {
    case kindCode(DataKind::OneShape): return SaveGroup::Shapes;
    case kindCode(DataKind::OneProgram): return SaveGroup::Programs;
    case kindCode(DataKind::OneSequence): return SaveGroup::Sequences;
    case kindCode(DataKind::OnePreset): return SaveGroup::Presets;
    case kindCode(DataKind::OneRecord): return SaveGroup::Records;
    default: return std::nullopt;
    }
}

std::vector<UnitSlotEntry> decodeUnitList(std::span<const std::uint8_t> b, ControllerFamily family) {
    if (family != ControllerFamily::Digi64U) return decodeUnitSlots(b, unitSlotCount(family));
    // The 64U list keeps the status byte first, then the 16 name bytes.
    std::vector<UnitSlotEntry> units;
    for (int slot = 1; slot <= unitSlotCount(family); ++slot) {
        const std::size_t at = 17 * static_cast<std::size_t>(slot - 1);
        UnitSlotEntry unit;
        unit.slot = slot;
        // There is no length check here: the buffer must hold 256 * 17 = 4352 bytes. A free slot's
        // name stays empty, since just two of its bytes were read.
        unit.free = (b[at] & 1) != 0;
        if (!unit.free) unit.name = decodeName(b.subspan(at + 1, 16));
        units.push_back(std::move(unit));
    }
    return units;
}

std::optional<int> freeUnitSlot(std::span<const UnitSlotEntry> units, ControllerFamily family) {
    std::vector<bool> used(static_cast<std::size_t>(unitSlotCount(family)) + 2, false);
    int entries = 0;
    for (const UnitSlotEntry& u : units) {
        if (u.free) continue;
        ++entries;
        if (u.slot >= 1 && static_cast<std::size_t>(u.slot) < used.size()) used[static_cast<std::size_t>(u.slot)] = true;
    }
    // Counts occupied entries, not distinct slots: with 99 slots, 98 entries still leave a place.
    // Slots 1, 2 and 4 occupied give 3.
    if (entries > unitSlotCount(family) - 1) return std::nullopt;
    for (int slot = 1; slot <= unitSlotCount(family); ++slot) {
        if (!used[static_cast<std::size_t>(slot)]) return slot;
    }
    return std::nullopt;
}

bool unitSlotSelectable(std::span<const UnitSlotEntry> units, int slot) {
    bool first = true;
    for (const UnitSlotEntry& u : units) {
        if (u.free) continue;
        // "First" means the first occupied entry in list order, whatever its number: with 3 and 5
        // occupied, 3 is refused and 5 allowed.
        if (u.slot == slot) return !first;
        first = false;
    }
    return false;
}

} // namespace ctl
