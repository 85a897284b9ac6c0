#include "core/families/Family.h"
#include "core/families/MemoryMap.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

struct TotalCase {
    ControllerFamily family;
    DataKind kind;
    std::size_t total;
};

// The payload totals every writer and reader of these files relies on.
TEST(MemoryMap, AreaPayloadTotals) {
    using F = ControllerFamily;
    using K = DataKind;
    const std::vector<TotalCase> cases = {
        {F::Digi32U, K::AllData, 518760},    {F::Digi32U, K::AllUnits, 209088},
        {F::Digi32U, K::AllShapes, 9072},    {F::Digi32U, K::AllPrograms, 273240},
        {F::Digi32U, K::AllSequences, 1680}, {F::Digi32U, K::AllPresets, 10128},
        {F::Digi32U, K::AllRecords, 9008},   {F::Digi64U, K::AllData, 1892352},
        {F::Digi64U, K::AllUnits, 473088},   {F::Qz1, K::AllData, 1081344},
        {F::Halcyra8, K::AllData, 262144},   {F::Halcyra8, K::AllPrograms, 32896},
        {F::Halcyra8, K::AllPresets, 288},   {F::Halcyra8, K::AllRecords, 98348},
        {F::Dorvik12, K::AllData, 262144},   {F::Dorvik12, K::AllPrograms, 73824},
        {F::Dorvik12, K::AllRecords, 98348}, {F::Kv, K::AllData, 33022},
        {F::Kv, K::AllPrograms, 33022},
    };
    for (const auto& c : cases) {
        auto parts = payloadParts(c.family, c.kind);
        ASSERT_TRUE(parts) << family(c.family).name << " kind " << int(kindCode(c.kind));
        EXPECT_EQ(payloadSize(*parts), c.total) << family(c.family).name << " kind " << int(kindCode(c.kind));
    }
}

TEST(MemoryMap, ItemPayloadTotalsForEveryItem) {
    using F = ControllerFamily;
    using K = DataKind;
    const std::vector<TotalCase> cases = {
        {F::Digi32U, K::OneUnit, 2112},     {F::Digi32U, K::OneShape, 282}, {F::Digi32U, K::OneSequence, 51},
        {F::Digi32U, K::OnePreset, 314},    {F::Digi32U, K::OneRecord, 281}, {F::Digi64U, K::OneUnit, 1848},
        {F::Halcyra8, K::OneProgram, 1028}, {F::Halcyra8, K::OnePreset, 9}, {F::Halcyra8, K::OneRecord, 8194},
        {F::Dorvik12, K::OneProgram, 2307}, {F::Dorvik12, K::OneRecord, 8194}, {F::Kv, K::OneProgram, 1278},
    };
    for (const auto& c : cases) {
        const int count = itemCount(c.family, c.kind);
        ASSERT_GT(count, 0);
        for (int n = 1; n <= count; ++n) {
            auto parts = payloadParts(c.family, c.kind, n);
            ASSERT_TRUE(parts);
            EXPECT_EQ(payloadSize(*parts), c.total) << family(c.family).name << " item " << n;
        }
        EXPECT_FALSE(payloadParts(c.family, c.kind, 0));
        EXPECT_FALSE(payloadParts(c.family, c.kind, count + 1));
    }
}

TEST(MemoryMap, ItemCountsAndMissingKinds) {
    EXPECT_EQ(itemCount(ControllerFamily::Digi32U, DataKind::OneUnit), 99);
    EXPECT_EQ(itemCount(ControllerFamily::Digi64U, DataKind::OneUnit), 256);
    EXPECT_EQ(itemCount(ControllerFamily::Halcyra8, DataKind::OneRecord), 12);
    // Programs of the 32U family are only saved together.
    EXPECT_FALSE(payloadParts(ControllerFamily::Digi32U, DataKind::OneProgram, 1));
    EXPECT_FALSE(payloadParts(ControllerFamily::Qz1, DataKind::AllUnits));
}

TEST(MemoryMap, AddressesOfPagedItems) {
    // 32U unit 1: header page 5F1, data pages 654-657 and 480-482.
    auto unit = payloadParts(ControllerFamily::Digi32U, DataKind::OneUnit, 1).value();
    ASSERT_EQ(unit.size(), 3u);
    EXPECT_EQ(unit[0], (PayloadPart{PayloadSource::Memory, 0x5F100, 264}));
    EXPECT_EQ(unit[1], (PayloadPart{PayloadSource::Memory, 0x65400, 1056}));
    EXPECT_EQ(unit[2], (PayloadPart{PayloadSource::Memory, 0x48000, 792}));
    // Sequence 17: step count from status byte 64 + 16, its name begins the second name page.
    auto sequence = payloadParts(ControllerFamily::Digi32U, DataKind::OneSequence, 17).value();
    EXPECT_EQ(sequence[0], (PayloadPart{PayloadSource::StepCountByte, 0x40750, 1}));
    EXPECT_EQ(sequence[2].address, 0x42900u + 32 * 16);
    EXPECT_EQ(sequence[3].address, 0x44B00u);
    // 64U unit 256.
    auto unit64 = payloadParts(ControllerFamily::Digi64U, DataKind::OneUnit, 256).value();
    EXPECT_EQ(unit64[0].address, 0x150000u + 512 * 255);
    EXPECT_EQ(payloadParts(ControllerFamily::Kv, DataKind::AllData).value()[0].source,
              PayloadSource::InformationBlock);
}

