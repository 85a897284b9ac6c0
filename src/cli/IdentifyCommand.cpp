// controller-cli identify --port NAME [--baud RATE] [--timeout SECONDS] [--json]
//
// Contacts the controller as the contact dialog does (polling at 2400 and 9600 baud),
// reads its identity and boot information, switches a basic-layout controller to the
// configured rate, then disconnects, and prints the identity. Fails with one line on
// stderr when nothing answers within the time-out, the port cannot be used, or the line
// is lost; exit codes as in ExitCodes.h.
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/ControllerSession.h"
#include "cli/ExitCodes.h"

#include <nlohmann/json.hpp>

#include <iostream>
#include <optional>

#include "core/link/DeviceTypes.h"

namespace ctl::cli {
namespace {

struct IdentifyOptions {
    SessionOptions session;
    bool json = false;
};

// Turns the empty text of an unknown value into no value, which orNull() then writes as a JSON
// null instead of "".
std::optional<std::string> nonEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

nlohmann::json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

// Removes one blank at most: " 1.20" becomes "1.20", while two leading blanks leave one.
std::string trimLeadingBlank(const std::string& text) {
    return !text.empty() && text.front() == ' ' ? text.substr(1) : text;
}

// Every key is written for every controller, with null where a value is not known, so a script can
// rely on the keys being there.
nlohmann::json identityJson(const Identity& id, int baud) {
    const bool read = id.firmwareUsable(); // a controller without firmware gave 3 bytes
    nlohmann::json j;
    j["deviceType"] = id.gDeviceType;
    j["mainTypeName"] = MainTypeName(id.gDeviceType);
    j["displayName"] = DeviceDisplayName(id.gDeviceType, id.gManufacturerCode);
    j["layout"] = id.extendedLayout() ? "extended" : "basic";
    j["firmwareUsable"] = id.firmwareUsable();
    j["softwareVersion"] = orNull(nonEmpty(trimLeadingBlank(id.softwareVersion)));
    j["productionDate"] = orNull(nonEmpty(IsoDate(id.gProdYear, id.gProdMonth, id.gProdDay)));
    j["releaseDate"] = orNull(nonEmpty(IsoDate(id.gReleaseYear, id.gReleaseMonth, id.gReleaseDay)));
    // Without usable firmware these numbers were not read, so null keeps a meaningless number out
    // of the output. The loader code further needs the extended layout.
    j["serialNumber"] = read ? nlohmann::json(id.gSerialNumber) : nlohmann::json(nullptr);
    j["manufacturerCode"] = read ? nlohmann::json(id.gManufacturerCode) : nlohmann::json(nullptr);
    j["loaderCode"] = id.extendedLayout() && read ? nlohmann::json(id.gLoaderCode) : nlohmann::json(nullptr);
    j["bootVersion"] = orNull(nonEmpty(BootVersionText(id.gBootVersion)));
    j["baud"] = baud;
    return j;
}

// Shows the same identity as identityJson(), for a reader: a missing text becomes "-", while
// numbers that were not read lose their whole line. The labels are padded to one width so that the
// values line up.
void printText(const Identity& id, int baud) {
    const auto show = [](const char* label, const std::string& value) {
        std::cout << label << (value.empty() ? "-" : value) << "\n";
    };
    show("Device type:       ", MainTypeName(id.gDeviceType) + " (" + std::to_string(id.gDeviceType) + ")");
    show("Display name:      ", DeviceDisplayName(id.gDeviceType, id.gManufacturerCode));
    show("Identity layout:   ", id.extendedLayout() ? "extended" : "basic");
    show("Firmware:          ", id.firmwareUsable() ? "usable" : "missing, a firmware upgrade is needed");
    show("Software version:  ", trimLeadingBlank(id.softwareVersion));
    show("Production date:   ", IsoDate(id.gProdYear, id.gProdMonth, id.gProdDay));
    show("Release date:      ", IsoDate(id.gReleaseYear, id.gReleaseMonth, id.gReleaseDay));
    if (id.firmwareUsable()) {
        show("Serial number:     ", std::to_string(id.gSerialNumber));
        show("Manufacturer code: ", std::to_string(id.gManufacturerCode));
    }
    if (id.extendedLayout() && id.firmwareUsable()) show("Loader code:       ", std::to_string(id.gLoaderCode));
    show("Boot version:      ", BootVersionText(id.gBootVersion));
    show("Line speed:        ", std::to_string(baud) + " baud");
}

// Prints after the disconnect, so the controller is not kept waiting on the output. connect()
// throws when it fails, and then nothing is printed on standard output.
void runIdentify(const IdentifyOptions& options) {
    ControllerSession session(options.session);
    session.connect();
    // The rate is read while the link is still open, after any switch made during identification.
    // The identity is copied, because session.identity() returns a reference into the connection.
    const int baud = session.link().LinkBaud();
    const Identity identity = session.identity();
    session.disconnect();

    if (options.json) {
        std::cout << identityJson(identity, baud).dump(2) << "\n";
    } else {
        printText(identity, baud);
    }
}

void setupIdentify(CLI::App& app) {
    // The parser keeps references to these fields and fills them after this function has returned.
    // The callback's copy of the shared pointer keeps them alive until then.
    auto options = std::make_shared<IdentifyOptions>();
    CLI::App* command = app.add_subcommand("identify", "Contact a controller, read its identity and disconnect.");
    command->footer(kExitCodeHelp);
    addSessionOptions(*command, options->session, "Seconds to wait for contact and identification");
    command->add_flag("--json", options->json, "Print one JSON object");
    command->callback([options] { runIdentify(*options); });
}

// Initialising this constant registers the command, so no other code has to name setupIdentify().
const bool identifyCommandRegistered = registerCommand({"identify", &setupIdentify});

} // namespace
} // namespace ctl::cli
