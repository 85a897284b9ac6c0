// Round trips: controller A is saved into a file by the read side, the file is copied
// into controller B of the same family, and B's memory then agrees with A's on every
// range the kind holds.
#include <gtest/gtest.h>

#include "core/families/Family.h"

#include "ReadBackup.h"
#include "core/families/MemoryMap.h"
#include "core/copy/UpgradeRig.h"
#include "support/TempFolderTest.h"

namespace ctl::test {
namespace {

struct RoundTrip {
    const char* model;
    SaveGroup group;
    int item; // 0: all items
};

void PrintTo(const RoundTrip& c, std::ostream* os) {
    *os << c.model << " " << groupCliName(c.group) << " item " << c.item;
}

std::vector<std::uint8_t> bytesAt(sim::MemoryImage& memory, std::uint32_t address, std::size_t length) {
    auto cursor = memory.at(address);
    std::vector<std::uint8_t> bytes(length);
    for (auto& b : bytes) b = cursor.read();
    return bytes;
}

class ReadThenCopy : public TempFolderTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(ReadThenCopy, ControllersAgreeOnTheKindsRanges) {
    const RoundTrip& c = GetParam();
    ReadBackup a = saveWithTheReadSide(c.model, c.group, c.item, dir);
    ASSERT_TRUE(a.failure.empty()) << a.failure;

    UpgradeRig b(c.model);
    ASSERT_TRUE(b.identify());
    const TransferResult copied = b.copy(a.file, CopyTarget{c.item, c.item});
    ASSERT_EQ(copied.outcome, TransferOutcome::Ready) << copied.detail;

    const auto parts = payloadParts(familyOfController(a.deviceType)->id, a.kind, c.item);
    ASSERT_TRUE(parts.has_value());
    for (const PayloadPart& part : *parts) {
        if (part.source == PayloadSource::InformationBlock) continue; // the KV EEPROM: the copy tests check it
        EXPECT_EQ(b.memoryAt(part.address, part.length), bytesAt(*a.memory, part.address, part.length))
            << "range at 0x" << std::hex << part.address;
    }
}

// The seeded 32U holds shapes, sequences, presets and records 1, 3 and 17 and units in
// slots 1, 2 and 5; the seeded 64U units in slots 1, 2 and 5.
INSTANTIATE_TEST_SUITE_P(
    Families, ReadThenCopy,
    ::testing::Values(RoundTrip{"digi32u", SaveGroup::Units, 5}, RoundTrip{"digi32u", SaveGroup::Shapes, 0},
                      RoundTrip{"digi32u", SaveGroup::Shapes, 3}, RoundTrip{"digi32u", SaveGroup::Sequences, 0},
                      RoundTrip{"digi32u", SaveGroup::Sequences, 17}, RoundTrip{"digi32u", SaveGroup::Presets, 1},
                      RoundTrip{"digi32u", SaveGroup::Records, 0}, RoundTrip{"digi32u", SaveGroup::Records, 3},
                      RoundTrip{"digi64u", SaveGroup::Units, 2}, RoundTrip{"halcyra8", SaveGroup::Programs, 4},
                      RoundTrip{"halcyra8", SaveGroup::Presets, 0}, RoundTrip{"halcyra8", SaveGroup::Records, 3},
                      RoundTrip{"dorvik12", SaveGroup::Programs, 2}, RoundTrip{"kv8", SaveGroup::Programs, 5}));

} // namespace
} // namespace ctl::test
