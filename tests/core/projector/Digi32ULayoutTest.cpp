/*
 * Checks the 2432-byte file that a profile is exported to and read back from. Most tests export a
 * 16-channel profile and compare slices at fixed offsets; others patch an exported file to give
 * the reader values of their own choosing. Range entries start at 584 as pairs of name byte and
 * upper limit, and the name byte points to an eight-character slot in the table at 1640. One slot
 * counter runs across the channels, which ties the two tables together. importNew shows what the
 * file alone yields, importProfile what an existing profile keeps.
 */
#include "ProfileTestSupport.h"

#include "core/formats/DataFileHeader.h"

namespace ctl {
namespace {

using test::ascii;
using test::exportBytes;
using test::importNew;
using test::setList;
using test::slice;

TEST(Digi32ULayout, NewProfileGivesOneEntryAndDashInSlotZero) {
    const ProjectorProfile p(ProfileModel::Channels16);
    const auto b = exportBytes(p);
    ASSERT_EQ(b.size(), 2432u);
    EXPECT_EQ(b[16], 12);
    EXPECT_EQ(b[17], 5);
    EXPECT_EQ(b[64], 0);  // no comment lines
    EXPECT_EQ(slice(b, 320, 16), ascii(std::string(16, ' ')));
    // The count is stored less one, so a single channel is 0.
    EXPECT_EQ(b[464], 0);
    // Range table: (0x80, 255) for channel 1 entry 1, zeros everywhere else.
    for (std::size_t i = 584; i < 1640; ++i) {
        // 0x80 is the marker bit plus slot 0, and 255 ends the list. The table runs over four
        // blocks of 264 bytes: 584 + 1056 = 1640, where the names begin.
        const std::uint8_t expected = i == 584 ? 0x80 : i == 585 ? 255 : 0;
        ASSERT_EQ(b[i], expected) << i;
    }
    EXPECT_EQ(slice(b, 1640, 8), ascii("-       "));
    for (std::size_t i = 1648; i < 2432; ++i) ASSERT_EQ(b[i], 0) << i;
    for (std::size_t i = 498; i < 584; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(Digi32ULayout, NameBytesRunAcrossChannels) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 2);
    setList(p, 1, {{10, "A"}, {20, "B"}, {255, "C"}});
    setList(p, 2, {{100, "D"}, {255, "E"}});
    const auto b = exportBytes(p);
    // A, B and C take slots 0 to 2, so channel 2 goes on with 0x83 and 0x84 and does not start
    // again at 0x80. E is then in slot 4, at 1640 + 32.
    EXPECT_EQ(slice(b, 584, 8), (std::vector<std::uint8_t>{0x80, 10, 0x81, 20, 0x82, 255, 0, 0}));
    EXPECT_EQ(slice(b, 584 + 64, 6), (std::vector<std::uint8_t>{0x83, 100, 0x84, 255, 0, 0}));
    EXPECT_EQ(slice(b, 1640 + 8 * 4, 8), ascii("E       "));
}

TEST(Digi32ULayout, PercentChannelMarksItsFirstEntryAndReadsSlotZero) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 2);
    setList(p, 1, {{255, "FIRST"}});
    // The array counts from 0, so this is channel 2.
    p.percentDisplay[1] = true;
    setList(p, 2, {{50, "LOW"}, {255, "HIGH"}});
    const auto b = exportBytes(p);
    // 0xFF stands where 0x81 would be, but LOW still uses up slot 1, so HIGH gets 0x82. A counter
    // that stood still here would shift the names of the later entries.
    EXPECT_EQ(slice(b, 584 + 64, 4), (std::vector<std::uint8_t>{0xFF, 50, 0x82, 255}));
    EXPECT_EQ(slice(b, 1640 + 8, 8), ascii("LOW     "));  // the counter advanced for it

