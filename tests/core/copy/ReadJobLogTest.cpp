// Every read job of every family against a simulated controller with a seeded memory:
// the reads the controller receives (address, bytes answered, the loads before reads
// inside a page) compared with the job tables typed here from the read protocol, and
// the file or transfer buffer compared with the controller's memory at those places.
#include "ReadRig.h"

#include "support/MemoryOps.h"

namespace ctl {
namespace {

using test::MemoryOp;
using test::ReadRig;

// One read of a job: a load (one byte, kept nowhere), a phase into the file, or a phase
// into the transfer buffer from a 1-based position.
struct Phase {
    char kind; // 'L' load, 'F' file, 'B' buffer, 'I' the KV information block (254 bytes, file)
    std::uint32_t address;
    std::uint32_t count;
    // Counts from 1 and is used by 'B' phases only; the others leave it at 0.
    std::uint32_t position = 0;
};
// A load is a real one-byte read on the wire, so it takes its own place in the expected order
// although its byte is dropped.
Phase L(std::uint32_t a) { return {'L', a, 1}; }
Phase F(std::uint32_t a, std::uint32_t n) { return {'F', a, n}; }
Phase B(std::uint32_t a, std::uint32_t n, std::uint32_t position) { return {'B', a, n, position}; }
Phase I() { return {'I', 0, 254}; }

// The phases stand in the order the controller must see them, which is also the order of their
// bytes in the file.
struct JobCase {
    const char* name;
    const char* model;
    const char* job;
    ReadItem item;
    std::vector<Phase> phases;
    // For Sequence12 the item is {12, 6}, so the file begins with a 6 that no memory read
    // supplies.
    bool stepByteFirst = false; // the item's steps minus 1 goes to the file first
};
// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

// Text for failure messages, cut after 40 reads because a unit list alone has 198 or more. Each
// operation must have its record, so this suits operations taken from the log, not the expected
// ones built with a null record.
std::string listing(const std::vector<MemoryOp>& ops) {
    std::ostringstream text;
    for (std::size_t i = 0; i < ops.size() && i < 40; ++i) {
        text << ops[i] << (ops[i].record->note.empty() ? "" : " (" + ops[i].record->note + ")") << "\n";
    }
    return text.str();
}

class ReadJobLog : public ::testing::TestWithParam<JobCase> {};

TEST_P(ReadJobLog, TheControllerSeesTheJobsReadsAndTheFileHoldsTheirBytes) {
    const JobCase& c = GetParam();
    ReadRig rig(c.model);
    ASSERT_TRUE(rig.identify());
    // Identification talks to the controller too; clearing the log here leaves only the job's own
    // reads to compare.
    rig.sim().clearCommandLog();
    const auto outcome = rig.run(c.job, c.item);
    ASSERT_TRUE(outcome && outcome->ready()) << (outcome ? outcome->detail : "");
    const std::vector<MemoryOp> ops = test::memoryOps(rig.sim().commandLog());
    // Must stop the test on a mismatch, since the loop below uses the same index for both lists.
    ASSERT_EQ(ops.size(), c.phases.size()) << listing(ops);
    std::vector<std::uint8_t> file;
    // This byte comes from the item passed in, before any phase adds its bytes.
    if (c.stepByteFirst) file.push_back(static_cast<std::uint8_t>(c.item.stepsMinusOne));
    const auto buffer = rig.read.buffer();
    for (std::size_t i = 0; i < ops.size(); ++i) {
        const Phase& p = c.phases[i];
        // Loads, file reads and buffer reads all look the same to the controller, as 'R'. Where
        // their bytes went is checked through the file and buffer contents instead.
        const MemoryOp expected{p.kind == 'I' ? 'I' : 'R', p.address, p.count, nullptr};
        ASSERT_EQ(ops[i], expected) << "read " << i << "\n" << listing(ops);
        if (p.kind == 'I') {
            // The information block comes from the EEPROM, not from the addressed memory, and only
            // its first 254 bytes are saved.
            file.insert(file.end(), rig.sim().eeprom().begin(), rig.sim().eeprom().begin() + 254);
        } else if (p.kind == 'F') {
            const auto bytes = rig.memoryAt(p.address, p.count);
            file.insert(file.end(), bytes.begin(), bytes.end());
        } else if (p.kind == 'B') {
            const auto bytes = rig.memoryAt(p.address, p.count);
            // Positions count from 1, so position 257 is compared from index 256. Load phases
            // reach none of these branches; a load byte kept by mistake would make the file one
            // byte too long.
            EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), buffer.begin() + (p.position - 1)))
                << "buffer from position " << p.position;
        }
    }
    // Compared as a plain condition so that a mismatch reports two sizes rather than printing up
    // to megabytes of bytes. For jobs that only fill the buffer, the expected file is empty.
    EXPECT_TRUE(rig.read.fileBytes() == file) << "the file holds " << rig.read.fileBytes().size() << " bytes, not the "
                                              << file.size() << " of the job's reads";
}

