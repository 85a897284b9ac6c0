// The place page's information reads against the simulator, and the place rules.
#include <gtest/gtest.h>

#include "core/copy/ItemLists.h"
#include "core/copy/PlaceLists.h"
#include "core/copy/UpgradeRig.h"

namespace ctl::test {
namespace {

void writeAt(UpgradeRig& rig, std::uint32_t address, const std::string& bytes) {
    auto cursor = rig.sim().memory().at(address);
    for (char c : bytes) cursor.write(static_cast<std::uint8_t>(c));
}

TransferResult runPlan(UpgradeRig& rig, const CopyWindow& window, TransferPlan plan) {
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
    const TransferResult r = runPlan(rig, windowOfFile(18), family(ControllerFamily::Digi64U).units->namesPlan());
    ASSERT_EQ(r.outcome, TransferOutcome::Ready) << r.detail;
    const auto units = decodeUnitList(rig.engine->buffer(), family(ControllerFamily::Digi64U));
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
    const TransferResult r = runPlan(rig, windowOfFile(5), family(ControllerFamily::Digi32U).itemNamesPlan(18));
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
    EXPECT_EQ(freeUnitSlot(occupied({1, 2, 3, 5}), family(ControllerFamily::Digi32U)), 4);
    EXPECT_EQ(freeUnitSlot(occupied({2, 3}), family(ControllerFamily::Digi32U)), 1);
    EXPECT_EQ(freeUnitSlot(occupied({}), family(ControllerFamily::Digi32U)), 1);
    auto units = occupied({});
    for (int s = 1; s <= 98; ++s) units[static_cast<std::size_t>(s - 1)].free = false;
    EXPECT_EQ(freeUnitSlot(units, family(ControllerFamily::Digi32U)), 99);
    units[98].free = false;
    EXPECT_EQ(freeUnitSlot(units, family(ControllerFamily::Digi32U)), std::nullopt);
    EXPECT_FALSE(unitSlotSelectable(occupied({2, 3}), 2)); // the first entry
    EXPECT_TRUE(unitSlotSelectable(occupied({2, 3}), 3));
    EXPECT_FALSE(unitSlotSelectable(occupied({2, 3}), 4)); // free
}

TEST(PlaceRules, PlacesAreRangeCheckedBeforeAnyAddressIsComputed) {
    EXPECT_FALSE(windowOfFile(18).dataPlan(12, CopyTarget{257, 0}, {}).ok()); // would wrap to slot 1's pages
    EXPECT_FALSE(windowOfFile(5).dataPlan(14, CopyTarget{0, 0}, {}).ok());   // would write the entry page
    EXPECT_FALSE(windowOfFile(17).dataPlan(22, CopyTarget{13, 0}, {}).ok());
    EXPECT_TRUE(windowOfFile(18).dataPlan(12, CopyTarget{256, 0}, {}).ok());
}

} // namespace
} // namespace ctl::test

#include "support/MemoryOps.h"

