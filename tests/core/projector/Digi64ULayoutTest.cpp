/*
 * Pins down the 2168-byte file that a Channels32 profile exports to, and what Channels32 and
 * Channels16 profiles take from it on import. Tests build a profile, export it, compare bytes at
 * fixed offsets and import them again, or edit an exported file by hand to feed the reader values
 * it must cope with. Three tables work together: the byte at 544 + channel - 1 gives the place of
 * the channel's first entry, that place selects a pair at 848 + 2 * place, and the same place
 * selects a name in the table from 1112 on. The tables hold 128 places shared by the channels.
 */
#include "ProfileTestSupport.h"

namespace ctl {
namespace {

using test::ascii;
using test::exportBytes;
using test::importNew;
using test::setList;
using test::slice;

using Bytes = std::vector<std::uint8_t>;

TEST(Digi64ULayout, NewProfileLayout) {
    const auto b = exportBytes(ProjectorProfile(ProfileModel::Channels32));
    ASSERT_EQ(b.size(), 2168u);
    EXPECT_EQ(b[16], 12);
    EXPECT_EQ(b[17], 18);
    EXPECT_EQ(b[64], 0);
    EXPECT_EQ(b[544], 0);
    // Channels 2 to 32 are beyond the count of a new profile, and their first-entry bytes hold
    // 0xFF, not 0, because 0 is a valid place.
    for (std::size_t i = 545; i < 576; ++i) EXPECT_EQ(b[i], 0xFF) << i;
    EXPECT_EQ(slice(b, 584, 8), ascii("        "));
    for (std::size_t i = 592; i < 840; ++i) ASSERT_EQ(b[i], 0xFF) << i;
    // A pair is the entry's index within the whole table, then the upper end of its range. The
    // single entry covers everything up to 255.
    EXPECT_EQ(slice(b, 848, 2), (Bytes{0, 255}));
    for (std::size_t i = 850; i < 1104; ++i) ASSERT_EQ(b[i], 0xFF) << i;
    EXPECT_EQ(slice(b, 1112, 8), ascii("-       "));
    // Unused name slots are filled with 0, while unused pairs and channel names are filled with
    // 0xFF.
    for (std::size_t i = 1120; i < 2168; ++i) ASSERT_EQ(b[i], 0) << i;
}

TEST(Digi64ULayout, PercentChannelTakesNoPlaceInTheTables) {
    ProjectorProfile p(ProfileModel::Channels32);
    setChannelCount(p, 3);
    // Channel 1 takes places 0 and 1, channel 2 none, channel 3 places 2 to 4. A list ends at the
    // entry whose range reaches 255.
    setList(p, 1, {{10, "A"}, {255, "B"}});
    p.percentDisplay[1] = true;
    setList(p, 3, {{20, "C"}, {30, "D"}, {255, "E"}});
    const auto b = exportBytes(p);
    // The percent channel 2 and the uncounted channel 4 store the same 0xFF, so only the channel
    // count tells them apart.
    EXPECT_EQ(slice(b, 544, 4), (Bytes{0, 0xFF, 2, 0xFF}));
    EXPECT_EQ(slice(b, 848, 10), (Bytes{0, 10, 1, 255, 2, 20, 3, 30, 4, 255}));
    for (std::size_t i = 858; i < 1104; ++i) ASSERT_EQ(b[i], 0xFF) << i;
    // Name slots follow the pair index: "E" is the fifth stored entry, hence slot 4, and slot 5 is
    // already unused.
    EXPECT_EQ(slice(b, 1112 + 8 * 4, 8), ascii("E       "));
    EXPECT_EQ(slice(b, 1112 + 8 * 5, 8), Bytes(8, 0));

    const auto back = importNew(ProfileModel::Channels32, b);
    EXPECT_EQ(test::visible(back), test::visible(p));
}

TEST(Digi64ULayout, AllPercentChannelsPadWithZeros) {
    ProjectorProfile p(ProfileModel::Channels32);
    p.percentDisplay[0] = true;
    const auto b = exportBytes(p);
    // With no entry stored at all, the pair table is filled with 0 instead of the 0xFF used after
    // a last entry.
    for (std::size_t i = 848; i < 1104; ++i) ASSERT_EQ(b[i], 0) << i;
    EXPECT_TRUE(importNew(ProfileModel::Channels32, b).percentDisplay[0]);
}

TEST(Digi64ULayout, BlackoutAndSoftFlags) {
    struct Case {
        int blackout;
        std::uint8_t flags, byte472;
        int readBy32, readBy16;
    };
    const Case cases[] = {
        {kBlackoutAllChannels, 0x40, 0, kBlackoutAllChannels, 0},
        {20, 0x20, 19, 20, 0},  // the 16-channel model cannot read a 20-channel file
        {5, 0x20, 4, 5, 5},
    };
    for (const auto& c : cases) {
        ProjectorProfile p(ProfileModel::Channels32);
        // Only the case with channel 20 needs a count above 16. The others use 8 channels, so that
        // the Channels16 import gets past the count and its result depends on the blackout alone.
        setChannelCount(p, c.blackout == 20 ? 20 : 8);
        setChannelRole(p, c.blackout, SpecialRole::Blackout);
        p.blackoutOpen = 11;
        p.blackoutClosed = 12;
        const auto b = exportBytes(p);
        EXPECT_EQ(b[466], c.flags);
        EXPECT_EQ(b[472], c.byte472);
        EXPECT_EQ(importNew(ProfileModel::Channels32, b).blackoutChannel, c.readBy32);
        const auto small = importNew(ProfileModel::Channels16, b);
        EXPECT_EQ(small.blackoutChannel, c.readBy16);
        // The open value goes with the channel: when no blackout channel is taken over, it stays 0
        // and does not become 11.
        EXPECT_EQ(small.blackoutOpen, c.readBy16 ? 11 : 0);
    }

    ProjectorProfile p(ProfileModel::Channels32);
    setChannelCount(p, 32);
    for (int ch : {1, 9, 32}) setChannelRole(p, ch, SpecialRole::Soft);
    const auto b = exportBytes(p);
    // The soft channels form a 32-bit mask, lowest byte first, with channel - 1 as the bit number:
    // channel 1 is bit 0 of byte 514, channel 9 bit 0 of byte 515, channel 32 bit 7 of byte 517.
    EXPECT_EQ(slice(b, 514, 4), (Bytes{0x01, 0x01, 0x00, 0x80}));
    const auto back = importNew(ProfileModel::Channels32, b);
    EXPECT_EQ(back.softChannels, p.softChannels);
}

TEST(Digi64ULayout, RoundTripKeepsEveryField) {
    ProjectorProfile p(ProfileModel::Channels32);
    p.name = "Wash 32";
    p.manufacturer = "Éjjeli";
    setChannelCount(p, 32);
    for (int ch = 1; ch <= 32; ++ch) {
        p.channelNames[ch - 1] = "C" + std::to_string(ch);
        // The first range ends at the channel's own number, so lists swapped between channels
        // would show up in the comparison.
        setList(p, ch, {{static_cast<std::uint8_t>(ch), "LO"}, {255, "HI"}});
    }
    p.percentDisplay[31] = true;
    setChannelRole(p, 32, SpecialRole::Dimmer);
    setChannelRole(p, 31, SpecialRole::TiltFine);
    setChannelRole(p, 4, SpecialRole::Soft);
    p.strobeChannel = 30;
    p.strobeActive = 8;
    p.lampChannel = 29;
    p.lampOn = 1;
    p.resetChannel = 28;
    p.resetActive = 2;
    // The sliders run backwards, 32 down to 1, so a mapping that merely repeats the slider's index
    // cannot pass.
    for (int s = 0; s < 32; ++s) p.sliderChannels[s] = 32 - s;
    const auto b = exportBytes(p);
    EXPECT_EQ(b[471], 31);
    // Channel 28 is stored as 27 with the high bit set.
    EXPECT_EQ(b[512], 0x80 + 27);
    EXPECT_EQ(test::visible(importNew(ProfileModel::Channels32, b)), test::visible(p));
}

TEST(Digi64ULayout, ExportRefusesWhatTheTablesCannotHold) {
    ProjectorProfile over(ProfileModel::Channels32);
    setChannelCount(over, 2);
    // Entry 100 keeps its default end of 255 and closes the list, so channel 1 counts 101 entries.
    // Channel 2 counts 41 in the same way, which makes the 142 in the message.
    for (int e = 0; e < 100; ++e) over.presets[0][e].rangeTo = static_cast<std::uint8_t>(e + 1);
    for (int e = 0; e < 40; ++e) over.presets[1][e].rangeTo = static_cast<std::uint8_t>(e + 1);
    auto file = exportProfile(over, test::kTestDate);
    ASSERT_FALSE(file.ok());
    EXPECT_NE(file.error().message.find("142 entries"), std::string::npos) << file.error().message;
    EXPECT_NE(file.error().message.find("128"), std::string::npos);

    ProjectorProfile open(ProfileModel::Channels32);
    // Here the ranges end at 1 to 128 and none reaches 255, so the list has no end. The total is
    // not the complaint this time; the message names the channel.
    for (int e = 0; e < 128; ++e) open.presets[0][e].rangeTo = static_cast<std::uint8_t>(e + 1);
    file = exportProfile(open, test::kTestDate);
    ASSERT_FALSE(file.ok());
    EXPECT_NE(file.error().message.find("channels[1]"), std::string::npos) << file.error().message;
}

// A hand-made file: channel 1's list starts at place 100 and never reaches 255.
Bytes openEndedFile(int channels) {
    ProjectorProfile p(ProfileModel::Channels32);
    setChannelCount(p, channels);
    auto b = exportBytes(p);
    b[544] = 100;
    for (std::size_t i = 0; i < 128; ++i) {
        // The index byte repeats the place, as the exporter writes it, so the only oddities are
        // the start at 100 and the lack of a 255.
        b[848 + 2 * i] = static_cast<std::uint8_t>(i);
        b[849 + 2 * i] = static_cast<std::uint8_t>(i + 1);
    }
    return b;
}

TEST(Digi64ULayout, ListWithoutEndEndsAtTheTablesLastPlace) {
    std::vector<std::string> notes;
    const auto p = importNew(ProfileModel::Channels32, openEndedFile(1), Language::English, &notes);
    // Places 100 to 127 give 28 entries. Entry 26 is place 126 and keeps its 127; entry 27 is the
    // last place, where the stored 128 is replaced by 255 to close the list.
    EXPECT_EQ(presetListLength(p, 1), 28u);
    EXPECT_EQ(p.presets[0][26].rangeTo, 127);
    EXPECT_EQ(p.presets[0][27].rangeTo, 255);
    EXPECT_FALSE(notes.empty());
    EXPECT_TRUE(exportProfile(p, test::kTestDate).ok());
}

TEST(Digi64ULayout, SixteenChannelModelEndsLongListsAtEntry32) {
    std::vector<std::string> notes;
    auto b = openEndedFile(1);
    b[544] = 0;
    // Place 60 ends the list, so the file itself is well formed and only the limit of the
    // Channels16 model shortens it.
    b[849 + 2 * 60] = 255;  // 61 entries
    const auto p = importNew(ProfileModel::Channels16, b, Language::English, &notes);
    EXPECT_EQ(presetListLength(p, 1), 32u);
    EXPECT_EQ(p.presets[0][30].rangeTo, 31);
    // The file has 32 here. The cut makes entry 31 the last one and raises its end to 255, so the
    // shortened list still covers the full range and can be exported.
    EXPECT_EQ(p.presets[0][31].rangeTo, 255);
    ASSERT_FALSE(notes.empty());
    EXPECT_NE(notes[0].find("61 entries"), std::string::npos) << notes[0];
    EXPECT_TRUE(exportProfile(p, test::kTestDate).ok());
}

TEST(Digi64ULayout, SixteenChannelModelTakesOnlyTheNameOfAWiderFile) {
    ProjectorProfile wide(ProfileModel::Channels32);
    wide.name = "WIDE";
    setChannelCount(wide, 17);
    const auto b = exportBytes(wide);
    ProjectorProfile small(ProfileModel::Channels16);
    setChannelCount(small, 3);
    small.channelNames[0] = "KEEP";
    // The import succeeds although 17 channels do not fit, so callers cannot take ok() as a sign
    // that the channels were replaced.
    ASSERT_TRUE(importProfile(small, b, {"w.bin"}).ok());
    // The name comes back with the padding of its 16-byte field.
    EXPECT_EQ(small.name, "WIDE            ");
    EXPECT_EQ(small.channelCount, 3);
    EXPECT_EQ(small.channelNames[0], "KEEP");
}

TEST(Digi64ULayout, SixteenChannelModelTurnsMasterIntoDimmerAndFitsTheTotal) {
    ProjectorProfile p(ProfileModel::Channels32);
    setChannelCount(p, 16);
    setChannelRole(p, 16, SpecialRole::Dimmer);
    setChannelRole(p, 2, SpecialRole::Soft);
    for (int ch = 1; ch <= 16; ++ch)
        for (int e = 0; e < 8; ++e)
            p.presets[ch - 1][e].rangeTo = static_cast<std::uint8_t>(e == 7 ? 255 : e + 1);
    const auto b = exportBytes(p);  // 128 entries: more than the 96 of the digi 32U layout
    std::vector<std::string> notes;
    const auto small = importNew(ProfileModel::Channels16, b, Language::English, &notes);
    EXPECT_EQ(small.dimmerChannel, 16);
    // 16 lists of 8 entries are cut to a total of 96. The cut falls on the later channels: channel
    // 1 keeps its 8 entries, while channel 16 goes down to the one entry that a list needs.
    EXPECT_EQ(storedPresetCount(small), 96u);
    EXPECT_EQ(presetListLength(small, 1), 8u);
    EXPECT_EQ(presetListLength(small, 16), 1u);
    EXPECT_FALSE(notes.empty());
    EXPECT_TRUE(exportProfile(small, test::kTestDate).ok());
}

TEST(Digi64ULayout, TruncatedFileIsRefused) {
    auto b = exportBytes(ProjectorProfile(ProfileModel::Channels32));
    // One byte short is enough for a refusal, and the reported offset is the place where the data
    // ends.
    b.resize(2167);
    ProjectorProfile p(ProfileModel::Channels32);
    const auto outcome = importProfile(p, b, {"short.bin"});
    ASSERT_FALSE(outcome.ok());
    EXPECT_NE(outcome.error().message.find("\"short.bin\" at offset 2167"), std::string::npos)
        << outcome.error().message;
}

// Name at 320 and manufacturer at 336 (16 bytes each), and a name table whose groups
// of 32 slots are each followed by 8 zero bytes: slot 32 sits at 1112 + 256 + 8.
TEST(Digi64ULayout, ManufacturerOffsetAndNameTablePadding) {
    ProjectorProfile p(ProfileModel::Channels32);
    p.name = "Wash";
    p.manufacturer = "Vostrel";
    setChannelCount(p, 3);
    for (int ch = 1; ch <= 3; ++ch) {
        std::vector<PresetEntry> list;
        // Three lists of 20 fill places 0 to 59, which carries the names across the gap after slot
        // 31. The running number in each name equals its place.
        for (int e = 0; e < 20; ++e)
            list.push_back({static_cast<std::uint8_t>(e == 19 ? 255 : e + 1), "N" + std::to_string((ch - 1) * 20 + e)});
        setList(p, ch, list);
    }
    const auto b = exportBytes(p);
    ASSERT_EQ(b.size(), 2168u);
    EXPECT_EQ(slice(b, 320, 16), ascii("Wash            "));
    EXPECT_EQ(slice(b, 336, 16), ascii("Vostrel         "));
    EXPECT_EQ(slice(b, 352, 112), Bytes(112, 0));
    EXPECT_EQ(slice(b, 1112 + 8 * 31, 8), ascii("N31     "));
    EXPECT_EQ(slice(b, 1112 + 256, 8), Bytes(8, 0));
    EXPECT_EQ(slice(b, 1112 + 8 * 32 + 8, 8), ascii("N32     "));
    EXPECT_EQ(slice(b, 1112 + 8 * 59 + 8, 8), ascii("N59     "));
    EXPECT_EQ(slice(b, 1112 + 8 * 60 + 8, 8), Bytes(8, 0)); // no name in slot 60
    EXPECT_EQ(slice(b, 544, 4), (Bytes{0, 20, 40, 0xFF}));  // first-entry table
    EXPECT_EQ(slice(b, 584 + 8 * 3, 8), Bytes(8, 0xFF));     // channel 4 is beyond the count
    // Place 59 closes channel 3's list, and the fill begins with the very next pair.
    EXPECT_EQ(slice(b, 848 + 2 * 59, 4), (Bytes{59, 255, 0xFF, 0xFF}));
    EXPECT_EQ(slice(b, 848 + 254, 2), (Bytes{0xFF, 0xFF}));
    // From 320 to the end the file consists of blocks of 256 bytes plus 8 zero bytes: 320 + 7 *
    // 264 = 2168. The last four blocks are the name table.
    for (std::size_t block = 0; block < 7; ++block)
        EXPECT_EQ(slice(b, 320 + 264 * block + 256, 8), Bytes(8, 0)) << "block " << block;
}

// Each role alone at the places the digi 64U table gives it (channel - 1 by its low
// five bits), and read back from those bytes.
TEST(Digi64ULayout, EachRoleHasItsFlagBitAndChannelByte) {
    for (const test::DigiRoleBytes& c : test::kDigiRoleBytes) {
        ProjectorProfile p(ProfileModel::Channels32);
        setChannelCount(p, 32);
        setChannelRole(p, 27, c.role);
        const auto b = exportBytes(p);
        EXPECT_EQ(b[466], c.flag) << roleName(c.role, p.model);
        // Unset roles store 0, which is also the byte for channel 1, so the flag bits are needed
        // to tell the two apart.
        for (std::size_t at = 467; at <= 472; ++at) EXPECT_EQ(b[at], at == c.at ? 26 : 0) << at;

        auto file = exportBytes(ProjectorProfile(ProfileModel::Channels32));
        // The count is stored less one, so 31 means 32 channels and makes channel 27 a valid
        // target.
        file[464] = 31;
        file[466] = c.flag;
        // 0xE0 | 26 is 0xFA; its low five bits give 26 again, which is channel 27.
        file[c.at] = 0xE0 | 26; // the high bits are not part of the channel
        std::fill(file.begin() + 545, file.begin() + 576, std::uint8_t{0xFF});
        EXPECT_EQ(roleOfChannel(importNew(ProfileModel::Channels32, file), 27), c.role) << roleName(c.role, p.model);
    }
}

// A first-entry byte of 128 or more is a percent channel; below, the index of its pair.
TEST(Digi64ULayout, FirstEntryByteOf128OrMoreMeansPercent) {
    struct Case {
        std::uint8_t first;
        bool percent;
    };
    // 0x7F is 127, the last place in the table, and 0x80 is the first value past it. 0xC5 shows
    // that percent is not tied to the 0xFF that export writes.
    for (const Case c : {Case{0x80, true}, Case{0xC5, true}, Case{0x7F, false}}) {
        auto file = exportBytes(ProjectorProfile(ProfileModel::Channels32));
        file[544] = c.first;
        file[848 + 2 * 127] = 127;
        file[848 + 2 * 127 + 1] = 255;
        const std::string name = "LAST    ";
        // Slot 127 lies in the fourth group of 32, so three gaps of 8 bytes come before it.
        std::copy(name.begin(), name.end(), file.begin() + 1112 + 8 * 127 + 8 * 3);
        const auto back = importNew(ProfileModel::Channels32, file);
        EXPECT_EQ(back.percentDisplay[0], c.percent) << int(c.first);
        if (!c.percent) {
            EXPECT_EQ(back.presets[0][0], (PresetEntry{255, "LAST    "}));
        }
    }
}

} // namespace
} // namespace ctl
