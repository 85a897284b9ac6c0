/*
 * Checks the 320-byte header of a data file, first in memory and then on disk. Encoded headers are
 * compared with literal bytes or parsed back and compared field by field, while hand-built byte
 * vectors supply broken and foreign input. Encoding uses one fixed date throughout, so the date
 * bytes and texts are predictable. The disk tests write through a writer object, which has to be
 * closed before the reading functions open the same path.
 */
#include "core/common/LinkConstants.h"
#include "core/formats/CommentCode.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "support/TempFolderTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace ctl {
namespace {

// Day and month differ and are both valid as either, so swapping them shows up in bytes 21 and 22
// and in the date texts.
constexpr FileDate kDate{2015, 3, 7};

// Hands back the bytes alone. The cut flag and the count of written lines are dropped here, so the
// test of cutting calls the encoder directly.
std::vector<std::uint8_t> encode(const std::vector<std::string>& comment, std::uint8_t kind = 10,
                                 std::uint8_t type = 5) {
    auto h = encodeDataFileHeader(kind, type, comment, kDate);
    return {h.bytes.begin(), h.bytes.end()};
}

TEST(DataFileHeader, FieldsSitAtTheirOffsets) {
    const auto b = encode({}, 13, 8);
    EXPECT_TRUE(std::equal(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), b.begin()));
    EXPECT_EQ(b[16], 13);
    EXPECT_EQ(b[17], 8);
    // Major version, then minor: 7 and 5 are what versionText turns into "7.5" in the round trip
    // below.
    EXPECT_EQ(b[18], 7);
    EXPECT_EQ(b[19], 5);
    EXPECT_EQ(b[20], 15); // written in 2015
    EXPECT_EQ(b[21], 3);
    EXPECT_EQ(b[22], 7);
    // No comment lines: 0 at 64 and zeros through 319, as in bytes 23..63.
    for (std::size_t i = 23; i < kDataFileHeaderSize; ++i) EXPECT_EQ(b[i], 0) << i;
}

TEST(DataFileHeader, CommentIsCodedByteForByte) {
    const auto b = encode({"Öt", ""});
    // Two lines, then length 2 and two coded characters for "Öt", then length 0 for the empty
    // line. The length counts coded characters: "Öt" is three bytes in UTF-8 but takes two here.
    const std::vector<std::uint8_t> expected = {2, 2, 0x6D, 0x1F, 0};
    EXPECT_EQ(std::vector<std::uint8_t>(b.begin() + 64, b.begin() + 69), expected);
    EXPECT_EQ(b[69], 0);
}

TEST(DataFileHeader, RoundTripsEveryField) {
    // The empty line stands between others, so the parser must return it as an element of its own
    // and not stop at its zero length.
    const std::vector<std::string> comment = {"Árvíztűrő tükörfúrógép", "ÁÄÉÍÓÖŐÚÜŰáäéíóöőúüű 25°C", "", "plain"};
    const auto b = encode(comment, 18, 12);
    auto parsed = parseDataFileHeader(b, "x.bin");
    ASSERT_TRUE(parsed) << parsed.error().message;
    EXPECT_TRUE(parsed->signatureOk);
    EXPECT_EQ(parsed->kind, 18);
    EXPECT_EQ(parsed->deviceType, 12);
    EXPECT_EQ(versionText(parsed->versionMajor, parsed->versionMinor), "7.5");
    EXPECT_EQ(parsed->comment, comment);
}

TEST(DataFileHeader, CharacterWithACodeValueReadsBackAsTheLetterOwningIt) {
    // A tab (9) shares its value with the ninth code, Ü.
    const auto b = encode({"a\tb"});
    auto parsed = parseDataFileHeader(b, "x.bin");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->comment, std::vector<std::string>{"aÜb"});
    EXPECT_EQ(CommentCode::decode(CommentCode::encode("\x01")), "Á");
}

