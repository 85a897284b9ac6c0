/*
 * Compares the printed listing of a profile with expected text, byte for byte. The listing is a
 * title block followed by cells of 20 characters that run down a column of 60 rows, then into the
 * next of three columns, then onto a new page. The tests fix the shape of one channel's block and
 * the arithmetic of the page breaks.
 */
#include "ProfileTestSupport.h"

#include "core/projector/ProfileListing.h"

namespace ctl {
namespace {

std::string asText(const std::vector<std::uint8_t>& b) { return {b.begin(), b.end()}; }

const std::string kTitle =
    "--------------------\r\nFILE made by VOSTREL\r\n--------------------\r\n\r\n";

// A channel takes its entries plus five cells: number, name, a blank, then after the entries a
// rule and another blank. Two entries give 7.
TEST(ProfileListing, OneChannelFillsSevenCellsOfColumnOne) {
    ProjectorProfile p(ProfileModel::Channels16);
    p.name = "Strobe";
    p.channelNames[0] = "SHUTTER";
    test::setList(p, 1, {{10, "OFF"}, {255, "ON"}});
    const std::string expected = kTitle + "Strobe\r\n(1ch)\r\n--------------------\r\n\r\n"
                                 "1.                  \r\n"
                                 "SHUTTER             \r\n"
                                 "                    \r\n"
                                 "  0 -  10   OFF     \r\n"
                                 " 11 - 255   ON      \r\n"
                                 "--------------------\r\n"
                                 "                    \r\n"
                                 "\r\n";
    EXPECT_EQ(asText(exportListing(p)), expected);
}

TEST(ProfileListing, ColumnsAndPagesOfSixtyRows) {
    // 16 channels of 32 entries: 16 * 37 = 592 cells, three full pages and a fourth
    // with 52 cells in column 1 only.
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 16);
    // Ranges end at 6, 13, up to 223, so no value reaches 255 early and each list fills its 32
    // entries.
    for (int ch = 1; ch <= 16; ++ch)
        for (int e = 0; e < 32; ++e) p.presets[ch - 1][e] = {static_cast<std::uint8_t>(e * 7 + 6), "Ő"};
    const std::string text = asText(exportListing(p));
    std::vector<std::string> lines;
    for (std::size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
        lines.push_back(text.substr(at, next - at));
    // The 8 is four title lines plus name, count, rule and blank; the 1 is the empty closing line,
    // 241 in total.
    ASSERT_EQ(lines.size(), 8u + 3 * 60 + 52 + 1);
    // Row 1 of page 1: cells 1, 61 (channel 2, entry 21) and 121 (channel 4, entry 7).
    EXPECT_EQ(lines[8], "1.                     |   140 - 146   \xD5          |    42 -  48   \xD5       ");
    // Page 2 begins with cell 181: channel 5, entry 30.
    EXPECT_EQ(lines[8 + 60].substr(0, 20), "203 - 209   \xD5       ");
    EXPECT_EQ(lines.back(), "");
    EXPECT_EQ(lines[lines.size() - 2], "                    ");
}

} // namespace
} // namespace ctl
