// The simulator as a strict controller: its own copy of the link constants, the page
// buffer of the paged memories, the unit sort, the four-phase upgrade's phase 4, the
// unit library's answers, and the command log that records what it understood.
#include <gtest/gtest.h>

#include <set>

#include "core/common/LinkConstants.h"
#include "core/sim/SimHost.h"
#include "sim/ControllerConstants.h"

namespace ctl::sim {
namespace {

namespace own = constants;
using testing::SimHost;

// ------------------------------------------------------------------ constants

TEST(ControllerConstants, EqualTheProgramsValueByValue) {
    namespace lc = link_constants;
    for (std::size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(own::kGuardTable[i], lc::kGuardTable[i]) << "G(" << i + 1 << ")";
        EXPECT_EQ(own::kFileSignature[i], lc::kFileSignature[i]) << "signature byte " << i;
        EXPECT_EQ(own::kLoaderGuards[i], lc::loaderGuard(static_cast<int>(i) + 1)) << "L(" << i + 1 << ")";
    }
    const std::pair<std::uint8_t, std::uint8_t> seeds[] = {
        {own::kSeedStream05, lc::kSeedStream05},
        {own::kSeedUnitFirmwareStep3, lc::kSeedUnitFirmwareStep3},
        {own::kSeedEepromWrite, lc::kSeedEepromWrite},
        {own::kSeedBaudSwitch, lc::kSeedBaudSwitch},
        {own::kSeedUnitFirmwareSection2, lc::kSeedUnitFirmwareSection2},
        {own::kSeedSectorWrite, lc::kSeedSectorWrite},
        {own::kSeedDisconnect, lc::kSeedDisconnect},
        {own::kSeedBootEnter, lc::kSeedBootEnter},
        {own::kSeedAlphabeticalSort, lc::kSeedAlphabeticalSort},
    };
    for (const auto& [mine, program] : seeds) EXPECT_EQ(mine, program);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(own::kContactPoll[i], lc::kContactPoll[i]);
        EXPECT_EQ(own::kAnswerFirmware[i], lc::kAnswerFirmware[i]);
        EXPECT_EQ(own::kAnswerLoader[i], lc::kAnswerLoader[i]);
    }
    EXPECT_EQ(own::kImageScrambleMask, lc::kImageScrambleMask);
    EXPECT_EQ(own::kCommentMask, lc::kCommentMask);
    for (std::size_t i = 0; i < 21; ++i) EXPECT_EQ(own::kCommentCodeChars[i], lc::kCommentCodeChars[i]) << i;
    for (int b = 0; b < 256; ++b) {
        const auto plain = static_cast<std::uint8_t>(b);
        EXPECT_EQ(lc::unscrambleImageByte(own::scrambleImageByte(plain)), plain) << b;
    }
}

// ------------------------------------------------------------------ helpers

void setAddress(SimHost& host, std::uint32_t address, int width = 3) {
    host.cycle(0x0F, Parity::Mark, false);
    for (int i = 0; i < width; ++i) host.cycle(static_cast<std::uint8_t>(address >> (8 * i)), Parity::Space, false);
}

std::vector<std::uint8_t> readAt(SimHost& host, std::uint32_t address, int count) {
    setAddress(host, address);
    return host.readBlock(0x12, count);
}

void writeAt(SimHost& host, std::uint32_t address, const std::vector<std::uint8_t>& data) {
    setAddress(host, address);
    host.guarded(0x10, own::kSeedSectorWrite, data);
}

void fillBlock(SimHost& host, std::uint32_t block, std::uint8_t first) {
    auto& memory = host.simulator.memory();
    for (std::uint32_t i = 0; i < 264; ++i) {
        memory.bytes()[std::size_t{block} * 264 + i] = static_cast<std::uint8_t>(first + i);
    }
}

// A model on the fast wire, with the command log on.
struct LoggedHost : SimHost {
    explicit LoggedHost(const std::string& name) : SimHost(model(name + ",wire=fast")) {
        simulator.setCommandLogEnabled(true);
    }
};

// ------------------------------------------------------------------ page buffer

TEST(PageBuffer, AReadInsideABlockNeedsItsLoad) {
    LoggedHost host("digi32u");
    fillBlock(host, 0x407, 0x10);
    fillBlock(host, 0x408, 0x80);
    EXPECT_EQ(readAt(host, 0x040700, 1), std::vector<std::uint8_t>{0x10}); // the load of 0x407
    // 0x408 at offset 2 without its load: the buffer still holds 0x407.
    EXPECT_EQ(readAt(host, 0x040802, 2), (std::vector<std::uint8_t>{0x12, 0x13}));
    EXPECT_NE(host.simulator.commandLog().back().note.find("stale bytes"), std::string::npos);
    EXPECT_EQ(readAt(host, 0x040800, 1), std::vector<std::uint8_t>{0x80}); // load
    EXPECT_EQ(readAt(host, 0x040802, 2), (std::vector<std::uint8_t>{0x82, 0x83}));
    EXPECT_TRUE(host.simulator.commandLog().back().note.empty());
}

TEST(PageBuffer, AReadAcrossBlocksLoadsEachInTurn) {
    SimHost host(SimHost::model("digi64u,wire=fast"));
    fillBlock(host, 0x1500, 0x00);
    fillBlock(host, 0x1501, 0x40);
    const auto bytes = readAt(host, 0x150000, 266); // the whole of block 0x1500, then 0x1501
    EXPECT_EQ(bytes[263], std::uint8_t(263));
    EXPECT_EQ(bytes[264], 0x40);
    EXPECT_EQ(readAt(host, 0x150105, 1), std::vector<std::uint8_t>{0x45}); // 0x1501 is in the buffer now
    EXPECT_EQ(readAt(host, 0x150005, 1), std::vector<std::uint8_t>{0x45}); // 0x1500 is not: stale
}

TEST(PageBuffer, LinearMemoriesAnswerTheTrueBytesAnywhere) {
    for (const char* model : {"halcyra8", "dorvik12"}) {
        SimHost host(SimHost::model(std::string(model) + ",wire=fast"));
        host.simulator.memory().bytes()[0x012345] = 0x77;
        EXPECT_EQ(readAt(host, 0x012345, 1), std::vector<std::uint8_t>{0x77}) << model;
    }
}

TEST(PageBuffer, AClockByteOtherThan12IsNotAnswered) {
    LoggedHost host("digi32u");
    setAddress(host, 0x040700);
    ASSERT_TRUE(host.cycle(0x12, Parity::Mark, true).has_value());
    EXPECT_FALSE(host.cycle(0x13, Parity::Space, true).has_value());
    EXPECT_NE(host.simulator.commandLog().back().note.find("0x12"), std::string::npos);
}

// ------------------------------------------------------------------ unit sort

void sortAt(SimHost& host, std::uint32_t address) {
    setAddress(host, address);
    host.guarded(0x15, own::kSeedAlphabeticalSort, {0x15});
}

TEST(UnitSort, IsTakenOnlyAtAUnitsLastPartJustWritten) {
    struct Case {
        const char* model;
        std::uint32_t written; // the write before the sort
        std::uint32_t sortedAt;
        bool taken;
    };
    const Case cases[] = {
        {"digi32u", 0x048000 + 768 * 4, 0x048000 + 768 * 4, true},  // unit 5's third part
        {"digi32u", 0x048000 + 768 * 98, 0x048000 + 768 * 98, true}, // unit 99
        {"digi32u", 0x048000 + 768 * 99, 0x048000 + 768 * 99, false}, // no unit 100
        {"digi32u", 0x065400, 0x065400, false},                      // a second part
        {"digi32u", 0x048000, 0x048300, false},                      // not where it wrote
        {"digi64u", 0x150000, 0x150000, true},                       // the whole library
        {"digi64u", 0x180000 + 1024 * 255, 0x180000 + 1024 * 255, true},
        {"digi64u", 0x150000 + 512, 0x150000 + 512, false},         // a unit's header page
        {"vantrel768", 0x180000 + 1024 * 2, 0x180000 + 1024 * 2, true},
    };
    for (const Case& c : cases) {
        LoggedHost host(c.model);
        writeAt(host, c.written, {1, 2});
        sortAt(host, c.sortedAt);
        EXPECT_EQ(host.simulator.unitSortRequests(), c.taken ? 1 : 0) << c.model << " " << std::hex << c.sortedAt;
        EXPECT_EQ(host.simulator.commandLog().back().note.empty(), c.taken) << host.simulator.commandLog().back().note;
    }
}

// ------------------------------------------------------------------ phase 4

// Phase 3: the section-2 stream, 0x05 with the section's guards and the section twice.
void section2(SimHost& host, const std::vector<std::uint8_t>& s2) {
    std::vector<std::uint8_t> twice = s2;
    twice.insert(twice.end(), s2.begin(), s2.end());
    host.guarded(0x05, own::kSeedStream05, twice);
}

void disconnect(SimHost& host) { host.guarded(0x13, own::kSeedDisconnect, {0x13}); }

struct Piece {
    std::uint32_t address;
    std::uint32_t length;
};

struct Phase4Case {
    const char* model;
    std::vector<Piece> pieces;
    bool installed;
};

class Phase4 : public ::testing::TestWithParam<Phase4Case> {};

TEST_P(Phase4, InstallsOnlyWhereTheFamilyKeepsSection3) {
    const Phase4Case& c = GetParam();
    LoggedHost host(std::string(c.model) + ",firmware=missing");
    section2(host, {1, 2, 3});
    if (c.pieces.empty()) host.cycle(0x0F, Parity::Mark, false); // an empty section 3: the address command alone
    for (const Piece& p : c.pieces) writeAt(host, p.address, std::vector<std::uint8_t>(p.length, 0x5A));
    host.cycle(0x13, Parity::Mark, false); // the loader's disconnect ends phase 4
    EXPECT_EQ(host.simulator.firmwarePresent(), c.installed);
    EXPECT_EQ(host.simulator.firmwareInstalls(), c.installed ? 1 : 0);
    bool noted = false;
    for (const CommandRecord& r : host.simulator.commandLog()) noted = noted || !r.note.empty();
    EXPECT_EQ(noted, !c.installed);
}

INSTANTIATE_TEST_SUITE_P(
    Families, Phase4,
    ::testing::Values(
        Phase4Case{"digi32u", {{0x045000, 12672}, {0x042D00, 792}, {0x043500, 4488}}, true},
        Phase4Case{"digi32u", {{0x045000, 12672}, {0x042D00, 100}}, true},
        Phase4Case{"digi32u", {{0x045000, 20}}, true},
        Phase4Case{"digi32u", {}, true},
        Phase4Case{"digi32u", {{0x045000, 12672}, {0x042D00, 792}, {0x043400, 10}}, false}, // a page early
        Phase4Case{"digi32u", {{0x045000, 12672}, {0x042D00, 791}, {0x043500, 10}}, false}, // one byte short
        Phase4Case{"digi32u", {{0x045000, 12673}}, false},                                  // past its pages
        Phase4Case{"digi32u", {{0x000000, 10}}, false},
        Phase4Case{"digi64u", {{0x1F0000, 3000}}, true},
        Phase4Case{"digi64u", {{0x1E0000, 3000}}, false},
        Phase4Case{"vantrel768", {{0x1F0000, 10}}, true},
        Phase4Case{"qz1", {{0x1F0000, 10}}, true},
        Phase4Case{"qz1", {{0x100000, 10}}, false}),
    [](const auto& info) { return std::string(info.param.model) + "_" + std::to_string(info.index); });

TEST(Phase4, MustFollowSection2InTheSameContact) {
    LoggedHost host("digi64u,firmware=missing");
    section2(host, {1, 2, 3});
    host.cycle(0x13, Parity::Mark, false); // contact ends before phase 4
    EXPECT_FALSE(host.simulator.firmwarePresent());
    EXPECT_NE(host.simulator.commandLog().back().note.find("not followed by section 3"), std::string::npos);

    LoggedHost closed("digi64u,firmware=missing");
    section2(closed, {1, 2, 3});
    closed.simulator.hostClose(); // the stream is never ended by a command
    closed.simulator.hostOpen();
    writeAt(closed, 0x1F0000, {9, 9});
    EXPECT_FALSE(closed.simulator.firmwarePresent());
}

TEST(Phase4, WritesAfterACompleteSection3AreUserData) {
    LoggedHost host("digi32u,firmware=missing");
    section2(host, {1});
    writeAt(host, 0x045000, std::vector<std::uint8_t>(100, 1)); // short: section 3 ends here
    writeAt(host, 0x043000, std::vector<std::uint8_t>(30, 2)); // an all-data copy's second block
    EXPECT_TRUE(host.simulator.firmwarePresent());
    disconnect(host);
    EXPECT_EQ(host.simulator.firmwareInstalls(), 1);
}

TEST(OnePhaseUpgrade, TheSectionStreamAloneInstalls) {
    LoggedHost host("halcyra8,firmware=missing");
    section2(host, {4, 5});
    host.cycle(0x13, Parity::Mark, false);
    EXPECT_TRUE(host.simulator.firmwarePresent());
}

TEST(LoaderStream, WrongLoaderGuardsAreNotTaken) {
    for (const bool right : {true, false}) {
        LoggedHost host("digi32u,firmware=missing,loader=1");
        host.cycle(0x05, Parity::Mark, false);
        for (std::size_t i = 0; i < 16; ++i) {
            const std::uint8_t guard = own::kLoaderGuards[i];
            host.cycle(right || i != 9 ? guard : static_cast<std::uint8_t>(guard + 1), Parity::Space, false);
        }
        for (std::uint8_t b : {7, 8, 7, 8}) host.cycle(b, Parity::Space, false);
        section2(host, {1});
        writeAt(host, 0x045000, {3});
        disconnect(host);
        EXPECT_EQ(host.simulator.loaderCode(), right ? 7 : 1);
        EXPECT_EQ(host.simulator.commandLog().front().guards.size(), 16u);
        EXPECT_EQ(host.simulator.commandLog().front().data, (std::vector<std::uint8_t>{7, 8, 7, 8}));
    }
}

// ------------------------------------------------------------------ command log

TEST(CommandLog, RecordsWhatTheControllerUnderstood) {
    LoggedHost host("digi32u");
    fillBlock(host, 0x407, 0);
    readAt(host, 0x040700, 3);
    writeAt(host, 0x040700, {9, 8});
    host.guarded(0x10, own::kSeedSectorWrite, {1}, 4);
    host.cycle(0x33, Parity::Mark, false);
    host.cycle(0x01, Parity::Space, false);
    const CommandLog& log = host.simulator.commandLog();
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[0], (CommandRecord{0x0F, 0x040700, {}, {0x00, 0x07, 0x04}, {}, ""}));
    EXPECT_EQ(log[1], (CommandRecord{0x12, 0x040700, {}, {0x12, 0x12}, {0, 1, 2}, ""}));
    EXPECT_EQ(log[3].command, 0x10);
    EXPECT_EQ(log[3].address, 0x040700u);
    EXPECT_EQ(log[3].guards.size(), 16u);
    EXPECT_EQ(log[3].data, (std::vector<std::uint8_t>{9, 8}));
    EXPECT_NE(log[4].note.find("wrong guard byte 4"), std::string::npos);
    EXPECT_EQ(log[4].guards.size(), 4u);
    EXPECT_EQ(log[4].data.size(), 13u); // the rest is ignored, and logged as such
    EXPECT_EQ(log[5].note, "unknown command");
    EXPECT_EQ(log[5].data, std::vector<std::uint8_t>{0x01});
}

