// Show reader. The first byte picks what an input exercises:
//  - one area of the image (unit, scenes, sequences, time programs, the four calendar
//    areas): the input is laid into that area's record stream from a chosen index on;
//    the area is loaded, stored and loaded again, the loaded model part must be the
//    same, a second store must give the same bytes, and the records the input reached
//    must decode the same after re-encoding their fields;
//  - the whole file: the rest of the input is opened as a show file (the accept rule,
//    the short and long file report).
// Round-tripping one area instead of the whole 1 MB image per input keeps the target
// fast enough to matter in a short run; the areas are independent of each other, so
// nothing is lost.
#include "core/events/ShowFile.h"
#include "core/events/ShowRecords.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace ctl;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

struct Region {
    std::size_t firstPage;
    std::size_t streamBytes;
};

// The fields of records [first, last) decode the same after they are encoded again.
template <typename Record, typename Decode, typename Encode>
void checkRecords(const std::vector<Record>& records, std::size_t first, std::size_t last, Decode decode,
                  Encode encode) {
    for (std::size_t i = first; i < std::min(last, records.size()); ++i) {
        const auto fields = decode(records[i]);
        Record rewritten = records[i];
        encode(fields, rewritten);
        check(decode(rewritten) == fields);
    }
}

struct Part {
    std::vector<Region> regions;
    std::size_t recordSize; // of the first region, for the field check
    std::function<void(const ShowImage&, ShowModel&)> load;
    std::function<void(const ShowModel&, ShowImage&)> store;
    std::function<bool(const ShowModel&, const ShowModel&)> same;
    std::function<void(const ShowModel&, std::size_t, std::size_t)> checkFields;
};

template <typename Member>
auto sameMember(Member member) {
    return [member](const ShowModel& a, const ShowModel& b) { return a.*member == b.*member; };
}

Part calendarPart(CalendarArea area, std::size_t firstPage) {
    return {{{firstPage, kShowCalendarProgramCount * kCalendarRecordSize}},
            kCalendarRecordSize,
            [area](const ShowImage& i, ShowModel& m) { loadCalendarPrograms(i, area, m); },
            [area](const ShowModel& m, ShowImage& i) { storeCalendarPrograms(m, area, i); },
            [area](const ShowModel& a, const ShowModel& b) { return a.calendar(area) == b.calendar(area); },
            [area](const ShowModel& m, std::size_t first, std::size_t last) {
                const auto& records = m.calendar(area);
                switch (area) {
                case CalendarArea::Day: checkRecords(records, first, last, decodeDayProgram, encodeDayProgram); break;
                case CalendarArea::Week: checkRecords(records, first, last, decodeWeekProgram, encodeWeekProgram); break;
                case CalendarArea::Month:
                    checkRecords(records, first, last, decodeMonthProgram, encodeMonthProgram);
                    break;
                case CalendarArea::Special:
                    checkRecords(records, first, last, decodeSpecialProgram, encodeSpecialProgram);
                    break;
                }
            }};
}