namespace ctl::test {
namespace {

// The reads of the place page's information reads, typed from the protocol: a read of
// count n is answered n + 1 times.
TEST(InformationReadLog, UnitListsReadTheNameAndTheStatusAtOffset91) {
    UpgradeRig digi32u("digi32u");
    ASSERT_TRUE(digi32u.identify());
    digi32u.sim().clearCommandLog();
    ASSERT_EQ(runPlan(digi32u, windowOfFile(5), family(ControllerFamily::Digi32U).units->namesPlan()).outcome, TransferOutcome::Ready);
    std::vector<MemoryOp> expected;
    for (std::uint32_t u = 0; u < 99; ++u) {
        expected.push_back(readOp(0x05F100 + 256 * u, 17));
        expected.push_back(readOp(0x05F191 + 256 * u, 2));
    }
    EXPECT_EQ(memoryOps(digi32u.sim().commandLog()), expected);

    // 64U: slots 1 and 3 in use. A used slot: two name bytes, the status, 14 name bytes;
    // a free one: the two name bytes and the status.
    UpgradeRig digi64u("digi64u");
    ASSERT_TRUE(digi64u.identify());
    for (std::uint32_t slot = 0; slot < 256; ++slot) writeAt(digi64u, 0x150091 + 512 * slot, slot == 0 || slot == 2 ? std::string(1, '\0') : "\x01");
    digi64u.sim().clearCommandLog();
    ASSERT_EQ(runPlan(digi64u, windowOfFile(18), family(ControllerFamily::Digi64U).units->namesPlan()).outcome, TransferOutcome::Ready);
    expected.clear();
    for (std::uint32_t u = 0; u < 256; ++u) {
        const std::uint32_t page = 0x150000 + 512 * u;
        expected.push_back(readOp(page, 2));
        expected.push_back(readOp(page + 0x91, 1));
        if (u == 0 || u == 2) expected.push_back(readOp(page + 2, 14));
    }
    EXPECT_EQ(memoryOps(digi64u.sim().commandLog()), expected);
}

TEST(InformationReadLog, ItemListReadsTheStatusPageAndTheGroupsNames) {
    const std::pair<std::uint8_t, std::uint32_t> groups[] = {
        {14, 0x044600}, {16, 0x044800}, {18, 0x044A00}, {20, 0x044C00}, {22, 0x044E00}};
    for (const auto& [kind, names] : groups) {
        UpgradeRig rig("digi32u");
        ASSERT_TRUE(rig.identify());
        rig.sim().clearCommandLog();
        ASSERT_EQ(runPlan(rig, windowOfFile(5), family(ControllerFamily::Digi32U).itemNamesPlan(kind)).outcome, TransferOutcome::Ready);
        EXPECT_EQ(memoryOps(rig.sim().commandLog()), (std::vector<MemoryOp>{readOp(0x040700, 161), readOp(names, 521)}))
            << "kind " << int(kind);
    }
}

// Units in slots 1, 2, 3 and 5 of a 32U (status byte 0x91 clear), every other slot free,
// and the bytes around each status the other way round: "Copy to free place" puts the
// unit into slot 4, its three parts at slot 4's addresses.
TEST(FreePlace, AOneUnitCopyGoesToTheSlotTheStatusBytesLeaveFree) {
    UpgradeRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    for (std::uint32_t slot = 1; slot <= 99; ++slot) {
        const bool used = slot <= 3 || slot == 5;
        const std::uint32_t header = 0x05F100 + 256 * (slot - 1);
        writeAt(rig, header, used ? "Unit " + std::to_string(slot) + std::string(10, ' ') : std::string(16, 'f'));
        writeAt(rig, header + 0x90, used ? std::string("\x01\x00\x01", 3) : std::string("\x00\x01\x00", 3));
    }
    ASSERT_EQ(runPlan(rig, windowOfFile(5), family(ControllerFamily::Digi32U).units->namesPlan()).outcome, TransferOutcome::Ready);
    const auto units = decodeUnitList(rig.engine->buffer(), family(ControllerFamily::Digi32U));
    const auto slot = freeUnitSlot(units, family(ControllerFamily::Digi32U));
    ASSERT_EQ(slot, 4);
    EXPECT_FALSE(unitSlotSelectable(units, 1)); // the first entry
    EXPECT_FALSE(unitSlotSelectable(units, 4)); // free
    EXPECT_TRUE(unitSlotSelectable(units, 5));
    const auto payload = randomBytes(2112, 3);
    ASSERT_EQ(rig.copy(dataFile(12, 5, payload), CopyTarget{*slot, 0}).outcome, TransferOutcome::Ready);
    EXPECT_EQ(rig.memoryAt(0x05F100 + 256 * 3, 264), std::vector<std::uint8_t>(payload.begin(), payload.begin() + 264));
    EXPECT_EQ(rig.memoryAt(0x065400 + 1024 * 3, 1056),
              std::vector<std::uint8_t>(payload.begin() + 264, payload.begin() + 1320));
    EXPECT_EQ(rig.memoryAt(0x048000 + 768 * 3, 792), std::vector<std::uint8_t>(payload.begin() + 1320, payload.end()));
    EXPECT_EQ(rig.memoryAt(0x05F100 + 256 * 4, 16), std::vector<std::uint8_t>({'U', 'n', 'i', 't', ' ', '5', ' ', ' ',
                                                                              ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}));
}

} // namespace
} // namespace ctl::test
