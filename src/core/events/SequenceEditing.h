// Editing rules of the sequence dialog, on one raw sequence record: the fields as the
// dialog shows them, the step list (add, move, delete) and the step-time rules.
#pragma once

#include "core/events/ShowModel.h"

#include <string>
#include <vector>

namespace ctl {

// Minutes of the step time: stored minutes above 59 read back as 0, so the editor
// offers 0..59 only.
inline constexpr int kStepMinutesMax = 59;
inline constexpr int kStepSecondsMax = 59;
inline constexpr int kDimmerOverrideMin = 1;
inline constexpr int kSpeedOverrideMax = 254;

// What the dialog shows of a record.
struct SequenceFields {
    int stepCount = 0;
    int minutes = 0;
    int seconds = 1;
    int dimmer = 0;
    bool dimmerOverridden = false;
    int speed = 255;
    bool speedOverridden = false;
    std::vector<int> sceneIndexes; // stored scene index (number - 1) of each step
};
SequenceFields sequenceFields(const SequenceRecord& record);

// The step list: each step shown by its scene's name; a stored index above 998 names
// no scene and shows as dashes.
std::vector<std::string> sequenceStepTexts(const SequenceRecord& record, const std::vector<std::string>& sceneNames);

void setSequenceName(SequenceRecord& record, const std::string& name);

// Appends a step holding `sceneIndex`. False (nothing changes) when the sequence already
// holds 99 steps.
bool appendStep(SequenceRecord& record, int sceneIndex);
// Moves the step at `position` (0-based) one place; returns the position it now has
// (unchanged when it cannot move).
int moveStepUp(SequenceRecord& record, int position);
int moveStepDown(SequenceRecord& record, int position);
// Removes the step; the steps after it move up and the freed last entry is zeroed.
// Returns the position to select: the same one, or the new last step, or -1 when none
// is left or `position` named no step.
int deleteStep(SequenceRecord& record, int position);

// Sets the minutes (0..59); when minutes and seconds are then both 0 the seconds become
// 1. Returns the seconds to show.
int setStepMinutes(SequenceRecord& record, int minutes);
void setStepSeconds(SequenceRecord& record, int seconds);
// The override check boxes and their spin edits: ticked stores the value, unticked the
// "no override" value (dimmer 0, speed 255).
void setDimmerOverride(SequenceRecord& record, bool ticked, int value);
void setSpeedOverride(SequenceRecord& record, bool ticked, int value);

// The preview timer: the step after `position`, from the last back to the first; -1
// when the sequence has no steps.
int nextPreviewStep(int position, int stepCount);

} // namespace ctl
