/*
 * Turns an accepted file into the steps to run: any kind but firmware is planned by the window's
 * dataPlan, while firmware needs a route for its device type and kind, which planFirmware then
 * fills in. A failure on either path comes back as the error, with no plan.
 */
#include "core/copy/CopyPlan.h"

#include "core/common/MessageTexts.h"
#include "core/families/FirmwareImage.h"
#include "core/formats/DataKind.h"

namespace ctl {

Result<CopyPlan> planCopy(const AcceptedFile& file, std::span<const std::uint8_t> bytes, const Identity& identity,
                          const CopyTarget& target, int configuredBaud) {
    const CopyWindow& window = *file.route.window;
    CopyPlan result;
    if (!isFirmwareKind(file.kind)) {
        auto plan = window.dataPlan(file.kind, target, bytes);
        if (!plan) return plan.error();
        result.plan = std::move(*plan);
        // A window that gives a reason against cancelling makes the plan uncancellable, and that
        // same reason becomes the text to show.
        result.plan.cancellable = !window.whyNoCancel;
        if (window.whyNoCancel) result.plan.whyNoCancel = Tx(*window.whyNoCancel);
        return result;
    }
    const FirmwareRoute* route = firmwareRoute(window, file.deviceType, file.kind);
    if (!route) return makeError("The " + std::string(window.name) + " copy has no firmware path for this image.");
    auto firmware = planFirmware(*route, bytes,
                                 {identity.gSoftwareState == kFirmwareUsableState, identity.gLoaderCode, configuredBaud});
    if (!firmware) return firmware.error();
    result.plan = std::move(firmware->plan);
    result.plan.whyNoCancel = Tx(msgNoCancelFirmware); // a controller stopped halfway has no working software
    result.reentry = firmware->reentry;
    return result;
}

} // namespace ctl
