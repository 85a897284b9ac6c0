// The QZ1 family window (file device types 25 to 28 and 15): slow flash, one firmware
// sector write as phase 4, the whole-file write of the Blendara and Quarnel12 images,
// and the all-data copy.
#include "core/copy/DigiItemSteps.h"
#include "core/copy/StepBuilder.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

namespace {

Result<TransferPlan> qz1Plan(std::uint8_t kind, const CopyTarget&) {
    if (kind == kindCode(DataKind::AllData)) return StepBuilder(1081344).write(0x000000, 1081344, 320).take();
    return noStepsForKind(kind, "QZ1");
}

constexpr UpgradeWindow kQz1Window{
    "TfrmUpgrLetoltQz1",
    ControllerFamily::Qz1,
    OpFlag::opUpgrQz1Data,
    {OpFlag::opUpgrQz1Ph1, OpFlag::opUpgrQz1Ph2, OpFlag::opUpgrQz1Ph3, OpFlag::opUpgrQz1Ph4},
    kSlowFlashPhaseTimeoutMs,
    FirmwarePath::FourPhasesSingle,
    3,
    &qz1Plan,
};

} // namespace

const UpgradeWindow& qz1Window() { return kQz1Window; }

} // namespace ctl
