// The editing rules of the projector editors, without any window: which rows are in
// use, what the preset page shows and how typed values are taken, the lamp, reset and
// strobe channels, the sliders, and Copy / Paste / Move of a channel. The editor window
// shows the results and forwards the user's actions to these functions.
#pragma once

#include "core/projector/EditorModel.h"
#include "core/projector/ProjectorProfile.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

// --- Channel rows ---------------------------------------------------------------------

// Row 1 is always in use; the others while they lie within channelCount.
bool channelRowEnabled(const ProjectorProfile& profile, int channel);
// The 32-channel editor keeps the role lists of unused channels usable.
bool specialListEnabled(const ProjectorProfile& profile, int channel);

// A role, lamp, reset or strobe channel above channelCount (left behind when the count
// was lowered) is kept in the profile, so that raising the count again brings it back,
// but it is shown and exported as none.
int shownChannel(const ProjectorProfile& profile, int storedChannel);
// What the role list of `channel` shows: none above channelCount.
SpecialRole shownRole(const ProjectorProfile& profile, int channel);
// The profile as the export writes it: every channel left above channelCount as none.
ProjectorProfile profileAsExported(const ProjectorProfile& profile);

// The first characters the model keeps (channel name limit).
void setChannelName(ProjectorProfile& profile, int channel, std::string_view text);
// " 3 - NAME": the tabs and the lamp, reset and strobe lists.
std::string channelItemText(const ProjectorProfile& profile, int channel);
// "3-NAME": the slider lists.
std::string sliderItemText(const ProjectorProfile& profile, int channel);

// --- Preset page ----------------------------------------------------------------------

// One row of the preset page as shown; all three texts are empty after the list's end.
struct PresetRow {
    std::string start;
    std::string rangeTo;
    std::string name;
};

// Rows the preset page offers for the channel: the model's entries per channel, or
// fewer when the model's table for the whole profile (96 or 128 entries) is otherwise
// taken by the other channels.
std::size_t presetRowCount(const ProjectorProfile& profile, int channel);
// Applies the rising rule to the channel's list (an entry not above the one before it
// becomes 255) and gives the rows to show.
std::vector<PresetRow> showPresetList(ProjectorProfile& profile, int channel);
// Takes a typed range end for row `row` (0-based): a text that is not a whole number
// stores 255, a number above 255 stores 255 and one below 0 stores 0. The last row
// offered ends the list when the profile has no room for more. Then applies the rising
// rule. Returns true when the entry ends the list (the focus goes to the first name).
bool setPresetRange(ProjectorProfile& profile, int channel, std::size_t row, std::string_view text);
// The first characters the model keeps of a preset name.
void setPresetName(ProjectorProfile& profile, int channel, std::size_t row, std::string_view text);

// --- Lamp, reset, strobe, blackout ------------------------------------------------------

enum class ChannelFunction { Lamp, Reset, Strobe };
// Choosing none also sets the function's values to 0.
void setFunctionChannel(ProjectorProfile& profile, ChannelFunction function, int channel);
int functionChannel(const ProjectorProfile& profile, ChannelFunction function);
// "For all Channels" (32-channel model): blackout on every channel, or none.
void setBlackoutOnAllChannels(ProjectorProfile& profile, bool on);

// --- Sliders -----------------------------------------------------------------------------

bool channelHasSlider(const ProjectorProfile& profile, int channel);
void setSliderChannel(ProjectorProfile& profile, std::size_t slider, int channel);
void resetSliders(ProjectorProfile& profile);

// --- Copy, Paste, Move -----------------------------------------------------------------

// Channel `from` (the copied one) to channel `to`:
// Move: `to` takes the name, percent flag and presets of `from`, which is emptied; the
//   sliders of `from` and its roles, lamp, reset and strobe go to `to`, whose own are
//   cleared first.
// Copy: `to` takes the name, presets and percent flag of `from`, which keeps them; the
//   sliders of `from` go to `to` and the roles of `to` are cleared.
// Pasting a channel onto itself, or a channel outside the model, changes nothing.
void pasteChannel(ProjectorProfile& profile, int from, int to, PasteKind kind);
bool copyEnabled(const ProjectorProfile& profile);

} // namespace ctl
