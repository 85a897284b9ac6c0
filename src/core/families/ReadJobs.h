// Read jobs: what the read windows fetch from a controller, as constant tables.
//
// A job is a fixed series of phases; each phase reads one run of consecutive bytes from
// one device address and sends them to the file, to a position of the transfer buffer,
// or (a "load") one byte to a scratch position that nothing uses: the paged
// controllers need a page read once before a read that starts inside it. The KV family
// begins every job with an information phase (command 09, 254 answers).
//
// Tables hold phase templates: the address may depend on the item number n of a
// one-item job (itemStride) and on the repetition k of a list job (repeatStride), so
// every family's jobs stay data. resolveReadJob() turns a template into the phases one
// run sends.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/Result.h"
#include "core/link/OpFlags.h"
#include "core/families/MemoryMap.h"
#include "core/families/Steps.h"
#include "core/families/TransferPlan.h"

namespace ctl {

enum class ReadPhaseKind : std::uint8_t {
    Memory,      // 0F and the address, then 12 (mark) and 12 (space) clocks
    Load,        // one byte from the page of the address, into the scratch position
    Information, // 09 (mark), then 09 (space) clocks: the KV information block
};

enum class ReadTarget : std::uint8_t { File, Buffer };

// Transfer buffer positions are 1-based here, as the item-list layouts give them.
inline constexpr std::uint32_t kScratchPosition = 1998;

struct ReadPhaseTemplate {
    ReadPhaseKind kind = ReadPhaseKind::Memory;
    std::uint32_t address = 0;
    std::uint32_t count = 1; // bytes read (answers)
    ReadTarget target = ReadTarget::File;
    std::uint32_t bufferPosition = 0;  // 1-based, for ReadTarget::Buffer
    std::uint32_t itemStride = 0;      // address += itemStride x (n - 1)
    std::uint32_t repeatStride = 0;    // address += repeatStride x k
    std::uint32_t bufferRepeatStride = 0; // bufferPosition += bufferRepeatStride x k
};

// Shorthands for the family tables.
namespace read_table {
constexpr ReadPhaseTemplate file(std::uint32_t address, std::uint32_t count, std::uint32_t itemStride = 0) {
    return {ReadPhaseKind::Memory, address, count, ReadTarget::File, 0, itemStride, 0, 0};
}
constexpr ReadPhaseTemplate load(std::uint32_t address, std::uint32_t itemStride = 0) {
    return {ReadPhaseKind::Load, address, 1, ReadTarget::Buffer, kScratchPosition, itemStride, 0, 0};
}
constexpr ReadPhaseTemplate buffer(std::uint32_t address, std::uint32_t count, std::uint32_t position,
                                   std::uint32_t repeatStride = 0, std::uint32_t positionStride = 0,
                                   std::uint32_t itemStride = 0) {
    return {ReadPhaseKind::Memory, address, count, ReadTarget::Buffer, position, itemStride, repeatStride,
            positionStride};
}
inline constexpr ReadPhaseTemplate kInformation{ReadPhaseKind::Information, 0, 254, ReadTarget::File, 0, 0, 0, 0};
} // namespace read_table

struct ReadJobDefinition {
    std::string_view name;       // the job string ("OsszesAdatFaljba", ...)
    std::uint32_t expectedTotal; // shown as the progress total
    std::span<const ReadPhaseTemplate> phases;
    int items = 0;               // one-item jobs: n runs 1 .. items (0: no item)
    int repeat = 1;              // list jobs: the phases run for k = 0 .. repeat - 1
    bool stepByteFirst = false;  // the item's step count minus 1 goes to the file first
    bool listJob = false;        // fills the transfer buffer; cannot be cancelled
};

// What a window's title names after its own words and " - ".
enum class TitleStyle : std::uint8_t {
    OperationName, // the operation-table name of the connected type
    DisplayName,   // the device's display name (Tobrin for a Dorvik 12 of manufacturer 2)
    Plain,         // nothing: the window's words alone
};

// A family's read window ("Data copy from device"): its flag, title, addressing and jobs.
struct ReadWindow {
    OpFlag flag;
    TitleStyle title;
    int addressBytes;             // 3, or 2 for the KV family (16-bit addresses)
    std::uint32_t loadPageMask;   // a load reads address & mask (paged: offset 0 of the page)
    std::span<const ReadJobDefinition> jobs;
};

// Linear memories: a load reads the address itself.
inline constexpr std::uint32_t kLinearLoadMask = ~std::uint32_t{0};

// A phase as one run sends it.
struct ReadPhase {
    ReadPhaseKind kind = ReadPhaseKind::Memory;
    std::uint32_t address = 0;
    std::uint32_t count = 0;
    ReadTarget target = ReadTarget::File;
    std::uint32_t bufferPosition = 0;
    bool operator==(const ReadPhase&) const = default;
};

struct ReadJob {
    std::string name;
    std::vector<ReadPhase> phases;
    std::uint32_t expectedTotal = 0;
    std::optional<std::uint8_t> leadingByte; // written to the file before the first phase
    bool listJob = false;
};

// What a one-item job needs from the chosen list entry.
struct ReadItem {
    int number = 0;       // n: the number at the start of the entry (for the item-list job
                          // the group: 1 shapes, 2 programs, 3 sequences, 4 presets, 5 records)
    int stepsMinusOne = 0; // s: the steps shown in the entry minus 1 (sequences, records)
};

const ReadJobDefinition* findReadJob(const ReadWindow& window, std::string_view jobName);

// The phases of `jobName` in the read window; for one-item jobs `item` names the item.
// Fails for a job the window has no table for or an item number out of 1..count.
Result<ReadJob> resolveReadJob(const ReadWindow& window, std::string_view jobName, ReadItem item = {});

// The steps one run of the job sends, for the engine: per phase the set-address command
// 0F (mark) and the address bytes low first (space), then the clocks 12, the first with
// mark parity, each answered once (count answers: a read phase ends at count + 4
// cycles); the KV information phase sends 09 (mark) and then 09 (space) clocks. The
// answers go to the file or to their buffer positions; the leading byte comes first.
TransferPlan readPlan(const ReadWindow& window, const ReadJob& job);

// Bytes one run of the job sends (commands, addresses, clocks) and answers it takes.
std::uint64_t bytesSent(const ReadWindow& window, const ReadJob& job);
std::uint64_t fileByteCount(const ReadJob& job);

// The list jobs of the 32U and 64U families.
inline constexpr std::string_view kUnitListJob = "EgysegLetezesNevek";
inline constexpr std::string_view kItemListJob = "EsemenyLetezesNevek";

} // namespace ctl
