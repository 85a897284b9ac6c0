#include "core/families/Family.h"

#include <algorithm>
#include <array>

#include "core/common/MessageTexts.h"
#include "core/families/FamilyDefinitions.h"
#include "core/link/DeviceTypes.h"

namespace ctl {
namespace {

// One row per family.
const std::array<const Family*, 7>& registry() {
    static const std::array<const Family*, 7> families = {
        &digi32UFamily(), &digi64UFamily(), &qz1Family(),        &halcyra8Family(),
        &dorvik12Family(), &kvFamily(),     &unitLibraryFamily(),
    };
    return families;
}

bool listed(std::span<const std::uint8_t> types, int type) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

std::span<const Family* const> allFamilies() { return registry(); }

const Family& family(ControllerFamily id) {
    for (const Family* f : registry()) {
        if (f->id == id) return *f;
    }
    return *registry().front();
}

const Family* familyOfController(int deviceType) {
    for (const Family* f : registry()) {
        if (listed(f->controllers, deviceType)) return f;
    }
    return nullptr;
}

CopyRoute copyRouteForFile(int fileType) {
    for (const Family* f : registry()) {
        for (const CopyWindow& window : f->windows) {
            if (listed(window.fileTypes, fileType)) return {f, &window};
        }
    }
    return {};
}

const FirmwareRoute* firmwareRoute(const CopyWindow& window, int fileType, std::uint8_t kind) {
    for (const FirmwareRoute& route : window.firmware) {
        if (route.kind == kind && (route.fileTypes.empty() || listed(route.fileTypes, fileType))) return &route;
    }
    return nullptr;
}

PlaceList placeListFor(const CopyWindow& window, std::uint8_t kind) {
    for (const PlaceRule& rule : window.places) {
        if (rule.kind == kind) return rule.list;
    }
    return PlaceList::None;
}

UnitProfileFormat unitProfileFormatOf(int deviceType) {
    for (const Family* f : registry()) {
        if (listed(f->unitProfileTypes, deviceType)) return f->unitProfiles;
    }
    return UnitProfileFormat::None;
}

bool takesShowFiles(int deviceType) {
    return std::any_of(registry().begin(), registry().end(),
                       [&](const Family* f) { return listed(f->showFileTypes, deviceType); });
}

std::string windowTitle(const std::string& words, TitleStyle style, int deviceType, std::uint8_t manufacturerCode) {
    switch (style) {
    case TitleStyle::Plain: return words;
    case TitleStyle::DisplayName: return words + " - " + DeviceDisplayName(deviceType, manufacturerCode);
    case TitleStyle::OperationName: break;
    }
    return words + " - " + OperationTypeName(deviceType);
}

Error noStepsForKind(std::uint8_t kind, std::string_view window) {
    return makeError(Tx(msgNoStepsForKind, {window, std::to_string(kind)}));
}

Error placeOutOfRange(std::string_view what, int value, int last) {
    return makeError("The " + std::string(what) + " " + std::to_string(value) + " is out of range (1 to " +
                     std::to_string(last) + ").");
}

} // namespace ctl
