// The Halcyra 8 window (file device type 17): linear memory, one-phase firmware, and
// the data steps of its programs, presets and records.
#include "core/copy/DigiItemSteps.h"
#include "core/copy/LinearItemSteps.h"
#include "core/copy/StepBuilder.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

namespace {

Result<TransferPlan> halcyra8Plan(std::uint8_t kind, const CopyTarget& target) {
    const int p = target.place;
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(262144).write(0x000000, 262144, 320).take();
    case kindCode(DataKind::AllPrograms): {
        StepBuilder s(33824);
        s.write(0x000000, 32768, 320);
        s.read(0x008000).patchFromFile(0, 32).writeBuffer(0x008000);
        s.read(0x012000).patchFromFile(0, 96).writeBuffer(0x012000);
        return s.take();
    }
    case kindCode(DataKind::OneProgram): {
        if (p < 1 || p > 32) return placeOutOfRange("program place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        StepBuilder s(2080);
        s.write(1024 * (up - 1), 1024, 320);
        s.read(0x008000).patchFromFile(up - 1, 1).writeBuffer(0x008000);
        programTables(s, up);
        return s.take();
    }
    case kindCode(DataKind::AllPresets): {
        StepBuilder s(1140);
        s.write(0x009000, 256, 320);
        s.read(0x008000).patchFromFile(32, 32).writeBuffer(0x008000);
        return s.take();
    }
    case kindCode(DataKind::OnePreset): {
        if (p < 1 || p > 32) return placeOutOfRange("preset place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        StepBuilder s(1056);
        s.read(0x009000).patchFromFile(8 * (up - 1), 8, 320).writeBuffer(0x009000);
        s.read(0x008000).patchFromFile(up + 31, 1).writeBuffer(0x008000);
        return s.take();
    }
    case kindCode(DataKind::AllRecords):
    case kindCode(DataKind::OneRecord):
        return linearRecordPlan(kind, p);
    default:
        return noStepsForKind(kind, "Halcyra 8");
    }
}

constexpr UpgradeWindow kHalcyra8Window{
    "TfrmUpgrLetoltHalc8",
    ControllerFamily::Halcyra8,
    OpFlag::opUpgrHalc8Data,
    {OpFlag::opUpgrHalc8Ph1, OpFlag::opUpgrHalc8Ph1, OpFlag::opUpgrHalc8Ph1, OpFlag::opUpgrHalc8Ph1},
    0,
    FirmwarePath::OnePhase,
    3,
    &halcyra8Plan,
};

} // namespace

const UpgradeWindow& halcyra8Window() { return kHalcyra8Window; }

} // namespace ctl
