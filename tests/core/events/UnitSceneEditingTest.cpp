/*
 * Pins down the rules for editing a unit's channel setup and the channel values of a scene frame.
 * The tests call free functions on a hand-made unit or a zeroed frame and then look at the fields
 * or bytes that changed. The frame is one flat array, and frameIndex finds a cell from the channel
 * count, the unit row and the channel, rows and channels counted from 1. Roles such as dimmer and
 * cyan hold a channel number, with 0 for none.
 */
#include "core/events/SceneEditing.h"
#include "core/events/ShowFile.h"
#include "core/events/UnitEditing.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

ShowUnit unitOf(int channels) {
    ShowUnit unit;
    unit.channelCount = channels;
    // All name slots are filled, also those above the channel count, so a name that gets cleared
    // shows up.
    for (int c = 0; c < kShowMaxChannels; ++c) unit.channelNames[c] = "Ch" + std::to_string(c + 1);
    return unit;
}

TEST(UnitEditing, RoleListItemsPadSingleDigitChannels) {
    const auto items = roleListItems(unitOf(12));
    // Item 0 is the "-" for no channel, so an item's index equals its channel number and 12
    // channels give 13 items.
    ASSERT_EQ(items.size(), 13u);
    EXPECT_EQ(items[0], "-");
    EXPECT_EQ(items[7], " 7 - Ch7");
    EXPECT_EQ(items[12], "12 - Ch12");
}

TEST(UnitEditing, LoweringTheCountClearsDimmerSpeedLampButNotColours) {
    ShowUnit unit = unitOf(32);
    unit.dimmerChannel = 6;
    unit.speedChannel = 4;
    unit.lampChannel = 5;
    unit.cyanChannel = 9;
    // Dimmer 6 and lamp 5 lie above the new count and drop to 0; speed 4 equals it and stays.
    setChannelCount(unit, 4);
    EXPECT_EQ(unit.channelCount, 4);
    EXPECT_EQ(unit.dimmerChannel, 0);
    EXPECT_EQ(unit.speedChannel, 4);
    EXPECT_EQ(unit.lampChannel, 0);
    // The colour channel keeps its stored value but counts as none while editing.
    EXPECT_EQ(unit.cyanChannel, 9);
    EXPECT_EQ(effectiveRoleChannel(unit, UnitRole::Cyan), 0);
    setChannelCount(unit, 0);
    EXPECT_EQ(unit.channelCount, 1);
}

TEST(UnitEditing, NamesAreCutToEightCharacters) {
    ShowUnit unit = unitOf(32);
    std::array<std::string, kShowMaxChannels> texts{};
    // 11 characters but 14 bytes in UTF-8. The limit counts characters: the expected 8 take 10
    // bytes, while a cut at 8 bytes would give "Árnyék".
    texts[4] = "Árnyékolás1";
    setChannelNames(unit, texts);
    EXPECT_EQ(unit.channelNames[4], "Árnyékol");
    EXPECT_EQ(unit.channelNames[0], "");
}

struct CellCase {
    const char* text;
    bool stored;
    int value;
};

TEST(SceneEditing, CellTextIsReadAsAWholeNumberAndItsLowByteStored) {
    // 300 is 256 + 44, so 44 is stored, and -1 wraps to 255. Refused texts leave the 9 that was in
    // the cell before.
    const CellCase cases[] = {{"300", true, 44}, {" 17 ", true, 17}, {"-1", true, 255}, {"255", true, 255},
                              {"abc", false, 9}, {"", false, 9},     {"12x", false, 9}, {"1.5", false, 9}};
    for (const CellCase& c : cases) {
        SceneFrame frame{};
        frame[frameIndex(4, 2, 3)] = 9;
        EXPECT_EQ(commitCellText(frame, 4, 2, 3, c.text, false), c.stored) << c.text;
        EXPECT_EQ(frame[frameIndex(4, 2, 3)], c.value) << c.text;
        EXPECT_EQ(frame[frameIndex(4, 1, 3)], 0) << c.text;
    }
}

TEST(SceneEditing, ModifyAllWritesTheColumnOfEveryGridRow) {
    SceneFrame frame{};
    ASSERT_TRUE(commitCellText(frame, 4, 1, 2, "77", true));
    for (int row = 1; row <= 98; ++row) EXPECT_EQ(frame[frameIndex(4, row, 2)], 77) << row;
    EXPECT_EQ(frame[frameIndex(4, 1, 1)], 0);
    EXPECT_EQ(frame[frameIndex(4, 99, 2)], 0); // beyond the grid's 98 rows
}

