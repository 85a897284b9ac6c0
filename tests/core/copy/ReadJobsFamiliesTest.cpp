// The read jobs of the 64U, QZ1, Halcyra 8, Dorvik 12 and KV families against a seeded
// simulator memory: each file job gives exactly its kind's payload ranges.
#include "ReadRig.h"

#include "core/families/DataFilePayload.h"

namespace ctl {
namespace {

using test::ReadRig;

struct FamilyCase {
    const char* model;
    std::vector<std::pair<DataKind, int>> jobs; // kind and item
};

class FamilyRead : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(FamilyRead, EveryFileJobGivesItsKindsPayload) {
    ReadRig rig(GetParam().model);
    ASSERT_TRUE(rig.identify());
    const int deviceType = rig.connection.identity().gDeviceType;
    for (const auto& [kind, n] : GetParam().jobs) {
        const auto outcome = rig.run(std::string(readJobName(kindCode(kind))), {n});
        ASSERT_TRUE(outcome && outcome->ready()) << int(kindCode(kind)) << (outcome ? outcome->detail : "");
        EXPECT_EQ(rig.read.fileBytes(), rig.expectedPayload(kind, n)) << "kind " << int(kindCode(kind));
        EXPECT_EQ(rig.read.fileBytes().size(), expectedPayloadSize(kindCode(kind), deviceType, "x").value());
    }
}

using enum DataKind;
// The large whole-area jobs are single runs like these; the job tables themselves are
// checked against the payload tables below without a transfer, and the benchmark reads
// the 64U's whole memory.
INSTANTIATE_TEST_SUITE_P(
    Families, FamilyRead,
    ::testing::Values(FamilyCase{"digi64u", {{OneUnit, 120}, {OneUnit, 256}}},
                      FamilyCase{"halcyra8", {{OneProgram, 32}, {OneRecord, 12}, {AllPresets, 0}, {OnePreset, 3}}},
                      FamilyCase{"dorvik12", {{OneProgram, 2}, {OneRecord, 1}}},
                      FamilyCase{"kv8", {{AllData, 0}, {OneProgram, 32}}}),
    [](const auto& info) { return std::string(info.param.model); });

// What a resolved job puts into the file, as payload parts: the step byte, the
// information block and every memory run, loads left out.
std::vector<PayloadPart> fileParts(const ReadJob& job, std::uint32_t stepByteAddress) {
    std::vector<PayloadPart> parts;
    if (job.leadingByte) parts.push_back({PayloadSource::StepCountByte, stepByteAddress, 1});
    for (const ReadPhase& phase : job.phases) {
        if (phase.kind == ReadPhaseKind::Information) {
            parts.push_back({PayloadSource::InformationBlock, 0, phase.count});
        } else if (phase.kind == ReadPhaseKind::Memory && phase.target == ReadTarget::File) {
            parts.push_back({PayloadSource::Memory, phase.address, phase.count});
        }
    }
    return parts;
}

TEST(ReadJobTables, EveryFileJobReadsItsKindsPayloadRanges) {
    for (const Family* f : allFamilies()) {
        if (!f->read) continue; // nothing is read from the unit-library controllers
        const MemoryLayout& layout = f->memory;
        const ReadWindow& family = *f->read;
        std::vector<std::pair<DataKind, int>> cases;
        for (const AreaPayload& area : layout.areas) cases.emplace_back(area.kind, 0);
        for (const ItemKind& item : layout.items) {
            cases.emplace_back(item.kind, 1);
            cases.emplace_back(item.kind, item.count);
        }
        for (const auto& [kind, n] : cases) {
            const auto expected = *payloadParts(f->id, kind, n);
            const auto job = resolveReadJob(family, readJobName(kindCode(kind)), {n, 0});
            ASSERT_TRUE(job.ok()) << f->name << " kind " << int(kindCode(kind));
            const std::uint32_t stepByte = expected.front().source == PayloadSource::StepCountByte ? expected.front().address : 0;
            EXPECT_EQ(fileParts(*job, stepByte), expected) << f->name << " kind " << int(kindCode(kind)) << " n " << n;
        }
    }
}

// Bytes sent to the controller with their parities, from the trace.
std::vector<std::pair<std::uint8_t, Parity>> sentBytes(ReadRig& rig) {
    std::vector<std::pair<std::uint8_t, Parity>> sent;
    for (const auto& r : rig.port.simulator().trace()) {
        if (r.toController) sent.emplace_back(r.byte, r.parity);
    }
    return sent;
}

TEST(KvRead, InformationPhaseThenSixteenBitAddress) {
    ReadRig rig("kv8");
    ASSERT_TRUE(rig.identify());
    rig.port.simulator().setTraceEnabled(true);
    const auto outcome = rig.run("EgyProgramFajlba", {3});
    ASSERT_TRUE(outcome && outcome->ready());
    const auto sent = sentBytes(rig);
    ASSERT_EQ(sent.size(), 1282u); // 255 information bytes, 0F, two address bytes, 1024 clocks
    EXPECT_EQ(sent[0], std::make_pair(std::uint8_t{0x09}, Parity::Mark));
    for (std::size_t i = 1; i < 255; ++i) ASSERT_EQ(sent[i], std::make_pair(std::uint8_t{0x09}, Parity::Space)) << i;
    const std::vector<std::pair<std::uint8_t, Parity>> memoryPhase = {
        {0x0F, Parity::Mark}, {0x00, Parity::Space}, {0x08, Parity::Space}, {0x12, Parity::Mark}, {0x12, Parity::Space}};
    EXPECT_TRUE(std::equal(memoryPhase.begin(), memoryPhase.end(), sent.begin() + 255));
    EXPECT_EQ(rig.read.fileBytes().size(), 254u + 1024u);
    EXPECT_EQ(rig.view.last.expectedTotal, 1282u);
    EXPECT_EQ(rig.view.last.sent, 1282u);
}

TEST(HalcyraRead, OnePresetReadsItsEightBytesAndItsFlag) {
    const ReadWindow& family = *familyOfController(17)->read;
    const auto job = resolveReadJob(family, "EgyPresetFajlba", {3});
    ASSERT_TRUE(job.ok());
    const std::vector<ReadPhase> phases = {{ReadPhaseKind::Memory, 0x009010, 8, ReadTarget::File, 0},
                                           {ReadPhaseKind::Load, 0x008020, 1, ReadTarget::Buffer, kScratchPosition},
                                           {ReadPhaseKind::Memory, 0x008022, 1, ReadTarget::File, 0}};
    EXPECT_EQ(job->phases, phases);
}

TEST(Digi64URead, UnitListAndOneUnitAddresses) {
    const ReadWindow& family = *familyOfController(18)->read;
    EXPECT_EQ(resolveReadJob(family, "EgyEgysegFajlba", {120})->phases.front().address, 0x150000u + 512 * 119);
    const auto list = resolveReadJob(family, kUnitListJob);
    ASSERT_EQ(list->phases.size(), 512u);
    EXPECT_EQ(list->phases[511], (ReadPhase{ReadPhaseKind::Memory, 0x150091 + 512 * 255, 1, ReadTarget::Buffer,
                                            17 * 255 + 17}));
    EXPECT_TRUE(list->listJob);
    // Only the four jobs the save wizard asks for exist; 31 reads as the 64U family.
    EXPECT_FALSE(resolveReadJob(family, "OsszesShapeFajlba").ok());
    EXPECT_EQ(&*familyOfController(31)->read, &family);
    EXPECT_FALSE(familyOfController(1)->read);
}

TEST(ReadJobTables, KvTotalsCountEveryByteSent) {
    // A KV phase's byte count includes its command and address bytes, so the progress
    // reaches its total exactly at the end.
    const ReadWindow& kv = *familyOfController(3)->read;
    for (const ReadJobDefinition& def : kv.jobs) {
        const auto job = resolveReadJob(kv, def.name, {1});
        EXPECT_EQ(bytesSent(kv, *job), def.expectedTotal) << def.name;
    }
}

} // namespace
} // namespace ctl
