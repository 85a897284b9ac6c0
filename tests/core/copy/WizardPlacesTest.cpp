#include <gtest/gtest.h>

#include "core/copy/WizardPlaces.h"

namespace ctl {
namespace {

TEST(WizardPlaces, ListFollowsTheWindowFamilyAndKind) {
    struct Case {
        const UpgradeWindow& window;
        std::uint8_t kind;
        PlaceList list;
    };
    const Case cases[] = {
        {digi32uWindow(), 12, PlaceList::Units},    {digi64uWindow(), 14, PlaceList::Items},
        {vnt768Window(), 12, PlaceList::Units},     {digi32uWindow(), 10, PlaceList::None},
        {kvWindow(), 16, PlaceList::Numbered},      {dorvik12Window(), 22, PlaceList::Numbered},
        {halcyra8Window(), 20, PlaceList::Numbered}, {kvWindow(), 22, PlaceList::None},
        {qz1Window(), 10, PlaceList::None},
    };
    for (const Case& c : cases) EXPECT_EQ(placeListFor(c.window, c.kind), c.list) << int(c.kind);
}

TEST(WizardPlaces, UnitLinesPadTheNameAndWidenTheSlotFor64U) {
    EXPECT_EQ(unitPlaceLine({5, "Spot", false}, ControllerFamily::Digi32U), " 5 - Spot            ");
    EXPECT_EQ(unitPlaceLine({7, "A name longer than sixteen", false}, ControllerFamily::Digi64U),
              "  7 - A name longer th");
}

TEST(WizardPlaces, ItemLinesShowStepsOnlyForGroupsWithSteps) {
    EXPECT_EQ(itemPlaceLine({3, "Circle", std::nullopt, true}, 14, "FREE"), " 3 - Circle            (-)");
    EXPECT_EQ(itemPlaceLine({12, "Chase", 7, true}, 18, "FREE"), "12 - Chase            ( 7)");
    EXPECT_EQ(itemPlaceLine({4, "", std::nullopt, false}, 18, "FREE"), " 4 - FREE");
}

TEST(WizardPlaces, NumberedPlacesCountTheFamilysItems) {
    const auto programs = numberedPlaceLines(ControllerFamily::Kv, 16);
    ASSERT_EQ(programs.size(), 32u);
    EXPECT_EQ(programs.front(), " 1 - Program");
    EXPECT_EQ(numberedPlaceLines(ControllerFamily::Dorvik12, 22).size(), 12u);
    EXPECT_EQ(numberedPlaceLines(ControllerFamily::Halcyra8, 20).back(), "32 - Preset");
}

TEST(WizardPlaces, LeadingNumber) {
    EXPECT_EQ(leadingPlaceNumber("  7 - Spot"), 7);
    EXPECT_EQ(leadingPlaceNumber("256 - x"), 256);
    EXPECT_EQ(leadingPlaceNumber(" - x"), std::nullopt);
}

} // namespace
} // namespace ctl
