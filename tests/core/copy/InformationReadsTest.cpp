// The place page's information reads against the simulator, and the place rules.
#include <gtest/gtest.h>

#include "core/copy/ItemLists.h"
#include "core/copy/InformationReads.h"
#include "core/copy/UpgradeRig.h"

namespace ctl::test {
namespace {

void writeAt(UpgradeRig& rig, std::uint32_t address, const std::string& bytes) {
    auto cursor = rig.sim().memory().at(address);
    for (char c : bytes) cursor.write(static_cast<std::uint8_t>(c));
}

TransferResult runPlan(UpgradeRig& rig, const UpgradeWindow& window, TransferPlan plan) {
    rig.engine.reset(); // its destructor clears the handlers of the same flags
    rig.engine = std::make_unique<TransferEngine>(rig.link, window);
    std::optional<TransferResult> result;
    rig.engine->run(std::move(plan), {}, {}, nullptr, [&](const TransferResult& r) { result = r; });
    EXPECT_TRUE(rig.scheduler.runUntil([&] { return result.has_value(); }, 1000 * kSecond));
    return result.value_or(TransferResult{});
}

TEST(UnitNames64U, SkipsFreeSlotsAfterTheirStatusByte) {
    UpgradeRig rig("digi64u");
    ASSERT_TRUE(rig.identify());
    for (std::uint32_t slot = 0; slot < 256; ++slot) writeAt(rig, 0x150091 + 512 * slot, "\x01"); // all free
    writeAt(rig, 0x150000, "Spot one        ");
    writeAt(rig, 0x150091, std::string(1, '\0'));
    writeAt(rig, 0x150000 + 512 * 2, "Wash three      ");
    writeAt(rig, 0x150091 + 512 * 2, std::string(1, '\0'));
    const TransferResult r = runPlan(rig, digi64uWindow(), unitNamesPlan(ControllerFamily::Digi64U));
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    const auto units = decodeUnitList(rig.engine->buffer(), ControllerFamily::Digi64U);
    ASSERT_EQ(units.size(), 256u);
    EXPECT_EQ(units[0].name, "Spot one");
    EXPECT_FALSE(units[0].free);
    EXPECT_TRUE(units[1].free);
    EXPECT_EQ(units[2].name, "Wash three");
    // A used slot sends 29 bytes; a free one sends 11 and counts 18 more: the total.
    EXPECT_EQ(r.sent, 7424);
}

TEST(ItemNames32U, ListsStatusStepsAndBothNamePages) {
    UpgradeRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    writeAt(rig, 0x040700 + 64, std::string(32, '\0'));
    writeAt(rig, 0x040700 + 64 + 16, "\x83"); // sequence 17: 4 steps
    writeAt(rig, 0x044B00, "Chase           ");
    const TransferResult r = runPlan(rig, digi32uWindow(), itemNamesPlan(18));
    ASSERT_EQ(r.outcome, TransferOutcome::Ready);
    const auto items = decodeItemList(rig.engine->buffer(), SaveGroup::Sequences);
    ASSERT_EQ(items.size(), 32u);
    EXPECT_TRUE(items[16].exists);
    EXPECT_EQ(items[16].steps, 4);
    EXPECT_EQ(items[16].name, "Chase");
    EXPECT_FALSE(items[15].exists);
}

std::vector<UnitSlotEntry> occupied(std::initializer_list<int> slots, int count = 99) {
    std::vector<UnitSlotEntry> units;
    for (int s = 1; s <= count; ++s) units.push_back({s, "", true});
    for (int s : slots) units[static_cast<std::size_t>(s - 1)].free = false;
    return units;
}

TEST(PlaceRules, FreePlaceIsTheLowestUnusedSlotAndTheFirstEntryCannotBePicked) {
    EXPECT_EQ(freeUnitSlot(occupied({1, 2, 3, 5}), ControllerFamily::Digi32U), 4);
    EXPECT_EQ(freeUnitSlot(occupied({2, 3}), ControllerFamily::Digi32U), 1);
    EXPECT_EQ(freeUnitSlot(occupied({}), ControllerFamily::Digi32U), 1);
    auto units = occupied({});
    for (int s = 1; s <= 98; ++s) units[static_cast<std::size_t>(s - 1)].free = false;
    EXPECT_EQ(freeUnitSlot(units, ControllerFamily::Digi32U), 99);
    units[98].free = false;
    EXPECT_EQ(freeUnitSlot(units, ControllerFamily::Digi32U), std::nullopt);
    EXPECT_FALSE(unitSlotSelectable(occupied({2, 3}), 2)); // the first entry
    EXPECT_TRUE(unitSlotSelectable(occupied({2, 3}), 3));
    EXPECT_FALSE(unitSlotSelectable(occupied({2, 3}), 4)); // free
}

TEST(PlaceRules, PlacesAreRangeCheckedBeforeAnyAddressIsComputed) {
    EXPECT_FALSE(digi64uWindow().dataPlan(12, CopyTarget{257, 0}).ok()); // would wrap to slot 1's pages
    EXPECT_FALSE(digi32uWindow().dataPlan(14, CopyTarget{0, 0}).ok());   // would write the entry page
    EXPECT_FALSE(halcyra8Window().dataPlan(22, CopyTarget{13, 0}).ok());
    EXPECT_TRUE(digi64uWindow().dataPlan(12, CopyTarget{256, 0}).ok());
}

} // namespace
} // namespace ctl::test
