#include "core/files/WindowsFileNames.h"

#include "core/files/FileMessages.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace ctl {
namespace {

std::string upper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return out;
}

// The device Windows opens for `name`, if it names one: the part before the first dot,
// without the spaces before that dot, matched in any case.
std::optional<std::string> reservedDevice(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    const std::string device = upper(base);
    static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
    if (std::find(kFixed.begin(), kFixed.end(), device) != kFixed.end()) return device;
    if (device.size() >= 4 && (device.starts_with("COM") || device.starts_with("LPT"))) {
        const std::string_view number = std::string_view(device).substr(3);
        // COM1 to COM9, and the superscript digits ¹ ² ³ that Windows also takes for them.
        if (number.size() == 1 && number[0] >= '1' && number[0] <= '9') return device;
        if (number == "\xC2\xB9" || number == "\xC2\xB2" || number == "\xC2\xB3") return device;
    }
    return std::nullopt;
}

} // namespace

bool isWindowsDiscardDevice(std::string_view name) { return upper(name) == "NUL"; }

std::optional<std::string> windowsFileNameProblem(std::string_view name) {
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", byte);
            return windowsForbiddenCharacterReason(code);
        }
        if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) {
            return windowsForbiddenCharacterReason("\"" + std::string(1, c) + "\"");
        }
    }
    if (!name.empty() && (name.back() == '.' || name.back() == ' ') && name != "." && name != "..") {
        return windowsNameEndReason();
    }
    if (isWindowsDiscardDevice(name)) return std::nullopt;
    if (const auto device = reservedDevice(name)) return windowsReservedNameReason(*device);
    return std::nullopt;
}

} // namespace ctl
