/*
 * Decides whether two identities belong to the same controller and words the message when they do
 * not. controllerDifference walks a fixed list of fields and compares their texts from
 * controllerFieldValue, stopping at the first mismatch. The field it returns is meant for
 * otherControllerText, which fetches the same texts again for the message. The software state is
 * the exception: only the found controller's counts.
 */
#include "core/link/IdentityCheck.h"

#include <array>

#include "core/common/MessageTexts.h"

namespace ctl {
namespace {

// The order decides which difference is reported when several exist. A field left out here would
// never be compared, even with a case in both switches.
constexpr std::array kFields = {
    ControllerField::LayoutMarker,   ControllerField::DeviceType,     ControllerField::SerialNumber,
    ControllerField::Manufacturer,   ControllerField::SoftwareVersion, ControllerField::ProductionDate,
    ControllerField::ReleaseDate,    ControllerField::LoaderCode,     ControllerField::BootVersion,
    ControllerField::SoftwareState,
};

} // namespace

std::string controllerFieldValue(const Identity& id, ControllerField field) {
    switch (field) {
    case ControllerField::LayoutMarker: return std::to_string(id.gIdentFormat);
    case ControllerField::DeviceType: return std::to_string(id.gDeviceType);
    case ControllerField::SerialNumber: return std::to_string(id.gSerialNumber);
    case ControllerField::Manufacturer: return std::to_string(id.gManufacturerCode);
    case ControllerField::SoftwareVersion: return id.softwareVersion;
    case ControllerField::ProductionDate: return IsoDate(id.gProdYear, id.gProdMonth, id.gProdDay);
    case ControllerField::ReleaseDate: return IsoDate(id.gReleaseYear, id.gReleaseMonth, id.gReleaseDay);
    // The basic layout carries no loader code: it never tells two controllers apart.
    case ControllerField::LoaderCode: return id.extendedLayout() ? std::to_string(id.gLoaderCode) : std::string();
    case ControllerField::BootVersion: return BootVersionText(id.gBootVersion);
    // A basic-layout controller counts as usable whatever its state byte holds, so it shows "90"
    // too.
    case ControllerField::SoftwareState: return id.firmwareUsable() ? "90" : std::to_string(id.gSoftwareState);
    }
    return {};
}

std::optional<ControllerField> controllerDifference(const Identity& expected, const Identity& found) {
    for (ControllerField field : kFields) {
        if (field == ControllerField::SoftwareState) {
            // The expected state is not consulted: unusable firmware stops the check even if both
            // identities hold the same state.
            if (!found.firmwareUsable()) return field;
            continue;
        }
        // A value not read on either side is empty in both and matches; a boot version read on one
        // side only, "1.0" against "", counts as a difference.
        if (controllerFieldValue(expected, field) != controllerFieldValue(found, field)) return field;
    }
    return std::nullopt;
}

std::string controllerFieldName(ControllerField field) {
    switch (field) {
    case ControllerField::LayoutMarker: return Tx(msgFieldLayoutMarker);
    case ControllerField::DeviceType: return Tx(msgFieldDeviceType);
    case ControllerField::SerialNumber: return Tx(msgFieldSerialNumber);
    case ControllerField::Manufacturer: return Tx(msgFieldManufacturer);
    case ControllerField::SoftwareVersion: return Tx(msgFieldSoftwareVersion);
    case ControllerField::ProductionDate: return Tx(msgFieldProductionDate);
    case ControllerField::ReleaseDate: return Tx(msgFieldReleaseDate);
    case ControllerField::LoaderCode: return Tx(msgFieldLoaderCode);
    case ControllerField::BootVersion: return Tx(msgFieldBootVersion);
    case ControllerField::SoftwareState: return Tx(msgFieldSoftwareState);
    }
    return {};
}

std::string otherControllerText(const Identity& expected, const Identity& found, ControllerField field) {
    if (field == ControllerField::SoftwareState) return Tx(msgControllerFirmwareNotUsable, {controllerFieldValue(found, field)});
    // The found value goes before the expected one: serial number 7 found where 1 was expected
    // reads "is 7, not 1".
    return Tx(msgAnotherController, {controllerFieldName(field), controllerFieldValue(found, field),
                                     controllerFieldValue(expected, field)});
}

} // namespace ctl
