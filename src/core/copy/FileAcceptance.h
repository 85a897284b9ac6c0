// The file-to-device wizard's acceptance test and its place-page skip table, with the
// checks that keep a file from being sent when the copy would go wrong: every length
// the file states and its size are checked against its kind before the first byte.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/common/Result.h"
#include "core/copy/UpgradeWindow.h"

namespace ctl {

struct AcceptedFile {
    std::uint8_t kind = 0;
    std::uint8_t deviceType = 0;
    // The window that runs the copy; nullptr for the unit-library download (file types
    // 0, 1, 2, 7).
    const UpgradeWindow* window = nullptr;
    bool needsPlace = false; // the wizard shows its place page
};

// The name ends in "bin" or "BIN" (the file page's rule).
bool hasCopyableName(std::string_view fileName);

// The wizard's test (signature, type pair, kind) and the checks of the file's stated
// lengths. The error says why the file is refused.
Result<AcceptedFile> acceptFile(int connectedType, std::string_view fileName, std::span<const std::uint8_t> file);

// The kinds that skip the place page, by the file's device type.
bool skipsPlacePage(int fileDeviceType, std::uint8_t kind);

// The pair and kind tables alone (no length checks), as the wizard's click runs them.
bool typePairAccepted(int connectedType, int fileType, std::uint8_t kind);
bool kindAllowed(int connectedType, std::uint8_t kind);

} // namespace ctl