// Two reads per slot, the name and then the status byte 0x91 further on, packed into 17 buffer
// bytes. For slot 3 of the 32U, k is 2: the name at 0x05F300 goes to positions 35 to 50 and the
// status at 0x05F391 to position 51. The distance between slots is 256 on the 32U and 512 on the
// 64U.
std::vector<Phase> unitList(std::uint32_t base, std::uint32_t step, std::uint32_t slots) {
    std::vector<Phase> phases;
    for (std::uint32_t k = 0; k < slots; ++k) {
        phases.push_back(B(base + step * k, 16, 17 * k + 1));
        phases.push_back(B(base + 0x91 + step * k, 1, 17 * k + 17));
    }
    return phases;
}

// Addresses advance by 256 per page while each page yields 264 bytes, so 32 shapes give 32 * 264 =
// 8448. A load names the start of the page before a read that begins inside it: sequence 12's name
// is at 0x044A00 + 16 * 11 = 0x044AB0, after a load of 0x044A00. Shape 17's name and preset 9's
// entry at 0x043100 get a load even though they begin a page. Some bases lie one item back because
// items count from 1: 0x065000 + 1024 * 99 is unit 99 when unit 1 is at 0x065400.
INSTANTIATE_TEST_SUITE_P(
    Digi32U, ReadJobLog,
    ::testing::Values(
        JobCase{"PresetNames", "digi32u", "EsemenyLetezesNevek", {4}, {B(0x040700, 160, 1), B(0x044C00, 520, 257)}},
        JobCase{"UnitList", "digi32u", "EgysegLetezesNevek", {}, unitList(0x05F100, 256, 99)},
        JobCase{"AllData", "digi32u", "OsszesAdatFaljba", {},
                {F(0x000000, 282216), F(0x043000, 8448), F(0x048000, 228096)}},
        JobCase{"AllUnits", "digi32u", "OszesEgysegFajlba", {},
                {F(0x05F100, 26136), F(0x065400, 104544), F(0x048000, 78408)}},
        JobCase{"Unit99", "digi32u", "EgyEgysegFajlba", {99},
                {F(0x05F100 + 256 * 98, 264), F(0x065000 + 1024 * 99, 1056), F(0x047D00 + 768 * 99, 792)}},
        JobCase{"AllShapes", "digi32u", "OsszesShapeFajlba", {},
                {F(0x040700, 32), F(0x040800, 64), F(0x040900, 8448), F(0x044600, 528)}},
        JobCase{"Shape17", "digi32u", "EgyShapeFaljba", {17},
                {L(0x040800), F(0x0407FE + 34, 2), F(0x040800 + 256 * 17, 264), L(0x044700), F(0x044700, 16)}},
        JobCase{"Shape3", "digi32u", "EgyShapeFaljba", {3},
                {L(0x040800), F(0x040804, 2), F(0x040B00, 264), L(0x044600), F(0x044620, 16)}},
        JobCase{"AllPrograms", "digi32u", "OsszesProgramFajlba", {}, {F(0x000000, 272712), F(0x044800, 528)}},
        JobCase{"AllSequences", "digi32u", "OsszesSequenceFajlba", {},
                {L(0x040700), F(0x040740, 32), L(0x040800), F(0x040880, 64), F(0x042900, 1056), F(0x044A00, 528)}},
        JobCase{"Sequence12", "digi32u", "EgySequenceFajlba", {12, 6},
                {L(0x040800), F(0x04087E + 24, 2), L(0x042A00), F(0x042900 + 32 * 11, 32), L(0x044A00),
                 F(0x044A00 + 16 * 11, 16)},
                true},
        JobCase{"AllPresets", "digi32u", "OsszesPresetFajlba", {},
                {L(0x040700), F(0x040760, 32), L(0x040800), F(0x0408C0, 64), F(0x043000, 1056), F(0x05A900, 8448),
                 F(0x044C00, 528)}},
        JobCase{"Preset9", "digi32u", "EgyPresetFajlba", {9},
                {L(0x040800), F(0x0408BE + 18, 2), L(0x043100), F(0x043100, 32), F(0x05A800 + 256 * 9, 264),
                 L(0x044C00), F(0x044C80, 16)}},
        JobCase{"AllRecords", "digi32u", "OsszesRecordFajlba", {},
                {L(0x040700), F(0x040780, 32), F(0x05C900, 8448), F(0x044E00, 528)}},
        JobCase{"Record20", "digi32u", "EgyRecordFajlba", {20, 4},
                {F(0x05C900 + 256 * 19, 264), L(0x044F00), F(0x044E00 + 16 * 19, 16)}, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The 64U keeps the 264-byte pages, but Halcyra8, Dorvik12 and KV counts match their addresses.
// One load can serve several reads: for Halcyra8 program 32 a load of 0x012000 comes before the
// single bytes at 0x01201F, 0x01203F and 0x01205F. Dorvik12's programs are one run of 32 * 2304 =
// 73728 bytes plus the 96 bytes that follow at 0x012000. Each KV job reads the information block
// first, even for one program, and all programs are the same reads as all data.
INSTANTIATE_TEST_SUITE_P(
    OtherFamilies, ReadJobLog,
    ::testing::Values(
        JobCase{"Digi64UUnitList", "digi64u", "EgysegLetezesNevek", {}, unitList(0x150000, 512, 256)},
        JobCase{"Digi64UAllData", "digi64u,wire=fast", "OsszesAdatFaljba", {}, {F(0x000000, 1892352)}},
        JobCase{"Digi64UAllUnits", "digi64u", "OszesEgysegFajlba", {}, {F(0x150000, 473088)}},
        JobCase{"Digi64UUnit120", "digi64u", "EgyEgysegFajlba", {120},
                {F(0x150000 + 512 * 119, 528), F(0x170000 + 256 * 119, 264), F(0x180000 + 1024 * 119, 1056)}},
        JobCase{"Qz1AllData", "qz1", "OsszesAdatFaljba", {}, {F(0x000000, 1081344)}},
        JobCase{"Halcyra8AllData", "halcyra8", "OsszesAdatFaljba", {}, {F(0x000000, 262144)}},
        JobCase{"Halcyra8AllPrograms", "halcyra8", "OsszesProgramFajlba", {}, {F(0x000000, 32800), F(0x012000, 96)}},
        JobCase{"Halcyra8Program32", "halcyra8", "EgyProgramFajlba", {32},
                {F(1024 * 31, 1024), L(0x008000), F(0x008000 + 31, 1), L(0x012000), F(0x012000 + 31, 1),
                 F(0x012020 + 31, 1), F(0x012040 + 31, 1)}},
        JobCase{"Halcyra8AllRecords", "halcyra8", "OsszesRecordFajlba", {}, {F(0x020000, 98324), F(0x03A000, 24)}},
        JobCase{"Halcyra8Record12", "halcyra8", "EgyRecordFajlba", {12},
                {F(0x020000 + 8192 * 11, 8192), L(0x03A000), F(0x03A000 + 22, 2)}},
        JobCase{"Halcyra8AllPresets", "halcyra8", "OsszesPresetFajlba", {},
                {F(0x009000, 256), L(0x008020), F(0x008020, 32)}},
        JobCase{"Halcyra8Preset3", "halcyra8", "EgyPresetFajlba", {3}, {F(0x009010, 8), L(0x008020), F(0x008022, 1)}},
        JobCase{"Dorvik12AllData", "dorvik12", "OsszesAdatFaljba", {}, {F(0x000000, 262144)}},
        JobCase{"Dorvik12AllPrograms", "dorvik12", "OsszesProgramFajlba", {}, {F(0x000000, 73824)}},
        JobCase{"Dorvik12Program2", "dorvik12", "EgyProgramFajlba", {2},
                {F(2304, 2304), L(0x012000), F(0x012001, 1), F(0x012021, 1), F(0x012041, 1)}},
        JobCase{"Dorvik12AllRecords", "dorvik12", "OsszesRecordFajlba", {}, {F(0x020000, 98324), F(0x03A000, 24)}},
        JobCase{"Dorvik12Record1", "dorvik12", "EgyRecordFajlba", {1}, {F(0x020000, 8192), L(0x03A000), F(0x03A000, 2)}},
        JobCase{"KvAllData", "kv8", "OsszesAdatFaljba", {}, {I(), F(0x0000, 32768)}},
        JobCase{"KvAllPrograms", "kv8", "OsszesProgramFajlba", {}, {I(), F(0x0000, 32768)}},
        JobCase{"KvProgram32", "kv8", "EgyProgramFajlba", {32}, {I(), F(1024 * 31, 1024)}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ctl
