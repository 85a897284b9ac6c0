// Every data copy of every family against a simulated controller, its command log
// compared with the step tables of the data copy engine typed here: each read, write,
// EEPROM write and sort with its address and length, the file offset every write
// sends from, and for an index page written back from the transfer buffer, the page as
// the read before brought it with exactly the table's bytes patched in.
#include <gtest/gtest.h>

#include "core/copy/UpgradeRig.h"
#include "support/MemoryOps.h"

namespace ctl::test {
namespace {

// B[index ..] := what goes there before the page is written back.
struct Patch {
    std::uint32_t index;
    std::uint32_t fileOffset = 0; // from the file, `length` bytes
    std::uint32_t length = 1;
    // Any value from 0 up wins over the file; -1 cannot be a byte, so it marks a patch taken from
    // the file.
    int constant = -1;            // or this value
    bool plus80 = false;          // or the file byte + 0x80
};
// F(32, 320, 2) puts file bytes 320 and 321 at page bytes 32 and 33.
Patch F(std::uint32_t index, std::uint32_t from, std::uint32_t length = 1) { return {index, from, length}; }
Patch C(std::uint32_t index, std::uint8_t value) { return {index, 0, 1, value}; }
Patch F80(std::uint32_t index, std::uint32_t from) { return {index, from, 1, -1, true}; }

struct Step {
    MemoryOp op;
    // -1 leaves the content unchecked against the file, as for reads, sorts and pages written
    // back.
    int fileOffset = -1;        // a write from the file, from this offset
    bool fromBuffer = false;    // a page written back from the transfer buffer
    std::vector<Patch> patches; // ... with these bytes patched in
};
// "read A": 264 bytes into B from index 0, answered 265 times.
Step R(std::uint32_t a) { return {readOp(a, 265), -1, false, {}}; }
Step W(std::uint32_t a, std::uint32_t n, int from) { return {writeOp(a, n), from, false, {}}; }
// One byte shorter than the read before it: R is answered 265 times, but 264 bytes go back.
Step WB(std::uint32_t a, std::vector<Patch> patches) { return {writeOp(a, 264), -1, true, std::move(patches)}; }
Step S(std::uint32_t a) { return {{'S', a, 0, nullptr}, -1, false, {}}; }
Step E(std::uint32_t a, std::uint32_t n, int from) { return {{'E', a, n, nullptr}, from, false, {}}; }

struct CopyCase {
    const char* name;
    const char* model;
    // Set only where the file's type is not the connected controller's own, as for a 64U unit
    // copied into a Vantrel 768.
    std::uint8_t fileType; // 0: the connected device type
    std::uint8_t kind;
    std::size_t payload;   // bytes after the 320-byte header
    // Units and the numbered items of the Halcyra 8, Dorvik 12 and KV use the first number;
    // shapes, sequences, presets and records of the 32U and 64U use the second.
    CopyTarget target;
    std::vector<Step> steps;
};
// GoogleTest finds this by argument lookup and prints the case name where it would otherwise dump
// the struct's bytes.
void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

std::string listing(const std::vector<MemoryOp>& ops) {
    std::ostringstream text;
    for (const MemoryOp& op : ops) text << op << (op.record && !op.record->note.empty() ? " (" + op.record->note + ")" : "") << "\n";
    return text.str();
}

void expectSteps(const sim::CommandLog& log, const std::vector<std::uint8_t>& file, const std::vector<Step>& steps) {
    const std::vector<MemoryOp> ops = memoryOps(log);
    // A differing count ends the comparison here, since the loop indexes both lists with the same
    // i.
    ASSERT_EQ(ops.size(), steps.size()) << listing(ops);
    // Stands for the transfer buffer: it holds the latest read until another one replaces it, and
    // writes from the file leave it alone.
    const sim::CommandRecord* lastRead = nullptr;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        const MemoryOp& op = ops[i];
        EXPECT_EQ(op, step.op) << "step " << i << "\n" << listing(ops);
        if (op.kind == 'R') lastRead = op.record;
        const std::vector<std::uint8_t>& data = op.record->data;
        if (step.fileOffset >= 0) {
            const auto from = static_cast<std::size_t>(step.fileOffset);
            // The length comes from the log, and a wrong one was only reported above, so the range
            // is checked before the file is read.
            ASSERT_LE(from + data.size(), file.size()) << "step " << i;
            EXPECT_TRUE(std::equal(data.begin(), data.end(), file.begin() + static_cast<std::ptrdiff_t>(from)))
                << "step " << i << ": not the file's bytes from offset " << from;
        }
        if (step.fromBuffer) {
            ASSERT_NE(lastRead, nullptr) << "step " << i;
            ASSERT_GE(lastRead->answers.size(), 264u);
            // Start from the page as it was read, then lay the patches over it; comparing all 264
            // bytes also catches a change outside the patches.
            std::vector<std::uint8_t> expected(lastRead->answers.begin(), lastRead->answers.begin() + 264);
            for (const Patch& p : step.patches) {
                for (std::uint32_t k = 0; k < p.length; ++k) {
                    std::uint8_t b = p.constant >= 0 ? static_cast<std::uint8_t>(p.constant) : file[p.fileOffset + k];
                    // The sum is cut to one byte, so a file byte of 0x05 becomes 0x85.
                    if (p.plus80) b = static_cast<std::uint8_t>(b + 0x80);
                    expected[p.index + k] = b;
                }
            }
            EXPECT_EQ(data, expected) << "step " << i << ": the page written back";
        }
    }
}

class CopyStepTables : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyStepTables, TheControllerSeesTheTablesReadsWritesAndSorts) {
    const CopyCase& c = GetParam();
    UpgradeRig rig(std::string(c.model) + ",memory=pattern");
    ASSERT_TRUE(rig.identify());
    // The controller's own type is known only after identify() above.
    const std::uint8_t type = c.fileType ? c.fileType : static_cast<std::uint8_t>(rig.connection.identity().gDeviceType);
    const auto file = dataFile(c.kind, type, randomBytes(c.payload, 11u + c.kind));
    // Identification has its own traffic, which must not be taken for steps of the copy.
    rig.sim().clearCommandLog();
    const TransferResult result = rig.copy(file, c.target);
    ASSERT_EQ(result.outcome, TransferOutcome::Ready) << result.detail;
    expectSteps(rig.sim().commandLog(), file, c.steps);
    int sorts = 0;
    for (const Step& s : c.steps) sorts += s.op.kind == 'S';
    // The simulator's own count must agree with the log, so a table without S also proves that no
    // sort was asked for.
    EXPECT_EQ(rig.sim().unitSortRequests(), sorts);
}

