// What the payload of a data file holds, per controller family: the device memory
// ranges in file order. Each family's definition holds its memory layout; every
// reader, writer and transfer runs it the same way.
//
// Paged families (32U: 264-byte pages at an address step of 256; 64U and QZ1: 528-byte
// pages at a step of 512): a range that starts at offset 0 of a page and covers whole
// pages holds all 264 (or 528) bytes of each page in turn, so its length is pages x
// page size while its address is first page x step. The other families are linear.
#pragma once

#include "core/formats/DataKind.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace ctl {

// The controller families; each is defined in one file of this folder (Family.h).
enum class ControllerFamily : std::uint8_t {
    Digi32U,     // device types 5, 6, 8, 12
    Digi64U,     // device types 18..24, 29..31
    Qz1,         // device types 25, 27, 28
    Halcyra8,    // device type 17
    Dorvik12,    // device type 4
    Kv,          // device types 3, 9; 16-bit addresses
    UnitLibrary, // device types 1, 2, 7: no readable memory, the unit-library download
};

enum class PayloadSource : std::uint8_t {
    Memory,           // `length` bytes of device memory from `address`
    InformationBlock, // the 254-byte block the controller answers to command 09 (KV)
    StepCountByte,    // one byte: the item's step count minus 1, i.e. its status byte
                      // at `address` minus 128 (32U sequences and records)
};

struct PayloadPart {
    PayloadSource source = PayloadSource::Memory;
    std::uint32_t address = 0;
    std::uint32_t length = 0;
    bool operator==(const PayloadPart&) const = default;
};

inline constexpr std::uint32_t kInformationBlockSize = 254;

struct MemoryGeometry {
    bool paged = false;
    std::uint32_t pageSize = 0;    // bytes per page as read: 264 or 528
    std::uint32_t addressStep = 0; // address distance of two pages: 256 or 512
    // The controller's address counter runs through blocks of blockSize bytes at an
    // address step of blockStep; offsets past blockStep are reached only by reading or
    // writing on. A 528-byte page is two blocks of 264.
    std::uint32_t blockSize = 0;
    std::uint32_t blockStep = 0;
};

// A whole-area kind: its payload does not depend on an item number.
struct AreaPayload {
    DataKind kind;
    std::span<const PayloadPart> parts;
};

// A one-item kind with items 1..count.
struct ItemKind {
    DataKind kind;
    int count;
};

// A family's memory: its geometry and the payload of every kind its data files hold.
struct MemoryLayout {
    MemoryGeometry geometry;
    std::span<const AreaPayload> areas;
    std::span<const ItemKind> items;
    // The parts of item n of one of `items` (n already checked against its count).
    std::vector<PayloadPart> (*itemPayload)(DataKind kind, int n) = nullptr;
};

// The payload of `kind` in `family` (item `n` for one-item kinds); nothing when the
// family has no such kind or n is outside 1..count.
std::optional<std::vector<PayloadPart>> payloadParts(ControllerFamily family, DataKind kind, int n = 0);
// Number of items of a one-item kind; 0 when the family lacks it.
int itemCount(ControllerFamily family, DataKind kind);
std::size_t payloadSize(std::span<const PayloadPart> parts);

// Building blocks of the family tables.
namespace memory_map {

// Pages first..last of a paged memory, whole.
constexpr PayloadPart pages(const MemoryGeometry& g, std::uint32_t first, std::uint32_t last) {
    return {PayloadSource::Memory, first * g.addressStep, (last - first + 1) * g.pageSize};
}
constexpr PayloadPart bytes(std::uint32_t address, std::uint32_t length) {
    return {PayloadSource::Memory, address, length};
}

} // namespace memory_map

} // namespace ctl
