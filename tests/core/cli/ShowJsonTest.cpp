// show export and show import give back every byte of a show, not only of shows built
// from New: random shows, the fuzz corpus laid into shows, and bytes the controller
// reads otherwise than they are stored. Offsets are those of the show file's layout:
// page p at 320 + 264 p, records at their bytes within the page.
#include "CliTestSupport.h"

#include "cli/JsonLayout.h"
#include "cli/ShowJson.h"
#include "core/events/ShowFile.h"

#include <filesystem>
#include <fstream>
#include <random>

namespace ctl::cli {
namespace {

// The arithmetic gives at(3072, 17) = 320 + 264 * 3072 + 17 = 811345. A show holds 4096 such
// pages, so its last byte is 1081663, the limit that the raw run messages below quote.
constexpr std::size_t at(std::size_t page, std::size_t byte) { return 320 + 264 * page + byte; }

// The fixed default date keeps the image the same from run to run, so an export doesn't depend on
// the day the test runs.
ShowImage newShowOf(FileDate date = {2024, 3, 9}) {
    ShowImage image;
    ShowModel model;
    newShow(image, model, date);
    return image;
}

// Export, (when `asText`) the text written and read back as `show export` and `show
// import` do, import.
ShowImage roundTrip(const ShowImage& image, bool asText = true) {
    // With `asText` false the JSON value goes straight to the import, which leaves out the writing
    // and parsing of the text. A refused import is reported with EXPECT, because gtest's ASSERT
    // can't be used in a function that returns a value; the blank image stands in for the missing
    // result, so that `*back` isn't read.
    const json exported = showToJson(image);
    auto back = showFromJson(asText ? json::parse(jsonLayoutText(exported)) : exported);
    EXPECT_TRUE(back.ok()) << (back.ok() ? "" : back.error().message);
    return back.ok() ? *back : ShowImage{};
}

// Equal images give bytes.size(), one past the last offset, so callers compare the result with the
// size and a failure prints the first offset that differs.
std::size_t firstDifference(const ShowImage& a, const ShowImage& b) {
    for (std::size_t i = 0; i < a.bytes.size(); ++i)
        if (a.bytes[i] != b.bytes[i]) return i;
    return a.bytes.size();
}

// Every byte random, then the kind and a device type that make it a show.
ShowImage randomShow(unsigned seed) {
    ShowImage image;
    // The standard fixes the sequence of mt19937, so a seed names the same show on every platform.
    // The cast keeps the low 8 bits of each number.
    std::mt19937 random(seed);
    for (auto& b : image.bytes) b = static_cast<std::uint8_t>(random());
    image.bytes[16] = 10;
    // The remainder picks the device type: seed 1 gives 27, seed 2 gives 28 and seed 3 gives 25,
    // so the three seeds of the test below cover each type once.
    image.bytes[17] = std::array<std::uint8_t, 3>{25, 27, 28}[seed % 3];
    return image;
}

// Entries are found by their number and not by their index, since an export may leave records out:
// a new show lists no time programs at all. The pointer leads into `list` and holds as long as
// that JSON value lives unchanged.
const json* findNumbered(const json& list, int number) {
    for (const json& item : list)
        if (item["number"] == number) return &item;
    return nullptr;
}

TEST(ShowJson, RandomShowsSurviveExportAndImportByteForByte) {
    for (unsigned seed : {1u, 2u, 3u}) {
        const ShowImage show = randomShow(seed);
        const ShowImage back = roundTrip(show);
        ASSERT_EQ(firstDifference(back, show), show.bytes.size()) << "seed " << seed;
    }
}

TEST(ShowJson, FuzzCorpusLaidIntoShowsSurvivesExportAndImport) {
    const std::filesystem::path corpus =
        std::filesystem::path(CONTROLLER_TEST_DATA_DIR) / "../../fuzz/corpus/fuzz_show";
    int shows = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<std::uint8_t> input{std::istreambuf_iterator<char>(in), {}};
        // An empty input has no first byte to choose the place and would make the modulus below a
        // division by zero.
        if (input.empty()) continue;
        // The input repeated over 8 kB of a new show (as the fuzz target lays it into an
        // area) from a place its first bytes choose.
        ShowImage show = newShowOf();
        // The first two bytes, low byte first, count steps of 16 bytes: 02 01 gives 258 * 16 + 320
        // = 4448. A one-byte input takes 0 as its high byte. No start lies below 320, so the
        // header stays as newShow wrote it.
        const std::size_t start = 320 + (input[0] | (input.size() > 1 ? input[1] << 8 : 0)) * 16u;
        for (std::size_t i = 0; i < 8192 && start + i < show.bytes.size(); ++i)
            show.bytes[start + i] = input[i % input.size()];
        show.bytes[16] = 10;
        show.bytes[17] = 28;
        // The text step is left out here; the random shows above take it.
        ASSERT_EQ(firstDifference(roundTrip(show, false), show), show.bytes.size()) << entry.path();
        ++shows;
    }
    // Without this floor a corpus folder that is nearly empty would pass, having tested next to
    // nothing.
    EXPECT_GT(shows, 100);
}

// Bytes that read as something else than they are (Part of the layout each names).
struct OddByte {
    std::size_t offset;
    std::uint8_t value;
    const char* what;
};
// Time programs lie 8 to a page, 32 bytes each, so program 2 starts at byte 32 of page 3072, and
// page 3196 with byte 7 * 32 is place 124 * 8 + 8 = 1000. Some entries lean on each other: the
// channel count byte 40 reads as 9, which is what puts channel 21's name above the count.
const OddByte kOddBytes[] = {
    {at(3072, 17), 75, "time program 1: minute 75 reads as 0"},
    {at(3072, 32 + 19), 7, "time program 2: event code 7 reads as lamp off"},
    {at(3833, 1), 40, "unit: dimmer channel byte 40 reads as no channel"},
    {at(3833, 0), 40, "unit: channel count byte 40 reads as 9 channels"},
    {at(2048, 17), 60, "sequence 1: 60 seconds read as 0"},
    {at(2049, 20), 150, "sequence 2: a step count byte above 98 means no steps"},
    {at(2049, 32), 0x12, "sequence 2: a step entry that no step uses"},
    {at(3200, 16), 5, "day program 1, slot 1: index 1280 is above 998, an empty slot"},
    {at(3584, 16), 31, "special program 1: day byte 31 reads as day 1"},
    {at(3584, 17), 12, "special program 1: month byte 12 reads as January"},
    {at(3328, 16), 200, "week program 1, Monday: 200 is above 98, no day program"},
    {at(3712, 8 * 20), 'Z', "channel 21's name, above the channel count"},
    {100, 0x5A, "header byte 100, in the comment block"},
    {21, 13, "header: month 13"},
    {at(5, 260), 0xEE, "scene contents page 5: a spare byte"},
    {at(2000, 3), 0x44, "page 2000, outside every area"},
    {at(3196, 7 * 32 + 3), 0x55, "the unused 1000th time program place"},
    {at(3833, 200), 0x66, "unit page beyond the nine settings"},
};

TEST(ShowJson, BytesTheFieldsReadOtherwiseSurviveAndShowAsTheControllerReadsThem) {
    ShowImage show = newShowOf();
    for (const OddByte& b : kOddBytes) show.bytes[b.offset] = b.value;
    // The table sets the slot's high byte to 5. With the low byte cleared the slot holds 5 * 256 +
    // 0 = 1280, whatever a new show has there, and so reads as 0 further down.
    show.bytes[at(3200, 17)] = 0; // slot 1 = 0x0500

    ShowImage back = roundTrip(show);
    ASSERT_EQ(firstDifference(back, show), show.bytes.size()) << "offset " << firstDifference(back, show);

    const json j = showToJson(show);
    // The month falls back to January while year and day stay those of newShowOf.
    EXPECT_EQ(j["file"]["date"], "2024-01-09") << "a month of 13 names no month";
    EXPECT_EQ(j["unit"]["channelCount"], 9);
    EXPECT_EQ(j["unit"]["dimmerChannel"], 0);
    // The list of names follows the channel count as read, 9, so the 'Z' in channel 21's name has
    // no field to carry it and must come back through `raw`.
    EXPECT_EQ(j["unit"]["channelNames"].size(), 9u);
    const json* time1 = findNumbered(j["timePrograms"], 1);
    ASSERT_TRUE(time1);
    EXPECT_EQ((*time1)["minute"], 0);
    EXPECT_EQ((*findNumbered(j["timePrograms"], 2))["event"], "lamp off");
    EXPECT_EQ((*findNumbered(j["sequences"], 1))["seconds"], 0);
    EXPECT_EQ((*findNumbered(j["sequences"], 2))["steps"], json::array());
    EXPECT_EQ((*findNumbered(j["dayPrograms"], 1))["slots"][0], 0);
    EXPECT_EQ((*findNumbered(j["specialPrograms"], 1))["day"], 1);
    EXPECT_EQ((*findNumbered(j["specialPrograms"], 1))["month"], 1);
    EXPECT_EQ((*findNumbered(j["weekPrograms"], 1))["days"][0], 0);
    // Each odd byte lies in a raw run.
    for (const OddByte& b : kOddBytes) {
        bool covered = false;
        for (const json& run : j["raw"]) {
            const std::size_t offset = run["offset"];
            // A run's bytes are written as two hexadecimal digits each, so half the string's
            // length is the count: offset 400 with "0102" covers 400 and 401, and 402 is outside.
            covered = covered || (b.offset >= offset && b.offset < offset + run["bytes"].get<std::string>().size() / 2);
        }
        EXPECT_TRUE(covered) << b.what;
    }
}

// The raw runs of the export still hold the old odd bytes when the fields are edited, so field and
// run disagree at the same offset. The import must let an edited field win, yet keep the raw byte
// where the field still says what that byte reads as.
TEST(ShowJson, AFieldChangedByHandReplacesTheRawBytesUnderIt) {
    ShowImage show = newShowOf();
    for (const OddByte& b : kOddBytes) show.bytes[b.offset] = b.value;
    json j = showToJson(show);
    for (json& t : j["timePrograms"]) {
        if (t["number"] == 1) t["minute"] = 30;
        if (t["number"] == 2) {
            t["event"] = "scene";
            t["target"] = 5;
        }
    }
    j["unit"]["dimmerChannel"] = 3;
    auto back = showFromJson(j);
    ASSERT_TRUE(back.ok()) << back.error().message;
    EXPECT_EQ(back->bytes[at(3072, 17)], 30);
    // Event "scene" is stored as code 2. The target takes two bytes, high byte first, and counts
    // from 0, so scene 5 becomes 0 and 4; dimmer channel 3 is stored as 2 in the same way.
    EXPECT_EQ(back->bytes[at(3072, 32 + 19)], 2);
    EXPECT_EQ(back->bytes[at(3072, 32 + 20)], 0);
    EXPECT_EQ(back->bytes[at(3072, 32 + 21)], 4);
    EXPECT_EQ(back->bytes[at(3833, 1)], 2);
    // The fields left as exported keep their odd bytes.
    EXPECT_EQ(back->bytes[at(3833, 0)], 40);
    // Day byte 31 was exported as day 1 and left so, which is no edit; page 2000 has no field that
    // could override its run.
    EXPECT_EQ(back->bytes[at(3584, 16)], 31);
    EXPECT_EQ(back->bytes[at(2000, 3)], 0x44);
}

TEST(ShowJson, RawRunsAreCheckedNamingTheRun) {
    struct Case {
        std::string runs;
        std::string message;
    };
    // Runs are counted from 1 in the messages, hence raw[1] for the first. The first case starts
    // on the last byte of a show, so its second byte falls outside. In the fourth, "000b" from
    // offset 15 puts 0x0b = 11 on byte 16, where 10 is required.
    const Case cases[] = {
        {R"([{"offset": 1081663, "bytes": "0102"}])", "raw[1].bytes: 2 bytes from offset 1081663 run past the end"},
        {R"([{"offset": 400, "bytes": "0g"}])", "raw[1].bytes: \"0g\" is no hexadecimal byte"},
        {R"([{"offset": 400, "bytes": "012"}])", "raw[1].bytes: expected pairs of hexadecimal digits"},
        {R"([{"offset": 15, "bytes": "000b"}])", "raw[1].bytes: byte 16 is the file's kind, 10 for a show"},
        {R"([{"offset": 400}])", "raw[1].bytes: missing"},
        {R"([{"offset": 400, "bytes": "00", "page": 1}])", "raw[1].page: unknown field"},
        {R"([{"offset": -1, "bytes": "00"}])", "raw[1].offset: -1 is outside 0..1081663"},
    };
    for (const Case& c : cases) {
        const auto image = showFromJson(json::parse(R"({"file": {"deviceType": 28, "date": "2024-03-09"}, "raw": )" +
                                                    c.runs + "}"));
        ASSERT_FALSE(image.ok()) << c.runs;
        EXPECT_NE(image.error().message.find(c.message), std::string::npos) << image.error().message;
    }
    // A run over the kind byte that keeps it is fine; the device type field overrides a run.
    const auto kept = showFromJson(json::parse(
        R"({"file": {"deviceType": 27, "date": "2024-03-09"}, "raw": [{"offset": 16, "bytes": "0a1c"}]})"));
    ASSERT_TRUE(kept.ok()) << kept.error().message;
    // The run decodes to 10 for byte 16 and 0x1c = 28 for byte 17, so 27 can come from the field
    // alone.
    EXPECT_EQ(kept->bytes[17], 27);
}

TEST(ShowJson, ExportOfANewShowListsNothingButTheUnit) {
    const json j = showToJson(newShowOf());
    EXPECT_EQ(j["scenes"], json::array());
    EXPECT_EQ(j["timePrograms"], json::array());
    // An empty `raw` means that the fields account for a new show by themselves; a default byte
    // that its field doesn't give back would turn up here as a run.
    EXPECT_EQ(j["raw"], json::array());
    EXPECT_EQ(j["unit"]["channelNames"][31], "Ch-32");
}

TEST(ShowJson, TextLaysPlainListsOnFewLines) {
    const std::string text = jsonLayoutText(json::parse(R"({"a": {"b": [1, 2, 3]}, "c": [{"d": "x"}], "e": []})"));
    // A list of plain values stays on one line, a list of objects is opened up, an empty list is
    // "[]", and the text ends with a line break.
    EXPECT_EQ(text, "{\n  \"a\": {\n    \"b\": [1, 2, 3]\n  },\n  \"c\": [\n    {\n      \"d\": \"x\"\n    }\n  ],\n"
                    "  \"e\": []\n}\n");
    json many = json::array();
    for (int i = 0; i < 512; ++i) many.push_back(255);
    const std::string values = jsonLayoutText(json{{"values", many}});
    // One value a line would take over 500 line breaks. The bound leaves the exact width of a line
    // open, and the parse below checks that wrapping lost no value.
    EXPECT_LT(std::count(values.begin(), values.end(), '\n'), 40);
    EXPECT_EQ(json::parse(values)["values"], many);
}

} // namespace
} // namespace ctl::cli
