// The memory operations in a simulated controller's command log, in the terms the
// protocol tables use: byte reads with the number of bytes answered, sector writes and
// EEPROM writes with their data, unit sorts, the KV information read. Address commands
// are folded into the operation they address.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "sim/CommandLog.h"

namespace ctl::test {

struct MemoryOp {
    char kind = '?';           // 'R' read, 'W' sector write, 'E' EEPROM write, 'S' sort, 'I' information,
                               // 'X' any other command
    std::uint32_t address = 0; // EEPROM writes: the EEPROM address
    std::uint32_t length = 0;  // R, I: bytes answered; W, E: data bytes
    const sim::CommandRecord* record = nullptr;
    bool operator==(const MemoryOp& o) const { return kind == o.kind && address == o.address && length == o.length; }
};

inline std::ostream& operator<<(std::ostream& os, const MemoryOp& op) {
    return os << op.kind << " 0x" << std::hex << op.address << std::dec << " " << op.length;
}

inline MemoryOp readOp(std::uint32_t address, std::uint32_t answers) { return {'R', address, answers, nullptr}; }
inline MemoryOp writeOp(std::uint32_t address, std::uint32_t length) { return {'W', address, length, nullptr}; }

// The operations of `log` from record `from` on; address commands (0x0F, and the KV
// EEPROM's 0x07) are left out.
inline std::vector<MemoryOp> memoryOps(const sim::CommandLog& log, std::size_t from = 0) {
    std::vector<MemoryOp> ops;
    for (std::size_t i = from; i < log.size(); ++i) {
        const sim::CommandRecord& r = log[i];
        const auto n = [](const std::vector<std::uint8_t>& v) { return static_cast<std::uint32_t>(v.size()); };
        switch (r.command) {
        case 0x0F: case 0x07: break;
        case 0x12: ops.push_back({'R', r.address, n(r.answers), &r}); break;
        case 0x10: ops.push_back({'W', r.address, n(r.data), &r}); break;
        case 0x08: ops.push_back({'E', r.address, n(r.data), &r}); break;
        case 0x15: ops.push_back({'S', r.address, 0, &r}); break;
        case 0x09: ops.push_back({'I', 0, n(r.answers), &r}); break;
        default: ops.push_back({'X', r.command, n(r.data), &r}); break;
        }
    }
    return ops;
}

} // namespace ctl::test
