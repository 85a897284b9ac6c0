#include "core/families/Restart.h"

#include <algorithm>

#include "core/families/Family.h"

namespace ctl {
namespace {

const MemoryGeometry& geometryOf(const Family& family) { return family.memory.geometry; }

bool paged(const Family& family) {
    const MemoryGeometry& g = geometryOf(family);
    return g.paged && g.blockSize > 0 && g.blockStep > 0 && g.pageSize >= g.blockSize;
}

// The address of the byte `offset` bytes into a run from `address`: a paged memory's
// address counter runs through its blocks, a linear one counts on.
std::uint32_t addressAt(const Family& family, std::uint32_t address, std::uint32_t offset) {
    if (!paged(family)) return address + offset;
    const MemoryGeometry& g = geometryOf(family);
    const std::uint32_t at = address % g.blockStep + offset;
    return (address / g.blockStep + at / g.blockSize) * g.blockStep + at % g.blockSize;
}

// Where a run from `address` reaches the next unit start, and the unit's size (0: the
// family has no unit inside a run).
std::uint32_t unitSize(const Family& family) {
    return paged(family) ? geometryOf(family).pageSize : family.restart.linearUnit;
}

std::uint32_t firstUnitStart(const Family& family, std::uint32_t address) {
    if (!paged(family)) return family.restart.linearUnit;
    const MemoryGeometry& g = geometryOf(family);
    const std::uint32_t blocksPerPage = g.pageSize / g.blockSize;
    const std::uint32_t block = address / g.blockStep;
    const std::uint32_t nextPage = (block / blocksPerPage + 1) * blocksPerPage;
    return (nextPage - block) * g.blockSize - address % g.blockStep;
}

// The last unit start of a run from `address` at or before `reached` (the run's own
// start is one).
std::uint32_t unitStartAtOrBefore(const Family& family, std::uint32_t address, std::uint32_t reached) {
    const std::uint32_t size = unitSize(family);
    const std::uint32_t first = firstUnitStart(family, address);
    if (size == 0 || reached < first) return 0;
    return first + (reached - first) / size * size;
}

std::uint32_t unitStartBefore(const Family& family, std::uint32_t address, std::uint32_t end) {
    return end == 0 ? 0 : unitStartAtOrBefore(family, address, end - 1);
}

bool isFileRead(const ReadPhase& phase) {
    return phase.kind == ReadPhaseKind::Memory && phase.target == ReadTarget::File;
}

bool toFile(const ReadPhase& phase) { return phase.target == ReadTarget::File && phase.kind != ReadPhaseKind::Load; }

// A paged read from inside a page needs that page read once before it.
bool startsInsidePage(const ReadWindow& window, const ReadPhase& phase) {
    return phase.kind == ReadPhaseKind::Memory && (phase.address & window.loadPageMask) != phase.address;
}

// The last load of the job at or before phase `q`.
std::optional<std::size_t> loadAtOrBefore(const ReadJob& job, std::size_t q) {
    for (std::size_t i = std::min(q + 1, job.phases.size()); i-- > 0;) {
        if (job.phases[i].kind == ReadPhaseKind::Load) return i;
    }
    return std::nullopt;
}

// A restart at the start of phase `q`, with what the table sends before it: a linear
// family's phase after a load goes back to that load; a paged read from inside a page
// goes back to the load before it, or to the read of that page just before it.
ReadPosition phaseStart(const Family& family, const ReadWindow& window, const ReadJob& job, std::size_t q) {
    if (q >= job.phases.size()) return {job.phases.size(), 0};
    if (!paged(family)) {
        if (auto load = loadAtOrBefore(job, q)) return {*load, 0};
        return {q, 0};
    }
    while (q > 0 && startsInsidePage(window, job.phases[q])) {
        --q;
        if (job.phases[q].kind == ReadPhaseKind::Load) break;
    }
    return {q, 0};
}

} // namespace

ReadPosition readRestart(const Family& family, const ReadWindow& window, const ReadJob& job, ReadPosition reached) {
    if (job.listJob) return {};
    const std::size_t p = reached.phase;
    if (p >= job.phases.size()) return {job.phases.size(), 0};
    const ReadPhase& phase = job.phases[p];
    if (!isFileRead(phase)) return phaseStart(family, window, job, p); // loads and the information phase: whole
    if (reached.offset >= phase.count) return phaseStart(family, window, job, p + 1);
    if (!paged(family) && loadAtOrBefore(job, p)) return phaseStart(family, window, job, p);
    const std::uint32_t offset = unitStartAtOrBefore(family, phase.address, reached.offset);
    if (offset == 0) return phaseStart(family, window, job, p);
    return {p, offset};
}

ReadJob readJobFrom(const Family& family, const ReadJob& job, ReadPosition from) {
    ReadJob rest = job;
    const std::size_t first = std::min(from.phase, job.phases.size());
    rest.phases.assign(job.phases.begin() + static_cast<std::ptrdiff_t>(first), job.phases.end());
    if (from != ReadPosition{}) rest.leadingByte.reset();
    if (from.offset > 0 && !rest.phases.empty()) {
        ReadPhase& phase = rest.phases.front();
        const std::uint32_t offset = std::min(from.offset, phase.count);
        phase.address = addressAt(family, phase.address, offset);
        phase.count -= offset;
    }
    return rest;
}

std::uint64_t fileBytesBefore(const ReadJob& job, ReadPosition at) {
    std::uint64_t bytes = job.leadingByte ? 1 : 0;
    for (std::size_t i = 0; i < job.phases.size() && i <= at.phase; ++i) {
        if (!toFile(job.phases[i])) continue;
        bytes += i < at.phase ? job.phases[i].count : std::min(at.offset, job.phases[i].count);
    }
    return bytes;
}

std::uint64_t bytesSentBefore(const ReadWindow& window, const ReadJob& job, ReadPosition at) {
    std::uint64_t sent = 0;
    for (std::size_t i = 0; i < job.phases.size() && i <= at.phase; ++i) {
        const ReadPhase& phase = job.phases[i];
        const std::uint64_t head = phase.kind == ReadPhaseKind::Information ? 1 : 1 + window.addressBytes;
        if (i < at.phase) {
            sent += head + phase.count;
        } else if (at.offset > 0) {
            sent += head + std::min(at.offset, phase.count);
        }
    }
    return sent;
}

ReadCheck readCheck(const Family& family, const ReadWindow& window, const ReadJob& job, ReadPosition from,
                    bool indexAreas) {
    ReadCheck check;
    check.job.name = job.name;
    const auto addRead = [&](std::size_t i, std::uint32_t start, std::uint32_t length) {
        const ReadPhase& phase = job.phases[i];
        const KeptRange range{fileBytesBefore(job, {i, start}), length};
        if (length == 0 || std::find(check.ranges.begin(), check.ranges.end(), range) != check.ranges.end()) return;
        if (phase.kind == ReadPhaseKind::Information) {
            check.job.phases.push_back({ReadPhaseKind::Information, 0, length, ReadTarget::File, 0});
        } else {
            const std::uint32_t address = addressAt(family, phase.address, start);
            if (paged(family)) {
                if ((address & window.loadPageMask) != address) {
                    check.job.phases.push_back(
                        {ReadPhaseKind::Load, address & window.loadPageMask, 1, ReadTarget::Buffer, kScratchPosition});
                }
            } else if (auto load = loadAtOrBefore(job, i)) {
                check.job.phases.push_back(job.phases[*load]);
            }
            check.job.phases.push_back({ReadPhaseKind::Memory, address, length, ReadTarget::File, 0});
        }
        check.job.expectedTotal += length;
        check.ranges.push_back(range);
    };

    // The list and index pages kept.
    const std::size_t kept = indexAreas ? std::min(from.phase + 1, job.phases.size()) : 0;
    for (std::size_t i = 0; i < kept; ++i) {
        const ReadPhase& phase = job.phases[i];
        const std::uint32_t have = i < from.phase ? phase.count : std::min(from.offset, phase.count);
        if (!toFile(phase) || have == 0) continue;
        for (const IndexArea& area : family.restart.indexAreas) {
            if (area.kind != phase.kind) continue;
            if (area.kind == ReadPhaseKind::Information) {
                if (have == phase.count) addRead(i, 0, have);
                continue;
            }
            // The area's place in the run, through the blocks of a paged memory.
            std::int64_t position = std::int64_t{area.address} - phase.address;
            if (paged(family)) {
                const MemoryGeometry& g = geometryOf(family);
                position = (std::int64_t{area.address / g.blockStep} - phase.address / g.blockStep) * g.blockSize +
                           area.address % g.blockStep - phase.address % g.blockStep;
            }
            const std::int64_t start = std::max<std::int64_t>(0, position);
            const std::int64_t end = std::min<std::int64_t>(position + area.length, have);
            if (end > start) addRead(i, static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start));
        }
    }

