/*
 * Pins down the show file format: where each area lies in the image, how bytes become model values
 * and back, and which files are opened or refused. An image is a header followed by pages, and the
 * load and store functions move areas between it and the model. Some tests check fixed offsets,
 * others send random bytes through load and store and expect them back unchanged. The record tests
 * cover the decode and encode pairs, which replace out-of-range bytes with fallbacks. The file
 * tests save and open shows in a temporary folder.
 */
#include "core/events/ShowFile.h"
#include "core/events/ShowRecords.h"
#include "support/TempFolderTest.h"
#include "core/common/Cp1250.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace ctl {
namespace {

// The header takes 320 bytes and a page 264, of which the last 8 are spare. Page 2049 therefore
// starts at 320 + 264 * 2049 = 541256.
constexpr std::size_t pageOffset(std::size_t page) { return kShowHeaderSize + kShowPageSize * page; }

// Returns the raw bytes without converting them from the file's code page, which is enough for the
// plain ASCII names of a new show.
std::string textAt(const ShowImage& image, std::size_t offset, std::size_t length) {
    return std::string(image.bytes.begin() + offset, image.bytes.begin() + offset + length);
}

struct NewShow : ::testing::Test {
    ShowImage image;
    ShowModel model;
    void SetUp() override { newShow(image, model, FileDate{2015, 6, 30}); }
};

TEST_F(NewShow, HeaderAndUnitSettings) {
    EXPECT_TRUE(signatureMatchesBytes(image.bytes));
    EXPECT_EQ(image.bytes[16], 10);
    EXPECT_EQ(image.bytes[17], 28);
    // The year is stored as its last two digits, 15 for 2015.
    EXPECT_EQ(image.bytes[20], 15);
    // 320 header bytes plus 4096 pages of 264 bytes.
    EXPECT_EQ(image.bytes.size(), 1081664u);
    const std::vector<std::uint8_t> unit(image.bytes.begin() + pageOffset(3833),
                                         image.bytes.begin() + pageOffset(3833) + 9);
    // The first byte is the channel count less one. A channel byte of 255 means that no channel is
    // assigned, which the model shows as 0.
    EXPECT_EQ(unit, (std::vector<std::uint8_t>{31, 255, 255, 255, 0, 255, 255, 255, 255}));
    EXPECT_EQ(model.unit.channelCount, 32);
    EXPECT_EQ(model.unit.dimmerChannel, 0);
    EXPECT_EQ(model.unit.lampOnValue, 255);
    EXPECT_EQ(model.unit.lampOffValue, 0);
}

TEST_F(NewShow, NamesAndTheirOffsets) {
    EXPECT_EQ(textAt(image, pageOffset(3712), 8), "Ch-01   ");
    // The 32 channel names of 8 bytes fill exactly the 256 used bytes of one page.
    EXPECT_EQ(textAt(image, pageOffset(3712) + 8 * 31, 8), "Ch-32   ");
    EXPECT_EQ(textAt(image, pageOffset(3744), 16), "Scene-001       ");
    EXPECT_EQ(textAt(image, pageOffset(3745), 16), "Scene-017       "); // 16 names per page
    // Scene 999 has index 998: 998 / 16 = 62 and 998 % 16 = 6, so its name is on page 3806 at byte
    // 96.
    EXPECT_EQ(textAt(image, pageOffset(3744 + 998 / 16) + 16 * (998 % 16), 16), "Scene-999       ");
    // Each sequence has a page of its own, so the second one starts a full page after the first,
    // on page 2049.
    EXPECT_EQ(textAt(image, 320 + 264 * 2049, 16), "Sequence-002    ");
    EXPECT_EQ(model.unit.channelNames[0], "Ch-01   ");
    EXPECT_EQ(model.sceneNames[998], "Scene-999       ");
    EXPECT_EQ(decodeSequence(model.sequences[1]).name, "Sequence-002    ");
    // The other 240 bytes of a sequence are zero: one step of scene 1.
    EXPECT_EQ(decodeSequence(model.sequences[1]).sceneNumbers, std::vector<int>{1});
}

TEST(ShowImage, LoadingAndStoringEveryAreaLeavesTheImageAsItWas) {
    // Random bytes everywhere, so a page walk that strays into the 8 spare bytes of a
    // page or off its area shows up as a changed byte. Only the unit settings must
    // hold values that store back as read.
    ShowImage image;
    std::mt19937 random(7);
    for (auto& b : image.bytes) b = static_cast<std::uint8_t>(random());
    // The bytes used for channels are below 32 or exactly 255. Another value, such as 40, would be
    // stored back as 255 and break the comparison.
    const std::array<std::uint8_t, 9> unit = {11, 3, 255, 31, 9, 200, 0, 255, 4};
    writeArea(image, show_area::kUnitSettings, 0, unit);
    const ShowImage original = image;

    ShowModel model;
    loadEveryArea(image, model);
    // Starts as a copy of the original, so bytes that no area covers match from the outset and a
    // difference can come only from a wrong write.
    ShowImage stored = original;
    storeEveryArea(model, stored);
    EXPECT_TRUE(stored.bytes == original.bytes);

    ShowModel reloaded;
    loadEveryArea(stored, reloaded);
    // Names go through a conversion to UTF-8 and back, so this also requires random name bytes to
    // survive it.
    EXPECT_TRUE(reloaded == model);
    EXPECT_EQ(model.unit.channelCount, 12);
    EXPECT_EQ(model.unit.dimmerChannel, 4);
    EXPECT_EQ(model.unit.speedChannel, 0);
    EXPECT_EQ(model.unit.lampChannel, 32);
    // Names past the count load as empty, yet storing must leave their bytes in the image alone;
    // blanks written there would have failed the byte comparison above.
    EXPECT_TRUE(model.unit.channelNames[12].empty()); // beyond the channel count
}

TEST(ShowImage, StoreWritesEachAreaWhereTheLayoutSaysAndSkipsSpareBytes) {
    ShowImage image;
    // A fill value that differs from the model's zeros tells bytes that were written from bytes
    // that were skipped.
    std::fill(image.bytes.begin(), image.bytes.end(), 0xEE);
    ShowModel model;
    model.timePrograms[8].fill(0x11);       // time program 9: page 3073, byte 0
    model.sceneFrames[1].fill(0x22);        // scene 2: pages 2 and 3
    model.dayPrograms[98].fill(0x33);       // day program 99: page 3298
    storeTimePrograms(model, image);
    storeScenes(model, image);
    storeCalendarPrograms(model, CalendarArea::Day, image);
    EXPECT_EQ(image.bytes[pageOffset(3073)], 0x11);
    EXPECT_EQ(image.bytes[pageOffset(3073) + 31], 0x11);
    // The next time program is stored as well, and its zeros replace the fill. Records of 32 bytes
    // go eight to a page, which is why index 8 opens the second page.
    EXPECT_EQ(image.bytes[pageOffset(3073) + 32], 0x00);
    EXPECT_EQ(image.bytes[pageOffset(2)], 0x22);
    EXPECT_EQ(image.bytes[pageOffset(3) + 255], 0x22);
    EXPECT_EQ(image.bytes[pageOffset(3) + 256], 0xEE); // spare bytes keep what they held
    EXPECT_EQ(image.bytes[pageOffset(3298) + 255], 0x33);
    // Day programs take one page each from page 3200, so the 99th ends the area and this page must
    // not be touched.
    EXPECT_EQ(image.bytes[pageOffset(3299)], 0xEE);
}

TEST(ShowImage, UnitChannelBytesOfThirtyTwoOrMoreMeanNoChannel) {
    ShowImage image;
    // 31 is the highest channel byte in use and means channel 32. The count byte is treated
    // differently: it wraps round instead of meaning "none".
    const std::array<std::uint8_t, 9> unit = {33, 40, 32, 31, 0, 0, 254, 0, 255};
    writeArea(image, show_area::kUnitSettings, 0, unit);
    ShowModel model;
    loadUnit(image, model);
    EXPECT_EQ(model.unit.channelCount, 2); // 33 mod 32 + 1
    EXPECT_EQ(model.unit.dimmerChannel, 0);
    EXPECT_EQ(model.unit.speedChannel, 0);
    EXPECT_EQ(model.unit.lampChannel, 32);
    EXPECT_EQ(model.unit.cyanChannel, 0);
    EXPECT_EQ(model.unit.magentaChannel, 1);
    storeUnit(model, image);
    EXPECT_EQ(image.bytes[pageOffset(3833) + 1], 255); // stored back as "no channel"
}

TEST(ShowImage, NamesAreWindows1250PaddedAndCut) {
    ShowModel model;
    model.unit.channelCount = 1;
    model.unit.channelNames[0] = "Fényszóró";
    model.sceneNames[0] = "Árvíztűrő tükörfúrógép";
    ShowImage image;
    storeUnit(model, image);
    storeScenes(model, image);
    const auto channel = std::vector<std::uint8_t>(image.bytes.begin() + pageOffset(3712),
                                                   image.bytes.begin() + pageOffset(3712) + 8);
    // The cut is made after 8 bytes of Windows-1250, where an accented letter takes one byte.
    // Counting UTF-8 bytes would cut earlier and could split a letter.
    EXPECT_EQ(channel, utf8ToCp1250("Fényszór"));
    ShowModel loaded;
    loadUnit(image, loaded);
    loadScenes(image, loaded);
    EXPECT_EQ(loaded.unit.channelNames[0], "Fényszór");
    EXPECT_EQ(loaded.sceneNames[0], "Árvíztűrő tükörf");
    EXPECT_EQ(loaded.sceneNames[1], "                "); // padded, never left as zeros
}

TEST(ShowRecords, SequenceStepsAndStepTime) {
    SequenceRecord r{};
    r[20] = 0;
    r[32] = 0x01;
    r[33] = 0x02; // scene index 258
    EXPECT_EQ(decodeSequence(r).sceneNumbers, std::vector<int>{259});
    EXPECT_EQ(decodeSequence(r).stepSeconds, 1); // 0:00 reads as 0:01
    // Byte 20 is the step count less one, so 98 is the highest valid value and 99 reads as an
    // empty list.
    r[20] = 99;
    r[16] = 60;
    r[17] = 75;
    EXPECT_TRUE(decodeSequence(r).sceneNumbers.empty());
    EXPECT_EQ(decodeSequence(r).stepMinutes, 0);

    Sequence s{"Intro", 2, 30, 0, 255, {1, 999, 5}};
    SequenceRecord encoded{};
    encoded[25] = 0x77; // unused byte stays
    // Encoding writes into an existing record and leaves bytes it does not use as they were. A
    // caller who wants to keep them has to pass the stored record and not a blank one.
    encodeSequence(s, encoded);
    EXPECT_EQ(encoded[20], 2);
    // The second step names scene 999, index 998, which is 0x03E6 in bytes 34 and 35.
    EXPECT_EQ(encoded[34], 0x03);
    EXPECT_EQ(encoded[35], 0xE6);
    EXPECT_EQ(encoded[25], 0x77);
    Sequence back = decodeSequence(encoded);
    EXPECT_EQ(back.name, "Intro           ");
    // Decoding returns the name padded to 16 characters, so the short form is put back before the
    // whole value is compared.
    back.name = s.name;
    EXPECT_EQ(back, s);
}

TEST(ShowRecords, ProgramsReadOutOfRangeBytesAsTheirFallbacks) {
    TimeProgramRecord t{};
    t[16] = 24;
    t[17] = 61;
    t[18] = 59;
    t[19] = 7;
    const TimeProgram time = decodeTimeProgram(t);
    EXPECT_EQ(time.hour, 0);
    EXPECT_EQ(time.minute, 0);
    EXPECT_EQ(time.second, 59);
    EXPECT_EQ(time.event, TimeEvent::LampOff);

    CalendarRecord d{};
    d[16] = 0x03; d[17] = 0xE6; // slot 1: index 998, time program 999
    d[18] = 0x03; d[19] = 0xE7; // slot 2: index 999, empty
    const DayProgram day = decodeDayProgram(d);
    EXPECT_EQ(day.timePrograms[0], 999);
    EXPECT_EQ(day.timePrograms[1], 0);
    CalendarRecord out{};
    encodeDayProgram(day, out);
    // An empty slot is written as 255, 255, so the 999 read from slot 2 is not preserved.
    EXPECT_EQ(out[18], 255);
    EXPECT_EQ(out[19], 255);

    CalendarRecord w{};
    // Week programs use one byte for a day, counted from 0: 98 is day program 99, and 99 is
    // already out of range.
    w[16] = 98;
    w[17] = 99;
    EXPECT_EQ(decodeWeekProgram(w).dayPrograms[0], 99);
    EXPECT_EQ(decodeWeekProgram(w).dayPrograms[1], 0);
    MonthProgram month;
    month.dayPrograms[30] = 7; // day 31 at byte 46; days without a program are 255
    CalendarRecord m{};
    encodeMonthProgram(month, m);
    // Day n is at byte 15 + n, and program 7 is stored as 6.
    EXPECT_EQ(m[46], 6);
    EXPECT_EQ(m[16], 255);
    EXPECT_EQ(decodeMonthProgram(m).dayPrograms, month.dayPrograms);
    CalendarRecord x{};
    // Day, month and day program all count from 0 in the record, so 30, 11 and 4 read as 31
    // December with day program 5.
    x[16] = 30; x[17] = 11; x[18] = 4;
    const SpecialProgram special = decodeSpecialProgram(x);
    EXPECT_EQ(special.day, 31);
    EXPECT_EQ(special.month, 12);
    EXPECT_EQ(special.dayProgram, 5);
}

TEST(ShowImage, DayProgramsStoreAndLoadUnchanged) {
    ShowModel model;
    std::mt19937 random(3);
    for (auto& record : model.dayPrograms) {
        for (auto& b : record) b = static_cast<std::uint8_t>(random());
    }
    ShowImage image;
    storeCalendarPrograms(model, CalendarArea::Day, image);
    ShowModel loaded;
    loadCalendarPrograms(image, CalendarArea::Day, loaded);
    EXPECT_EQ(loaded.dayPrograms, model.dayPrograms);
    // The calendar lists share one record type, so loading the day area into the wrong list would
    // compile; this catches it.
    EXPECT_NE(loaded.weekPrograms, model.dayPrograms);
}

class ShowFiles : public test::TempFolderTest {
protected:
    ShowImage image;
    ShowModel model;
    void SetUp() override {
        // This override replaces the base class version, so the base has to be called for the
        // temporary folder to be set up.
        TempFolderTest::SetUp();
        newShow(image, model, FileDate{2020, 1, 2});
    }
    // Writes bytes past saveShow, so that a test can create a file of the wrong size.
    static void writeBytes(const std::string& file, std::span<const std::uint8_t> bytes) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
    }
};

