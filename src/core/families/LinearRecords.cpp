#include "core/families/LinearRecords.h"

#include "core/families/Family.h"
#include "core/formats/DataKind.h"

namespace ctl {

namespace {
constexpr std::uint32_t kProgramTables = 0x012000;
constexpr std::uint32_t kRecordTable = 0x03A000;
} // namespace

std::vector<PayloadPart> linear_records::onePayload(int n) {
    const auto i = static_cast<std::uint32_t>(n - 1);
    return {memory_map::bytes(0x20000 + 8192 * i, 8192), memory_map::bytes(0x3A000 + 2 * i, 2)};
}

void programTables(StepBuilder& s, std::uint32_t p) {
    s.read(kProgramTables).patchFromFile(p - 1, 1).patchFromFile(p + 31, 1).patchFromFile(p + 63, 1);
    s.writeBuffer(kProgramTables);
}

Result<TransferPlan> linear_records::copyPlan(std::uint8_t kind, int p) {
    if (kind == kindCode(DataKind::AllRecords)) {
        StepBuilder s(98852);
        s.write(0x020000, 98324, 320);
        s.read(kRecordTable).patchFromFile(0, 24).writeBuffer(kRecordTable);
        return s.take();
    }
    if (p < 1 || p > kCount) return placeOutOfRange("record place", p, kCount);
    const auto up = static_cast<std::uint32_t>(p);
    StepBuilder s(8720);
    s.write(0x020000 + 8192 * (up - 1), 8192, 320);
    s.read(kRecordTable).patchFromFile(2 * up - 2, 2).writeBuffer(kRecordTable);
    return s.take();
}

} // namespace ctl
