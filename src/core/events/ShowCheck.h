// The show check: what will not play as the technician expects. It looks at the unit
// settings and at the records in use (a record is in use when its name is not blank)
// and at what they name, so a new show has no findings.
#pragma once

#include "core/events/ShowModel.h"

#include <string>
#include <vector>

namespace ctl {

struct ShowFinding {
    std::string record;  // "Day program 3", "Unit"
    std::string field;   // "slot 5", "dimmer channel"
    std::string problem; // "names time program 12, which is empty"
    bool operator==(const ShowFinding&) const = default;
};

std::vector<ShowFinding> checkShow(const ShowModel& model);

// "<record>, <field>: <problem>"
std::string findingText(const ShowFinding& finding);

} // namespace ctl