    for (ProfileModel model : {ProfileModel::Channels16, ProfileModel::Channels32}) {
        const auto back = importNew(model, b);
        EXPECT_TRUE(back.percentDisplay[1]);
        // 0xFF carries no slot number, so the reader takes slot 0: LOW comes back as FIRST,
        // although its text is in the file.
        EXPECT_EQ(back.presets[1][0].name, "FIRST   ");
        EXPECT_EQ(back.presets[1][1].name, "HIGH    ");
    }
    // The 20-channel model has no percent display: only the name of slot 0 shows it.
    const auto genius = importNew(ProfileModel::Channels20, b);
    EXPECT_FALSE(genius.percentDisplay[1]);
    EXPECT_EQ(genius.presets[1][0].name, "FIRST   ");
}

TEST(Digi32ULayout, SlotsPastThirtyTwoAndSixtyFourSkipTheBlockPadding) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 3);
    // Three lists of 30 entries fill slots 0 to 89, enough to cross two block ends. Each name
    // carries its own slot number, so a shifted slot shows at once. Limits run from 1 to 29 and
    // then 255, so the lists rise and end properly.
    for (int ch = 1; ch <= 3; ++ch)
        for (int e = 0; e < 30; ++e)
            p.presets[ch - 1][e] = {static_cast<std::uint8_t>(e == 29 ? 255 : e + 1),
                                    test::padded("N" + std::to_string((ch - 1) * 30 + e), 8)};
    const auto b = exportBytes(p);
    EXPECT_EQ(slice(b, 1904, 8), ascii("N32     "));  // 1640 + 8*32 + 8
    // Two paddings of 8 bytes lie before slot 64, one after each 32 names: 1640 + 512 + 16 = 2168.
    EXPECT_EQ(slice(b, 1640 + 8 * 64 + 16, 8), ascii("N64     "));
    EXPECT_EQ(slice(b, 1640 + 256, 8), std::vector<std::uint8_t>(8, 0));  // block padding
    EXPECT_EQ(test::visible(importNew(ProfileModel::Channels16, b)), test::visible(p));
}

TEST(Digi32ULayout, AccentedNamesUseTheDisplayCharacterSet) {
    ProjectorProfile p(ProfileModel::Channels16);
    p.channelNames[0] = "Árvíztűr";
    p.name = "ÉÓÜŰÖŐÚéíáóöőúüű";
    const auto b = exportBytes(p);
    // Á has a display code of its own, 0, which is therefore a real character here and not an end
    // of text. The letters í, ű and the like have none and lose their accent.
    EXPECT_EQ(slice(b, 336, 8), (std::vector<std::uint8_t>{0, 'r', 'v', 'i', 'z', 't', 'u', 'r'}));
    // Ü and Ű share code 3, Ö and Ő share code 4, and é is the only small letter here with a code
    // of its own.
    EXPECT_EQ(slice(b, 320, 16),
              (std::vector<std::uint8_t>{1, 2, 3, 3, 4, 4, 5, 6, 'i', 'a', 'o', 'o', 'o', 'u', 'u', 'u'}));
    const auto back = importNew(ProfileModel::Channels16, b);
    EXPECT_EQ(back.channelNames[0], "Árviztur");
    // The loss is one-way: Ű comes back as Ü and Ő as Ö, because the shared code reads as the
    // first of the pair.
    EXPECT_EQ(back.name, "ÉÓÜÜÖÖÚéiaooouuu");
}