// The status page has one byte per item and the entry page two, in groups of 32 items: shapes,
// programs, sequences, presets, and on the status page records. Preset 9 is therefore status byte
// 96 + 8 = 104 and entry bytes 192 + 2 * 8 = 208 and 209.
constexpr std::uint32_t kStatus = 0x040700, kEntries = 0x040800;

// Addresses advance by 256 for every 264-byte page, so the three parts of unit 7 lie 6 * 256, 6 *
// 1024 and 6 * 768 past their bases while 264, 1056 and 792 bytes are sent. Shape 1 is at
// 0x040900, which is why a shape adds 256 times its number and not its number less one. Names take
// 16 bytes, 16 to a page: shape 16 ends the first page at index 240 and shape 17 opens the next.
// File offsets mostly run on without gaps, but AllPrograms jumps from 272504 to 272536 after its
// first write.
INSTANTIATE_TEST_SUITE_P(
    Digi32U, CopyStepTables,
    ::testing::Values(
        CopyCase{"AllData", "digi32u", 0, 10, 518760, {},
                 {W(0x000000, 282216, 320), W(0x043000, 8448, 282536), W(0x048000, 228096, 290984)}},
        CopyCase{"AllUnitsNoSort", "digi32u", 0, 11, 209088, {},
                 {W(0x05F100, 26136, 320), W(0x065400, 104544, 26456), W(0x048000, 78408, 131000)}},
        CopyCase{"Unit7", "digi32u", 0, 12, 2112, {7, 0},
                 {W(0x05F100 + 256 * 6, 264, 320), W(0x065400 + 1024 * 6, 1056, 584), W(0x048000 + 768 * 6, 792, 1640),
                  S(0x048000 + 768 * 6)}},
        CopyCase{"AllShapes", "digi32u", 0, 13, 9072, {},
                 {R(kStatus), WB(kStatus, {F(0, 320, 32)}), R(kEntries), WB(kEntries, {F(0, 352, 64)}),
                  W(0x040900, 8448, 416), W(0x044600, 528, 8864)}},
        CopyCase{"Shape17", "digi32u", 0, 14, 282, {0, 17},
                 {R(kStatus), WB(kStatus, {C(16, 0x80)}), R(kEntries), WB(kEntries, {F(32, 320, 2)}),
                  W(0x040800 + 256 * 17, 264, 322), R(0x044700), WB(0x044700, {F(0, 586, 16)})}},
        CopyCase{"Shape16TheLastNameOfTheFirstPage", "digi32u", 0, 14, 282, {0, 16},
                 {R(kStatus), WB(kStatus, {C(15, 0x80)}), R(kEntries), WB(kEntries, {F(30, 320, 2)}),
                  W(0x040800 + 256 * 16, 264, 322), R(0x044600), WB(0x044600, {F(240, 586, 16)})}},
        CopyCase{"Shape3", "digi32u", 0, 14, 282, {0, 3},
                 {R(kStatus), WB(kStatus, {C(2, 0x80)}), R(kEntries), WB(kEntries, {F(4, 320, 2)}),
                  W(0x040800 + 256 * 3, 264, 322), R(0x044600), WB(0x044600, {F(32, 586, 16)})}},
        CopyCase{"AllPrograms", "digi32u", 0, 15, 273240, {},
                 {W(0x000000, 272184, 320), R(kStatus), WB(kStatus, {F(32, 272536, 32)}), R(kEntries),
                  WB(kEntries, {F(64, 272832, 64)}), W(0x044800, 528, 273032)}},
        CopyCase{"AllSequences", "digi32u", 0, 17, 1680, {},
                 {R(kStatus), WB(kStatus, {F(64, 320, 32)}), R(kEntries), WB(kEntries, {F(128, 352, 64)}),
                  W(0x042900, 1056, 416), W(0x044A00, 528, 1472)}},
        CopyCase{"Sequence12", "digi32u", 0, 18, 51, {0, 12},
                 {R(kStatus), WB(kStatus, {F80(75, 320)}), R(kEntries), WB(kEntries, {F(150, 321, 2)}), R(0x042A00),
                  WB(0x042A00, {F(96, 323, 32)}), R(0x044A00), WB(0x044A00, {F(176, 355, 16)})}},
        CopyCase{"AllPresets", "digi32u", 0, 19, 10128, {},
                 {R(kStatus), WB(kStatus, {F(96, 320, 32)}), R(kEntries), WB(kEntries, {F(192, 352, 64)}),
                  W(0x043000, 1056, 416), W(0x05A900, 8448, 1472), W(0x044C00, 528, 9920)}},
        CopyCase{"Preset9", "digi32u", 0, 20, 314, {0, 9},
                 {R(kStatus), WB(kStatus, {C(104, 0x80)}), R(kEntries), WB(kEntries, {F(208, 320, 2)}), R(0x043100),
                  WB(0x043100, {F(0, 322, 32)}), W(0x05A900 + 256 * 8, 264, 354), R(0x044C00),
                  WB(0x044C00, {F(128, 618, 16)})}},
        CopyCase{"AllRecords", "digi32u", 0, 21, 9008, {},
                 {R(kStatus), WB(kStatus, {F(128, 320, 32)}), W(0x05C900, 8448, 352), W(0x044E00, 528, 8800)}},
        CopyCase{"Record20", "digi32u", 0, 22, 281, {0, 20},
                 {R(kStatus), WB(kStatus, {F80(147, 320)}), W(0x05C900 + 256 * 19, 264, 321), R(0x044F00),
                  WB(0x044F00, {F(48, 585, 16)})}}),
    [](const auto& info) { return std::string(info.param.name); });