const std::vector<Part>& parts() {
    static const std::vector<Part> all = [] {
        std::vector<Part> p;
        p.push_back({{{show_area::kUnitSettings, kUnitSettingsSize},
                      {show_area::kChannelNames, kShowMaxChannels * kChannelNameWidth}},
                     kUnitSettingsSize, loadUnit, storeUnit, sameMember(&ShowModel::unit),
                     [](const ShowModel&, std::size_t, std::size_t) {}});
        p.push_back({{{show_area::kSceneNames, kShowSceneCount * kShowNameWidth},
                      {show_area::kSceneContents, kShowSceneCount * kSceneFrameSize}},
                     kShowNameWidth, loadScenes, storeScenes,
                     [](const ShowModel& a, const ShowModel& b) {
                         return a.sceneNames == b.sceneNames && a.sceneFrames == b.sceneFrames;
                     },
                     [](const ShowModel&, std::size_t, std::size_t) {}});
        p.push_back({{{show_area::kSequences, kShowSequenceCount * kSequenceRecordSize}},
                     kSequenceRecordSize, loadSequences, storeSequences, sameMember(&ShowModel::sequences),
                     [](const ShowModel& m, std::size_t first, std::size_t last) {
                         checkRecords(m.sequences, first, last, decodeSequence, encodeSequence);
                     }});
        p.push_back({{{show_area::kTimePrograms, kShowTimeProgramCount * kTimeProgramRecordSize}},
                     kTimeProgramRecordSize, loadTimePrograms, storeTimePrograms, sameMember(&ShowModel::timePrograms),
                     [](const ShowModel& m, std::size_t first, std::size_t last) {
                         checkRecords(m.timePrograms, first, last, decodeTimeProgram, encodeTimeProgram);
                     }});
        p.push_back(calendarPart(CalendarArea::Day, show_area::kDayPrograms));
        p.push_back(calendarPart(CalendarArea::Week, show_area::kWeekPrograms));
        p.push_back(calendarPart(CalendarArea::Month, show_area::kMonthPrograms));
        p.push_back(calendarPart(CalendarArea::Special, show_area::kSpecialPrograms));
        return p;
    }();
    return all;
}

// How many stream bytes an input fills at most: enough for several records of every
// area; the records beyond read zeros, which the first inputs already cover.
constexpr std::size_t kMaxFill = 8192;

void roundTripPart(const Part& part, std::size_t startIndex, std::span<const std::uint8_t> payload) {
    // Every area of `image` is zero between inputs: only the chosen part is written, and
    // it is cleared again below.
    static ShowImage image;
    static const std::vector<std::uint8_t> zeros(kShowSceneCount * kSceneFrameSize, 0);
    std::size_t firstRecord = 0, lastRecord = 0;
    for (std::size_t r = 0; r < part.regions.size(); ++r) {
        const Region& region = part.regions[r];
        const std::size_t start = startIndex % region.streamBytes;
        const std::size_t fill = std::min(region.streamBytes - start, kMaxFill);
        std::vector<std::uint8_t> stream(fill);
        for (std::size_t i = 0; i < fill && !payload.empty(); ++i) stream[i] = payload[i % payload.size()];
        writeArea(image, region.firstPage, start, stream);
        if (r == 0) {
            firstRecord = start / part.recordSize;
            lastRecord = (start + fill + part.recordSize - 1) / part.recordSize;
        }
    }

    static ShowModel loaded, reloaded;
    static ShowImage stored, storedAgain;
    part.load(image, loaded);
    stored = image;
    part.store(loaded, stored);
    part.load(stored, reloaded);
    check(part.same(loaded, reloaded));
    storedAgain = stored;
    part.store(reloaded, storedAgain);
    check(storedAgain.bytes == stored.bytes);
    part.checkFields(loaded, firstRecord, lastRecord);

    for (const Region& region : part.regions)
        writeArea(image, region.firstPage, 0, std::span(zeros).first(region.streamBytes));
}

void openWholeFile(std::span<const std::uint8_t> file) {
    static ShowImage image;
    static ShowModel model;
    auto report = openShowBytes(file, false, "fuzz.bin", image, model);
    if (!report) return;
    check(report->bytesRead == std::min(file.size(), kShowImageSize));
    check(report->shorterThanImage == (file.size() < kShowImageSize));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t choice = data[0] % (parts().size() + 1);
    if (choice == parts().size()) {
        openWholeFile(std::span(data + 1, size - 1));
        return 0;
    }
    if (size < 3) return 0;
    const std::size_t startIndex = data[1] | (std::size_t{data[2]} << 8) | (static_cast<std::size_t>(data[0] / 16) << 16);
    roundTripPart(parts()[choice], startIndex, std::span(data + 3, size - 3));
    return 0;
}
