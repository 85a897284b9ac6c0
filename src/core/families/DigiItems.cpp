#include "core/families/DigiItems.h"

#include <string>

#include "core/formats/DataKind.h"
#include "core/families/Family.h"
#include "core/families/StepBuilder.h"

namespace ctl {

namespace {

constexpr std::uint32_t kStatusPage = 0x040700;
constexpr std::uint32_t kEntryPage = 0x040800;

// The name page of item e from the first name page of its group: names 17..32 begin
// the second page; the name's place in the page read is B[16 x ((e - 1) mod 16)].
std::uint32_t namePage(std::uint32_t firstPage, int e) { return e <= 16 ? firstPage : firstPage + 0x100; }
std::uint32_t nameIndex(int e) { return static_cast<std::uint32_t>(16 * ((e - 1) % 16)); }
// The record page holding record e of a 32-byte record area, and the record's index in it.
std::uint32_t recordPage(std::uint32_t area, int e) { return (area + 32u * static_cast<std::uint32_t>(e - 1)) & ~0xFFu; }
std::uint32_t recordIndex(int e) { return (32u * static_cast<std::uint32_t>(e - 1)) % 256u; }

// Patch the group's status bytes and entry bytes from the file, as the all-items kinds do.
void statusAndEntries(StepBuilder& s, std::uint32_t statusIndex, std::uint32_t entryIndex) {
    s.read(kStatusPage).patchFromFile(statusIndex, 32, kPayloadOffset).writeBuffer(kStatusPage);
    s.read(kEntryPage).patchFromFile(entryIndex, 64).writeBuffer(kEntryPage);
}

// The first name page of the group of a one-item kind.
std::uint32_t nameArea(std::uint8_t kind) {
    switch (kind) {
    case kindCode(DataKind::OneShape): return 0x044600;
    case kindCode(DataKind::OneProgram): return 0x044800;
    case kindCode(DataKind::OneSequence): return 0x044A00;
    case kindCode(DataKind::OnePreset): return 0x044C00;
    default: return 0x044E00;
    }
}

} // namespace

TransferPlan digiItemNamesPlan(std::uint8_t kind) {
    constexpr std::uint32_t kNamesInBuffer = 256;
    StepBuilder s(688);
    s.read(kStatusPage, 160, 0).read(nameArea(kind), 520, kNamesInBuffer);
    TransferPlan plan = s.take();
    plan.jobName = "EsemenyLetezesNevek";
    return plan;
}

Result<TransferPlan> digiItemPlan(std::uint8_t kind, int e) {
    const auto parsed = dataKindFromCode(kind);
    if (!parsed) return noStepsForKind(kind, "digi");
    const bool oneItem = isSingleItemKind(kind);
    if (oneItem && (e < 1 || e > kDigiItemCount)) return placeOutOfRange("element", e, kDigiItemCount);
    const auto ue = static_cast<std::uint32_t>(e);

    switch (*parsed) {
    case DataKind::AllShapes: {
        StepBuilder s(10032);
        statusAndEntries(s, 0, 0);
        s.write(0x040900, 8448, 416).write(0x044600, 528);
        return s.take();
    }
    case DataKind::OneShape: {
        StepBuilder s(1848);
        s.read(kStatusPage).patchConstant(ue - 1, 0x80).writeBuffer(kStatusPage);
        s.read(kEntryPage).patchFromFile(2 * ue - 2, 2, 320).writeBuffer(kEntryPage);
        s.write(0x040800 + 256 * ue, 264, 322);
        const std::uint32_t n = namePage(0x044600, e);
        s.read(n).patchFromFile(nameIndex(e), 16, 586).writeBuffer(n);
        return s.take();
    }
    case DataKind::AllPrograms: {
        StepBuilder s(273768);
        s.write(0x000000, 272184, 320);
        s.read(kStatusPage).patchFromFile(32, 32, 272536).writeBuffer(kStatusPage);
        s.read(kEntryPage).patchFromFile(64, 64, 272832).writeBuffer(kEntryPage);
        s.write(0x044800, 528, 273032);
        return s.take();
    }
    case DataKind::AllSequences: {
        StepBuilder s(2640);
        statusAndEntries(s, 64, 128);
        s.write(0x042900, 1056, 416).write(0x044A00, 528);
        return s.take();
    }
    case DataKind::OneSequence: {
        StepBuilder s(2112);
        s.read(kStatusPage).patchStatusFromFile(63 + ue, 320).writeBuffer(kStatusPage);
        s.read(kEntryPage).patchFromFile(126 + 2 * ue, 2, 321).writeBuffer(kEntryPage);
        const std::uint32_t q = recordPage(0x042900, e);
        s.read(q).patchFromFile(recordIndex(e), 32, 323).writeBuffer(q);
        const std::uint32_t n = namePage(0x044A00, e);
        s.read(n).patchFromFile(nameIndex(e), 16, 355).writeBuffer(n);
        return s.take();
    }
    case DataKind::AllPresets: {
        StepBuilder s(11088);
        statusAndEntries(s, 96, 192);
        s.write(0x043000, 1056, 416).write(0x05A900, 8448).write(0x044C00, 528);
        return s.take();
    }
    case DataKind::OnePreset: {
        StepBuilder s(2376);
        s.read(kStatusPage).patchConstant(95 + ue, 0x80).writeBuffer(kStatusPage);
        s.read(kEntryPage).patchFromFile(190 + 2 * ue, 2, 320).writeBuffer(kEntryPage);
        const std::uint32_t q = recordPage(0x043000, e);
        s.read(q).patchFromFile(recordIndex(e), 32, 322).writeBuffer(q);
        s.write(0x05A900 + 256 * (ue - 1), 264, 354);
        const std::uint32_t n = namePage(0x044C00, e);
        s.read(n).patchFromFile(nameIndex(e), 16, 618).writeBuffer(n);
        return s.take();
    }
    case DataKind::AllRecords: {
        StepBuilder s(9504);
        s.read(kStatusPage).patchFromFile(128, 32, 320).writeBuffer(kStatusPage);
        s.write(0x05C900, 8448, 352).write(0x044E00, 528);
        return s.take();
    }
    case DataKind::OneRecord: {
        StepBuilder s(1320);
        s.read(kStatusPage).patchStatusFromFile(127 + ue, 320).writeBuffer(kStatusPage);
        s.write(0x05C900 + 256 * (ue - 1), 264, 321);
        const std::uint32_t n = namePage(0x044E00, e);
        s.read(n).patchFromFile(nameIndex(e), 16, 585).writeBuffer(n);
        return s.take();
    }
    default:
        return noStepsForKind(kind, "digi");
    }
}

} // namespace ctl
