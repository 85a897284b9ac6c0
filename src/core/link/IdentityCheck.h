// Whether the controller found after a lost line (or by a resumed run) is the one a
// transfer began with: the identity layout marker, device type, serial number,
// manufacturer, software version, production and release dates, the loader code
// (extended layout) and the boot version all equal, and its firmware usable (state 90).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/link/Identity.h"

namespace ctl {

enum class ControllerField : std::uint8_t {
    LayoutMarker,
    DeviceType,
    SerialNumber,
    Manufacturer,
    SoftwareVersion,
    ProductionDate,
    ReleaseDate,
    LoaderCode,
    BootVersion,
    SoftwareState,
};

// The first field in which `found` differs from `expected` (or the software state, when
// `found`'s firmware is not usable); nothing for the same controller.
std::optional<ControllerField> controllerDifference(const Identity& expected, const Identity& found);

// "serial number", ... in the current language.
std::string controllerFieldName(ControllerField field);
// The field's value as the identity shows it ("1234", "2005-03-12", " v.3.07").
std::string controllerFieldValue(const Identity& identity, ControllerField field);
// "This is another controller: its serial number is 7, not 1." in the current language.
std::string otherControllerText(const Identity& expected, const Identity& found, ControllerField field);

} // namespace ctl
