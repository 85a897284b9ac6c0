#include "core/families/ReadJobs.h"

namespace ctl {

const ReadJobDefinition* findReadJob(const ReadWindow& window, std::string_view jobName) {
    for (const ReadJobDefinition& job : window.jobs) {
        if (job.name == jobName) return &job;
    }
    return nullptr;
}

Result<ReadJob> resolveReadJob(const ReadWindow& window, std::string_view jobName, ReadItem item) {
    const ReadJobDefinition* definition = findReadJob(window, jobName);
    if (!definition) return makeError("The connected controller has no read job \"" + std::string(jobName) + "\".");
    if (definition->items > 0 && (item.number < 1 || item.number > definition->items)) {
        return makeError("Item " + std::to_string(item.number) + " does not exist: \"" + std::string(jobName) +
                         "\" reads items 1 to " + std::to_string(definition->items) + ".");
    }
    ReadJob job;
    job.name = std::string(jobName);
    job.expectedTotal = definition->expectedTotal;
    job.listJob = definition->listJob;
    if (definition->stepByteFirst) job.leadingByte = static_cast<std::uint8_t>(item.stepsMinusOne);
    const std::uint32_t n = definition->items > 0 ? static_cast<std::uint32_t>(item.number - 1) : 0;
    for (int k = 0; k < definition->repeat; ++k) {
        const auto rk = static_cast<std::uint32_t>(k);
        for (const ReadPhaseTemplate& t : definition->phases) {
            ReadPhase phase{t.kind, t.address + t.itemStride * n + t.repeatStride * rk, t.count, t.target,
                            t.bufferPosition + t.bufferRepeatStride * rk};
            if (phase.kind == ReadPhaseKind::Load) phase.address &= window.loadPageMask;
            job.phases.push_back(phase);
        }
    }
    return job;
}

std::uint64_t bytesSent(const ReadWindow& window, const ReadJob& job) {
    std::uint64_t sent = 0;
    for (const ReadPhase& phase : job.phases) {
        const int prefix = phase.kind == ReadPhaseKind::Information ? 1 : 1 + window.addressBytes;
        sent += static_cast<std::uint64_t>(prefix) + phase.count;
    }
    return sent;
}

std::uint64_t fileByteCount(const ReadJob& job) {
    std::uint64_t bytes = job.leadingByte ? 1 : 0;
    for (const ReadPhase& phase : job.phases) {
        if (phase.target == ReadTarget::File && phase.kind != ReadPhaseKind::Load) bytes += phase.count;
    }
    return bytes;
}

} // namespace ctl
