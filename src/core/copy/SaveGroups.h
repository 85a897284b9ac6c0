// The groups of data the save wizard and `controller-cli read` offer for a connected
// device type: its family's groups (Family.h), the kind each saves and where a group's
// item list comes from.
//
// The unit-library controllers (1, 2, 7) have no read from the device, so no group is
// offered and the hint says why.
#pragma once

#include <string>
#include <vector>

#include "core/families/SaveGroup.h"

namespace ctl {

// The groups in list order; empty for a type with no read (see noGroupReason).
std::vector<SaveGroup> offeredGroups(int deviceType);
bool groupOffered(int deviceType, SaveGroup group);

ItemListSource itemListSource(int deviceType, SaveGroup group);
// False where the items are saved only together: "All data" and the 32U programs.
bool itemChoiceOffered(int deviceType, SaveGroup group);

// The page-0 hint when a type offers no group at all: why, in the current language.
std::string noGroupReason(int deviceType);

} // namespace ctl
