/*
 * Maps unit rows and channels onto the bytes of a scene's value frame and turns those bytes into
 * grid edits, slider positions and colours. Cell and slider edits both end in writeCellValue,
 * which guards the frame's bounds, while sliders and swatches read through roleValue. Rows and
 * channels count from 1, scene indexes from 0.
 */
#include "core/events/SceneEditing.h"

#include <algorithm>
#include <charconv>

namespace ctl {
namespace {

// Keeps the count at 1 or more, so frameUnitRows never divides by zero.
int safeCount(int channelCount) { return std::clamp(channelCount, 1, kShowMaxChannels); }

// round(d x c / 255); d x c / 255 never lies exactly halfway between two integers, so
// rounding halves to even and rounding halves up agree.
int scaled(int d, int c) { return (2 * d * c + 255) / 510; }

// A role without a channel, or a row past the end of the frame, reads as 255, so a unit with no
// dimmer is coloured as if fully dimmed up.
int roleValue(const SceneFrame& frame, const ShowUnit& unit, int row, UnitRole role) {
    const int channel = effectiveRoleChannel(unit, role);
    if (channel == 0) return 255;
    const std::size_t index = frameIndex(unit.channelCount, row, channel);
    return index < frame.size() ? frame[index] : 255;
}

} // namespace

// With 5 channels 512 / 5 gives 102 rows and leaves 2 bytes unused; the grid then stops at 98 rows
// and the preview at 99.
int frameUnitRows(int channelCount) { return static_cast<int>(kSceneFrameSize) / safeCount(channelCount); }
int sceneGridUnitRows(int channelCount) { return std::min(frameUnitRows(channelCount), kSceneGridMaxUnitRows); }
int previewRowCount(int channelCount) { return std::min(frameUnitRows(channelCount), kPreviewMaxRows); }

// Units lie one after another: with 5 channels, row 3 channel 2 is byte 2 * 5 + 1 = 11.
std::size_t frameIndex(int channelCount, int row, int channel) {
    return static_cast<std::size_t>((row - 1) * safeCount(channelCount) + (channel - 1));
}

void writeCellValue(SceneFrame& frame, int channelCount, int row, int channel, std::uint8_t value,
                    bool modifyAllRows) {
    // A channel beyond the count would land on a byte of the next unit row.
    if (channel < 1 || channel > safeCount(channelCount)) return;
    const int first = modifyAllRows ? 1 : row;
    // Only rows the grid can show are changed: with 5 channels, rows 99 to 102 keep their values.
    const int last = modifyAllRows ? sceneGridUnitRows(channelCount) : row;
    for (int r = first; r <= last; ++r) {
        const std::size_t index = frameIndex(channelCount, r, channel);
        if (r >= 1 && index < frame.size()) frame[index] = value;
    }
}

bool commitCellText(SceneFrame& frame, int channelCount, int row, int channel, std::string_view text,
                    bool modifyAllRows) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // std::from_chars accepts a minus sign but no plus sign.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    // Numbers outside a byte wrap instead of being refused: 300 stores 44 and -1 stores 255.
    writeCellValue(frame, channelCount, row, channel, static_cast<std::uint8_t>(number & 0xFF), modifyAllRows);
    return true;
}

// Dimmer 100 and cyan 150 give 15000 / 255 = 58.8, rounded to 59, so red is 196. Dimmer 0 gives
// white whatever the colours are.
Rgb swatchColour(const SceneFrame& frame, const ShowUnit& unit, int row) {
    const int d = roleValue(frame, unit, row, UnitRole::Dimmer);
    return {255 - scaled(d, roleValue(frame, unit, row, UnitRole::Cyan)),
            255 - scaled(d, roleValue(frame, unit, row, UnitRole::Magenta)),
            255 - scaled(d, roleValue(frame, unit, row, UnitRole::Yellow))};
}

std::optional<int> sliderPosition(const SceneFrame& frame, const ShowUnit& unit, int row, UnitRole role) {
    if (effectiveRoleChannel(unit, role) == 0) return std::nullopt;
    return 255 - roleValue(frame, unit, row, role);
}

std::optional<int> applySliderPosition(SceneFrame& frame, const ShowUnit& unit, int row, UnitRole role,
                                       int position, bool modifyAllRows) {
    const int channel = effectiveRoleChannel(unit, role);
    if (channel == 0) return std::nullopt;
    // The scale is inverted, so position 0 stores 255; clamping first keeps the result within a
    // byte.
    writeCellValue(frame, unit.channelCount, row, channel, static_cast<std::uint8_t>(255 - std::clamp(position, 0, 255)),
                   modifyAllRows);
    return channel;
}

std::vector<Rgb> scenePreview(const ShowModel& model, int sceneIndex) {
    std::vector<Rgb> colours;
    if (sceneIndex < 0 || sceneIndex >= kShowSceneCount) return colours;
    const SceneFrame& frame = model.sceneFrames[sceneIndex];
    for (int r = 1; r <= previewRowCount(model.unit.channelCount); ++r) colours.push_back(swatchColour(frame, model.unit, r));
    return colours;
}

} // namespace ctl