    // The last complete unit before the restart.
    if (from.phase < job.phases.size() && from.offset > 0 && isFileRead(job.phases[from.phase])) {
        const std::uint32_t start = unitStartBefore(family, job.phases[from.phase].address, from.offset);
        addRead(from.phase, start, from.offset - start);
    } else {
        for (std::size_t i = std::min(from.phase, job.phases.size()); i-- > 0;) {
            const ReadPhase& phase = job.phases[i];
            if (!isFileRead(phase)) continue;
            const std::uint32_t start = unitStartBefore(family, phase.address, phase.count);
            addRead(i, start, phase.count - start);
            break;
        }
    }
    return check;
}

bool restartsInside(const TransferStep& step) {
    return step.mode == StepMode::SectorWrite && step.phaseFlag == 0 && step.body.source == BodySource::File &&
           step.body.passes == 1 && !step.body.unscramble;
}

CopyPosition copyRestart(const Family& family, const TransferPlan& plan, std::size_t step, std::size_t delivered) {
    if (family.restart.copiesWhole) return {};
    if (step >= plan.steps.size()) return {plan.steps.size(), 0};
    const TransferStep& s = plan.steps[step];
    if (!restartsInside(s)) return {step, 0};
    if (delivered >= s.body.length) return {step + 1, 0};
    return {step, unitStartAtOrBefore(family, s.address, static_cast<std::uint32_t>(delivered))};
}

