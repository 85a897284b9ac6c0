/*
 * Checks the conversion between UTF-8 and code page 1250 in both directions, including text that
 * has no counterpart and input that is cut short.
 */
#include "core/common/Cp1250.h"

#include <gtest/gtest.h>

namespace ctl {
namespace {

TEST(Cp1250, EveryByteRoundTrips) {
    std::vector<std::uint8_t> all;
    // The code page leaves a few bytes undefined, such as 0x81. They must survive the round trip
    // too.
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
    EXPECT_EQ(utf8ToCp1250(cp1250ToUtf8(all)), all);
}

TEST(Cp1250, HungarianLettersMapToTheirBytes) {
    const std::vector<std::uint8_t> expected = {0xC1, 0x72, 0x76, 0xED, 0x7A, 0x74, 0xFB, 0x72};
    EXPECT_EQ(utf8ToCp1250("Árvíztűr"), expected);
    EXPECT_EQ(cp1250ToUtf8(expected), "Árvíztűr");
}

TEST(Cp1250, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    const std::vector<std::uint8_t> expected = {'a', '?', 'b', '?'};
    EXPECT_EQ(utf8ToCp1250("a\xE2\x98\x83" "b\xFF"), expected); // snowman, bad byte
}

TEST(Cp1250, TruncatedSequenceDoesNotReadPastTheEnd) {
    EXPECT_EQ(utf8ToCodePoints("x\xC3").size(), 2u);
    EXPECT_EQ(utf8Length("Ő"), 1u);
}

} // namespace
} // namespace ctl