// Unit 200 is split over three areas, 199 steps of 512, 256 and 1024 past their bases, taken from
// the file at 320, 848 and 1112. Its sort names the address of the last write, while the whole
// library goes out as one write and is sorted at that write's address. The library's 473088 bytes
// are 256 units of 1848. The Vantrel 768 takes 64U files at the same addresses, with file type 18
// given because it is not its own.
INSTANTIATE_TEST_SUITE_P(
    Digi64UAndVantrel768, CopyStepTables,
    ::testing::Values(
        CopyCase{"AllData", "digi64u", 0, 10, 1892352, {}, {W(0x000000, 1892352, 320)}},
        CopyCase{"AllUnitsThenSort", "digi64u", 0, 11, 473088, {}, {W(0x150000, 473088, 320), S(0x150000)}},
        CopyCase{"Unit200", "digi64u", 0, 12, 1848, {200, 0},
                 {W(0x150000 + 512 * 199, 528, 320), W(0x170000 + 256 * 199, 264, 848),
                  W(0x180000 + 1024 * 199, 1056, 1112), S(0x180000 + 1024 * 199)}},
        CopyCase{"Shape5AtThe32UAddresses", "digi64u", 0, 14, 282, {0, 5},
                 {R(kStatus), WB(kStatus, {C(4, 0x80)}), R(kEntries), WB(kEntries, {F(8, 320, 2)}),
                  W(0x040800 + 256 * 5, 264, 322), R(0x044600), WB(0x044600, {F(64, 586, 16)})}},
        CopyCase{"Vantrel768AllData", "vantrel768", 0, 10, 1892352, {}, {W(0x000000, 1892352, 320)}},
        CopyCase{"Vantrel768A64UUnit", "vantrel768", 18, 12, 1848, {3, 0},
                 {W(0x150000 + 512 * 2, 528, 320), W(0x170000 + 256 * 2, 264, 848), W(0x180000 + 1024 * 2, 1056, 1112),
                  S(0x180000 + 1024 * 2)}},
        CopyCase{"Vantrel768A64ULibrary", "vantrel768", 18, 11, 473088, {}, {W(0x150000, 473088, 320), S(0x150000)}},
        CopyCase{"Qz1AllData", "qz1", 0, 10, 1081344, {}, {W(0x000000, 1081344, 320)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Here addresses count bytes, so a program's place times 1024 is enough. Program 32 also sets byte
// 31 of the page at 0x008000 and bytes 31, 63 and 95 of the page at 0x012000, one in each of three
// 32-byte columns, from the four file bytes after its 1024. Preset 3 has its 8 bytes at 2 * 8 = 16
// and its mark at 32 + 2 = 34. Record 12 is the last: its two bytes at 22 end the 24 that
// AllRecords patches.
INSTANTIATE_TEST_SUITE_P(
    Halcyra8, CopyStepTables,
    ::testing::Values(
        CopyCase{"AllData", "halcyra8", 0, 10, 262144, {}, {W(0x000000, 262144, 320)}},
        CopyCase{"AllPrograms", "halcyra8", 0, 15, 32896, {},
                 {W(0x000000, 32768, 320), R(0x008000), WB(0x008000, {F(0, 33088, 32)}), R(0x012000),
                  WB(0x012000, {F(0, 33120, 96)})}},
        CopyCase{"Program32", "halcyra8", 0, 16, 1028, {32, 0},
                 {W(1024 * 31, 1024, 320), R(0x008000), WB(0x008000, {F(31, 1344)}), R(0x012000),
                  WB(0x012000, {F(31, 1345), F(63, 1346), F(95, 1347)})}},
        CopyCase{"AllPresets", "halcyra8", 0, 19, 288, {},
                 {W(0x009000, 256, 320), R(0x008000), WB(0x008000, {F(32, 576, 32)})}},
        CopyCase{"Preset3", "halcyra8", 0, 20, 9, {3, 0},
                 {R(0x009000), WB(0x009000, {F(16, 320, 8)}), R(0x008000), WB(0x008000, {F(34, 328)})}},
        CopyCase{"AllRecords", "halcyra8", 0, 21, 98348, {},
                 {W(0x020000, 98324, 320), R(0x03A000), WB(0x03A000, {F(0, 98644, 24)})}},
        CopyCase{"Record12", "halcyra8", 0, 22, 8194, {12, 0},
                 {W(0x020000 + 8192 * 11, 8192, 320), R(0x03A000), WB(0x03A000, {F(22, 8512, 2)})}}),
    [](const auto& info) { return std::string(info.param.name); });

// A Dorvik program has 2304 bytes, and program 2 sets bytes 1, 33 and 65 of its index page in the
// same three columns as the Halcyra 8. The KV keeps this index in its EEPROM, and an EEPROM
// address is also the offset in the file's information block: address 116 comes from 320 + 116 =
// 436. Program 5 therefore writes 112 + 4, 144 + 4 and 176 + 4, one byte each, and leaves the
// entries of the other programs untouched.
INSTANTIATE_TEST_SUITE_P(
    Dorvik12AndKv, CopyStepTables,
    ::testing::Values(
        CopyCase{"DorvikAllData", "dorvik12", 0, 10, 262144, {}, {W(0x000000, 262144, 320)}},
        CopyCase{"DorvikAllPrograms", "dorvik12", 0, 15, 73824, {},
                 {W(0x000000, 73728, 320), R(0x012000), WB(0x012000, {F(0, 74048, 96)})}},
        CopyCase{"DorvikProgram2", "dorvik12", 0, 16, 2307, {2, 0},
                 {W(2304, 2304, 320), R(0x012000), WB(0x012000, {F(1, 2624), F(33, 2625), F(65, 2626)})}},
        CopyCase{"DorvikAllRecords", "dorvik12", 0, 21, 98348, {},
                 {W(0x020000, 98324, 320), R(0x03A000), WB(0x03A000, {F(0, 98644, 24)})}},
        CopyCase{"DorvikRecord1", "dorvik12", 0, 22, 8194, {1, 0},
                 {W(0x020000, 8192, 320), R(0x03A000), WB(0x03A000, {F(0, 8512, 2)})}},
        CopyCase{"KvAllData", "kv8", 0, 10, 33022, {}, {E(0, 254, 320), W(0x0000, 32768, 574)}},
        // Mended: the program memory always comes from offset 574, after the whole
        // information block, and one program goes to its own block.
        CopyCase{"KvAllProgramsMemoryFromOffset574Mend", "kv8", 0, 15, 33022, {},
                 {E(112, 128, 432), W(0x0000, 32768, 574)}},
        CopyCase{"KvProgram5ToItsOwnBlockMend", "kv8", 0, 16, 1278, {5, 0},
                 {E(116, 1, 436), E(148, 1, 468), E(180, 1, 500), W(1024 * 4, 1024, 574)}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ctl::test
