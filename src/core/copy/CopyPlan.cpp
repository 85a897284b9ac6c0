#include "core/copy/CopyPlan.h"

#include "core/formats/DataKind.h"
#include "core/copy/FirmwarePlan.h"

namespace ctl {

Result<CopyPlan> planCopy(const AcceptedFile& file, std::span<const std::uint8_t> bytes, const Identity& identity,
                          const CopyTarget& target, int configuredBaud) {
    if (file.window == nullptr) return makeError("The unit-library download is not available in this copy.");
    const UpgradeWindow& window = *file.window;
    CopyPlan result;
    if (!isFirmwareKind(file.kind)) {
        auto plan = window.dataPlan(file.kind, target);
        if (!plan) return plan.error();
        result.plan = std::move(*plan);
        return result;
    }
    if ((file.deviceType == 26 && file.kind == 39) || (file.deviceType == 15 && file.kind == 0)) {
        result.plan = wholeFilePlan(bytes.size());
        return result;
    }
    auto sections = readImageSections(bytes, window.firmware);
    if (!sections) return sections.error();
    if (window.firmware == FirmwarePath::OnePhase) {
        result.plan = onePhasePlan(*sections, bytes.size());
        return result;
    }
    const bool usable = identity.gSoftwareState == kFirmwareUsableState;
    if (usable && sections->loaderCode != identity.gLoaderCode) {
        result.reentry = true;
        return result;
    }
    result.plan = fourPhasePlan(window, *sections, bytes.size(), usable, configuredBaud);
    return result;
}

} // namespace ctl
