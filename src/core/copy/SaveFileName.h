// The file name the save wizard proposes: the group's text, for one item "-" and the
// item's name, then ".bin". Item names come from the controller, so the name is made
// safe for Linux and Windows file systems: path separators, "..", control characters
// and : < > " | ? * become "_", trailing dots and blanks are trimmed, and a Windows
// reserved device name (CON, NUL, COM1, ...) gets a "_" in front. Where two items of a
// list would propose the same name (the numbered lists), " (N)" adds the item number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/copy/SaveGroups.h"

namespace ctl {

struct ProposedItem {
    std::string name; // the list entry's name, trailing blanks trimmed
    int number = 0;
    bool nameShared = false; // another item of the list has the same name
};

std::string proposedFileName(SaveGroup group, const std::optional<ProposedItem>& item);

// A file name (without folder) made safe as described above; never empty.
std::string safeFileName(std::string_view name);

} // namespace ctl
