// The Dorvik 12 window (file device type 4): linear memory, one-phase firmware, and
// the data steps of its programs and records.
#include "core/copy/DigiItemSteps.h"
#include "core/copy/LinearItemSteps.h"
#include "core/copy/StepBuilder.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

namespace {

Result<TransferPlan> dorvik12Plan(std::uint8_t kind, const CopyTarget& target) {
    const int p = target.place;
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(262144).write(0x000000, 262144, 320).take();
    case kindCode(DataKind::AllPrograms): {
        StepBuilder s(74256);
        s.write(0x000000, 73728, 320);
        s.read(0x012000).patchFromFile(0, 96).writeBuffer(0x012000);
        return s.take();
    }
    case kindCode(DataKind::OneProgram): {
        if (p < 1 || p > 32) return placeOutOfRange("program place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        StepBuilder s(2832);
        s.write(2304 * (up - 1), 2304, 320);
        programTables(s, up);
        return s.take();
    }
    case kindCode(DataKind::AllRecords):
    case kindCode(DataKind::OneRecord):
        return linearRecordPlan(kind, p);
    default:
        return noStepsForKind(kind, "Dorvik 12");
    }
}

constexpr UpgradeWindow kDorvik12Window{
    "TfrmUpgrLetoltDorv12",
    ControllerFamily::Dorvik12,
    OpFlag::opUpgrDorv12Data,
    {OpFlag::opUpgrDorv12Ph1, OpFlag::opUpgrDorv12Ph1, OpFlag::opUpgrDorv12Ph1, OpFlag::opUpgrDorv12Ph1},
    0,
    FirmwarePath::OnePhase,
    3,
    &dorvik12Plan,
};

} // namespace

const UpgradeWindow& dorvik12Window() { return kDorvik12Window; }

} // namespace ctl
