// The working model of a show, decoded from the ShowImage, and the load (image to
// model) and store (model to image) of each area. Names are UTF-8 here and
// Windows-1250 in the image, padded with spaces to their width.
#pragma once

#include "core/events/ShowImage.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ctl {

inline constexpr int kShowMaxChannels = 32;
inline constexpr int kShowSceneCount = 999;
inline constexpr int kShowSequenceCount = 999;
inline constexpr int kShowTimeProgramCount = 999;
inline constexpr int kShowCalendarProgramCount = 99;
inline constexpr std::size_t kChannelNameWidth = 8;
inline constexpr std::size_t kShowNameWidth = 16;
inline constexpr std::size_t kSceneFrameSize = 512;
inline constexpr std::size_t kSequenceRecordSize = 256;
inline constexpr std::size_t kTimeProgramRecordSize = 32;
inline constexpr std::size_t kCalendarRecordSize = 256;
inline constexpr std::size_t kUnitSettingsSize = 9;
// A unit-settings channel byte with this value means no channel has the role.
inline constexpr std::uint8_t kNoChannelByte = 255;

// Unit and channel settings. Role channels are 0 for none, else 1..32.
struct ShowUnit {
    int channelCount = kShowMaxChannels;
    std::array<std::string, kShowMaxChannels> channelNames; // channel c at [c - 1]
    int dimmerChannel = 0;
    int speedChannel = 0;
    int lampChannel = 0;
    int cyanChannel = 0;
    int magentaChannel = 0;
    int yellowChannel = 0;
    int lampOnValue = 255;
    int lampOffValue = 0;
    bool operator==(const ShowUnit&) const = default;
};

using SceneFrame = std::array<std::uint8_t, kSceneFrameSize>;
using SequenceRecord = std::array<std::uint8_t, kSequenceRecordSize>;
using TimeProgramRecord = std::array<std::uint8_t, kTimeProgramRecordSize>;
using CalendarRecord = std::array<std::uint8_t, kCalendarRecordSize>;

enum class CalendarArea { Day, Week, Month, Special };

struct ShowModel {
    ShowUnit unit;
    std::vector<std::string> sceneNames = std::vector<std::string>(kShowSceneCount);
    std::vector<SceneFrame> sceneFrames = std::vector<SceneFrame>(kShowSceneCount);
    // The records below stay raw: ShowRecords.h decodes and encodes their fields.
    std::vector<SequenceRecord> sequences = std::vector<SequenceRecord>(kShowSequenceCount);
    std::vector<TimeProgramRecord> timePrograms = std::vector<TimeProgramRecord>(kShowTimeProgramCount);
    std::vector<CalendarRecord> dayPrograms = std::vector<CalendarRecord>(kShowCalendarProgramCount);
    std::vector<CalendarRecord> weekPrograms = std::vector<CalendarRecord>(kShowCalendarProgramCount);
    std::vector<CalendarRecord> monthPrograms = std::vector<CalendarRecord>(kShowCalendarProgramCount);
    std::vector<CalendarRecord> specialPrograms = std::vector<CalendarRecord>(kShowCalendarProgramCount);

    std::vector<CalendarRecord>& calendar(CalendarArea area);
    const std::vector<CalendarRecord>& calendar(CalendarArea area) const;
    bool operator==(const ShowModel&) const = default;
};

// Unit settings: the channel count reads as (byte mod 32) + 1; a role channel byte b
// reads as b + 1 when below 32, else as no channel; the names of channels 1 to the
// channel count are read (8 characters each) and higher ones are left empty.
void loadUnit(const ShowImage& image, ShowModel& model);
// Writes the nine bytes (role channel c as c - 1, 255 for none) and the names of
// channels 1 to the channel count; names of higher channels stay in the image.
void storeUnit(const ShowModel& model, ShowImage& image);

void loadScenes(const ShowImage& image, ShowModel& model);
void storeScenes(const ShowModel& model, ShowImage& image);
void loadSequences(const ShowImage& image, ShowModel& model);
void storeSequences(const ShowModel& model, ShowImage& image);
void loadTimePrograms(const ShowImage& image, ShowModel& model);
void storeTimePrograms(const ShowModel& model, ShowImage& image);
void loadCalendarPrograms(const ShowImage& image, CalendarArea area, ShowModel& model);
void storeCalendarPrograms(const ShowModel& model, CalendarArea area, ShowImage& image);

// Every area at once.
void loadEveryArea(const ShowImage& image, ShowModel& model);
void storeEveryArea(const ShowModel& model, ShowImage& image);

// A name as the image holds it: at most `width` characters, Windows-1250, padded with
// spaces (characters the code page lacks become '?').
std::vector<std::uint8_t> encodeShowName(std::string_view utf8, std::size_t width);
std::string decodeShowName(std::span<const std::uint8_t> bytes);

} // namespace ctl
