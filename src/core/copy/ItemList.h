// The lists of what a controller holds, as the copy wizards show them: the projector
// units of the unit library and the numbered items (shapes, programs, sequences,
// presets, records) of a group. Both copy directions and the command-line tool's
// `list` produce them from the bytes a list read leaves in the transfer buffer.
#pragma once

#include <optional>
#include <string>

namespace ctl {

// One slot of a controller's projector-unit library.
struct UnitSlotEntry {
    int slot = 0;     // 1-based slot number
    std::string name; // the controller's own name, display characters decoded, trailing blanks trimmed
    bool free = true; // status bit 0 set: nothing stored in the slot
};

// One numbered item of a group (shape, program, sequence, preset or record).
struct ItemListEntry {
    int number = 0;           // 1-based item number
    std::string name;         // as UnitSlotEntry::name
    std::optional<int> steps; // number of steps; none for groups without steps (shapes, presets)
    bool exists = false;      // status 128 or more
};

} // namespace ctl
