// What a simulated controller understood of the line, one record per command: the
// command byte, the address it worked at, its guard bytes, the bytes that followed
// them and what it answered, as the controller decoded them. Tests record it and
// compare it with tables typed from the protocol; a controller that refused or broke
// on a command says why in the record's note.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ctl::sim {

struct CommandRecord {
    std::uint8_t command = 0;
    // The address counter when the command began; for the address command (0x0F) the
    // address it set, and for the KV EEPROM address command (0x07) its one byte.
    std::uint32_t address = 0;
    std::vector<std::uint8_t> guards;  // the space-parity bytes taken as guards
    std::vector<std::uint8_t> data;    // the space-parity bytes after the guards
    std::vector<std::uint8_t> answers; // every byte the controller answered
    // Empty while the controller did what the command asked; otherwise what it made of
    // it ("wrong guard byte 3", "unknown command", "stale bytes of block 0x407", ...).
    std::string note;

    bool operator==(const CommandRecord&) const = default;
};

using CommandLog = std::vector<CommandRecord>;

} // namespace ctl::sim
