// Editing rules of the scene dialog: the grid over a scene's value frame, the role
// sliders, and the swatch colour rule that every preview of the editor uses.
#pragma once

#include "core/events/ShowModel.h"
#include "core/events/UnitEditing.h"

#include <optional>
#include <string_view>
#include <vector>

namespace ctl {

// The grid holds at most 99 rows: a header row and up to 98 unit rows.
inline constexpr int kSceneGridMaxUnitRows = 98;
// The previews colour up to 99 swatches.
inline constexpr int kPreviewMaxRows = 99;

// Unit rows the frame holds with this many channels per unit: 512 div N.
int frameUnitRows(int channelCount);
// Unit rows of the grid: 512 div N, at most 98.
int sceneGridUnitRows(int channelCount);
// Rows a preview colours: 512 div N, at most 99.
int previewRowCount(int channelCount);

// Frame byte of channel `channel` (1..N) of unit row `row` (1..).
std::size_t frameIndex(int channelCount, int row, int channel);

// A cell being left: its text read as a whole number, its low byte written to the
// frame (to that column of every grid row when `modifyAllRows`). False, and the frame
// untouched, when the text is not a whole number.
bool commitCellText(SceneFrame& frame, int channelCount, int row, int channel, std::string_view text,
                    bool modifyAllRows);
void writeCellValue(SceneFrame& frame, int channelCount, int row, int channel, std::uint8_t value,
                    bool modifyAllRows);

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The colour rule: with D the dimmer value and 255 for a role without channel,
// red = 255 - round(D x cyan / 255), green likewise with magenta, blue with yellow.
Rgb swatchColour(const SceneFrame& frame, const ShowUnit& unit, int row);

// The four slider roles, left to right.
inline constexpr UnitRole kSliderRoles[] = {UnitRole::Cyan, UnitRole::Magenta, UnitRole::Yellow, UnitRole::Dimmer};

// Slider position (255 - value) for a role of the current row; none when the role has
// no channel within the channel count.
std::optional<int> sliderPosition(const SceneFrame& frame, const ShowUnit& unit, int row, UnitRole role);
// A slider moved: the role's channel of `row` := 255 - position. Returns the channel
// written, or none when the role has no channel (nothing is written).
std::optional<int> applySliderPosition(SceneFrame& frame, const ShowUnit& unit, int row, UnitRole role,
                                       int position, bool modifyAllRows);

// Colours of the preview of scene `sceneIndex` (0-based, as the records store it):
// one per row 1..previewRowCount; empty for an index above 998.
std::vector<Rgb> scenePreview(const ShowModel& model, int sceneIndex);

} // namespace ctl