TEST(Digi32ULayout, RoleChannelsKeepLowBitsAndFlags) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 16);
    setChannelRole(p, 16, SpecialRole::Pan);
    setChannelRole(p, 1, SpecialRole::Blackout);
    p.blackoutOpen = 7;
    p.blackoutClosed = 9;
    p.strobeChannel = 3;
    p.strobeActive = 200;
    p.lampChannel = 16;
    p.lampOn = 1;
    p.lampOff = 2;
    p.resetChannel = 4;
    p.resetActive = 99;
    p.sliderChannels[0] = 16;
    p.sliderChannels[15] = 1;
    const auto b = exportBytes(p);
    // The flags tell channel 1 from no channel, since both leave 0 in the channel byte: Pan is
    // 0x01, Blackout 0x20. Byte 472 below is 0 for Blackout on channel 1, byte 468 is 0 because
    // Tilt is not set.
    EXPECT_EQ(b[466], 0x01 | 0x20);
    EXPECT_EQ(b[467], 15);
    EXPECT_EQ(b[468], 0);  // TILT: none, flag clear
    EXPECT_EQ(b[472], 0);  // B.OUT on channel 1
    // Strobe, lamp, reset and the sliders have no flag byte; bit 7 of their own byte marks them as
    // set. Strobe on channel 3 is 0x80 + 2 = 0x82, lamp on channel 16 is 0x8F. The first two bytes
    // are the open and closed values of Blackout.
    EXPECT_EQ(slice(b, 473, 7), (std::vector<std::uint8_t>{7, 9, 0x82, 200, 0x8F, 1, 2}));
    // Sliders take one byte each from 480 to 495. The last one, on channel 1, is 0x80, while the
    // unassigned one at 481 is plain 0.
    EXPECT_EQ(b[480], 0x8F);
    EXPECT_EQ(b[495], 0x80);
    EXPECT_EQ(b[481], 0);
    EXPECT_EQ(slice(b, 496, 2), (std::vector<std::uint8_t>{0x83, 99}));
    EXPECT_EQ(test::visible(importNew(ProfileModel::Channels16, b)), test::visible(p));
}

TEST(Digi32ULayout, RoundTripKeepsEveryField) {
    ProjectorProfile p(ProfileModel::Channels16);
    p.name = "Moving head 575 ";
    p.comment = {"first line", "második sor"};
    setChannelCount(p, 5);
    for (int ch = 1; ch <= 16; ++ch) p.channelNames[ch - 1] = "CH" + std::to_string(ch) + "     ";
    p.channelNames[0] = "CH1     ";
    setList(p, 3, {{0, "ZERO    "}, {128, "MID     "}, {255, "TOP     "}});
    setChannelRole(p, 2, SpecialRole::Dimmer);
    setChannelRole(p, 3, SpecialRole::TiltFine);
    p.sliderChannels[4] = 5;
    const auto back = importNew(ProfileModel::Channels16, exportBytes(p));
    // Comment lines keep their accents, unlike the names, which go through the display character
    // set.
    EXPECT_EQ(back.comment, p.comment);
    EXPECT_EQ(test::visible(back), test::visible(p));
}

TEST(Digi32ULayout, ReaderFallsBackToLowBitsAndSlotZero) {
    ProjectorProfile p(ProfileModel::Channels16);
    setList(p, 1, {{255, "ONLY"}});
    auto b = exportBytes(p);
    b[464] = 0xF1;  // read by its low four bits: 2 channels
    b[466] = 0x02;  // TILT
    b[468] = 0xF3;  // channel (3 AND 15) + 1 = 4
    b[584 + 64] = 0x80 | 100;  // channel 2, index 100: name of slot 0, and percent
    b[584 + 65] = 255;
    const auto back = importNew(ProfileModel::Channels16, b);
    EXPECT_EQ(back.channelCount, 2);
    EXPECT_EQ(back.tiltChannel, 4);
    EXPECT_TRUE(back.percentDisplay[1]);
    EXPECT_EQ(back.presets[1][0].name, "ONLY    ");
}

TEST(Digi32ULayout, EntriesAfterTheEndReadAs255AndNonRisingEndsTheList) {
    ProjectorProfile p(ProfileModel::Channels16);
    auto b = exportBytes(p);
    // channel 1: 10, 5 (does not rise), 255 -> the list ends at entry 2
    const std::vector<std::uint8_t> entries = {0x80, 10, 0x81, 5, 0x82, 255, 0x83, 7};
    std::copy(entries.begin(), entries.end(), b.begin() + 584);
    const auto back = importNew(ProfileModel::Channels16, b);
    // Only 10 and the entry that fails to rise count. The 255 in the third pair comes too late to
    // make the list longer.
    EXPECT_EQ(presetListLength(back, 1), 2u);
    // The file has 7 here; the reader replaces it, so leftovers behind the end of a list do not
    // get into the profile.
    EXPECT_EQ(back.presets[1 - 1][3].rangeTo, 255);  // after the first 255
}

