/*
 * Reads and edits a sequence directly in its raw record, with no decoded copy to keep in step. The
 * small helpers own the byte layout of the step count and step list, and the list edits go through
 * them, so the count and the entries change together. Positions count from 0. Reading tolerates
 * out-of-range bytes by showing defaults, without changing the record.
 */
#include "core/events/SequenceEditing.h"

#include "core/events/EditingText.h"
#include "core/events/ShowRecords.h"

#include <algorithm>

namespace ctl {
namespace {

constexpr std::size_t kStepCountByte = 20;
constexpr std::size_t kFirstStepByte = 32;
constexpr std::uint8_t kNoStepsByte = 255;

// The byte holds the count less one: 0 means 1 step and 98 means 99. Anything from 99 up,
// including the 255 written for an empty list, reads as no steps.
int stepCount(const SequenceRecord& r) { return r[kStepCountByte] < kMaxSequenceSteps ? r[kStepCountByte] + 1 : 0; }
void setStepCount(SequenceRecord& r, int count) {
    r[kStepCountByte] = count == 0 ? kNoStepsByte : static_cast<std::uint8_t>(count - 1);
}
// Entries are two bytes, high byte first: position 3 lies at bytes 38 and 39, and the pair 1, 44
// means index 300. Callers must keep the position within the list, as nothing is checked here.
int stepIndex(const SequenceRecord& r, int position) {
    const std::size_t at = kFirstStepByte + 2 * static_cast<std::size_t>(position);
    return (r[at] << 8) | r[at + 1];
}
void setStepIndex(SequenceRecord& r, int position, int index) {
    const std::size_t at = kFirstStepByte + 2 * static_cast<std::size_t>(position);
    r[at] = static_cast<std::uint8_t>(index >> 8);
    r[at + 1] = static_cast<std::uint8_t>(index);
}
void swapSteps(SequenceRecord& r, int a, int b) {
    const int first = stepIndex(r, a);
    setStepIndex(r, a, stepIndex(r, b));
    setStepIndex(r, b, first);
}

} // namespace

SequenceFields sequenceFields(const SequenceRecord& r) {
    SequenceFields f;
    f.stepCount = stepCount(r);
    f.minutes = r[16] <= kStepMinutesMax ? r[16] : 0;
    f.seconds = r[17] <= kStepSecondsMax ? r[17] : 0;
    // Comes after the range checks, so a stored 70 minutes and 0 seconds shows as 0:01, never as
    // no time at all.
    if (f.minutes == 0 && f.seconds == 0) f.seconds = 1;
    f.dimmer = r[18];
    f.dimmerOverridden = r[18] != 0;
    f.speed = r[19];
    f.speedOverridden = r[19] != 255;
    for (int i = 0; i < f.stepCount; ++i) f.sceneIndexes.push_back(stepIndex(r, i));
    return f;
}

std::vector<std::string> sequenceStepTexts(const SequenceRecord& record, const std::vector<std::string>& sceneNames) {
    std::vector<std::string> texts;
    for (int index : sequenceFields(record).sceneIndexes) {
        texts.push_back(index < static_cast<int>(sceneNames.size()) ? sceneNames[index] : std::string(kEmptyRowText));
    }
    return texts;
}

void setSequenceName(SequenceRecord& record, const std::string& name) {
    const auto bytes = encodeShowName(name, kShowNameWidth);
    std::copy(bytes.begin(), bytes.end(), record.begin());
}

bool appendStep(SequenceRecord& r, int sceneIndex) {
    const int count = stepCount(r);
    if (count >= kMaxSequenceSteps) return false;
    setStepIndex(r, count, std::clamp(sceneIndex, 0, 0xFFFF));
    setStepCount(r, count + 1);
    return true;
}

int moveStepUp(SequenceRecord& r, int position) {
    // The first step has nowhere to go, and positions outside the list are handed back unchanged.
    if (position < 1 || position >= stepCount(r)) return position;
    swapSteps(r, position, position - 1);
    return position - 1;
}

int moveStepDown(SequenceRecord& r, int position) {
    if (position < 0 || position + 1 >= stepCount(r)) return position;
    swapSteps(r, position, position + 1);
    return position + 1;
}

int deleteStep(SequenceRecord& r, int position) {
    const int count = stepCount(r);
    if (position < 0 || position >= count) return -1;
    // Copies forward from the gap, so each entry is read before it is overwritten.
    for (int i = position; i + 1 < count; ++i) setStepIndex(r, i, stepIndex(r, i + 1));
    setStepIndex(r, count - 1, 0);
    setStepCount(r, count - 1);
    if (count - 1 == 0) return -1;
    // Deleting position 2 of 3 steps returns 1, the new last step; deleting position 0 returns 0,
    // where the following step now sits.
    return std::min(position, count - 2);
}

int setStepMinutes(SequenceRecord& r, int minutes) {
    r[16] = static_cast<std::uint8_t>(std::clamp(minutes, 0, kStepMinutesMax));
    // Seconds above 59 count as 0 here because sequenceFields reads them so.
    if (r[16] == 0 && (r[17] == 0 || r[17] > kStepSecondsMax)) r[17] = 1;
    return r[17];
}

void setStepSeconds(SequenceRecord& r, int seconds) {
    r[17] = static_cast<std::uint8_t>(std::clamp(seconds, 0, kStepSecondsMax));
}

void setDimmerOverride(SequenceRecord& r, bool ticked, int value) {
    // 0 is the mark for no override, so a ticked value starts at 1.
    r[18] = ticked ? static_cast<std::uint8_t>(std::clamp(value, kDimmerOverrideMin, 255)) : 0;
}

void setSpeedOverride(SequenceRecord& r, bool ticked, int value) {
    // 255 is the mark for no override, so a ticked value ends at 254.
    r[19] = ticked ? static_cast<std::uint8_t>(std::clamp(value, 0, kSpeedOverrideMax)) : 255;
}

int nextPreviewStep(int position, int stepCount) {
    if (stepCount <= 0) return -1;
    // A negative position, such as no selection, starts the preview at the first step.
    return position + 1 >= stepCount || position < 0 ? 0 : position + 1;
}

} // namespace ctl
