// controller-cli identify --port NAME [--baud RATE] [--timeout SECONDS] [--json]
//
// Contacts the controller as the contact dialog does (polling at 2400 and 9600 baud),
// reads its identity and boot information, switches a basic-layout controller to the
// configured rate, then disconnects, and prints the identity. Fails with one line on
// stderr when nothing answers within the time-out, the port cannot be used, or the line
// is lost.
#include "cli/CliCommand.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <optional>

#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/link/RealtimeLoop.h"
#include "ports/PortFactory.h"

namespace ctl::cli {
namespace {

constexpr int kExitFailure = 1; // port error, lost line, controller gave up
constexpr int kExitTimeout = 2; // no answer within the time-out
// Time left for the disconnect after the identification; its own timers end it sooner.
constexpr auto kDisconnectGrace = std::chrono::seconds(4);

struct IdentifyOptions {
    std::string port;
    int baud = kDefaultConfiguredBaud;
    double timeoutSeconds = 10.0;
    bool json = false;
};

// The command line has no windows: it keeps the failure the views are told of.
class FailureRecorder : public SilentMainLinkView, public ContactView {
public:
    std::optional<std::string> failure;

    void reportLinkFailure(const std::string&, const std::string&, const std::string& detail) override {
        if (!failure) failure = detail;
    }
    void showContactState(const ContactDialogState& state) override {
        if (state.colour == LineColour::Red && !failure) failure = state.detail;
    }
    void closeContactDialog() override {}
};

std::optional<std::string> nonEmpty(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

nlohmann::json orNull(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

std::string trimLeadingBlank(const std::string& text) {
    return !text.empty() && text.front() == ' ' ? text.substr(1) : text;
}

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
    j["serialNumber"] = read ? nlohmann::json(id.gSerialNumber) : nlohmann::json(nullptr);
    j["manufacturerCode"] = read ? nlohmann::json(id.gManufacturerCode) : nlohmann::json(nullptr);
    j["loaderCode"] = id.extendedLayout() && read ? nlohmann::json(id.gLoaderCode) : nlohmann::json(nullptr);
    j["bootVersion"] = orNull(nonEmpty(BootVersionText(id.gBootVersion)));
    j["baud"] = baud;
    return j;
}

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

void runIdentify(const IdentifyOptions& options) {
    RealtimeLoop loop;
    auto created = createPort(options.port, loop, portPathsFromSettings(std::filesystem::current_path()));
    if (!created) throw CommandFailed(created.error().message);
    std::unique_ptr<Port> port = std::move(*created);

    SerialLink link(loop, port.get());
    link.gBaudRate = options.baud;
    FailureRecorder views;
    Connection connection(link, views);
    std::optional<Result<void>> identified;
    connection.setIdentifiedHandler([&](const Result<void>& result) { identified = result; });

    if (auto started = connection.startContact(views); !started) {
        throw CommandFailed("Cannot open " + options.port + ": " + started.error().message);
    }
    const auto timeout = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::duration<double>(options.timeoutSeconds));
    loop.runUntil([&] { return identified.has_value() || views.failure.has_value(); }, timeout);

    if (!identified) {
        const bool polling = connection.contactRunning();
        connection.abortContact(); // closes the port if the contact is still sought
        link.LinkDropRts();
        link.LinkClose();
        if (views.failure) throw CommandFailed(*views.failure);
        if (polling) {
            throw CommandFailed("No answer from a controller on " + options.port + " within " +
                                    std::to_string(static_cast<int>(options.timeoutSeconds + 0.5)) +
                                    " s (polled at 2400 and 9600 baud). Check the cable and that "
                                    "the controller is switched on.",
                                kExitTimeout);
        }
        throw CommandFailed("The identification on " + options.port + " did not finish within the time-out.",
                            kExitTimeout);
    }
    if (!identified->ok()) throw CommandFailed(identified->error().message);

    const int baud = link.LinkBaud();
    const Identity identity = connection.identity();
    bool closed = !connection.canDisconnect();
    connection.disconnect([&] { closed = true; });
    loop.runUntil([&] { return closed; }, kDisconnectGrace);
    link.LinkClose();

    if (options.json) {
        std::cout << identityJson(identity, baud).dump(2) << "\n";
    } else {
        printText(identity, baud);
    }
}

void setupIdentify(CLI::App& app) {
    auto options = std::make_shared<IdentifyOptions>();
    CLI::App* command = app.add_subcommand(
        "identify", "Contact a controller, read its identity and disconnect. Exit code 0 on "
                    "success, 1 on a port error or lost line, 2 when nothing answers in time.");
    command->add_option("--port", options->port,
                        "Port name: COM1, COM2, a device path such as /dev/ttyUSB0, "
                        "rfc2217://host:port, or sim:<model> (e.g. sim:digi32u)")
        ->required();
    command->add_option("--baud", options->baud,
                        "Configured rate the baud switch requests from a basic-layout controller")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command->add_option("--timeout", options->timeoutSeconds,
                        "Seconds to wait for contact and identification")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    command->add_flag("--json", options->json, "Print one JSON object");
    command->callback([options] { runIdentify(*options); });
}

const bool registered = registerCommand({"identify", &setupIdentify});

} // namespace
} // namespace ctl::cli
