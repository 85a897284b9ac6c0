#include "core/families/ReadJobs.h"

#include "core/formats/DeviceAddressText.h"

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

namespace {

// "OsszesAdatFaljba 2/3: read 043000, 8448 bytes", for the line trace.
std::string phaseLabel(const ReadJob& job, std::size_t index) {
    const ReadPhase& phase = job.phases[index];
    std::string name = job.name + " " + std::to_string(index + 1) + "/" + std::to_string(job.phases.size()) + ": ";
    switch (phase.kind) {
    case ReadPhaseKind::Memory:
        return name + "read " + deviceAddressText(phase.address) + ", " + std::to_string(phase.count) + " bytes";
    case ReadPhaseKind::Load: return name + "load " + deviceAddressText(phase.address);
    case ReadPhaseKind::Information: return name + "information, " + std::to_string(phase.count) + " bytes";
    }
    return name;
}

} // namespace

TransferPlan readPlan(const ReadWindow& window, const ReadJob& job) {
    TransferPlan plan;
    plan.direction = TransferDirection::FromDevice;
    plan.total = job.expectedTotal;
    plan.jobName = job.name;
    plan.cancellable = !job.listJob;
    if (job.leadingByte) plan.leadingFileBytes.push_back(*job.leadingByte);
    for (std::size_t i = 0; i < job.phases.size(); ++i) {
        const ReadPhase& phase = job.phases[i];
        TransferStep step;
        step.address = phase.address;
        step.label = phaseLabel(job, i);
        if (phase.kind == ReadPhaseKind::Information) {
            step.mode = StepMode::InformationRead;
            step.head.push_back(markByte(kCmdInformation));
            step.body = stepBody(BodySource::Answers, 0, phase.count);
            step.body.value = kCmdInformation;
        } else {
            step.mode = StepMode::ByteRead;
            step.head.push_back(markByte(kCmdSetAddress));
            for (int i = 0; i < window.addressBytes; ++i) {
                step.head.push_back(spaceByte(static_cast<std::uint8_t>(phase.address >> (8 * i))));
            }
            step.body = stepBody(BodySource::Answers, phase.bufferPosition == 0 ? 0 : phase.bufferPosition - 1, phase.count);
            step.body.value = kCmdByteRead;
            step.body.firstClockIsCommand = true;
        }
        const bool toFile = phase.target == ReadTarget::File && phase.kind != ReadPhaseKind::Load;
        step.body.answersTo = toFile ? AnswerTarget::File : AnswerTarget::Buffer;
        plan.steps.push_back(std::move(step));
    }
    return plan;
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
