// Where a transfer that lost its line starts again, by its family's rule: the unit its
// memory is read and written in, and what its commands need before a read. Every
// restart address and file offset is counted from the step's own start, at a position
// the job and step tables use: a page start of a paged memory (32U: address p x 256 is
// file offset p x 264; 64U and QZ1: p x 512 is p x 528), a unit of a linear one, or
// the step's start.
//
// Reads: a read phase restarts at the page (unit) start at or before the last byte
// that arrived; at its own start, the load the job table puts before it comes first.
// A phase of a linear family that follows a load restarts at that load. Loads, the KV
// information phase (no address) and the list jobs restart whole. A resumed read
// re-reads what it must trust before it goes on: the family's list and index pages it
// kept, and the last complete unit.
//
// Copies: a sector write from the file restarts at the page (unit) start at or before
// its last handshaked data byte; every other step restarts whole, with the transfer
// buffer as the step found it. The unit library's profile download restarts whole.
// Before a copy goes on, the last complete unit before the restart is read back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/families/ReadJobs.h"
#include "core/families/TransferPlan.h"

namespace ctl {

struct Family;

// A memory area a resumed read re-reads whenever it kept it: a list or index page, or
// (kind Information) the KV information block.
struct IndexArea {
    ReadPhaseKind kind = ReadPhaseKind::Memory;
    std::uint32_t address = 0;
    std::uint32_t length = 0;
};

// The unit of the linear memories (Halcyra 8, Dorvik 12, KV) inside a long phase or write.
inline constexpr std::uint32_t kLinearRestartUnit = 256;

struct RestartRule {
    // Linear memories: long phases and writes restart every `linearUnit` bytes from
    // their own start. 0 for the paged memories, whose unit is their page.
    std::uint32_t linearUnit = 0;
    std::span<const IndexArea> indexAreas = {};
    // The copies restart whole (the unit library's profile download has no addresses).
    bool copiesWhole = false;
};

// A position in a read job: a phase, and the answers of it that count as read.
struct ReadPosition {
    std::size_t phase = 0;
    std::uint32_t offset = 0;
    bool operator==(const ReadPosition&) const = default;
};

// Where a read that got `reached.offset` answers into phase `reached.phase` starts again.
ReadPosition readRestart(const Family& family, const ReadWindow& window, const ReadJob& job, ReadPosition reached);
// The phases a read from `from` on sends: the first one shortened, its address taken
// from its own start. The leading byte goes only with a read from the very start.
ReadJob readJobFrom(const Family& family, const ReadJob& job, ReadPosition from);
// The file bytes the job has written before `at` (its leading byte included).
std::uint64_t fileBytesBefore(const ReadJob& job, ReadPosition at);

// What a resumed read re-reads to trust the kept bytes: a job whose file answers, in
// order, must equal the kept file bytes of `ranges`.
struct KeptRange {
    std::uint64_t fileOffset = 0;
    std::uint32_t length = 0;
    bool operator==(const KeptRange&) const = default;
};
struct ReadCheck {
    ReadJob job;
    std::vector<KeptRange> ranges;
};
// Within a run, after the same controller answered again seconds later, the last unit
// alone is re-read (indexAreas false).
ReadCheck readCheck(const Family& family, const ReadWindow& window, const ReadJob& job, ReadPosition from,
                    bool indexAreas = true);
// The handshake bytes a run of the job sends before `at` (commands, addresses, clocks).
std::uint64_t bytesSentBefore(const ReadWindow& window, const ReadJob& job, ReadPosition at);

// A position in a copy plan: a step, and its data bytes that count as delivered.
struct CopyPosition {
    std::size_t step = 0;
    std::uint32_t offset = 0;
    bool operator==(const CopyPosition&) const = default;
};

// Where a copy whose step `step` had `delivered` data bytes handshaked starts again.
CopyPosition copyRestart(const Family& family, const TransferPlan& plan, std::size_t step, std::size_t delivered);
// The steps a copy from `from` on sends; a step restarted inside gets the address and
// file offset of that point, counted from its own start.
TransferPlan copyPlanFrom(const Family& family, const TransferPlan& plan, CopyPosition from);
// The bytes of the file a copy restarted at `from` wrote last before it, to read back
// first: the unit before the restart point in its step, or the last unit of the step
// before when that is a write from the file. Nothing at a sort or a step of another kind.
struct WrittenUnit {
    std::uint32_t address = 0;
    std::uint32_t fileOffset = 0;
    std::uint32_t length = 0;
};
std::optional<WrittenUnit> copyCheckUnit(const Family& family, const TransferPlan& plan, CopyPosition from);

// Whether a step's data comes from the file and can restart inside itself.
bool restartsInside(const TransferStep& step);

} // namespace ctl