TEST(Digi32ULayout, ExportRefusesMoreThan96Entries) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 4);
    // Limits 1 to 32 rise without reaching 255, so each list runs to its full 32 entries and four
    // of them make 128. The file holds 96 names: from 1640 to 2432 there is room for three blocks
    // of 32.
    for (int ch = 1; ch <= 4; ++ch)
        for (int e = 0; e < 32; ++e) p.presets[ch - 1][e].rangeTo = static_cast<std::uint8_t>(e + 1);
    const auto file = exportProfile(p, test::kTestDate);
    ASSERT_FALSE(file.ok());
    EXPECT_NE(file.error().message.find("128 entries"), std::string::npos) << file.error().message;
    EXPECT_NE(file.error().message.find("96"), std::string::npos);
}

TEST(Digi32ULayout, TwentyAndThirtyTwoChannelModelsKeepWhatTheLayoutLacks) {
    ProjectorProfile p(ProfileModel::Channels16);
    p.name = "ABCDEFGHIJKLMNOP";
    setChannelCount(p, 2);
    p.strobeChannel = 2;
    p.strobeActive = 5;
    setChannelRole(p, 1, SpecialRole::Dimmer);
    for (int s = 0; s < 16; ++s) p.sliderChannels[s] = s % 2 + 1;
    const auto b = exportBytes(p);

    // The values set before the import are ones the file cannot supply or the model cannot take,
    // so they show whether reading into an existing profile leaves the rest alone.
    ProjectorProfile genius(ProfileModel::Channels20);
    genius.manufacturer = "Vendor";
    genius.sliderChannels[16] = 1;
    ASSERT_TRUE(importProfile(genius, b, {"x.bin"}).ok());
    // This model's name is shorter, so the sixteen characters are cut to ten.
    EXPECT_EQ(genius.name, "ABCDEFGHIJ");
    EXPECT_EQ(genius.manufacturer, "Vendor");
    // The file does have a strobe channel, 2, but this model does not take it over.
    EXPECT_EQ(genius.strobeChannel, 0);
    // The file has 16 sliders, so the seventeenth keeps its old assignment.
    EXPECT_EQ(genius.sliderChannels[16], 1);
    EXPECT_EQ(genius.dimmerChannel, 1);

    ProjectorProfile wide(ProfileModel::Channels32);
    wide.softChannels[5] = true;
    wide.sliderChannels[20] = 2;
    // Entry 41 lies past the 32 that a channel has in the file, so the import must leave it as it
    // is.
    wide.presets[0][40] = {9, "KEEP"};
    ASSERT_TRUE(importProfile(wide, b, {"x.bin"}).ok());
    EXPECT_EQ(wide.dimmerChannel, 1);  // shown as MASTER
    EXPECT_EQ(roleName(roleOfChannel(wide, 1), wide.model), "MASTER");
    EXPECT_TRUE(wide.softChannels[5]);
    EXPECT_EQ(wide.sliderChannels[20], 2);
    EXPECT_EQ(wide.presets[0][40], (PresetEntry{9, "KEEP"}));
    EXPECT_EQ(wide.strobeChannel, 2);
}

