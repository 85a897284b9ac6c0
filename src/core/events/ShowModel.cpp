/*
 * Translates between the paged image and the working model, area by area. Names and unit settings
 * are converted on the way, while scene frames, sequences, time programs and calendar programs are
 * copied as raw records. Loads fill the model's existing vectors and stores write back as many
 * records as those vectors hold, so the vector sizes decide how much of an area is covered.
 * Neither direction touches the file header, which lies before the first page.
 */
#include "core/events/ShowModel.h"

#include "core/common/Cp1250.h"

#include <algorithm>

namespace ctl {
namespace {

// Indexed by the numeric value of CalendarArea, so the order here must follow the enum: Day, Week,
// Month, Special.
constexpr std::size_t kCalendarFirstPage[] = {show_area::kDayPrograms, show_area::kWeekPrograms,
                                             show_area::kMonthPrograms, show_area::kSpecialPrograms};

// Channel 1 becomes 0 and channel 32 becomes 31; a number outside 1 to 32 becomes the no-channel
// byte.
std::uint8_t channelByte(int channel) {
    return channel >= 1 && channel <= kShowMaxChannels ? static_cast<std::uint8_t>(channel - 1) : kNoChannelByte;
}
// Byte 31 gives channel 32, while bytes 32 to 255 give 0, so more byte values than 255 read as no
// channel.
int channelFromByte(std::uint8_t b) { return b < kShowMaxChannels ? b + 1 : 0; }
std::uint8_t valueByte(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// Loads or stores `count` fixed-size records of an area.
template <typename Record>
void loadRecords(const ShowImage& image, std::size_t firstPage, std::vector<Record>& records) {
    // Record i starts at i times the record size in the stream. The page walk does the rest: a
    // 512-byte scene frame spans two pages, and eight 32-byte time programs share one.
    for (std::size_t i = 0; i < records.size(); ++i) {
        readArea(image, firstPage, i * records[i].size(), records[i]);
    }
}
template <typename Record>
void storeRecords(const std::vector<Record>& records, std::size_t firstPage, ShowImage& image) {
    for (std::size_t i = 0; i < records.size(); ++i) {
        writeArea(image, firstPage, i * records[i].size(), records[i]);
    }
}

// The width must not exceed kShowNameWidth, the size of the buffer the span is laid over.
std::string loadName(const ShowImage& image, std::size_t firstPage, std::size_t index, std::size_t width) {
    std::array<std::uint8_t, kShowNameWidth> buffer{};
    const std::span<std::uint8_t> name(buffer.data(), width);
    readArea(image, firstPage, index * width, name);
    return decodeShowName(name);
}
void storeName(std::string_view name, std::size_t firstPage, std::size_t index, std::size_t width, ShowImage& image) {
    writeArea(image, firstPage, index * width, encodeShowName(name, width));
}

} // namespace

std::vector<CalendarRecord>& ShowModel::calendar(CalendarArea area) {
    switch (area) {
    case CalendarArea::Day: return dayPrograms;
    case CalendarArea::Week: return weekPrograms;
    case CalendarArea::Month: return monthPrograms;
    case CalendarArea::Special: return specialPrograms;
    }
    // Reached only when the value is none of the four enumerators.
    return dayPrograms;
}
const std::vector<CalendarRecord>& ShowModel::calendar(CalendarArea area) const {
    // Casting const away is harmless here because the other overload only picks a reference and
    // changes nothing, and the result is const again on return.
    return const_cast<ShowModel*>(this)->calendar(area);
}

std::vector<std::uint8_t> encodeShowName(std::string_view utf8, std::size_t width) {
    // Width counts characters, not UTF-8 bytes, so the text is split into code points before it is
    // cut; an accented letter takes one place.
    const std::u32string characters = utf8ToCodePoints(utf8);
    // Starting from spaces gives the padding: "Ch-07" at width 8 ends in three spaces.
    std::vector<std::uint8_t> bytes(width, ' ');
    for (std::size_t i = 0; i < width && i < characters.size(); ++i) {
        if (!codePointToCp1250(characters[i], bytes[i])) bytes[i] = '?';
    }
    return bytes;
}

std::string decodeShowName(std::span<const std::uint8_t> bytes) { return cp1250ToUtf8(bytes); }

void loadUnit(const ShowImage& image, ShowModel& model) {
    std::array<std::uint8_t, kUnitSettingsSize> b{};
    readArea(image, show_area::kUnitSettings, 0, b);
    ShowUnit& unit = model.unit;
    // The remainder keeps the count within 1 to 32 for any byte: 31 gives 32, 32 gives 1 and 255
    // gives 32.
    unit.channelCount = b[0] % kShowMaxChannels + 1;
    unit.dimmerChannel = channelFromByte(b[1]);
    unit.speedChannel = channelFromByte(b[2]);
    unit.lampChannel = channelFromByte(b[3]);
    unit.lampOffValue = b[4];
    unit.lampOnValue = b[5];
    unit.cyanChannel = channelFromByte(b[6]);
    unit.magentaChannel = channelFromByte(b[7]);
    unit.yellowChannel = channelFromByte(b[8]);
    for (int c = 0; c < kShowMaxChannels; ++c) {
        // Assigning an empty string to the higher channels clears names left in the model by an
        // earlier load.
        unit.channelNames[c] = c < unit.channelCount
                                   ? loadName(image, show_area::kChannelNames, c, kChannelNameWidth)
                                   : std::string();
    }
}

void storeUnit(const ShowModel& model, ShowImage& image) {
    const ShowUnit& unit = model.unit;
    // The clamp keeps count - 1 a valid settings byte and keeps the loop below within the 32
    // names.
    const int count = std::clamp(unit.channelCount, 1, kShowMaxChannels);
    const std::array<std::uint8_t, kUnitSettingsSize> b = {
        static_cast<std::uint8_t>(count - 1), channelByte(unit.dimmerChannel), channelByte(unit.speedChannel),
        channelByte(unit.lampChannel),        valueByte(unit.lampOffValue),    valueByte(unit.lampOnValue),
        channelByte(unit.cyanChannel),        channelByte(unit.magentaChannel), channelByte(unit.yellowChannel)};
    // The order of these nine bytes must match the indexes read in loadUnit; the lamp off value
    // comes before the lamp on value.
    writeArea(image, show_area::kUnitSettings, 0, b);
    for (int c = 0; c < count; ++c) {
        storeName(unit.channelNames[c], show_area::kChannelNames, c, kChannelNameWidth, image);
    }
}

// A scene is held in two areas, its name in one and its 512-byte frame in the other, and the same
// index s ties them together.
void loadScenes(const ShowImage& image, ShowModel& model) {
    for (std::size_t s = 0; s < model.sceneNames.size(); ++s) {
        model.sceneNames[s] = loadName(image, show_area::kSceneNames, s, kShowNameWidth);
    }
    loadRecords(image, show_area::kSceneContents, model.sceneFrames);
}

// Names and frames are both rewritten, so an edit to one scene stores all the scenes from the
// model.
void storeScenes(const ShowModel& model, ShowImage& image) {
    for (std::size_t s = 0; s < model.sceneNames.size(); ++s) {
        storeName(model.sceneNames[s], show_area::kSceneNames, s, kShowNameWidth, image);
    }
    storeRecords(model.sceneFrames, show_area::kSceneContents, image);
}

void loadSequences(const ShowImage& image, ShowModel& model) {
    loadRecords(image, show_area::kSequences, model.sequences);
}
void storeSequences(const ShowModel& model, ShowImage& image) {
    storeRecords(model.sequences, show_area::kSequences, image);
}
void loadTimePrograms(const ShowImage& image, ShowModel& model) {
    loadRecords(image, show_area::kTimePrograms, model.timePrograms);
}
void storeTimePrograms(const ShowModel& model, ShowImage& image) {
    storeRecords(model.timePrograms, show_area::kTimePrograms, image);
}
void loadCalendarPrograms(const ShowImage& image, CalendarArea area, ShowModel& model) {
    // The same enum value picks both the first page and the model vector, so the two cannot drift
    // apart.
    loadRecords(image, kCalendarFirstPage[static_cast<int>(area)], model.calendar(area));
}
void storeCalendarPrograms(const ShowModel& model, CalendarArea area, ShowImage& image) {
    storeRecords(model.calendar(area), kCalendarFirstPage[static_cast<int>(area)], image);
}

constexpr CalendarArea kCalendarAreas[] = {CalendarArea::Day, CalendarArea::Week, CalendarArea::Month,
                                           CalendarArea::Special};

// The areas occupy separate pages, so the order of these loads does not affect the result.
void loadEveryArea(const ShowImage& image, ShowModel& model) {
    loadUnit(image, model);
    loadScenes(image, model);
    loadSequences(image, model);
    loadTimePrograms(image, model);
    for (CalendarArea area : kCalendarAreas) loadCalendarPrograms(image, area, model);
}

// Overwrites the areas from the model, so a model that was not loaded from this image first
// replaces the image's records with its own. Page tails and the header keep their bytes.
void storeEveryArea(const ShowModel& model, ShowImage& image) {
    storeUnit(model, image);
    storeScenes(model, image);
    storeSequences(model, image);
    storeTimePrograms(model, image);
    for (CalendarArea area : kCalendarAreas) storeCalendarPrograms(model, area, image);
}

} // namespace ctl
