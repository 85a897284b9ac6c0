/*
 * Checks the genius layout that a Channels20 profile exports to, and how Channels20 and Channels16
 * profiles read it. A fixed part of 778 bytes is followed by the preset lists, one 46-byte record
 * per entry, stored channel after channel without an index. A list ends with the record whose
 * range reaches 255, so each list's position depends on the lengths of those before it. Names are
 * stored in the comment code, which is why expected texts go through coded(). Import tests cover
 * the choice of language, the limits of the smaller model and refused files.
 */
#include "ProfileTestSupport.h"

#include "core/formats/CommentCode.h"

namespace ctl {
namespace {

using test::exportBytes;
using test::importNew;
using test::setList;
using test::slice;

std::vector<std::uint8_t> coded(const std::string& text) { return CommentCode::encode(text); }

TEST(GeniusLayout, NewProfileIs1698BytesOfSingleEntryLists) {
    const ProjectorProfile p(ProfileModel::Channels20);
    const auto b = exportBytes(p);
    // Lists are written for all 20 channels even though the count byte at 529 says one channel.
    ASSERT_EQ(b.size(), 778u + 20 * 46);
    EXPECT_EQ(b[16], 1);
    EXPECT_EQ(b[17], 0);
    for (std::size_t i = 320; i < 529; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(b[529], 0);
    EXPECT_EQ(b[530], 0);
    // 255 stands for no channel here, since 0 is already channel 1.
    for (std::size_t i = 531; i <= 537; ++i) EXPECT_EQ(b[i], 255) << i;  // no channel
    EXPECT_EQ(b[544], 255);
    for (int ch = 0; ch < 20; ++ch) {
        // A record is one byte for the end of the range and five names of 9 characters: 1 + 5 * 9
        // = 46.
        const std::size_t at = 778 + ch * 46;
        EXPECT_EQ(b[at], 255);
        for (int slot = 0; slot < 5; ++slot)
            EXPECT_EQ(slice(b, at + 1 + slot * 9, 9), coded("-        "));
    }
}

TEST(GeniusLayout, EntryNameFillsAllFiveSlotsInTheCommentCode) {
    ProjectorProfile p(ProfileModel::Channels20);
    setList(p, 1, {{40, "SPOT"}, {255, "WASH"}});
    p.name = "Scanner";
    p.manufacturer = "Árvíz";
    p.channelNames[0] = "Gobo";
    const auto b = exportBytes(p);
    // The second entry of channel 1 adds one record: 21 instead of 20.
    ASSERT_EQ(b.size(), 778u + 21 * 46);
    EXPECT_EQ(b[778], 40);
    for (int slot = 0; slot < 5; ++slot) EXPECT_EQ(slice(b, 779 + slot * 9, 9), coded("SPOT     "));
    EXPECT_EQ(b[778 + 46], 255);
    EXPECT_EQ(slice(b, 576, 10), coded("Scanner   "));
    EXPECT_EQ(slice(b, 586, 12), coded("Árvíz       "));
    // Channel names start at 598 and take 9 bytes each, so 20 of them end exactly at 778, where
    // the lists begin.
    EXPECT_EQ(slice(b, 598, 9), coded("Gobo     "));
    EXPECT_EQ(b[778 + 2 * 46], 255);  // channel 2 follows at once
}

TEST(GeniusLayout, RoundTripKeepsEveryField) {
    ProjectorProfile p(ProfileModel::Channels20);
    p.name = "Scan 1";
    p.manufacturer = "Vostrel";
    p.comment = {"fényvető", "°C"};
    setChannelCount(p, 20);
    for (int ch = 1; ch <= 20; ++ch) p.channelNames[ch - 1] = "Ch " + std::to_string(ch);
    setList(p, 20, {{1, "a"}, {2, "b"}, {255, "c"}});
    setChannelRole(p, 20, SpecialRole::Dimmer);
    setChannelRole(p, 1, SpecialRole::Pan);
    setChannelRole(p, 2, SpecialRole::Blackout);
    p.blackoutOpen = 3;
    p.blackoutClosed = 4;
    p.lampChannel = 19;
    p.lampOn = 5;
    p.lampOff = 6;
    p.resetChannel = 18;
    p.resetActive = 7;
    p.sliderChannels[17] = 20;
    const auto b = exportBytes(p);
    // One flag bit for each assignment above: pan, blackout, lamp, reset and dimmer, in the order
    // of the bits.
    EXPECT_EQ(b[530], 0x01 | 0x10 | 0x20 | 0x40 | 0x80);
    EXPECT_EQ(b[544], 19);
    // A slider that has a channel stores channel - 1 with the high bit set; this is slider 17
    // pointing to channel 20.
    EXPECT_EQ(b[545 + 17], 0x80 + 19);
    EXPECT_EQ(test::visible(importNew(ProfileModel::Channels20, b)), test::visible(p));
}

TEST(GeniusLayout, LanguagePicksTheNameSlot) {
    ProjectorProfile p(ProfileModel::Channels20);
    auto b = exportBytes(p);
    const char* slots[5] = {"MAGYAR   ", "ENGLISH  ", "DEUTSCH  ", "FOURTH   ", "FIFTH    "};
    for (int slot = 0; slot < 5; ++slot) {
        const auto name = coded(slots[slot]);
        // Export writes the same name into the five slots, so they are overwritten with different
        // texts to show which one the reader picks.
        std::copy(name.begin(), name.end(), b.begin() + 779 + slot * 9);
    }
    const struct {
        Language language;
        const char* name;
    } cases[] = {{Language::Hungarian, "MAGYAR   "}, {Language::English, "ENGLISH  "},
                 {Language::German, "DEUTSCH  "},   {Language::French, "ENGLISH  "},
                 {Language::Dutch, "ENGLISH  "}};
    for (const auto& c : cases) {
        // Hungarian, English and German have slots of their own; French and Dutch fall back to the
        // English one.
        EXPECT_EQ(importNew(ProfileModel::Channels20, b, c.language).presets[0][0].name, c.name);
        // The Channels16 model keeps 8 characters, so the ninth, a space in these names, is cut
        // off.
        EXPECT_EQ(importNew(ProfileModel::Channels16, b, c.language).presets[0][0].name,
                  std::string(c.name).substr(0, 8));
    }
}

TEST(GeniusLayout, SixteenChannelModelFitsCountNamesAndDropsChannelsBeyond) {
    ProjectorProfile p(ProfileModel::Channels20);
    setChannelCount(p, 20);
    p.channelNames[0] = "NINECHARS";
    // Channel 18 does not exist in the smaller model, so its role is dropped, while PAN on channel
    // 3 stays. Sliders 0 and 1 make the same contrast.
    setChannelRole(p, 18, SpecialRole::Tilt);
    setChannelRole(p, 3, SpecialRole::Pan);
    p.sliderChannels[0] = 19;
    p.sliderChannels[1] = 3;
    const auto b = exportBytes(p);

    ProjectorProfile small(ProfileModel::Channels16);
    small.strobeChannel = 2;  // the genius layout has no strobe: kept
    small.percentDisplay[0] = true;
    const auto outcome = importProfile(small, b, {"g.bin"});
    ASSERT_TRUE(outcome.ok());
    // Unlike a digi 64U file with too many channels, which yields only its name, this one is taken
    // over with its first 16 channels.
    EXPECT_EQ(small.channelCount, 16);
    EXPECT_EQ(small.channelNames[0], "NINECHAR");
    EXPECT_EQ(small.tiltChannel, 0);
    EXPECT_EQ(small.panChannel, 3);
    EXPECT_EQ(small.sliderChannels[0], 0);
    EXPECT_EQ(small.sliderChannels[1], 3);
    EXPECT_EQ(small.strobeChannel, 2);
    // A setting that the import does not replace keeps the value the target profile had before, as
    // with the strobe channel.
    EXPECT_TRUE(small.percentDisplay[0]);
    EXPECT_FALSE(outcome->notes.empty());
}

TEST(GeniusLayout, LongListsFitTheSixteenChannelModelsNameTable) {
    ProjectorProfile p(ProfileModel::Channels20);
    setChannelCount(p, 20);
    // Lists of 32 entries fit the length limit of a Channels16 list, so only the limit on the
    // total can shorten them.
    for (int ch = 1; ch <= 20; ++ch)
        for (int e = 0; e < 32; ++e) p.presets[ch - 1][e].rangeTo = static_cast<std::uint8_t>(e == 31 ? 255 : e + 1);
    std::vector<std::string> notes;
    const auto small = importNew(ProfileModel::Channels16, exportBytes(p), Language::English, &notes);
    // 16 channels of 32 entries: the first two keep 32, the third ends at entry 19 and
    // the other 13 keep one entry each, so that 96 entries remain.
    EXPECT_EQ(storedPresetCount(small), 96u);
    EXPECT_EQ(presetListLength(small, 2), 32u);
    EXPECT_EQ(presetListLength(small, 3), 19u);
    // The file has 19 here; it becomes 255 because the cut makes this entry the end of its list.
    EXPECT_EQ(small.presets[2][18].rangeTo, 255);
    EXPECT_EQ(presetListLength(small, 4), 1u);
    EXPECT_FALSE(notes.empty());
    EXPECT_TRUE(exportProfile(small, test::kTestDate).ok());
}

TEST(GeniusLayout, CountByteAboveTheModelIsReadAsTheMaximum) {
    auto b = exportBytes(ProjectorProfile(ProfileModel::Channels20));
    // Read as count - 1, 200 would mean 201 channels. It is limited to 20 and not refused, unlike
    // a role channel out of range.
    b[529] = 200;
    EXPECT_EQ(importNew(ProfileModel::Channels20, b).channelCount, 20);
}

TEST(GeniusLayout, BadFilesGiveErrorsNamingTheOffset) {
    const auto good = exportBytes(ProjectorProfile(ProfileModel::Channels20));
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        const char* expected;
    };
    auto roleOutOfRange = good;
    // The flag for PAN is set along with the byte, so the value 20 counts as a channel in use.
    roleOutOfRange[530] = 0x01;
    roleOutOfRange[531] = 20;  // channel 21
    auto cutInList = good;
    cutInList[529] = 1;  // two channels
    // Channel 2's record starts at 824 and needs 46 bytes but has only 20, so the data ends at
    // 844, the offset the message must name.
    cutInList.resize(778 + 46 + 20);
    auto badComment = good;
    badComment[64] = 3;
    // The text would start at 66, and 66 + 255 = 321 is just one byte past the 320 where the
    // comment area must end.
    badComment[65] = 255;  // runs to offset 321
    const Case cases[] = {
        {"fixed part cut", std::vector<std::uint8_t>(good.begin(), good.begin() + 700), "offset 700"},
        {"role channel beyond 20", roleOutOfRange, "offset 531"},
        {"list cut", cutInList, "offset 844"},
        {"comment runs past the header", badComment, "g.bin"},
    };
    for (const auto& c : cases) {
        ProjectorProfile p(ProfileModel::Channels20);
        // A refused import must leave the profile as it was, so the name serves as a marker that
        // is checked after the failure.
        p.name = "KEEP";
        const auto outcome = importProfile(p, c.bytes, {"g.bin"});
        ASSERT_FALSE(outcome.ok()) << c.what;
        EXPECT_NE(outcome.error().message.find(c.expected), std::string::npos)
            << c.what << ": " << outcome.error().message;
        EXPECT_EQ(p.name, "KEEP") << c.what;
    }
}

// Role bytes at their offsets, with values that tell every neighbour apart: lamp and
// reset channels at 536 and 537, then blackout open and closed, lamp on, lamp off and
// reset active at 538..542.
TEST(GeniusLayout, LampResetAndBlackoutBytesSitAtTheirOffsets) {
    ProjectorProfile p(ProfileModel::Channels20);
    setChannelCount(p, 20);
    setChannelRole(p, 2, SpecialRole::Blackout);
    p.blackoutOpen = 0x31;
    p.blackoutClosed = 0x32;
    p.lampChannel = 19;
    p.lampOn = 0x41;
    p.lampOff = 0x42;
    p.resetChannel = 18;
    p.resetActive = 0x51;
    const auto b = exportBytes(p);
    EXPECT_EQ(b[529], 19);
    // Channels 2, 19 and 18 appear less one as 1, 18 and 17, followed by the five values unchanged
    // and a 0 at 543, just before the dimmer byte.
    EXPECT_EQ(slice(b, 535, 9), (std::vector<std::uint8_t>{1, 18, 17, 0x31, 0x32, 0x41, 0x42, 0x51, 0}));
    EXPECT_EQ(b[531], 255); // no PAN channel
    EXPECT_EQ(b[530], 0x10 | 0x20 | 0x40);
}

// Each role and function alone at the places the genius table gives it: its flag bit in
// byte 530 and channel - 1 as the whole byte (255 when none); read back from those bytes.
TEST(GeniusLayout, EachRoleAndFunctionHasItsFlagBitAndChannelByte) {
    struct Case {
        const char* what;
        std::uint8_t flag;
        std::size_t at;
        SpecialRole role;                    // or, for lamp and reset:
        // Lamp and reset channels are plain fields and not roles, so a member pointer selects
        // them; it is null in the cases that use a role.
        int ProjectorProfile::*function;
    };
    const Case cases[] = {
        {"PAN", 0x01, 531, SpecialRole::Pan, nullptr},
        {"TILT", 0x02, 532, SpecialRole::Tilt, nullptr},
        {"PANFINE", 0x04, 533, SpecialRole::PanFine, nullptr},
        {"TILTFINE", 0x08, 534, SpecialRole::TiltFine, nullptr},
        {"B.OUT", 0x10, 535, SpecialRole::Blackout, nullptr},
        {"lamp", 0x20, 536, SpecialRole::None, &ProjectorProfile::lampChannel},
        {"reset", 0x40, 537, SpecialRole::None, &ProjectorProfile::resetChannel},
        {"DIMMER", 0x80, 544, SpecialRole::Dimmer, nullptr},
    };
    const std::size_t places[] = {531, 532, 533, 534, 535, 536, 537, 544};
    for (const Case& c : cases) {
        ProjectorProfile p(ProfileModel::Channels20);
        setChannelCount(p, 20);
        if (c.function) {
            p.*c.function = 17;
        } else {
            setChannelRole(p, 17, c.role);
        }
        const auto b = exportBytes(p);
        EXPECT_EQ(b[530], c.flag) << c.what;
        // The other channel bytes must stay 255, which catches a channel written to a neighbour's
        // place as well as to its own.
        for (std::size_t at : places) EXPECT_EQ(b[at], at == c.at ? 16 : 255) << c.what << " " << at;
        const ProjectorProfile back = importNew(ProfileModel::Channels20, b);
        EXPECT_EQ(c.function ? back.*c.function : channelOfRole(back, c.role), 17) << c.what;
    }
}

} // namespace
} // namespace ctl