TEST(Digi32ULayout, ThirtyTwoEntryListWithoutEndGetsADefaultEndIn32ChannelModel) {
    ProjectorProfile p(ProfileModel::Channels16);
    // The limits run from 1 to 156 in steps of 5 and none is 255. In the 16-channel model the list
    // simply ends with its last place.
    for (int e = 0; e < 32; ++e) p.presets[0][e] = {static_cast<std::uint8_t>(e * 5 + 1), "E"};
    const auto b = exportBytes(p);
    EXPECT_EQ(presetListLength(importNew(ProfileModel::Channels16, b), 1), 32u);

    ProjectorProfile wide(ProfileModel::Channels32);
    // The 32-channel model has places beyond the 32nd, and these old entries would carry the list
    // on: 156, 200, 255 rises, giving 34 entries.
    wide.presets[0][32] = {200, "STALE"};
    wide.presets[0][33] = {255, "STALE"};
    ASSERT_TRUE(importProfile(wide, b, {"x.bin"}).ok());
    EXPECT_EQ(presetListLength(wide, 1), 33u);
    // The import puts a default entry right after the 32 from the file. It ends the list at 33 and
    // hides the second stale entry behind it.
    EXPECT_EQ(wide.presets[0][32], PresetEntry{});
}

TEST(Digi32ULayout, TruncatedFileNamesFileAndOffset) {
    auto b = exportBytes(ProjectorProfile(ProfileModel::Channels16));
    // Cuts the file inside the name table, so the earlier parts could still be read in full.
    b.resize(2000);
    ProjectorProfile p(ProfileModel::Channels16);
    p.name = "BEFORE";
    const auto outcome = importProfile(p, b, {"cut.bin"});
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().message.find("cut.bin"), std::string::npos);
    EXPECT_NE(outcome.error().message.find("2000"), std::string::npos);
    // A failed import leaves the target as it was, even though the name field lies before the cut.
    EXPECT_EQ(p.name, "BEFORE");
}

// The offsets of the layout's table, byte by byte: each channel's 32 entries take 64
// bytes, and every fourth channel closes a 264-byte block with 8 zero bytes; the lamp
// bytes are channel, on, off in that order.
TEST(Digi32ULayout, RangeTableBlocksAndLampBytesSitAtTheirOffsets) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 16);
    for (int ch = 1; ch <= 16; ++ch) setList(p, ch, {{static_cast<std::uint8_t>(ch), "L"}, {255, "H"}});
    p.lampChannel = 3;
    p.lampOn = 0x51;
    p.lampOff = 0x52;
    const auto b = exportBytes(p);
    ASSERT_EQ(b.size(), 2432u);
    for (int ch = 1; ch <= 16; ++ch) {
        // Channel 5 is the first behind a padding: 584 + 256 + 8 = 848. Channel 16 has three
        // before it: 584 + 960 + 24 = 1568.
        const std::size_t at = 584 + 64 * (ch - 1) + 8 * ((ch - 1) / 4);
        // Two entries per channel, so channel n starts at slot 2(n - 1); channel 16 uses slots 30
        // and 31.
        const auto counter = static_cast<std::uint8_t>(2 * (ch - 1));
        EXPECT_EQ(slice(b, at, 4), (std::vector<std::uint8_t>{static_cast<std::uint8_t>(0x80 + counter),
                                                              static_cast<std::uint8_t>(ch),
                                                              static_cast<std::uint8_t>(0x81 + counter), 255}))
            << "channel " << ch;
        // The 30 unused entries of the channel are zero, both name byte and limit.
        EXPECT_EQ(slice(b, at + 4, 60), std::vector<std::uint8_t>(60, 0)) << "channel " << ch;
    }
    // The same 264-byte step runs from 320 to the end of the file: 320 + 8 * 264 = 2432. One block
    // comes before the range table, four hold it and three hold the names.
    for (std::size_t block = 0; block < 8; ++block)
        EXPECT_EQ(slice(b, 320 + 264 * block + 256, 8), std::vector<std::uint8_t>(8, 0)) << "block " << block;
    EXPECT_EQ(slice(b, 477, 3), (std::vector<std::uint8_t>{0x82, 0x51, 0x52}));
}

