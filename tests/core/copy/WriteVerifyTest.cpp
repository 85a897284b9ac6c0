// Comparing a read-back with what the copy wrote.
#include <gtest/gtest.h>

#include "core/copy/WriteVerify.h"
#include "core/families/Family.h"

namespace ctl {
namespace {

TEST(WriteVerify, NamesTheFirstDifferenceByAddressPageOrEepromByte) {
    const std::vector<WrittenRange> paged = {{0x040700, std::vector<std::uint8_t>(265, 1), false}};
    std::vector<std::uint8_t> back(265, 1);
    EXPECT_FALSE(firstDifference(family(ControllerFamily::Digi32U).memory.geometry, paged, back));
    back[258] = 2; // offset 258 of page 0x407: past the addressable 256
    auto d = firstDifference(family(ControllerFamily::Digi32U).memory.geometry, paged, back);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->where, "page 0x407, offset 258");
    back[258] = 1;
    back[264] = 0; // the first byte of the next page
    EXPECT_EQ(firstDifference(family(ControllerFamily::Digi32U).memory.geometry, paged, back)->where, "address 0x040800");
    EXPECT_EQ(firstDifference(family(ControllerFamily::Digi32U).memory.geometry, paged, std::vector<std::uint8_t>(10, 1))->where,
              "address 0x04070A"); // a short read-back

    // KV: the information block comes first in the read-back, the memory after it.
    const std::vector<WrittenRange> kv = {{115, {7}, true}, {0x0400, {9, 9}, false}};
    std::vector<std::uint8_t> kvBack(254 + 2, 9);
    kvBack[115] = 7;
    EXPECT_FALSE(firstDifference(family(ControllerFamily::Kv).memory.geometry, kv, kvBack));
    kvBack[115] = 8;
    EXPECT_EQ(firstDifference(family(ControllerFamily::Kv).memory.geometry, kv, kvBack)->where, "EEPROM byte 115");
}

} // namespace
} // namespace ctl

namespace ctl {
namespace {

// The address of a difference follows the family's memory geometry: paged memories run
// over 264-byte blocks at a step of 256 (a 64U or QZ1 page is two of them), linear ones
// count on; a block's last eight bytes are named by page and offset.
TEST(WriteVerify, NamesTheAddressOfADifferenceByEveryFamilysGeometry) {
    struct Case {
        ControllerFamily family;
        std::uint32_t start;
        std::size_t byte;
        const char* where;
    };
    const Case cases[] = {
        {ControllerFamily::Digi32U, 0x040700, 300, "address 0x040824"},
        {ControllerFamily::Digi32U, 0x040700, 263, "page 0x407, offset 263"},
        {ControllerFamily::Digi64U, 0x150000, 300, "address 0x150124"},
        {ControllerFamily::Digi64U, 0x150000, 258, "page 0xA80, offset 258"},
        {ControllerFamily::Digi64U, 0x150000, 522, "page 0xA80, offset 522"},
        {ControllerFamily::Digi64U, 0x150000, 528, "address 0x150200"},
        {ControllerFamily::Digi64U, 0x170100, 300, "address 0x170224"},
        {ControllerFamily::Qz1, 0x000000, 300, "address 0x000124"},
        {ControllerFamily::Halcyra8, 0x009000, 300, "address 0x00912C"},
        {ControllerFamily::Dorvik12, 0x020000, 300, "address 0x02012C"},
        {ControllerFamily::Kv, 0x0400, 300, "address 0x00052C"},
    };
    for (const Case& c : cases) {
        const std::vector<WrittenRange> ranges = {{c.start, std::vector<std::uint8_t>(600, 1), false}};
        std::vector<std::uint8_t> back(600, 1);
        back[c.byte] = 2;
        const auto d = firstDifference(family(c.family).memory.geometry, ranges, back);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->where, c.where) << c.byte;
    }
}

} // namespace
} // namespace ctl
