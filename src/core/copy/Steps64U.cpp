// The 64U family window (file device types 18 to 23, 29 to 31) and the VANTREL 768
// window (type 24), which shares its memory: 400000 ms phase time-out for slow flash,
// one firmware sector write as phase 4, and the data steps.
#include "core/copy/DigiItemSteps.h"
#include "core/copy/StepBuilder.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

namespace {

constexpr int kDigi64UUnits = 256;

Result<TransferPlan> digi64uUnitsPlan(std::uint8_t kind, const CopyTarget& target) {
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(1892352).write(0x000000, 1892352, 320).take();
    case kindCode(DataKind::AllUnits):
        return StepBuilder(473088).write(0x150000, 473088, 320).sort().take();
    case kindCode(DataKind::OneUnit): {
        const int p = target.place;
        if (p < 1 || p > kDigi64UUnits) return placeOutOfRange("unit slot", p, kDigi64UUnits);
        const auto up = static_cast<std::uint32_t>(p - 1);
        return StepBuilder(1932)
            .write(0x150000 + 512 * up, 528, 320)
            .write(0x170000 + 256 * up, 264)
            .write(0x180000 + 1024 * up, 1056)
            .sort()
            .take();
    }
    default:
        return noStepsForKind(kind, "VANTREL 768");
    }
}

Result<TransferPlan> digi64uPlan(std::uint8_t kind, const CopyTarget& target) {
    if (kind >= kindCode(DataKind::AllData) && kind <= kindCode(DataKind::OneUnit)) {
        return digi64uUnitsPlan(kind, target);
    }
    return digiItemPlan(kind, target.element);
}

constexpr UpgradeWindow kDigi64UWindow{
    "TfrmUpgrLetoltTamDigi64",
    ControllerFamily::Digi64U,
    OpFlag::opUpgrTamDigi64Data,
    {OpFlag::opUpgrTamDigi64Ph1, OpFlag::opUpgrTamDigi64Ph2, OpFlag::opUpgrTamDigi64Ph3,
     OpFlag::opUpgrTamDigi64Ph4},
    kSlowFlashPhaseTimeoutMs,
    FirmwarePath::FourPhasesSingle,
    3,
    &digi64uPlan,
};

// Its own table has only the all-data row; the unit files the acceptance test pairs
// with it (kinds 11 and 12 of types 18 to 24) run the 64U rows.
constexpr UpgradeWindow kVnt768Window{
    "TfrmUpgrLetoltVnt768",
    ControllerFamily::Digi64U,
    OpFlag::opUpgrVnt768Data,
    {OpFlag::opUpgrVnt768Ph1, OpFlag::opUpgrVnt768Ph2, OpFlag::opUpgrVnt768Ph3, OpFlag::opUpgrVnt768Ph4},
    kSlowFlashPhaseTimeoutMs,
    FirmwarePath::FourPhasesSingle,
    3,
    &digi64uUnitsPlan,
};

} // namespace

const UpgradeWindow& digi64uWindow() { return kDigi64UWindow; }
const UpgradeWindow& vnt768Window() { return kVnt768Window; }

} // namespace ctl
