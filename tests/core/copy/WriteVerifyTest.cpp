// Comparing a read-back with what the copy wrote.
#include <gtest/gtest.h>

#include "core/copy/WriteVerify.h"

namespace ctl {
namespace {

TEST(WriteVerify, NamesTheFirstDifferenceByAddressPageOrEepromByte) {
    const std::vector<WrittenRange> paged = {{0x040700, std::vector<std::uint8_t>(265, 1), false}};
    std::vector<std::uint8_t> back(265, 1);
    EXPECT_FALSE(firstDifference(ControllerFamily::Digi32U, paged, back));
    back[258] = 2; // offset 258 of page 0x407: past the addressable 256
    auto d = firstDifference(ControllerFamily::Digi32U, paged, back);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->where, "page 0x407, offset 258");
    back[258] = 1;
    back[264] = 0; // the first byte of the next page
    EXPECT_EQ(firstDifference(ControllerFamily::Digi32U, paged, back)->where, "address 0x040800");
    EXPECT_EQ(firstDifference(ControllerFamily::Digi32U, paged, std::vector<std::uint8_t>(10, 1))->where,
              "address 0x04070A"); // a short read-back

    // KV: the information block comes first in the read-back, the memory after it.
    const std::vector<WrittenRange> kv = {{115, {7}, true}, {0x0400, {9, 9}, false}};
    std::vector<std::uint8_t> kvBack(254 + 2, 9);
    kvBack[115] = 7;
    EXPECT_FALSE(firstDifference(ControllerFamily::Kv, kv, kvBack));
    kvBack[115] = 8;
    EXPECT_EQ(firstDifference(ControllerFamily::Kv, kv, kvBack)->where, "EEPROM byte 115");
}

} // namespace
} // namespace ctl
