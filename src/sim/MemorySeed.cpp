/*
 * Fills a memory image with seeded random bytes, then lays readable names and matching status
 * bytes over them for the two families that have item lists. The overlay goes through wire
 * addresses and cursors, while the random fill runs over raw storage, so it also reaches offsets
 * 256 to 263 of paged blocks.
 */
#include "sim/MemorySeed.h"

#include <array>
#include <string>
#include <string_view>

#include "sim/SimRandom.h"

namespace ctl::sim {
namespace {

constexpr std::uint64_t kPatternStream = 3;

// Writes exactly `width` bytes: shorter text is padded with spaces, longer text is cut, so no
// random bytes remain in the field.
void writeAt(MemoryImage& memory, std::uint32_t address, std::string_view text, std::size_t width) {
    auto cursor = memory.at(address);
    for (std::size_t i = 0; i < width; ++i) cursor.write(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
}

void writeByte(MemoryImage& memory, std::uint32_t address, std::uint8_t value) { memory.at(address).write(value); }

// Unit library: slots `first..` at `base + step (n - 1)`, name at 0..15, status at 0x91.
void seedUnits(MemoryImage& memory, std::uint32_t base, std::uint32_t step, int slots) {
    constexpr std::array<std::string_view, 3> kNames = {"Spot 575", "Wash RGB", "Scanner MSD"};
    for (int n = 1; n <= slots; ++n) {
        const std::uint32_t header = base + step * static_cast<std::uint32_t>(n - 1);
        // Slots 1, 2 and 5 get names; kNames.size() stands for an empty slot.
        const std::size_t which = n == 1 ? 0 : n == 2 ? 1 : n == 5 ? 2 : kNames.size();
        const bool occupied = which < kNames.size();
        if (occupied) writeAt(memory, header, kNames[which], 16);
        std::uint8_t status = memory.at(header + 0x91).read();
        // Bit 0 clear marks an occupied slot, set an empty one. The other seven bits keep their
        // random values.
        status = occupied ? static_cast<std::uint8_t>(status & ~1u) : static_cast<std::uint8_t>(status | 1u);
        writeByte(memory, header + 0x91, status);
    }
}

// 32U: status bytes at page 407 (shapes 0, programs 32, sequences 64, presets 96,
// records 128), names on the group's name pages from 446.
void seedDigi32UItems(MemoryImage& memory) {
    constexpr std::uint32_t kStatus = 0x407 * 256;
    constexpr std::array<std::uint32_t, 5> kNamePages = {0x446, 0x448, 0x44A, 0x44C, 0x44E};
    constexpr std::array<std::string_view, 5> kGroupWords = {"Shape", "Program", "Sequence", "Preset", "Record"};
    for (std::uint32_t group = 0; group < 5; ++group) {
        for (std::uint32_t n = 1; n <= 32; ++n) {
            const bool exists = n == 1 || n == 3 || n == 17 || (group == 1 && n == 2);
            // Existing items get a nonzero status that varies with the number: n = 17 gives 127 +
            // 7 + 1 = 135. Absent ones get 0.
            const std::uint8_t status = exists ? static_cast<std::uint8_t>(127 + n % 10 + 1) : 0;
            writeByte(memory, kStatus + 32 * group + (n - 1), status);
            if (exists) {
                const std::string name = std::string(kGroupWords[group]) + " " + std::to_string(n);
                // 32 names of 16 bytes fill two blocks, hence name pages two apart. Item 17 of the
                // first group lands at offset 0 of page 0x447.
                writeAt(memory, kNamePages[group] * 256 + 16 * (n - 1), name, 16);
            }
        }
    }
}

} // namespace

void seedMemoryPattern(MemoryImage& memory, Family family, std::uint64_t seed) {
    SimRandom random = SimRandom::stream(seed, kPatternStream);
    // Must come before the overlays, which it would otherwise overwrite.
    for (std::uint8_t& b : memory.bytes()) b = random.nextByte();
    if (family == Family::Digi32U) {
        seedUnits(memory, 0x05F100, 256, 99);
        seedDigi32UItems(memory);
    }
    if (family == Family::Digi64U) seedUnits(memory, 0x150000, 512, 256);
}

} // namespace ctl::sim