// The comment has 256 bytes: the count, then a length byte and the characters of each
// line. A line is cut to the room left for it, the lines after that are left out.
TEST(DataFileHeader, CommentIsCutToWhatFits) {
    // Three lines of 80 take 3 * 81 = 243 bytes, 244 with the count. Of the 12 bytes left, one is
    // the fourth line's length, which leaves 11 characters.
    const std::string a80(80, 'a'), b80(80, 'b'), c80(80, 'c');
    struct Case {
        const char* what;
        std::vector<std::string> lines;
        std::vector<std::string> stored;
        // True when a line was shortened and also when whole lines were left out.
        bool cut;
    } cases[] = {
        {"one line of 254 fills it", {std::string(254, 'x')}, {std::string(254, 'x')}, false},
        {"one line of 255 keeps 254", {std::string(255, 'x')}, {std::string(254, 'x')}, true},
        {"one line of 300 keeps 254", {std::string(300, 'z')}, {std::string(254, 'z')}, true},
        {"the fourth line gets the 11 characters left", {a80, b80, c80, std::string(20, 'd'), "e"},
         {a80, b80, c80, std::string(11, 'd')}, true},
        {"no room left for a line", {std::string(254, 'x'), "y"}, {std::string(254, 'x')}, true},
        {"an empty line takes its length byte", {std::string(253, 'x'), "", "y"}, {std::string(253, 'x'), ""}, true},
    };
    for (const Case& c : cases) {
        const auto h = encodeDataFileHeader(10, 5, c.lines, kDate);
        EXPECT_EQ(h.commentCut, c.cut) << c.what;
        EXPECT_EQ(h.commentLinesWritten, c.stored.size()) << c.what;
        const auto parsed = parseDataFileHeader(h.bytes, "x.bin");
        ASSERT_TRUE(parsed) << c.what;
        EXPECT_EQ(parsed->comment, c.stored) << c.what;
    }
    // Exactly full: the last comment byte is at 319.
    const auto full = encodeDataFileHeader(10, 5, std::vector<std::string>{std::string(254, 'x')}, kDate);
    // The count is at 64 and the length at 65, so the 254 characters run from 66 through 319.
    EXPECT_EQ(full.bytes[319], CommentCode::encodeByte('x'));
}

TEST(DataFileHeader, DateTextFollowsTheLanguage) {
    EXPECT_EQ(dateText(15, 3, 7, Language::Hungarian), " 2015.03.07.");
    EXPECT_EQ(dateText(15, 3, 7, Language::English), " 07/03/2015");
    EXPECT_EQ(dateText(5, 12, 31, Language::Dutch), " 31/12/2005");
    // Arbitrary bytes of a foreign file keep the two-digit form: above 99 shows as 99.
    EXPECT_EQ(dateText(231, 227, 21, Language::English), " 21/99/2099");
    // The clamp works on each field by itself: year 231, month 227 and day 100 each become 99,
    // while day 21 above stays.
    EXPECT_EQ(dateText(231, 227, 100, Language::Hungarian), " 2099.99.99.");
    EXPECT_EQ(isoDateText(15, 3, 7), "2015-03-07");
}

struct BadHeaderCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* expectedInMessage;
};

// Starts from a valid encoded header, so the signature and the fields parse and just what is laid
// over byte 64 onward can cause an error.
std::vector<std::uint8_t> withComment(std::vector<std::uint8_t> tail, std::size_t size = 320) {
    auto b = encode({});
    b.resize(size, 0);
    std::copy(tail.begin(), tail.end(), b.begin() + 64);
    return b;
}