TEST(SceneEditing, GridAndPreviewRowCounts) {
    struct Case { int channels, grid, preview; };
    // With many channels both counts agree; with few, the grid stops at 98 rows and the preview at
    // 99.
    for (const Case c : {Case{32, 16, 16}, Case{4, 98, 99}, Case{5, 98, 99}, Case{1, 98, 99}, Case{31, 16, 16}}) {
        EXPECT_EQ(sceneGridUnitRows(c.channels), c.grid) << c.channels;
        EXPECT_EQ(previewRowCount(c.channels), c.preview) << c.channels;
    }
}

TEST(SceneEditing, SwatchColourRule) {
    struct Case { int dimmer, cyan, magenta, yellow; Rgb colour; };
    // Cyan lowers red, magenta green and yellow blue: each part is 255 minus the value x dimmer /
    // 255, rounded to nearest. In the last case red is 255 - 128 = 127.
    const Case cases[] = {
        {255, 255, 0, 0, {0, 255, 255}},     // pure cyan
        {0, 255, 255, 255, {255, 255, 255}}, // dimmer closed: white
        {128, 255, 100, 1, {127, 205, 254}}, // 128 x 100 / 255 = 50.2 -> 50; 128 / 255 -> 1
    };
    for (const Case& c : cases) {
        ShowUnit unit = unitOf(4);
        unit.dimmerChannel = 1;
        unit.cyanChannel = 2;
        unit.magentaChannel = 3;
        unit.yellowChannel = 4;
        SceneFrame frame{};
        frame[frameIndex(4, 3, 1)] = static_cast<std::uint8_t>(c.dimmer);
        frame[frameIndex(4, 3, 2)] = static_cast<std::uint8_t>(c.cyan);
        frame[frameIndex(4, 3, 3)] = static_cast<std::uint8_t>(c.magenta);
        frame[frameIndex(4, 3, 4)] = static_cast<std::uint8_t>(c.yellow);
        EXPECT_EQ(swatchColour(frame, unit, 3), c.colour) << c.dimmer << " " << c.magenta;
    }
}

TEST(SceneEditing, RolesWithoutChannelOrAboveTheCountCountAs255) {
    SceneFrame frame{};
    ShowUnit unit = unitOf(4);
    // The missing dimmer counts as 255 as well, so each part is 255 - 255 = 0.
    EXPECT_EQ(swatchColour(frame, unit, 1), (Rgb{0, 0, 0})); // no roles: black
    unit.dimmerChannel = 1;
    unit.cyanChannel = 30; // above the count: treated as none, the frame is not read past the row
    // A closed dimmer scales the 255 of the missing colours down to 0, hence white.
    frame[frameIndex(4, 1, 1)] = 0;
    EXPECT_EQ(swatchColour(frame, unit, 1), (Rgb{255, 255, 255}));
    EXPECT_FALSE(sliderPosition(frame, unit, 1, UnitRole::Cyan));
    EXPECT_FALSE(applySliderPosition(frame, unit, 1, UnitRole::Cyan, 10, false));
    EXPECT_EQ(frame, SceneFrame{});
}

TEST(SceneEditing, SliderShowsAndWritesTheInvertedValue) {
    ShowUnit unit = unitOf(8);
    unit.magentaChannel = 3;
    SceneFrame frame{};
    frame[frameIndex(8, 2, 3)] = 200;
    EXPECT_EQ(sliderPosition(frame, unit, 2, UnitRole::Magenta), 55);
    // Returns the channel it wrote, 3; position 5 is stored as 255 - 5 = 250.
    EXPECT_EQ(applySliderPosition(frame, unit, 2, UnitRole::Magenta, 5, false), 3);
    EXPECT_EQ(frame[frameIndex(8, 2, 3)], 250);
}

TEST(SceneEditing, PreviewOfAnIndexAbove998IsEmpty) {
    ShowImage image;
    ShowModel model;
    newShow(image, model, FileDate{2020, 1, 1});
    EXPECT_EQ(scenePreview(model, 998).size(), 16u);
    EXPECT_TRUE(scenePreview(model, 999).empty());
    EXPECT_TRUE(scenePreview(model, 0xFFFF).empty());
}

} // namespace
} // namespace ctl
