// The 32U family window (file device types 5, 6, 8, 12): its flags, its 4000 ms phase
// time-out, the three-write firmware phase 4, and its data steps.
#include "core/copy/DigiItemSteps.h"
#include "core/copy/StepBuilder.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

namespace {

constexpr int kDigi32UUnits = 99;

Result<TransferPlan> digi32uPlan(std::uint8_t kind, const CopyTarget& target) {
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(518760).write(0x000000, 282216, 320).write(0x043000, 8448).write(0x048000, 228096).take();
    case kindCode(DataKind::AllUnits):
        return StepBuilder(209088).write(0x05F100, 26136, 320).write(0x065400, 104544).write(0x048000, 78408).take();
    case kindCode(DataKind::OneUnit): {
        const int p = target.place;
        if (p < 1 || p > kDigi32UUnits) return placeOutOfRange("unit slot", p, kDigi32UUnits);
        const auto up = static_cast<std::uint32_t>(p - 1);
        return StepBuilder(2112)
            .write(0x05F100 + 256 * up, 264, 320)
            .write(0x065400 + 1024 * up, 1056)
            .write(0x048000 + 768 * up, 792)
            .sort()
            .take();
    }
    default:
        return digiItemPlan(kind, target.element);
    }
}

constexpr UpgradeWindow kDigi32UWindow{
    "TfrmUpgrLetoltTamDigi",
    ControllerFamily::Digi32U,
    OpFlag::opUpgrTamDigiData,
    {OpFlag::opUpgrTamDigiPh1, OpFlag::opUpgrTamDigiPh2, OpFlag::opUpgrTamDigiPh3, OpFlag::opUpgrTamDigiPh4},
    kDigi32UPhaseTimeoutMs,
    FirmwarePath::FourPhases,
    3,
    &digi32uPlan,
};

} // namespace

const UpgradeWindow& digi32uWindow() { return kDigi32UWindow; }

} // namespace ctl