TEST(DataFileHeader, BadHeadersGiveErrorsNamingFileAndOffset) {
    // After "ab" the next length byte, 200, is at 68. Its characters would run through 268, inside
    // the 320-byte header but beyond this 100-byte file, so the message must give the file's
    // length.
    auto truncatedInComment = withComment({3, 2, 'a', 'b', 200}, 100);
    const std::vector<BadHeaderCase> cases = {
        {"too short for the fields", std::vector<std::uint8_t>(10, 0x5A), "at offset 10"},
        {"count past the header", withComment({1, 255}), "runs past the end of the 320-byte header"},
        {"file ends inside the comment", truncatedInComment, "the file is only 100 bytes long"},
        {"file ends before the header does", withComment({0}, 200), "at offset 200"},
    };
    for (const auto& c : cases) {
        auto parsed = parseDataFileHeader(c.bytes, "bad.bin");
        ASSERT_FALSE(parsed) << c.name;
        EXPECT_NE(parsed.error().message.find("\"bad.bin\""), std::string::npos) << c.name;
        EXPECT_NE(parsed.error().message.find(c.expectedInMessage), std::string::npos)
            << c.name << ": " << parsed.error().message;
    }
    auto full = withComment({255});
    std::fill(full.begin() + 65, full.end(), 0);
    // 255 empty lines occupy 65..319 exactly.
    EXPECT_TRUE(parseDataFileHeader(full, "ok.bin"));
}

TEST(DataFileHeader, ForeignFilesAndFirmwareAreNotReadForAComment) {
    auto b = withComment({9, 250}); // a comment count that would run past the header
    // One changed signature bit makes the file foreign. Parsing still succeeds, with signatureOk
    // false and no comment, so the impossible count of 9 is never followed.
    b[0] ^= 1;
    auto foreign = parseDataFileHeader(b, "x.bin");
    ASSERT_TRUE(foreign);
    EXPECT_FALSE(foreign->signatureOk);
    EXPECT_TRUE(foreign->comment.empty());

    auto firmware = withComment({9, 250}, 64);
    firmware[16] = 39;
    EXPECT_TRUE(parseDataFileHeader(firmware, "fw.bin"));
}

TEST(DataKind, KindsNameTheirReadJob) {
    // A kind without a read job, such as 39, gives an empty name instead of an error.
    EXPECT_EQ(readJobName(11), "OszesEgysegFajlba");
    EXPECT_EQ(readJobName(39), "");
}

using DataFileOnDisk = test::TempFolderTest;

TEST_F(DataFileOnDisk, WrittenHeaderAndPayloadReadBack) {
    const std::string file = path("data.bin");
    const std::vector<std::string> comment = {"Színpad", "second"};
    {
        // The inner block ends the writer's life before the file is measured and read back.
        auto writer = WriteDataFileHeader(file, 14, 6, comment, kDate);
        ASSERT_TRUE(writer) << writer.error().message;
        EXPECT_FALSE(writer->commentCut());
        const std::vector<std::uint8_t> payload(282, 0xAB);
        ASSERT_TRUE(writer->append(payload));
        ASSERT_TRUE(writer->close());
    }
    EXPECT_EQ(std::filesystem::file_size(file), 320u + 282u);
    EXPECT_EQ(SignatureMatches(file).value(), true);
    EXPECT_EQ(ReadKindAndType(file)->kind, 14);
    EXPECT_EQ(ReadKindAndType(file)->deviceType, 6);
    EXPECT_EQ(VersionText(file).value(), "7.5");
    EXPECT_EQ(DateText(file, Language::English).value(), " 07/03/2015");
    EXPECT_EQ(ReadComment(file).value(), comment);
}

TEST_F(DataFileOnDisk, ShortAndMissingFiles) {
    const std::string shortFile = path("short.bin");
    std::ofstream(shortFile, std::ios::binary).write("\x5A\xA5\x3C", 3);
    // A file too short to hold a signature is an answer, false, and not an error. Asking the same
    // file for its kind and type does fail, as bytes 16 and 17 are not there.
    EXPECT_EQ(SignatureMatches(shortFile).value(), false);
    auto kind = ReadKindAndType(shortFile);
    ASSERT_FALSE(kind);
    EXPECT_NE(kind.error().message.find("short.bin"), std::string::npos);

    auto missing = ReadComment(path("missing.bin"));
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().message.find("missing.bin"), std::string::npos);
}

} // namespace
} // namespace ctl