TEST_F(ShowFiles, SavedShowOpensToTheSameModel) {
    model.sceneFrames[4].fill(9);
    storeScenes(model, image);
    ASSERT_TRUE(saveShow(path("show.bin"), image));
    EXPECT_EQ(std::filesystem::file_size(path("show.bin")), kShowImageSize);
    // The ".saving" file must not remain beside the finished one after a successful save.
    EXPECT_FALSE(std::filesystem::exists(path("show.bin.saving")));

    ShowImage opened;
    ShowModel openedModel;
    auto report = openShow(path("show.bin"), opened, openedModel);
    ASSERT_TRUE(report) << report.error().message;
    EXPECT_TRUE(report->signatureOk);
    EXPECT_FALSE(report->shorterThanImage);
    EXPECT_FALSE(report->longerThanImage);
    EXPECT_TRUE(opened.bytes == image.bytes);
    EXPECT_TRUE(openedModel == model);
}

TEST_F(ShowFiles, AcceptRuleOnKindAndDeviceType) {
    struct Case { std::uint8_t kind, type; bool accepted; };
    // Kind 10 is accepted with types 25, 27 and 28. The last case has a valid type, so its refusal
    // must come from the kind.
    for (const Case c : {Case{10, 27, true}, Case{10, 25, true}, Case{10, 28, true}, Case{10, 26, false},
                         Case{11, 28, false}}) {
        image.bytes[16] = c.kind;
        image.bytes[17] = c.type;
        ShowImage target;
        // A marker that a refused open must leave in place.
        target.bytes[100] = 0x42;
        ShowModel targetModel;
        auto report = openShowBytes(image.bytes, false, "s.bin", target, targetModel);
        EXPECT_EQ(report.ok(), c.accepted) << int(c.kind) << "/" << int(c.type);
        if (!report) {
            // The message gives offset 16 for a wrong kind and also for a wrong type, although the
            // type is in byte 17.
            EXPECT_NE(report.error().message.find("\"s.bin\" at offset 16"), std::string::npos);
            EXPECT_EQ(target.bytes[100], 0x42); // a refused file changes nothing
        }
    }
}

