/*
 * Checks how the copy side offers places in a controller: which sort of list a device window and
 * kind code call for, how the lines of that list are written, and how the number is read back from
 * a line. The functions are called directly on fixed values, without a transfer. Line layout and
 * number parsing belong together, since the number stands first in each line.
 */
#include <gtest/gtest.h>

#include "core/copy/PlaceLists.h"
#include "core/copy/UpgradeRig.h"

namespace ctl::test {
namespace {

TEST(PlaceLists, ListFollowsTheWindowFamilyAndKind) {
    struct Case {
        const CopyWindow& window;
        std::uint8_t kind;
        PlaceList list;
    };
    // The same kind can differ by window: 22 is numbered for 4 but has no list for 3.
    const Case cases[] = {
        {windowOfFile(5), 12, PlaceList::Units},    {windowOfFile(18), 14, PlaceList::Items},
        {windowOfFile(24), 12, PlaceList::Units},     {windowOfFile(5), 10, PlaceList::None},
        {windowOfFile(3), 16, PlaceList::Numbered},      {windowOfFile(4), 22, PlaceList::Numbered},
        {windowOfFile(17), 20, PlaceList::Numbered}, {windowOfFile(3), 22, PlaceList::None},
        {windowOfFile(25), 10, PlaceList::None},
    };
    for (const Case& c : cases) EXPECT_EQ(placeListFor(c.window, c.kind), c.list) << int(c.kind);
}

TEST(PlaceLists, UnitLinesPadTheNameAndWidenTheSlotFor64U) {
    // The name field is 16 characters wide; the 64U has 256 slots and so needs three digits.
    EXPECT_EQ(unitPlaceLine({5, "Spot", false}, family(ControllerFamily::Digi32U)), " 5 - Spot            ");
    EXPECT_EQ(unitPlaceLine({7, "A name longer than sixteen", false}, family(ControllerFamily::Digi64U)),
              "  7 - A name longer th");
}

TEST(PlaceLists, ItemLinesShowStepsOnlyForGroupsWithSteps) {
    EXPECT_EQ(itemPlaceLine({3, "Circle", std::nullopt, true}, 14, "FREE"), " 3 - Circle            (-)");
    EXPECT_EQ(itemPlaceLine({12, "Chase", 7, true}, 18, "FREE"), "12 - Chase            ( 7)");
    // A free place shows the given word alone, without padding or a step column.
    EXPECT_EQ(itemPlaceLine({4, "", std::nullopt, false}, 18, "FREE"), " 4 - FREE");
}

TEST(PlaceLists, NumberedPlacesCountTheFamilysItems) {
    const auto programs = numberedPlaceLines(family(ControllerFamily::Kv), 16);
    ASSERT_EQ(programs.size(), 32u);
    EXPECT_EQ(programs.front(), " 1 - Program");
    EXPECT_EQ(numberedPlaceLines(family(ControllerFamily::Dorvik12), 22).size(), 12u);
    EXPECT_EQ(numberedPlaceLines(family(ControllerFamily::Halcyra8), 20).back(), "32 - Preset");
}

TEST(PlaceLists, LeadingNumber) {
    EXPECT_EQ(leadingPlaceNumber("  7 - Spot"), 7);
    EXPECT_EQ(leadingPlaceNumber("256 - x"), 256);
    // Without digits the result is empty rather than 0.
    EXPECT_EQ(leadingPlaceNumber(" - x"), std::nullopt);
}

} // namespace
} // namespace ctl::test
