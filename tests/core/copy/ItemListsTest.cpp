// Item lists decoded from the transfer buffer, their texts, the groups per device type
// and the proposed file names.
#include <gtest/gtest.h>

#include "core/common/Language.h"
#include "core/copy/ItemLists.h"
#include "core/copy/SaveFileName.h"

namespace ctl {
namespace {

using enum SaveGroup;

// The position counts from 1, so the text starts at index position - 1. The field is 16 bytes
// wide: shorter text is filled up with spaces, longer text is cut, and no terminator is written.
// The buffer must already reach index position + 14.
void put(std::vector<std::uint8_t>& buffer, std::size_t position, std::string_view text) {
    for (std::size_t i = 0; i < 16; ++i) buffer[position - 1 + i] = i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ';
}

TEST(ItemLists, UnitSlotsKeepOccupiedOnesInSlotOrder) {
    // Each slot takes 17 bytes: a 16-byte name, then its status.
    std::vector<std::uint8_t> buffer(17 * 99, 0xFF); // every status has bit 0 set: free
    put(buffer, 17 * 6 + 1, "Spot\x01 575");         // slot 7; display byte 1 is É
    // Only bit 0 marks a slot as free, so 0xFE counts as occupied although its other bits are set.
    // Slot 7 begins at index 17 * 6 = 102, which puts its status at 118.
    buffer[17 * 6 + 16] = 0xFE;
    put(buffer, 17 * 98 + 1, "Wash");                // slot 99
    buffer[17 * 98 + 16] = 0x00;
    const auto occupied = occupiedSlots(decodeUnitSlots(buffer, 99));
    ASSERT_EQ(occupied.size(), 2u);
    EXPECT_EQ(occupied[0].slot, 7);
    EXPECT_EQ(occupied[0].name, "SpotÉ 575");
    // The padding counts É as one character: 9 characters get 7 spaces to fill the 16.
    EXPECT_EQ(unitEntryText(occupied[0]), " 7 - SpotÉ 575       ");
    EXPECT_EQ(unitEntryText(occupied[1]), "99 - Wash            ");
}

TEST(ItemLists, ItemsExistFromStatus128AndNames17To32SitOnTheSecondPage) {
    std::vector<std::uint8_t> buffer(1998, 0);
    // The sequence statuses begin at index 64. The step count is the status minus 127, so 132
    // gives 5 and the lowest valid status, 128, gives 1.
    buffer[64 + 0] = 128 + 4;   // sequence 1: 5 steps
    buffer[64 + 16] = 127;      // sequence 17: not there
    buffer[64 + 17] = 128;      // sequence 18: 1 step
    put(buffer, 257, "Chase");
    // Names 1 to 16 fill positions 257 to 512. The next page starts 264 after the first, at 521
    // with name 17, so name 18 is at 537.
    put(buffer, 521 + 16, "Fade");
    const auto items = existingItems(decodeItemList(buffer, Sequences));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(itemEntryText(items[0]), " 1 - Chase            ( 5)");
    EXPECT_EQ(itemEntryText(items[1]), "18 - Fade             ( 1)");
    // Shapes have their statuses from index 0, while their names are read from the same position
    // 257. For a sequence, 200 would mean 73 steps.
    buffer[0] = 200; // shape 1: no step count shown
    put(buffer, 257, "Circle");
    EXPECT_EQ(itemEntryText(existingItems(decodeItemList(buffer, Shapes)).at(0)), " 1 - Circle            (-)");
}

TEST(ItemLists, NumberedListsNeedNoController) {
    // The entry text holds a translated word, so the language is set before the list is made.
    setCurrentLanguage(Language::English);
    const auto records = numberedItemList(family(ControllerFamily::Dorvik12), Records);
    ASSERT_EQ(records.size(), 12u);
    EXPECT_EQ(numberedEntryText(records[2]), " 3 - Record");
    EXPECT_EQ(numberedItemList(family(ControllerFamily::Halcyra8), Programs).size(), 32u);
}

TEST(SaveGroups, OfferedByDeviceType) {
    setCurrentLanguage(Language::English);
    struct Case {
        int type;
        std::vector<SaveGroup> groups;
    };
    // The vectors are compared element by element, so the order of the groups counts too.
    const Case cases[] = {
        {1, {}}, {7, {}}, {3, {AllData, Programs}}, {4, {AllData, Programs, Records}},
        {5, {AllData, Units, Shapes, Programs, Sequences, Presets, Records}},
        {17, {AllData, Programs, Records, Presets}}, {18, {AllData, Units}}, {31, {AllData, Units}},
        {25, {AllData}}, {27, {AllData}}, {28, {AllData}}, {15, {}}, {26, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(offeredGroups(c.type), c.groups) << c.type;
    EXPECT_FALSE(itemChoiceOffered(5, Programs)); // 32U programs are saved together
    EXPECT_TRUE(itemChoiceOffered(3, Programs));
    EXPECT_FALSE(itemChoiceOffered(5, AllData));
    EXPECT_EQ(itemListSource(18, Units), ItemListSource::UnitList);
    EXPECT_EQ(itemListSource(17, Presets), ItemListSource::Numbered);
    // With false the kind is that of a single item, not of the whole group.
    EXPECT_EQ(savedKind(Records, false), DataKind::OneRecord);
    EXPECT_EQ(groupText(Units), "Projector Library");
    EXPECT_NE(noGroupReason(1).find("unit library"), std::string::npos);
}

TEST(SaveFileName, ItemNamesBecomeSafeFileNames) {
    setCurrentLanguage(Language::English);
    struct Case {
        std::string itemName;
        const char* file;
    };
    // In the path case each ".." and each slash gives one underscore, four before "etc". Dots and
    // spaces at the end are dropped instead of replaced, and "\there" is a tab followed by "here".
    const Case cases[] = {
        {"Spot 575", "Projector Library-Spot 575.bin"},
        {"../../etc/passwd", "Projector Library-____etc_passwd.bin"},
        {"a\\b:c<d>e\"f|g?h*", "Projector Library-a_b_c_d_e_f_g_h_.bin"},
        {"tab\there\x01", "Projector Library-tab_here_.bin"},
        {"dots...", "Projector Library-dots.bin"},
        {"trailing. . ", "Projector Library-trailing.bin"},
    };
    // The number 3 must not show up in the name; it is added in brackets only when the last field
    // is true, as for program 7 below.
    for (const Case& c : cases) EXPECT_EQ(proposedFileName(Units, ProposedItem{c.itemName, 3, false}), c.file) << c.itemName;
    EXPECT_EQ(proposedFileName(AllData, std::nullopt), "All data.bin");
    EXPECT_EQ(proposedFileName(Programs, ProposedItem{"Program", 7, true}), "Program-Program (7).bin");
    // CON and COM1 to COM9 are device names on Windows even with an extension, so they get an
    // underscore in front. COM0 is left as it is.
    EXPECT_EQ(safeFileName("CON.bin"), "_CON.bin");
    EXPECT_EQ(safeFileName("com3"), "_com3");
    EXPECT_EQ(safeFileName("COM0.bin"), "COM0.bin");
    // Nothing is left once the dots are dropped, and a lone underscore stands in for the empty
    // name.
    EXPECT_EQ(safeFileName("..."), "_");
}

} // namespace
} // namespace ctl
