// The KV family window (file device types 3, 9): 16-bit addresses, one-phase firmware,
// and the data steps, which first put the file's information block bytes into the
// controller's EEPROM and then write the program memory.
//
// The program memory is always written from file offset 574, where the payload's
// 32768 (or 1024) memory bytes begin after the whole 254-byte information block, and a
// single program p goes to its own block at 1024 x (p - 1).
#include "core/copy/DigiItemSteps.h"
#include "core/copy/StepBuilder.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

namespace {

constexpr std::uint32_t kProgramMemoryInFile = kPayloadOffset + 254;
constexpr int kKvAddressBytes = 2;

Result<TransferPlan> kvPlan(std::uint8_t kind, const CopyTarget& target) {
    switch (kind) {
    case kindCode(DataKind::AllData):
        return StepBuilder(33062, kKvAddressBytes).eeprom(0, 254, 320).write(0x0000, 32768, kProgramMemoryInFile).take();
    case kindCode(DataKind::AllPrograms):
        return StepBuilder(32936, kKvAddressBytes).eeprom(112, 128, 432).write(0x0000, 32768, kProgramMemoryInFile).take();
    case kindCode(DataKind::OneProgram): {
        const int p = target.place;
        if (p < 1 || p > 32) return placeOutOfRange("program place", p, 32);
        const auto up = static_cast<std::uint32_t>(p);
        return StepBuilder(1107, kKvAddressBytes)
            .eeprom(static_cast<std::uint8_t>(up + 111), 1, up + 431)
            .eeprom(static_cast<std::uint8_t>(up + 143), 1, up + 463)
            .eeprom(static_cast<std::uint8_t>(up + 175), 1, up + 495)
            .write(1024 * (up - 1), 1024, kProgramMemoryInFile)
            .take();
    }
    default:
        return noStepsForKind(kind, "KV");
    }
}

constexpr UpgradeWindow kKvWindow{
    "TfrmUpgrLetoltKv8",
    ControllerFamily::Kv,
    OpFlag::opUpgrKv8Data,
    {OpFlag::opUpgrKv8Ph1, OpFlag::opUpgrKv8Ph1, OpFlag::opUpgrKv8Ph1, OpFlag::opUpgrKv8Ph1},
    0,
    FirmwarePath::OnePhase,
    kKvAddressBytes,
    &kvPlan,
};

} // namespace

const UpgradeWindow& kvWindow() { return kKvWindow; }

} // namespace ctl
