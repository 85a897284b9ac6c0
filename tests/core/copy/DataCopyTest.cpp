// Copies data files into simulated controllers and compares the controller's memory
// with the payload at the addresses of the family's memory map.
#include <gtest/gtest.h>

#include "core/families/MemoryMap.h"
#include "core/copy/UpgradeRig.h"

namespace ctl::test {
namespace {

struct CopyCase {
    const char* model;
    ControllerFamily family;
    std::uint8_t kind;
    int item = 0; // place or element of the one-item kinds
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.model << " kind " << int(c.kind) << " item " << c.item; }

// The payload parts of the case; the 64U's item kinds live at the 32U's addresses.
std::vector<PayloadPart> partsOf(const CopyCase& c) {
    auto parts = payloadParts(c.family, *dataKindFromCode(c.kind), c.item);
    if (!parts) parts = payloadParts(ControllerFamily::Digi32U, *dataKindFromCode(c.kind), c.item);
    EXPECT_TRUE(parts.has_value());
    return parts.value_or(std::vector<PayloadPart>{});
}

// Compares memory (and, for the KV family, the EEPROM bytes the kind writes) with the payload.
void expectPayloadInController(UpgradeRig& rig, const CopyCase& c, const std::vector<std::uint8_t>& payload) {
    if (c.family == ControllerFamily::Digi32U && c.kind == 15) {
        // All programs: the step pool and headers whole, but of the status and entry
        // pages only the programs' bytes (the other groups keep theirs).
        const auto slice = [&](std::size_t from, std::size_t n) {
            return std::vector<std::uint8_t>(payload.begin() + static_cast<std::ptrdiff_t>(from),
                                             payload.begin() + static_cast<std::ptrdiff_t>(from + n));
        };
        EXPECT_EQ(rig.memoryAt(0, 272184), slice(0, 272184));
        EXPECT_EQ(rig.memoryAt(0x040700 + 32, 32), slice(272184 + 32, 32));
        EXPECT_EQ(rig.memoryAt(0x040800 + 64, 64), slice(272448 + 64, 64));
        EXPECT_EQ(rig.memoryAt(0x044800, 528), slice(272712, 528));
        return;
    }
    std::size_t at = 0;
    for (const PayloadPart& part : partsOf(c)) {
        const std::vector<std::uint8_t> expected(payload.begin() + static_cast<std::ptrdiff_t>(at),
                                                 payload.begin() + static_cast<std::ptrdiff_t>(at + part.length));
        switch (part.source) {
        case PayloadSource::Memory:
            EXPECT_EQ(rig.memoryAt(part.address, part.length), expected) << "part at 0x" << std::hex << part.address;
            break;
        case PayloadSource::StepCountByte:
            EXPECT_EQ(static_cast<std::uint8_t>(rig.memoryAt(part.address, 1)[0] - 128), expected[0]);
            break;
        case PayloadSource::InformationBlock: {
            // All data: the whole block; all programs: bytes 112..239; program p: three bytes.
            std::vector<int> written;
            if (c.kind == 10) for (int i = 0; i < 254; ++i) written.push_back(i);
            if (c.kind == 15) for (int i = 112; i < 240; ++i) written.push_back(i);
            if (c.kind == 16) written = {c.item + 111, c.item + 143, c.item + 175};
            for (int i : written) EXPECT_EQ(rig.sim().eeprom()[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)]) << "EEPROM " << i;
            break;
        }
        }
        at += part.length;
    }
    EXPECT_EQ(at, payload.size());
}

class DataCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(DataCopy, PutsThePayloadAtTheMapAddresses) {
    const CopyCase& c = GetParam();
    UpgradeRig rig(c.model);
    ASSERT_TRUE(rig.identify());
    const std::size_t size = payloadSize(partsOf(c));
    const auto payload = randomBytes(size, 7u + c.kind);
    const auto file = dataFile(c.kind, static_cast<std::uint8_t>(rig.connection.identity().gDeviceType), payload);
    const TransferResult result = rig.copy(file, CopyTarget{c.item, c.item});
    ASSERT_EQ(result.outcome, TransferOutcome::Ready) << result.detail;
    EXPECT_FALSE(rig.link.anyOp());
    expectPayloadInController(rig, c, payload);
}

using F = ControllerFamily;
INSTANTIATE_TEST_SUITE_P(
    KindsAndFamilies, DataCopy,
    ::testing::Values(
        // The area kinds that are plain writes of several hundred kilobytes (32U and 64U
        // units, Halcyra 8 all data) add nothing the full-size all-data copy below does
        // not show, and would slow the sanitizer runs: they are left out.
        CopyCase{"digi32u", F::Digi32U, 12, 99},
        CopyCase{"digi32u", F::Digi32U, 13}, CopyCase{"digi32u", F::Digi32U, 14, 17},
        CopyCase{"digi32u", F::Digi32U, 15}, CopyCase{"digi32u", F::Digi32U, 17},
        CopyCase{"digi32u", F::Digi32U, 18, 9}, CopyCase{"digi32u", F::Digi32U, 19},
        CopyCase{"digi32u", F::Digi32U, 20, 9}, CopyCase{"digi32u", F::Digi32U, 21},
        CopyCase{"digi32u", F::Digi32U, 22, 32}, CopyCase{"digi64u", F::Digi64U, 12, 256}, CopyCase{"digi64u", F::Digi64U, 14, 1},
        CopyCase{"vantrel768", F::Digi64U, 12, 3}, CopyCase{"halcyra8", F::Halcyra8, 15}, CopyCase{"halcyra8", F::Halcyra8, 16, 32},
        CopyCase{"halcyra8", F::Halcyra8, 19}, CopyCase{"halcyra8", F::Halcyra8, 20, 32},
        CopyCase{"halcyra8", F::Halcyra8, 21}, CopyCase{"halcyra8", F::Halcyra8, 22, 12},
        CopyCase{"dorvik12", F::Dorvik12, 15}, CopyCase{"dorvik12", F::Dorvik12, 16, 2},
        CopyCase{"dorvik12", F::Dorvik12, 22, 1}, CopyCase{"kv8", F::Kv, 10},
        CopyCase{"kv8", F::Kv, 15}, CopyCase{"kv8", F::Kv, 16, 5}));

TEST(DataCopy32U, AllDataFullSizeLeavesTheGapsUntouched) {
    UpgradeRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    const std::vector<std::uint8_t> gap = {1, 2, 3, 4};
    auto cursor = rig.sim().memory().at(0x042D00); // between the first and second block
    for (std::uint8_t b : gap) cursor.write(b);
    const CopyCase c{"digi32u", F::Digi32U, 10};
    const auto payload = randomBytes(518760, 3);
    const TransferResult result = rig.copy(dataFile(10, 5, payload));
    ASSERT_EQ(result.outcome, TransferOutcome::Ready) << result.detail;
    expectPayloadInController(rig, c, payload);
    EXPECT_EQ(rig.memoryAt(0x042D00, 4), gap);
}

TEST(DataCopy32U, OneShapeKeepsTheRestOfItsIndexPages) {
    UpgradeRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    auto status = rig.sim().memory().at(0x040700);
    for (int i = 0; i < 264; ++i) status.write(static_cast<std::uint8_t>(i));
    const TransferResult result = rig.copy(dataFile(14, 5, randomBytes(282, 1)), CopyTarget{0, 17});
    ASSERT_EQ(result.outcome, TransferOutcome::Ready);
    const auto page = rig.memoryAt(0x040700, 264);
    for (int i = 0; i < 264; ++i) EXPECT_EQ(page[static_cast<std::size_t>(i)], i == 16 ? 0x80 : static_cast<std::uint8_t>(i)) << i;
}

TEST(DataCopy32U, OneUnitAsksForTheSortOnce) {
    UpgradeRig rig("digi32u");
    ASSERT_TRUE(rig.identify());
    ASSERT_EQ(rig.copy(dataFile(12, 5, randomBytes(2112, 2)), CopyTarget{4, 0}).outcome, TransferOutcome::Ready);
    EXPECT_EQ(rig.sim().unitSortRequests(), 1);
}

} // namespace
} // namespace ctl::test
