/*
 * Turns a port name into a Port by testing its possible forms in turn, and merges two port lists
 * into one. COM names and device paths are recognised by the limits in localPortNaming(), and the
 * path map is consulted for COM names only. Case is ignored both in COM names and when merging,
 * through the same upper() helper.
 */
#include "ports/PortFactory.h"

#include <algorithm>
#include <cctype>

#include "core/app/IniFile.h"
#include "core/common/MessageTexts.h"
#include "core/app/Settings.h"
#include "ports/LocalPortNames.h"
#include "ports/Rfc2217PortFactory.h"
#include "ports/SerialDevicePort.h"
#include "ports/SimulatedPort.h"
#include "sim/SimulatorName.h"

namespace ctl {
namespace {

constexpr std::string_view kSimPrefix = "sim:";
constexpr std::string_view kRfc2217Prefix = "rfc2217://";

std::string upper(std::string_view text) {
    std::string result(text);
    // The unsigned char parameter matters: std::toupper is undefined for negative char values.
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return result;
}

} // namespace

int comPortNumber(std::string_view name) {
    const std::string u = upper(name);
    if (u.size() < 4 || u.compare(0, 3, "COM") != 0) return 0;
    int number = 0;
    for (char c : u.substr(3)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
        number = number * 10 + (c - '0');
        // Checking after each digit stops a long number before the int can overflow: with a limit
        // of 256, COM9999 ends at 999. COM0 also yields 0, so it is no COM name.
        if (number > localPortNaming().highestComNumber) return 0;
    }
    return number;
}

PortPathMap portPathsFromSettings(const std::filesystem::path& programFolder) {
    PortPathMap paths;
    auto ini = IniFile::load(programFolder / std::string(kSettingsFileName));
    if (!ini) return paths;
    for (const char* com : {"COM1", "COM2", "COM3"}) {
        if (auto path = ini->value("Ports", com)) paths.comPortPaths[com] = *path;
    }
    return paths;
}

Result<std::unique_ptr<Port>> createPort(std::string_view name, Scheduler& scheduler,
                                         const PortPathMap& paths) {
    const std::string text(name);
    if (name.starts_with(kSimPrefix)) {
        auto setup = sim::parseSimulatorName(name.substr(kSimPrefix.size()));
        if (!setup) return setup.error();
        // The port keeps the full name, prefix included; only the part after the prefix was
        // parsed.
        return std::unique_ptr<Port>(std::make_unique<SimulatedPort>(text, scheduler, std::move(*setup)));
    }
    if (name.starts_with(kRfc2217Prefix)) {
        return createRfc2217Port(text, std::string(name.substr(kRfc2217Prefix.size())), scheduler);
    }
    if (comPortNumber(name) > 0) {
        return std::unique_ptr<Port>(std::make_unique<SerialDevicePort>(text, paths.pathFor(text), scheduler));
    }
    if (name.starts_with(localPortNaming().devicePathPrefix)) {
        return std::unique_ptr<Port>(std::make_unique<SerialDevicePort>(text, text, scheduler));
    }
    return makeError(Tx(localPortNaming().unknownNameText, {text}));
}

std::vector<LocalPortDescription> mergeLocalPortLists(std::vector<LocalPortDescription> ports,
                                                      const std::vector<LocalPortDescription>& more) {
    for (const LocalPortDescription& port : more) {
        // The search covers entries already added, so a name repeated within `more` is added once.
        const bool listed = std::any_of(ports.begin(), ports.end(),
                                        [&](const LocalPortDescription& p) { return upper(p.path) == upper(port.path); });
        if (!listed) ports.push_back(port);
    }
    std::stable_sort(ports.begin(), ports.end(), [](const LocalPortDescription& a, const LocalPortDescription& b) {
        // Shorter paths come first, which puts COM2 (4 characters) before COM10 (5); comparing
        // text alone would reverse them.
        if (a.path.size() != b.path.size()) return a.path.size() < b.path.size();
        return upper(a.path) < upper(b.path);
    });
    return ports;
}

} // namespace ctl