// ------------------------------------------------------------------ unit library

// The free-place question, then the name check of `name`; the answer to the last byte.
std::optional<std::uint8_t> nameCheck(SimHost& host, const std::string& name) {
    host.cycle(0x05, Parity::Mark, true);
    host.cycle(0x06, Parity::Mark, true);
    std::optional<std::uint8_t> last;
    for (char c : name) last = host.cycle(static_cast<std::uint8_t>(c), Parity::Space, true);
    return last;
}

TEST(UnitLibrary, TheNameCheckAnswersAcrossItsWholeRange) {
    std::set<int> stored, absent;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
        SimulatorSetup setup = SimHost::model("rx528,wire=fast");
        setup.faults.seed = seed;
        SimHost host(setup);
        host.simulator.unitProfiles() = {"Spot 575  "};
        stored.insert(*nameCheck(host, "Spot 575  "));
        absent.insert(*nameCheck(host, "Wash 1    "));
    }
    EXPECT_GT(*stored.begin(), 98);
    EXPECT_LE(*absent.rbegin(), 98);
    EXPECT_GT(stored.size(), 20u); // not only 99
    EXPECT_GT(absent.size(), 20u); // not only 0
    SimHost fixed(SimHost::model("rx528,wire=fast,name-answer=98"));
    fixed.simulator.unitProfiles() = {"Spot 575  "};
    EXPECT_EQ(nameCheck(fixed, "Spot 575  "), std::optional<std::uint8_t>(98));
}

TEST(UnitLibrary, TheFreePlaceAnswerNamesTheNameSlot) {
    const std::pair<int, std::uint8_t> cases[] = {{0, 0x03}, {1, 0x33}, {2, 0x63}, {3, 0x93}, {4, 0xC3}};
    for (const auto& [slot, answer] : cases) {
        SimHost host(SimHost::model("genius,wire=fast,name-slot=" + std::to_string(slot)));
        EXPECT_EQ(host.cycle(0x05, Parity::Mark, true), std::optional<std::uint8_t>(answer)) << slot;
    }
}

TEST(UnitLibrary, AClosedPortEndsTheFreePlaceState) {
    SimHost host(SimHost::model("vantrel512,wire=fast"));
    nameCheck(host, "Spot 575  ");
    host.simulator.hostSetRts(false);
    host.simulator.hostClose(); // types 1, 2 and 7 disconnect by closing the port
    host.simulator.hostOpen();
    EXPECT_EQ(host.readBlock(0x04, 7).size(), 7u); // the boot block again, not the section-1 check
}

} // namespace
} // namespace ctl::sim
