// Show reader: a file's bytes are opened as a show and every area is loaded; the loaded
// model, stored and loaded again, is the same, and so are the decoded record fields.
// Each input is opened twice: as it stands (a short file) and tiled to a whole image,
// so that fuzzed bytes reach every area.
#include "core/events/ShowFile.h"
#include "core/events/ShowRecords.h"

#include <algorithm>
#include <cstdlib>

using namespace ctl;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

template <typename Record, typename Decode, typename Encode>
void checkRecords(const std::vector<Record>& records, Decode decode, Encode encode) {
    for (const Record& record : records) {
        const auto fields = decode(record);
        Record rewritten = record;
        encode(fields, rewritten);
        check(decode(rewritten) == fields);
    }
}

void roundTrip(std::span<const std::uint8_t> file, bool checkFields) {
    static ShowImage image;
    static ShowModel model;
    std::fill(image.bytes.begin(), image.bytes.end(), 0);
    auto report = openShowBytes(file, false, "fuzz.bin", image, model);
    if (!report) return;
    check(report->bytesRead == std::min(file.size(), kShowImageSize));

    static ShowImage stored;
    stored = image;
    storeEveryArea(model, stored);
    static ShowModel reloaded;
    loadEveryArea(stored, reloaded);
    check(reloaded == model);
    static ShowImage storedAgain;
    storedAgain = stored;
    storeEveryArea(reloaded, storedAgain);
    check(storedAgain.bytes == stored.bytes);
    if (!checkFields) return;

    checkRecords(model.sequences, decodeSequence, encodeSequence);
    checkRecords(model.timePrograms, decodeTimeProgram, encodeTimeProgram);
    checkRecords(model.dayPrograms, decodeDayProgram, encodeDayProgram);
    checkRecords(model.weekPrograms, decodeWeekProgram, encodeWeekProgram);
    checkRecords(model.monthPrograms, decodeMonthProgram, encodeMonthProgram);
    checkRecords(model.specialPrograms, decodeSpecialProgram, encodeSpecialProgram);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    roundTrip(bytes, false); // the records beyond a short input are zeros: checked once below
    if (size >= 18) {
        static std::vector<std::uint8_t> tiled(kShowImageSize);
        for (std::size_t at = 0; at < tiled.size(); at += size) {
            std::copy_n(data, std::min(size, tiled.size() - at), tiled.begin() + static_cast<std::ptrdiff_t>(at));
        }
        roundTrip(tiled, true);
    }
    return 0;
}
