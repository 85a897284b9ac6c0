/*
 * Exercises the editing rules behind the profile editor for the three models: channel count,
 * roles, sliders, preset ranges, names and copy and paste. Edits act directly on a profile, which
 * may keep roles on channels above the count; separate calls work out what is shown and what is
 * exported. Most tests set the channel count first, then assign roles and lists, and then check
 * fields or the shown text. The models differ in name length, table size and the roles they know,
 * so several tests repeat a step on more than one of them.
 */
#include "ProfileTestSupport.h"

#include "core/projector/ProfileEditing.h"

namespace ctl {
namespace {

using test::setList;
constexpr auto M16 = ProfileModel::Channels16;
constexpr auto M20 = ProfileModel::Channels20;
constexpr auto M32 = ProfileModel::Channels32;

TEST(ProfileEditing, LoweringTheCountDisablesRowsAndSlidersButKeepsRoles) {
    for (ProfileModel model : {M16, M20, M32}) {
        ProjectorProfile p(model);
        setChannelCount(p, 5);
        setChannelRole(p, 4, SpecialRole::Pan);
        setFunctionChannel(p, ChannelFunction::Lamp, 5);
        setSliderChannel(p, 0, 4);
        setSliderChannel(p, 1, 5);
        setSliderChannel(p, 2, 2);
        setChannelCount(p, 3);

        // Only the 32-channel model leaves the role list usable on a channel above the count; the
        // row itself is disabled in all three.
        const bool beyondUsable = model == M32;
        EXPECT_TRUE(channelRowEnabled(p, 1));
        EXPECT_TRUE(channelRowEnabled(p, 3));
        EXPECT_FALSE(channelRowEnabled(p, 4));
        EXPECT_EQ(specialListEnabled(p, 4), beyondUsable);
        // Sliders on channels 4 and 5 are really cleared, so raising the count does not bring them
        // back as it does the lamp channel.
        EXPECT_EQ(p.sliderChannels[0], 0);
        EXPECT_EQ(p.sliderChannels[1], 0);
        EXPECT_EQ(p.sliderChannels[2], 2);
        // Kept in the profile, shown and exported as none.
        EXPECT_EQ(p.panChannel, 4);
        EXPECT_EQ(p.lampChannel, 5);
        EXPECT_EQ(shownChannel(p, p.lampChannel), 0);
        const ProjectorProfile out = profileAsExported(p);
        EXPECT_EQ(out.panChannel, 0);
        EXPECT_EQ(out.lampChannel, 0);
        setChannelCount(p, 5);
        EXPECT_EQ(shownChannel(p, p.lampChannel), 5) << "raising the count brings the channel back";
    }
}

TEST(ProfileEditing, ExportDropsSoftAndValuesOfChannelsAboveTheCount) {
    ProjectorProfile p(M32);
    setChannelCount(p, 6);
    setChannelRole(p, 6, SpecialRole::Soft);
    setChannelRole(p, 5, SpecialRole::Blackout);
    p.blackoutOpen = 9;
    setChannelCount(p, 2);
    const ProjectorProfile out = profileAsExported(p);
    // Index 5 is channel 6. Dropping the blackout channel also resets its open value, so no 9 is
    // left without a channel.
    EXPECT_FALSE(out.softChannels[5]);
    EXPECT_EQ(out.blackoutChannel, 0);
    EXPECT_EQ(out.blackoutOpen, 0);
    EXPECT_TRUE(exportProfile(out, test::kTestDate).ok());

    // The all-channels setting is not tied to a channel number, so a count of 2 does not remove it
    // on export.
    setBlackoutOnAllChannels(p, true);
    EXPECT_EQ(profileAsExported(p).blackoutChannel, kBlackoutAllChannels);
}

// One edit of a range box: the list before, the row and the text typed into it. ends is the
// expected result of setPresetRange, true when the edit closes the list at that row.
struct RangeCase {
    const char* what;
    std::vector<PresetEntry> before;
    std::size_t row;
    const char* typed;
    std::vector<int> after;  // rangeTo of the list's entries afterwards, up to its end
    bool ends;
};

TEST(ProfileEditing, TypedRangesFollowTheRisingRule) {
    // A value must rise above the one before it. Text that is empty, not a number, too low or
    // above 255 turns the row into 255 and ends the list there, hiding the rows after it. Row 0
    // has nothing before it, so -5 is raised to 0 and the list goes on. After {40}, typing 90 in
    // row 1 leaves the next row as the closing 255.
    const RangeCase cases[] = {
        {"not above the one before", {{40, "A"}, {100, "B"}, {200, "C"}}, 1, "30", {40, 255}, true},
        {"rises", {{40, "A"}}, 1, "90", {40, 90, 255}, false},
        {"empty box", {{40, "A"}, {100, "B"}}, 0, "", {255}, true},
        {"not a number", {{40, "A"}, {100, "B"}}, 1, "1x", {40, 255}, true},
        {"above 255", {{40, "A"}}, 1, "999", {40, 255}, true},
        {"below 0", {{40, "A"}, {90, "B"}}, 0, "-5", {0, 90, 255}, false},
        {"blanks around", {{40, "A"}}, 0, " 12 ", {12, 255}, false},
    };
    for (const auto& c : cases) {
        ProjectorProfile p(M16);
        setList(p, 1, c.before);
        EXPECT_EQ(setPresetRange(p, 1, c.row, c.typed), c.ends) << c.what;
        std::vector<int> after;
        for (std::size_t i = 0; i < presetListLength(p, 1); ++i) after.push_back(p.presets[0][i].rangeTo);
        EXPECT_EQ(after, c.after) << c.what;
    }
}

TEST(ProfileEditing, PresetPageRows) {
    ProjectorProfile p(M16);
    setList(p, 1, {{10, "OFF"}, {5, "X"}, {200, "Y"}});
    auto rows = showPresetList(p, 1);
    ASSERT_EQ(rows.size(), 32u);
    EXPECT_EQ(rows[0].start, " 0");
    EXPECT_EQ(rows[0].rangeTo, "10");
    // A row starts one above the end of the row before: 10 + 1 = 11. The 5 stored in row 1 is
    // shown as 255, which ends the list, so the 200 behind it stays blank.
    EXPECT_EQ(rows[1].start, " 11");
    EXPECT_EQ(rows[1].rangeTo, "255") << "5 does not rise above 10";
    EXPECT_EQ(rows[2].start, "");
    EXPECT_EQ(rows[2].name, "");

    ProjectorProfile grid(M32);
    rows = showPresetList(grid, 1);
    EXPECT_EQ(rows[0].rangeTo, " 255");
    EXPECT_EQ(rows[0].name, "-");
    setList(grid, 1, {{10, "OFF"}});
    // The percent setting only hides the list: the stored 10 shows again once it is switched off.
    grid.percentDisplay[0] = true;
    EXPECT_EQ(showPresetList(grid, 1)[0].rangeTo, " 255") << "a percent channel shows one row";
    grid.percentDisplay[0] = false;
    EXPECT_EQ(showPresetList(grid, 1)[0].rangeTo, " 10");
}

// Rows left for a channel when the other channels take part of the profile's table.
TEST(ProfileEditing, RowsLeftByTheOtherChannels) {
    ProjectorProfile p(M32);
    setChannelCount(p, 3);
    for (std::size_t i = 0; i < 99; ++i) p.presets[0][i].rangeTo = static_cast<std::uint8_t>(i + 1);
    EXPECT_EQ(presetListLength(p, 1), 100u);
    p.percentDisplay[1] = true;
    // Channel 1 has 99 set entries plus the closing one, and percent channel 2 takes none, so 128
    // - 100 = 28 rows are left. Once channel 1 is in percent too, the whole table is free.
    EXPECT_EQ(presetRowCount(p, 3), 28u);
    p.percentDisplay[0] = true;
    EXPECT_EQ(presetRowCount(p, 3), 128u);
    p.percentDisplay[0] = false;
    // The last row offered ends the list: the profile has no room beyond it.
    for (std::size_t row = 0; row < 27; ++row) EXPECT_FALSE(setPresetRange(p, 3, row, std::to_string(row + 1)));
    // 100 does rise above the 27 before it, yet row 27 is the last of the 28 on offer, so the call
    // closes the list there. Both lists then fill the table exactly, 100 + 28.
    EXPECT_TRUE(setPresetRange(p, 3, 27, "100"));
    EXPECT_EQ(storedPresetCount(p), 128u);

    ProjectorProfile small(M16);  // 96 entries in all
    setChannelCount(small, 4);
    for (int ch = 1; ch <= 3; ++ch)
        for (std::size_t i = 0; i < 30; ++i) small.presets[ch - 1][i].rangeTo = static_cast<std::uint8_t>(i + 1);
    // Three lists of 30 + 1 entries take 93 of the 96 places. The 20-channel model has 32 rows for
    // a channel.
    EXPECT_EQ(presetRowCount(small, 4), 3u);
    EXPECT_EQ(presetRowCount(ProjectorProfile(M20), 1), 32u);
}

TEST(ProfileEditing, NamesAreCutToTheModel) {
    ProjectorProfile p16(M16), p20(M20);
    setChannelName(p16, 2, "Árvíztűrők");
    setChannelName(p20, 2, "Árvíztűrők");
    // The limit counts characters, not UTF-8 bytes: 8 for the 16-channel model and 9 for the
    // 20-channel one, with each accented letter counted once.
    EXPECT_EQ(p16.channelNames[1], "Árvíztűr");
    EXPECT_EQ(p20.channelNames[1], "Árvíztűrő");
    setPresetName(p16, 1, 0, "Gobo shake");
    EXPECT_EQ(p16.presets[0][0].name, "Gobo sha");
    p16.channelNames[2] = "SPOT";
    // The channel list pads the number to two places so that the names line up; the slider text
    // does not.
    EXPECT_EQ(channelItemText(p16, 3), " 3 - SPOT");
    EXPECT_EQ(channelItemText(p16, 12), "12 - ");
    EXPECT_EQ(sliderItemText(p16, 3), "3-SPOT");
}

TEST(ProfileEditing, FunctionChannelsClearTheirValuesWithNone) {
    ProjectorProfile p(M16);
    setChannelCount(p, 4);
    setFunctionChannel(p, ChannelFunction::Lamp, 3);
    p.lampOn = 200;
    p.lampOff = 10;
    setFunctionChannel(p, ChannelFunction::Strobe, 2);
    p.strobeActive = 7;
    // Choosing no channel resets the lamp's own values but must not touch those of the strobe.
    setFunctionChannel(p, ChannelFunction::Lamp, 0);
    EXPECT_EQ(p.lampOn, 0);
    EXPECT_EQ(p.lampOff, 0);
    EXPECT_EQ(p.strobeActive, 7);
    ProjectorProfile genius(M20);
    setFunctionChannel(genius, ChannelFunction::Strobe, 2);
    EXPECT_EQ(genius.strobeChannel, 0) << "the genius has no strobe";
}

TEST(ProfileEditing, BlackoutOnAllChannelsAndSoft) {
    ProjectorProfile p(M32);
    setChannelCount(p, 10);
    setChannelRole(p, 5, SpecialRole::Blackout);
    setBlackoutOnAllChannels(p, true);
    // The all-channels setting replaces the single blackout channel, and giving the role to one
    // channel replaces it in turn, as both live in blackoutChannel.
    EXPECT_EQ(p.blackoutChannel, kBlackoutAllChannels);
    EXPECT_EQ(shownRole(p, 5), SpecialRole::None);
    setChannelRole(p, 6, SpecialRole::Blackout);
    EXPECT_EQ(p.blackoutChannel, 6);

    // Several channels can be Soft at once, unlike the roles that hold a single channel number.
    // Giving such a channel another role takes Soft away.
    setChannelRole(p, 2, SpecialRole::Soft);
    setChannelRole(p, 9, SpecialRole::Soft);
    EXPECT_EQ(shownRole(p, 2), SpecialRole::Soft);
    EXPECT_EQ(shownRole(p, 9), SpecialRole::Soft);
    setChannelRole(p, 9, SpecialRole::Pan);
    EXPECT_FALSE(p.softChannels[8]);
    EXPECT_EQ(shownRole(p, 9), SpecialRole::Pan);
    clearProfile(p);
    EXPECT_EQ(std::count(p.softChannels.begin(), p.softChannels.end(), true), 0);

    // The 16-channel model has no blackout on all channels, so the call changes nothing.
    ProjectorProfile p16(M16);
    setBlackoutOnAllChannels(p16, true);
    EXPECT_EQ(p16.blackoutChannel, 0);
}

// Channels 2 and 5 named A and B, a slider and the lamp on 5, PAN on 2; copy 2.
ProjectorProfile pasteFixture(ProfileModel model) {
    ProjectorProfile p(model);
    setChannelCount(p, 6);
    p.channelNames[1] = "A";
    p.channelNames[4] = "B";
    setList(p, 2, {{10, "OPEN"}, {255, "GOBO"}});
    setSliderChannel(p, 0, 5);
    setSliderChannel(p, 1, 2);
    setFunctionChannel(p, ChannelFunction::Lamp, 5);
    setChannelRole(p, 2, SpecialRole::Pan);
    return p;
}

TEST(ProfileEditing, PasteMovesTheChannelWithItsSlidersAndRoles) {
    ProjectorProfile p = pasteFixture(M16);
    p.percentDisplay[1] = true;
    pasteChannel(p, 2, 5, PasteKind::Move);
    EXPECT_EQ(p.channelNames[4], "A");
    EXPECT_EQ(p.channelNames[1], "");
    EXPECT_TRUE(p.percentDisplay[4]);
    EXPECT_FALSE(p.percentDisplay[1]);
    EXPECT_EQ(p.presets[4][0], (PresetEntry{10, "OPEN"}));
    // The place left behind goes back to 32 default entries, as in a new profile.
    EXPECT_EQ(p.presets[1], std::vector<PresetEntry>(32));
    EXPECT_EQ(p.lampChannel, 0);
    EXPECT_EQ(p.panChannel, 5);
    // The slider that was on 5 is cleared; the slider of 2 follows the channel to 5.
    EXPECT_EQ(p.sliderChannels[0], 0);
    EXPECT_EQ(p.sliderChannels[1], 5);
}

TEST(ProfileEditing, PasteCopiesInTheGeniusEditor) {
    ProjectorProfile p = pasteFixture(M20);
    pasteChannel(p, 2, 5, PasteKind::Copy);
    EXPECT_EQ(p.channelNames[4], "A");
    EXPECT_EQ(p.channelNames[1], "A");
    EXPECT_EQ(p.presets[4], p.presets[1]);
    EXPECT_EQ(p.panChannel, 2) << "the original keeps its role";
    EXPECT_EQ(p.lampChannel, 0) << "the pasted place loses its own";
    // The slider of channel 2 goes over to the pasted channel even on a copy, although the PAN
    // role stays behind.
    EXPECT_EQ(p.sliderChannels[1], 5);

    ProjectorProfile moved = pasteFixture(M20);
    pasteChannel(moved, 2, 5, PasteKind::Move);
    EXPECT_EQ(moved.channelNames[1], "");
    EXPECT_EQ(moved.panChannel, 5);
}

TEST(ProfileEditing, MoveTakesSoftAlong) {
    ProjectorProfile p(M32);
    setChannelCount(p, 4);
    setChannelRole(p, 1, SpecialRole::Soft);
    setChannelRole(p, 3, SpecialRole::Soft);
    pasteChannel(p, 1, 2, PasteKind::Move);
    EXPECT_EQ(p.softChannels[0], false);
    EXPECT_EQ(p.softChannels[1], true);
    // Soft behaves like the other roles: a move carries it along, while a copy leaves it on the
    // original and clears whatever the target had. Channel 3 therefore loses the Soft set above.
    pasteChannel(p, 2, 3, PasteKind::Copy);
    EXPECT_EQ(p.softChannels[1], true);
    EXPECT_EQ(p.softChannels[2], false) << "the pasted place's role is cleared";
}

TEST(ProfileEditing, PastingAChannelOntoItselfChangesNothing) {
    for (PasteKind kind : {PasteKind::Move, PasteKind::Copy}) {
        ProjectorProfile p = pasteFixture(M16);
        const ProjectorProfile before = p;
        // A move normally resets the place it came from, so pasting onto the same channel has to
        // stop before that or the channel would be lost. Channel 0 and channel 17 lie outside the
        // model's 1 to 16 and are ignored in the same way.
        pasteChannel(p, 2, 2, kind);
        EXPECT_EQ(p, before);
        pasteChannel(p, 0, 2, kind);
        pasteChannel(p, 2, 17, kind);
        EXPECT_EQ(p, before);
    }
}

TEST(ProfileEditing, CopyNeedsMoreThanOneChannel) {
    ProjectorProfile p(M16);
    // A new profile has one channel, which leaves no other place to paste to.
    EXPECT_FALSE(copyEnabled(p));
    setChannelCount(p, 2);
    EXPECT_TRUE(copyEnabled(p));
}

TEST(ProfileEditing, EditorDifferencesComeFromTheTable) {
    // In the 16-channel editor a plain paste moves the channel; the 20-channel editor copies
    // instead and offers moving as an item of its own.
    EXPECT_TRUE(editorTraitsOf(M16).pasteMoves);
    EXPECT_FALSE(editorTraitsOf(M20).pasteMoves);
    EXPECT_TRUE(editorTraitsOf(M20).hasMoveItem);
    EXPECT_EQ(editorTraitsOf(M16).offeredRoles.size(), 7u);
    EXPECT_EQ(editorTraitsOf(M32).offeredRoles.back(), SpecialRole::Soft);
    EXPECT_EQ(editorTraitsOf(M20).captionDeviceType, 1);
    EXPECT_EQ(editorTraitsOf(M32).captionDeviceType, 18);
}

} // namespace
} // namespace ctl