// Each role alone, at the places the digi 32U table gives it: its flag bit in byte 466
// and channel - 1 in its own byte; and read back from those bytes.
TEST(Digi32ULayout, EachRoleHasItsFlagBitAndChannelByte) {
    for (const test::DigiRoleBytes& c : test::kDigiRoleBytes) {
        ProjectorProfile p(ProfileModel::Channels16);
        setChannelCount(p, 16);
        setChannelRole(p, 12, c.role);
        const auto b = exportBytes(p);
        EXPECT_EQ(b[466], c.flag) << roleName(c.role, p.model);
        // Channel 12 is written as 11, and the channel bytes of the other roles must stay 0.
        for (std::size_t at = 467; at <= 472; ++at) EXPECT_EQ(b[at], at == c.at ? 11 : 0) << at;

        std::vector<std::uint8_t> file = exportBytes(ProjectorProfile(ProfileModel::Channels16));
        // Stands for 16 channels. The file comes from a one-channel profile, so without this
        // channel 12 would lie above the count.
        file[464] = 15;
        file[466] = c.flag;
        file[c.at] = 11;
        const auto back = importNew(ProfileModel::Channels16, file);
        EXPECT_EQ(roleOfChannel(back, 12), c.role) << roleName(c.role, p.model);
        for (SpecialRole other : {SpecialRole::Pan, SpecialRole::Tilt, SpecialRole::PanFine, SpecialRole::TiltFine,
                                  SpecialRole::Dimmer, SpecialRole::Blackout})
            if (other != c.role) {
                // The other channel bytes are 0, which would mean channel 1 if the reader did not
                // look at the flags.
                EXPECT_EQ(channelOfRole(back, other), 0);
            }
    }
}

// The percent mark 0xFF is written for a percent channel above the count too; a channel
// above the count without it is two zero bytes. Reading, an index of 96 or more (files
// of other tools carry any) is a percent channel.
TEST(Digi32ULayout, PercentMarkAboveTheCountAndTheIndexThatMeansPercent) {
    ProjectorProfile p(ProfileModel::Channels16);
    setChannelCount(p, 2);
    p.percentDisplay[4] = true;                       // channel 5, above the count
    const auto b = exportBytes(p);
    // Channel 5 has only its default entry, so its limit is 255 behind the percent mark.
    EXPECT_EQ(slice(b, 584 + 264, 2), (std::vector<std::uint8_t>{0xFF, 255})); // group 2, channel 5
    EXPECT_EQ(slice(b, 584 + 128, 2), (std::vector<std::uint8_t>{0, 0}));      // channel 3

    struct Case {
        std::uint8_t nameByte;
        bool percent;
        const char* name;
    };
    // 95 is the last slot that exists, so it is an ordinary name, while 96 is the first index read
    // as percent. Both percent rows take their name from slot 0.
    const Case cases[] = {{0x80 | 96, true, "SLOT0   "}, {0x80 | 95, false, "SLOT95  "}, {0xFF, true, "SLOT0   "}};
    for (const Case& c : cases) {
        auto file = exportBytes(ProjectorProfile(ProfileModel::Channels16));
        file[584] = c.nameByte;
        file[585] = 255;
        const std::string slot0 = "SLOT0   ", slot95 = "SLOT95  ";
        std::copy(slot0.begin(), slot0.end(), file.begin() + 1640);
        // 1640 + 760 + 16 = 2416: the name fills the last eight bytes before the closing padding
        // of the file.
        std::copy(slot95.begin(), slot95.end(), file.begin() + 1640 + 8 * 95 + 16); // past two block paddings
        for (ProfileModel model : {ProfileModel::Channels16, ProfileModel::Channels32}) {
            const auto back = importNew(model, file);
            EXPECT_EQ(back.percentDisplay[0], c.percent) << int(c.nameByte);
            EXPECT_EQ(back.presets[0][0].name, c.name) << int(c.nameByte);
        }
    }
}

} // namespace
} // namespace ctl