// Whole part lists, address by address, typed from the families' payload tables (32U:
// address = page x 100 hex; 64U: 512-byte address step).
TEST(MemoryMap, PartListsOfTheTables) {
    using F = ControllerFamily;
    using K = DataKind;
    constexpr auto mem = [](std::uint32_t address, std::uint32_t length) {
        return PayloadPart{PayloadSource::Memory, address, length};
    };
    const struct {
        F family;
        K kind;
        int n;
        std::vector<PayloadPart> parts;
    } cases[] = {
        // Shape 16 ends the first shape-name page, shape 17 begins the second.
        {F::Digi32U, K::OneShape, 16, {mem(0x4081E, 2), mem(0x41800, 264), mem(0x446F0, 16)}},
        {F::Digi32U, K::OneShape, 17, {mem(0x40820, 2), mem(0x41900, 264), mem(0x44700, 16)}},
        {F::Digi32U, K::AllShapes, 0, {mem(0x40700, 32), mem(0x40800, 64), mem(0x40900, 32 * 264), mem(0x44600, 528)}},
        {F::Digi32U, K::OnePreset, 32,
         {mem(0x408FE, 2), mem(0x43000 + 32 * 31, 32), mem(0x5C800, 264), mem(0x44DF0, 16)}},
        {F::Digi32U, K::AllUnits, 0, {mem(0x5F100, 26136), mem(0x65400, 104544), mem(0x48000, 78408)}},
        {F::Digi32U, K::OneUnit, 99, {mem(0x65300, 264), mem(0x7DC00, 1056), mem(0x5A600, 792)}},
        {F::Digi32U, K::AllData, 0, {mem(0, 282216), mem(0x43000, 8448), mem(0x48000, 228096)}},
        {F::Halcyra8, K::OnePreset, 1, {mem(0x9000, 8), mem(0x8020, 1)}},
        {F::Halcyra8, K::OnePreset, 32, {mem(0x90F8, 8), mem(0x803F, 1)}},
        {F::Halcyra8, K::AllPresets, 0, {mem(0x9000, 256), mem(0x8020, 32)}},
        {F::Halcyra8, K::OneProgram, 3,
         {mem(0x800, 1024), mem(0x8002, 1), mem(0x12002, 1), mem(0x12022, 1), mem(0x12042, 1)}},
        {F::Halcyra8, K::OneRecord, 12, {mem(0x20000 + 8192 * 11, 8192), mem(0x3A016, 2)}},
        {F::Digi64U, K::OneUnit, 1, {mem(0x150000, 528), mem(0x170000, 264), mem(0x180000, 1056)}},
        {F::Digi64U, K::OneUnit, 2, {mem(0x150200, 528), mem(0x170100, 264), mem(0x180400, 1056)}},
        {F::Digi64U, K::AllUnits, 0, {mem(0x150000, 473088)}},
        {F::Digi64U, K::AllData, 0, {mem(0, 1892352)}},
    };
    for (const auto& c : cases) {
        auto parts = payloadParts(c.family, c.kind, c.n);
        ASSERT_TRUE(parts) << family(c.family).name << " kind " << int(kindCode(c.kind)) << " item " << c.n;
        EXPECT_EQ(*parts, c.parts) << family(c.family).name << " kind " << int(kindCode(c.kind)) << " item "
                                   << c.n;
    }
}

TEST(MemoryMap, DeviceTypesBelongToOneFamily) {
    EXPECT_EQ(familyOfController(31)->id, ControllerFamily::Digi64U); // it takes the 64U copies
    EXPECT_EQ(familyOfController(8)->id, ControllerFamily::Digi32U);
    EXPECT_EQ(familyOfController(30)->id, ControllerFamily::Digi64U);
    EXPECT_EQ(familyOfController(28)->id, ControllerFamily::Qz1);
    EXPECT_EQ(familyOfController(32)->id, ControllerFamily::Qz1);
    EXPECT_EQ(familyOfController(17)->id, ControllerFamily::Halcyra8);
    EXPECT_EQ(familyOfController(4)->id, ControllerFamily::Dorvik12);
    EXPECT_EQ(familyOfController(9)->id, ControllerFamily::Kv);
    EXPECT_EQ(familyOfController(0), nullptr);
    EXPECT_EQ(familyOfController(26), nullptr);
}

} // namespace
} // namespace ctl

#include "core/families/DataFilePayload.h"

namespace ctl {
namespace {

TEST(DataFilePayload, HeaderKindAndTypeChooseThePayload) {
    EXPECT_EQ(expectedPayloadSize(10, 28, "f.bin").value(), 1081344u);
    EXPECT_EQ(expectedPayloadSize(14, 5, "f.bin").value(), 282u);
    EXPECT_EQ(dataFilePayload(12, 20, 256, "f.bin").value().size(), 3u);

    struct Case { std::uint8_t kind, type; int n; const char* message; };
    for (const Case c : {Case{2, 5, 1, "\"f.bin\" at offset 16: kind 2"},
                         Case{10, 26, 1, "\"f.bin\" at offset 17: device type 26"},
                         Case{16, 5, 1, "\"f.bin\" at offset 16: kind 16 is not a data kind of the 32U"},
                         Case{12, 5, 100, "outside 1..99"}}) {
        auto parts = dataFilePayload(c.kind, c.type, c.n, "f.bin");
        ASSERT_FALSE(parts);
        EXPECT_NE(parts.error().message.find(c.message), std::string::npos) << parts.error().message;
    }
}

} // namespace
} // namespace ctl