TransferPlan copyPlanFrom(const Family& family, const TransferPlan& plan, CopyPosition from) {
    TransferPlan rest = plan;
    const std::size_t first = std::min(from.step, plan.steps.size());
    rest.steps.assign(plan.steps.begin() + static_cast<std::ptrdiff_t>(first), plan.steps.end());
    if (from.offset == 0 || rest.steps.empty()) return rest;
    TransferStep& step = rest.steps.front();
    const std::uint32_t offset = std::min(from.offset, step.body.length);
    step.address = addressAt(family, step.address, offset);
    step.body.offset += offset;
    step.body.length -= offset;
    step.label.clear();
    // The address bytes follow the set-address command up to the next command byte.
    for (std::size_t i = 1, k = 0; i < step.head.size() && step.head[i].parity == Parity::Space; ++i, ++k) {
        step.head[i].byte = static_cast<std::uint8_t>(step.address >> (8 * k));
    }
    return rest;
}

std::optional<WrittenUnit> copyCheckUnit(const Family& family, const TransferPlan& plan, CopyPosition from) {
    const auto unitOf = [&](const TransferStep& step, std::uint32_t end) {
        const std::uint32_t start = unitStartBefore(family, step.address, end);
        return WrittenUnit{addressAt(family, step.address, start), step.body.offset + start, end - start};
    };
    if (from.step < plan.steps.size() && from.offset > 0) return unitOf(plan.steps[from.step], from.offset);
    if (from.step == 0 || from.step > plan.steps.size()) return std::nullopt;
    if (from.step < plan.steps.size() && plan.steps[from.step].mode == StepMode::SortUnits) return std::nullopt;
    const TransferStep& before = plan.steps[from.step - 1];
    if (!restartsInside(before) || before.body.length == 0) return std::nullopt;
    return unitOf(before, before.body.length);
}

} // namespace ctl
