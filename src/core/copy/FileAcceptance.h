// The file-to-device wizard's acceptance test and its place-page skip table, with the
// checks that keep a file from being sent when the copy would go wrong: every length
// the file states and its size are checked against its kind before the first byte.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/common/Result.h"
#include "core/families/Family.h"

namespace ctl {

struct AcceptedFile {
    std::uint8_t kind = 0;
    std::uint8_t deviceType = 0;
    CopyRoute route;         // the window that runs the copy, and its family
    bool needsPlace = false; // the wizard shows its place page
};

// The name ends in "bin" or "BIN" (the file page's rule).
bool hasCopyableName(std::string_view fileName);
// Why a name is not taken, in the current language: a "Bin" ending gets the name it may
// take instead.
std::string nameRefusal(std::string_view fileName);

// The wizard's test (signature, type pair, kind) and the checks of the file's stated
// lengths. The error says why the file is refused.
Result<AcceptedFile> acceptFile(int connectedType, std::string_view fileName, std::span<const std::uint8_t> file);

// The kinds that skip the place page, by the file's device type.
bool skipsPlacePage(int fileDeviceType, std::uint8_t kind);

// The file's type text in the current language, as the wizard's file page shows it:
// the kind's text, and " - " and the device type's file suffix where it has one
// (" - Blendara"). Nothing for a kind outside the table.
std::optional<std::string> fileTypeText(std::uint8_t kind, std::uint8_t deviceType);

// The pair and kind tables alone (no length checks), as the wizard's click runs them.
bool typePairAccepted(int connectedType, int fileType, std::uint8_t kind);
bool kindAllowed(int connectedType, std::uint8_t kind);

} // namespace ctl