TEST_F(ShowFiles, ForeignSignatureIsOpenedAndReported) {
    // Flipping all bits of the byte changes it whatever it held. A wrong signature is only
    // reported, unlike a wrong kind or type.
    image.bytes[3] ^= 0xFF;
    ShowImage target;
    auto report = openShowBytes(image.bytes, false, "s.bin", target, model);
    ASSERT_TRUE(report);
    EXPECT_FALSE(report->signatureOk);
}

TEST_F(ShowFiles, ShortLongAndTruncatedFiles) {
    // Shorter: accepted, the rest of the image keeps what it held, the caller is told.
    std::vector<std::uint8_t> shortFile(image.bytes.begin(), image.bytes.begin() + 320 + 264 * 10);
    // Byte 320 is the first one after the header, which is also the first frame byte of scene 1,
    // so the change must show up in both image and model.
    shortFile[320] = 0x5C;
    ShowImage target = image;
    target.bytes[kShowImageSize - 1] = 0x99;
    auto shortReport = openShowBytes(shortFile, false, "short.bin", target, model);
    ASSERT_TRUE(shortReport);
    EXPECT_TRUE(shortReport->shorterThanImage);
    EXPECT_EQ(shortReport->bytesRead, shortFile.size());
    EXPECT_EQ(target.bytes[320], 0x5C);
    EXPECT_EQ(target.bytes[kShowImageSize - 1], 0x99);
    EXPECT_EQ(model.sceneFrames[0][0], 0x5C);

    // Longer: the first 1081664 bytes are read and the caller is told.
    std::vector<std::uint8_t> longFile = image.bytes;
    longFile.resize(kShowImageSize + 10, 0xAA);
    writeBytes(path("long.bin"), longFile);
    auto longReport = openShow(path("long.bin"), target, model);
    ASSERT_TRUE(longReport);
    EXPECT_TRUE(longReport->longerThanImage);
    EXPECT_EQ(longReport->bytesRead, kShowImageSize);
    // The target still held 0x5C and 0x99 from the short file, so equality shows that the whole
    // image was overwritten and the ten extra bytes were dropped.
    EXPECT_TRUE(target.bytes == image.bytes);

    // 17 bytes end with the kind at offset 16, so the type at offset 17 is the first byte missing,
    // and the message names that offset.
    auto tiny = openShowBytes(std::span(image.bytes).first(17), false, "tiny.bin", target, model);
    ASSERT_FALSE(tiny);
    EXPECT_NE(tiny.error().message.find("\"tiny.bin\" at offset 17"), std::string::npos);
    auto missing = openShow(path("missing.bin"), target, model);
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("missing.bin"), std::string::npos);
}

TEST_F(ShowFiles, FailedSaveLeavesTheEarlierFile) {
    const std::string file = path("keep.bin");
    writeBytes(file, std::vector<std::uint8_t>{1, 2, 3});
    // A read-only file is refused, also for root.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    auto saved = saveShow(file, image);
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().message.find("keep.bin"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(file), 3u);
}

} // namespace
} // namespace ctl
