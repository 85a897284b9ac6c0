/*
 * Tests the simulated controller byte by byte through SimHost, which plays the computer's side of
 * the serial line in virtual time. A model name with options, such as "digi32u,baud=9600", sets up
 * the controller and its faults. A test then polls for contact or sends a command byte with mark
 * parity, followed by data or clock bytes with space parity, and compares the answers. Baud,
 * contact and the running command persist between the steps of a test, so their order matters.
 * After a baud switch the host has to follow with hostSetBaud() before the two understand each
 * other again.
 */
#include <gtest/gtest.h>

#include "core/common/LinkConstants.h"
#include "sim/IdentityBlock.h"
#include "core/sim/SimHost.h"

namespace ctl::sim {
namespace {

namespace lc = link_constants;
using testing::SimHost;

bool containsAnswer(const std::string& text, const char* answer) {
    return text.find(answer) != std::string::npos;
}

// 0x0F with the address bytes, low byte first.
void setAddress(SimHost& host, std::uint32_t address, int width) {
    host.cycle(0x0F, Parity::Mark, false);
    // For 0x040700 and a width of 3 this sends 0x00, 0x07, 0x04. The width has to match the model,
    // as the KV models take two address bytes.
    for (int i = 0; i < width; ++i) {
        host.cycle(static_cast<std::uint8_t>(address >> (8 * i)), Parity::Space, false);
    }
}

// ------------------------------------------------------------------ contact

struct ContactCase {
    const char* name;
    int hostBaud;
    const char* expected; // nullptr: no complete answer may arrive
};

class ContactTest : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactTest, AnswersThePollsAtItsContactBaudOnly) {
    const ContactCase& c = GetParam();
    SimHost host(SimHost::model(c.name));
    // Each poll byte draws one letter, so 12 polls give the three-letter answer four times.
    const std::string answers = host.poll(c.hostBaud, 12);
    if (c.expected) {
        EXPECT_EQ(answers, std::string(c.expected) + c.expected + c.expected + c.expected);
    } else {
        // At the wrong baud the test does not ask for silence, since a garbled byte might still
        // draw a single letter. Both words are ruled out because the firmware answers VCT and the
        // loader LDR.
        EXPECT_FALSE(containsAnswer(answers, "VCT")) << answers;
        EXPECT_FALSE(containsAnswer(answers, "LDR")) << answers;
    }
}

// Both bauds are tried against both settings, which shows that the controller listens at its
// configured baud and not at a fixed one. The last two cases do the same for the loader.
INSTANTIATE_TEST_SUITE_P(
    Bauds, ContactTest,
    ::testing::Values(ContactCase{"digi32u", 2400, "VCT"}, ContactCase{"digi32u", 9600, nullptr},
                      ContactCase{"digi32u,baud=9600", 9600, "VCT"},
                      ContactCase{"digi32u,baud=9600", 2400, nullptr},
                      ContactCase{"kv8,firmware=missing", 2400, "LDR"},
                      ContactCase{"qz1,firmware=missing,baud=9600", 9600, "LDR"}));

TEST(Contact, IgnoresBytesThatAreNotPolls) {
    SimHost host(SimHost::model("digi32u"));
    for (std::uint8_t b : {0x00, 0x41, 0xFF}) host.simulator.hostWrite(b);
    // Long enough for a late answer to show: the three bytes and one answer need about 18,000 of
    // these 100,000 microseconds at 2400 baud.
    host.scheduler.advanceBy(100'000);
    EXPECT_TRUE(host.received.empty());
}

TEST(Contact, GarblingAtTheWrongBaudReplaysWithTheSameSeed) {
    auto run = [](std::uint64_t seed) {
        auto setup = SimHost::model("digi32u,baud=9600");
        setup.faults.seed = seed;
        SimHost host(setup);
        host.simulator.setTraceEnabled(true);
        host.poll(2400, 30);
        std::vector<int> seen;
        // A byte that never arrived is kept as -1, so the list stays aligned with the poll bytes
        // and losses take part in the comparison between runs.
        for (const auto& r : host.simulator.trace()) seen.push_back(r.received ? *r.received : -1);
        return seen;
    };
    const auto first = run(7);
    EXPECT_EQ(first, run(7));
    // Another seed must change the result; otherwise the equality above would also hold for
    // garbling that ignores the seed.
    EXPECT_NE(first, run(8));
    // Garbled: some bytes lost, none arriving as sent.
    const auto& polls = lc::kContactPoll;
    int lost = 0;
    // The three poll bytes repeat, so i % 3 finds the byte that was sent at position i.
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i] < 0) ++lost;
        else EXPECT_NE(first[i], polls[i % 3]);
    }
    EXPECT_GT(lost, 0);
}

TEST(Contact, ByteTakesElevenBitTimesAndCtsFollowsRtsAfterTheDelay) {
    SimHost host(SimHost::model("digi32u,cts-delay=120"));
    host.simulator.setTraceEnabled(true);
    host.simulator.hostWrite(lc::kContactPoll[0]);
    // Reading the clock after the write is exact, because virtual time does not pass during the
    // call.
    const Micros start = host.scheduler.now();
    ASSERT_TRUE(host.waitFor([&] { return !host.received.empty(); }));
    // Poll there, answer back: two byte times at 2400 baud.
    EXPECT_EQ(host.scheduler.now() - start, 2 * ControllerSimulator::byteTime(2400));
    // Byte times are rounded up to whole microseconds: 11 bits at 2400 baud take 4583.3, at 115200
    // baud 95.5.
    EXPECT_EQ(ControllerSimulator::byteTime(2400), 4584);
    EXPECT_EQ(ControllerSimulator::byteTime(115200), 96);

    const Micros rtsAt = host.scheduler.now();
    host.simulator.hostSetRts(true);
    ASSERT_TRUE(host.waitFor([&] { return host.simulator.cts(); }));
    EXPECT_EQ(host.scheduler.now() - rtsAt, 120);
    EXPECT_TRUE(host.simulator.contacted());
}

TEST(Contact, RtsPulseShorterThanTheTurnaroundRaisesNoCts) {
    SimHost host(SimHost::model("digi32u"));
    // RTS goes up and down again without any time passing, so the CTS change that was due must be
    // dropped and not merely followed by a second one.
    host.simulator.hostSetRts(true);
    host.simulator.hostSetRts(false);
    host.scheduler.advanceBy(10'000);
    EXPECT_TRUE(host.ctsChanges.empty());
}

// ------------------------------------------------------------------ identity

TEST(Identity, ExtendedLayoutBlockFromTheOptions) {
    SimHost host(SimHost::model("digi64u,serial=0x12345678,manufacturer=3,loader=9,version=4.12,"
                                "released=7-8-9,produced=6-5-4"));
    // readBlock() gets its first byte in answer to the command itself and the rest from clocks, so
    // 128 bytes take the command and 127 clocks.
    const auto block = host.readBlock(0x02, 128);
    ASSERT_EQ(block.size(), 128u);
    EXPECT_EQ(block[0], 39);
    EXPECT_EQ(block[1], 18);
    EXPECT_EQ(block[2], kFirmwareUsableState);
    EXPECT_EQ(block[3], 4);
    EXPECT_EQ(block[4], 12);
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 5, block.begin() + 8)),
              (std::vector<std::uint8_t>{7, 8, 9}));
    EXPECT_EQ(block[8], 9);
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 9, block.begin() + 12)),
              (std::vector<std::uint8_t>{6, 5, 4}));
    // The serial number is stored low byte first, so 0x12345678 has to appear as 78 56 34 12.
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 12, block.begin() + 16)),
              (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(block[27], 3);
    // Clock bytes past the block get no answer.
    EXPECT_FALSE(host.cycle(0x02, Parity::Space, true).has_value());
}

TEST(Identity, BasicLayoutBlockForTobrin) {
    SimHost host(SimHost::model("tobrin,serial=1000,version=2.5,released=5-4-1,produced=5-3-12"));
    const auto block = host.readBlock(0x02, 128);
    ASSERT_EQ(block.size(), 128u);
    // This layout holds the device type in two bytes, high byte first, and has the same details at
    // other offsets: the production date at 2, the serial number at 5 and the version at 66. The
    // serial number 1000 is 0x03E8, stored as E8 03 00 00.
    EXPECT_EQ(block[0], 0);
    EXPECT_EQ(block[1], 4);
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 2, block.begin() + 5)),
              (std::vector<std::uint8_t>{5, 3, 12}));
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 5, block.begin() + 9)),
              (std::vector<std::uint8_t>{0xE8, 0x03, 0, 0}));
    EXPECT_EQ(block[20], 2);
    EXPECT_EQ(block[66], 2);
    EXPECT_EQ(block[67], 5);
    EXPECT_EQ((std::vector<std::uint8_t>(block.begin() + 68, block.begin() + 71)),
              (std::vector<std::uint8_t>{5, 4, 1}));
}

TEST(Identity, EveryModelIdentifiesWithItsTypeAndLayout) {
    for (const ModelInfo& model : simulatorModels()) {
        // Names the model in failure messages, since the same checks run for all of them in one
        // test.
        SCOPED_TRACE(std::string(model.alias));
        SimHost host(SimHost::model(std::string(model.alias)));
        const auto block = host.readBlock(0x02, 3);
        ASSERT_EQ(block.size(), 3u);
        if (model.layout == IdentityLayout::Extended) {
            EXPECT_EQ(block[0], 39);
            EXPECT_EQ(block[1], model.deviceType);
        } else {
            EXPECT_EQ(block[0] * 256 + block[1], model.deviceType);
        }
        // The simulator's memory must be as large as the family's profile says; a wrong family for
        // a model would show here even if its identity block is right.
        EXPECT_EQ(host.simulator.memory().geometry().storageSize(),
                  familyProfile(model.family).memory.storageSize());
    }
}

TEST(Identity, FirmwareMissingShowsInTheStateByte) {
    SimHost host(SimHost::model("digi32u,firmware=missing"));
    const auto block = host.readBlock(0x02, 3);
    ASSERT_EQ(block.size(), 3u);
    EXPECT_NE(block[2], kFirmwareUsableState);
}

TEST(Identity, BootInformationCarriesTheBootVersionInByte5) {
    SimHost host(SimHost::model("halcyra8,boot=0"));
    const auto block = host.readBlock(0x04, 8);
    ASSERT_EQ(block.size(), 7u); // the eighth clock gets no answer
    EXPECT_EQ(block[5], 0);
}

// ------------------------------------------------------------------ link commands

TEST(BaudSwitch, RightGuardsSwitchAfterTheLastCycle) {
    SimHost host(SimHost::model("kv8"));
    // The guards alone, without a baud code, must change nothing. Only the code that follows them
    // completes the command.
    host.guarded(0x0B, lc::kSeedBaudSwitch, {});
    EXPECT_EQ(host.simulator.controllerBaud(), 2400);
    host.guarded(0x0B, lc::kSeedBaudSwitch, {4});
    EXPECT_EQ(host.simulator.controllerBaud(), 57600);
    // The controller has switched on its own, so the host has to change too before it can read.
    // The answer 0, 3 is the device type, which proves that the link works at the new baud.
    host.simulator.hostSetBaud(57600);
    EXPECT_EQ(host.readBlock(0x02, 2), (std::vector<std::uint8_t>{0, 3}));
}

TEST(BaudSwitch, WrongGuardOrCodeIsIgnored) {
    // Tries a wrong guard at either end of the sequence, so a check that skips the first or the
    // last one would be noticed.
    for (int wrongAt : {1, 16}) {
        SimHost host(SimHost::model("kv8"));
        host.guarded(0x0B, lc::kSeedBaudSwitch, {4}, wrongAt);
        EXPECT_EQ(host.simulator.controllerBaud(), 2400) << wrongAt;
    }
    SimHost host(SimHost::model("kv8"));
    // Here the guards are right and only the code is bad: 4 and 5 select 57600 and 115200 in these
    // tests, while 6 has to be ignored.
    host.guarded(0x0B, lc::kSeedBaudSwitch, {6});
    EXPECT_EQ(host.simulator.controllerBaud(), 2400);
}

TEST(Disconnect, GuardedCommandEndsTheContactAtTheContactBaud) {
    SimHost host(SimHost::model("digi32u,baud=9600"));
    host.simulator.hostSetBaud(9600);
    host.guarded(0x0B, lc::kSeedBaudSwitch, {5});
    ASSERT_EQ(host.simulator.controllerBaud(), 115200);
    // The disconnect must be sent at the switched baud; at 9600 it would arrive garbled and the
    // contact would stay.
    host.simulator.hostSetBaud(115200);
    host.guarded(0x13, lc::kSeedDisconnect, {0x13});
    EXPECT_FALSE(host.simulator.contacted());
    // The disconnect itself brings back the configured contact baud, without the port being
    // closed, so a new contact can start at once.
    EXPECT_EQ(host.simulator.controllerBaud(), 9600);
    EXPECT_EQ(host.poll(9600, 3), "VCT");
}

TEST(Disconnect, WrongGuardKeepsTheContact) {
    SimHost host(SimHost::model("digi32u"));
    host.guarded(0x13, lc::kSeedDisconnect, {0x13}, 5);
    EXPECT_TRUE(host.simulator.contacted());
}

TEST(Disconnect, LoneCommandByteEndsTheLoadersContact) {
    SimHost host(SimHost::model("digi32u,firmware=missing"));
    // A single byte without guards is enough for the loader, which is why the same byte is then
    // sent to a running firmware to show the difference.
    host.cycle(0x13, Parity::Mark, false);
    EXPECT_FALSE(host.simulator.contacted());
    // The firmware insists on its guards.
    SimHost running(SimHost::model("digi32u"));
    running.cycle(0x13, Parity::Mark, false);
    EXPECT_TRUE(running.simulator.contacted());
}

TEST(RestartIntoLoader, AnswersLdrAndShowsFirmwareMissing) {
    SimHost host(SimHost::model("digi32u"));
    host.guarded(0x0B, lc::kSeedBaudSwitch, {4});
    host.simulator.hostSetBaud(57600);
    host.guarded(0x14, lc::kSeedBootEnter, {0x00});
    EXPECT_FALSE(host.simulator.firmwarePresent());
    EXPECT_EQ(host.simulator.controllerBaud(), 2400);
    // The restarted controller has to stay in its loader when the port is closed and opened again;
    // the LDR answer and the state byte below both show that.
    host.simulator.hostClose();
    host.simulator.hostOpen();
    EXPECT_EQ(host.poll(2400, 3), "LDR");
    const auto block = host.readBlock(0x02, 3);
    ASSERT_EQ(block.size(), 3u);
    EXPECT_NE(block[2], kFirmwareUsableState);
}

TEST(PortClose, BringsTheControllerBackToItsContactBaud) {
    SimHost host(SimHost::model("genius"));
    host.guarded(0x0B, lc::kSeedBaudSwitch, {4});
    ASSERT_EQ(host.simulator.controllerBaud(), 57600);
    host.simulator.hostClose();
    host.simulator.hostOpen();
    EXPECT_EQ(host.simulator.controllerBaud(), 2400);
    EXPECT_EQ(host.poll(2400, 3), "VCT");
}

// Tracing starts after the switch, so the first record is the byte sent at the old baud.
TEST(Wire, ByteSentAfterABaudSwitchAtTheOldBaudArrivesGarbled) {
    SimHost host(SimHost::model("kv8"));
    host.guarded(0x0B, lc::kSeedBaudSwitch, {4});
    host.simulator.setTraceEnabled(true);
    host.cycle(0x02, Parity::Mark, true); // host still at 2400
    ASSERT_FALSE(host.simulator.trace().empty());
    const WireRecord& sent = host.simulator.trace().front();
    // Garbling may lose the byte or change it. Either is accepted, as long as it does not arrive
    // as 0x02.
    EXPECT_TRUE(!sent.received || *sent.received != 0x02);
}

// ------------------------------------------------------------------ faults

TEST(Faults, SilentAfterNBytesRaisesNoMoreCts) {
    SimHost host(SimHost::model("digi32u,silent-after=5"));
    // The command and four clocks are answered, which makes five bytes; the sixth gets nothing.
    EXPECT_EQ(host.readBlock(0x02, 10).size(), 5u);
    host.simulator.hostSetRts(false);
    host.scheduler.advanceBy(100'000);
    EXPECT_EQ(host.poll(2400, 3), ""); // not even contact polls
}

TEST(Faults, SilentFromTheStartNeverAnswersContact) {
    SimHost host(SimHost::model("digi32u,silent-after=0"));
    EXPECT_EQ(host.poll(2400, 6), "");
}

TEST(Faults, DropTheLineAtByteN) {
    SimHost host(SimHost::model("digi32u,drop-at=3"));
    // The drop hits the third byte itself, so only the command and the first clock have been
    // answered.
    EXPECT_EQ(host.readBlock(0x02, 5).size(), 2u);
    EXPECT_TRUE(host.dropped);
}

// The drop fault with the line coming back: after a pause with the port open (the
// cable pulled), or at the reopening of a failed port; the controller resets, or keeps
// the read it was in.
struct DropCase {
    const char* options;
    // Without drop-for the port itself fails and the line returns when it is opened again. With
    // drop-for the port stays open and the line returns after that many milliseconds.
    bool portFails;
    // Set by drop-mode=keep: the contact and the read in progress survive the drop.
    bool keeps;
};

class DropReturnTest : public ::testing::TestWithParam<DropCase> {};

TEST_P(DropReturnTest, TheLineComesBackWithTheControllerResetOrAsItWas) {
    const DropCase c = GetParam();
    // 0x0F and three address bytes, 0x12 and two clocks; the third clock is byte 8.
    SimHost host(SimHost::model(std::string("digi32u,memory=pattern,drop-at=8") + c.options));
    // Expected bytes are taken from the simulator's own memory, so the test does not depend on
    // what the pattern contains. Address 0x040700 is block 0x407, offset 0.
    const auto block = [&](std::uint32_t offset) { return host.simulator.memory().blockByte(0x407, offset); };
    setAddress(host, 0x040700, 3);
    EXPECT_EQ(host.readBlock(0x12, 5), (std::vector<std::uint8_t>{block(0), block(1), block(2)}));
    host.simulator.hostSetRts(false);
    if (c.portFails) {
        EXPECT_TRUE(host.dropped);
        host.simulator.hostOpen();
    } else {
        EXPECT_FALSE(host.dropped);
        EXPECT_TRUE(host.simulator.lineAway());
        // Polls during the absence stay unanswered. The time they take counts towards the absence,
        // so waiting a further 10 seconds is enough for it to end.
        EXPECT_EQ(host.poll(2400, 3), "");
        host.scheduler.advanceBy(10'000'000);
        EXPECT_FALSE(host.simulator.lineAway());
    }
    EXPECT_EQ(host.poll(2400, 3), "VCT");
    // Both kinds of controller answer the polls, as neither has left 2400 baud. Whether the
    // contact was kept is what tells them apart.
    EXPECT_EQ(host.simulator.contacted(), c.keeps);
    // The next clock goes on with the read only for a controller that kept it.
    const auto next = host.cycle(0x12, Parity::Space, true);
    // The clock lost in the drop did not move the read on, so a controller that kept it continues
    // with offset 3, not 4.
    EXPECT_EQ(next, c.keeps ? std::optional<std::uint8_t>(block(3)) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Faults, DropReturnTest,
                         ::testing::Values(DropCase{",drop-for=10000", false, false},
                                           DropCase{",drop-for=10000,drop-mode=keep", false, true},
                                           DropCase{"", true, false}, DropCase{",drop-mode=keep", true, true}));

TEST(Faults, AControllerThatKeepsItsBaudHearsNoPollUntilSwitchedOffAndOn) {
    SimHost host(SimHost::model("kv8,drop-at=19,drop-for=500,drop-mode=keep"));
    // The guarded switch takes 18 bytes, so drop-at=19 strikes the first byte after it, when the
    // controller is already at 57600.
    host.guarded(0x0B, lc::kSeedBaudSwitch, {4});
    ASSERT_EQ(host.simulator.controllerBaud(), 57600);
    host.simulator.hostSetBaud(57600);
    host.cycle(0x02, Parity::Mark, true); // byte 19: the cable goes
    host.scheduler.advanceBy(1'000'000);
    host.simulator.hostClose(); // no longer followed: the controller stays at 57600
    host.simulator.hostOpen();
    // The contact bauds 2400 and 9600 are both tried in vain, since the controller still listens
    // at 57600. Only the power cycle resets it.
    EXPECT_EQ(host.poll(2400, 3), "");
    EXPECT_EQ(host.poll(9600, 3), "");
    host.simulator.powerCycle();
    EXPECT_EQ(host.poll(2400, 3), "VCT");
}

TEST(Faults, WrongAnswerAtByteN) {
    // Two controllers with the same setup, one of them without the fault, show that exactly the
    // second answer changes and the ones around it do not.
    SimHost clean(SimHost::model("digi32u"));
    SimHost faulty(SimHost::model("digi32u,wrong-at=2"));
    const auto good = clean.readBlock(0x02, 4);
    const auto bad = faulty.readBlock(0x02, 4);
    ASSERT_EQ(bad.size(), 4u);
    EXPECT_EQ(bad[0], good[0]);
    EXPECT_NE(bad[1], good[1]);
    EXPECT_EQ(bad[2], good[2]);
}

TEST(Faults, WrongAnswersByProbabilityReplayWithTheSeed) {
    auto run = [](const std::string& name) {
        SimHost host(SimHost::model(name));
        return host.readBlock(0x02, 128);
    };
    const auto clean = run("digi32u");
    const auto first = run("digi32u,wrong-probability=0.2,seed=42");
    EXPECT_EQ(first, run("digi32u,wrong-probability=0.2,seed=42"));
    EXPECT_NE(first, run("digi32u,wrong-probability=0.2,seed=43"));
    int wrong = 0;
    for (std::size_t i = 0; i < clean.size(); ++i) wrong += clean[i] != first[i];
    // With a probability of 0.2 about 26 of 128 answers should be wrong. The bounds are wide, and
    // the fixed seed keeps the count the same in every run.
    EXPECT_GT(wrong, 5);
    EXPECT_LT(wrong, 60);
}

// ------------------------------------------------------------------ memory commands


TEST(MemoryCommands, ByteReadRunsPastOffset255IntoTheNextBlock) {
    SimHost host(SimHost::model("digi32u"));
    auto& memory = host.simulator.memory();
    // storageIndex() turns an address into a position in storage, where a block is longer than the
    // 256 bytes its addresses can reach. The bytes at 256 to 263 can therefore only be set
    // relative to the block's start.
    const std::size_t block407 = memory.storageIndex(0x40700);
    memory.bytes()[block407 + 255] = 0xA0;
    memory.bytes()[block407 + 262] = 0xA1;
    memory.bytes()[block407 + 263] = 0xA2;
    memory.bytes()[memory.storageIndex(0x40800)] = 0xA3;
    setAddress(host, 0x040700, 3); // the load of block 0x407
    host.readBlock(0x12, 1);
    setAddress(host, 0x0407FF, 3);
    const auto bytes = host.readBlock(0x12, 10);
    // The read starts at offset 255 with A0 and goes on through the hidden rest of the block: six
    // untouched bytes at 256..261, then A1 and A2 at 262 and 263. The tenth byte is the first of
    // block 0x408.
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xA0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xA1, 0xA2, 0xA3}));
}

TEST(MemoryCommands, SectorWriteNeedsItsGuardsAndReadsBack) {
    SimHost host(SimHost::model("halcyra8"));
    setAddress(host, 0x012000, 3);
    host.guarded(0x10, lc::kSeedSectorWrite, {1, 2, 3}, 7); // a wrong guard: nothing written
    setAddress(host, 0x012000, 3);
    // 0xFF is what unwritten memory holds. The same write succeeds below with the right guards, so
    // the wrong one is the reason that nothing was stored.
    EXPECT_EQ(host.readBlock(0x12, 3), (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF}));
    setAddress(host, 0x012000, 3);
    host.guarded(0x10, lc::kSeedSectorWrite, {1, 2, 3});
    setAddress(host, 0x012000, 3);
    EXPECT_EQ(host.readBlock(0x12, 3), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(MemoryCommands, KvAddressesHaveTwoBytes) {
    SimHost host(SimHost::model("kv6"));
    // 0x7FFF is the last address of this model, and here the position in storage equals the
    // address. The second byte read lies beyond it and does not wrap round to address 0.
    host.simulator.memory().bytes()[0x7FFF] = 0x5A;
    setAddress(host, 0x7FFF, 2);
    EXPECT_EQ(host.readBlock(0x12, 2), (std::vector<std::uint8_t>{0x5A, 0xFF})); // past the end: 0xFF
}

TEST(CommandTable, AFamilyCommandCanBeAddedOrReplaced) {
    struct Echo final : CommandSession {
        // Receives each data byte after the guards and returns the answer to it. Adding one makes
        // the answer differ from the byte sent, so a plain echo on the line could not pass.
        std::optional<std::uint8_t> onDataByte(ControllerContext&, std::uint8_t byte) override {
            return static_cast<std::uint8_t>(byte + 1);
        }
    };
    SimHost host(SimHost::model("digi32u"));
    // An entry joins the command byte, the seed of its guards and a factory for the session. The
    // host has to use the same seed in guarded(), or the session does not open.
    host.simulator.firmwareCommands().define({0x09, lc::kSeedStream05, sessionOf<Echo>()});
    host.guarded(0x09, lc::kSeedStream05, {});
    EXPECT_EQ(host.cycle(0x41, Parity::Space, true), std::optional<std::uint8_t>(0x42));
    // Unknown commands are ignored, and so are the bytes that follow them.
    host.simulator.firmwareCommands().remove(0x09);
    host.cycle(0x09, Parity::Mark, false);
    EXPECT_FALSE(host.cycle(0x41, Parity::Space, true).has_value());
}

} // namespace
} // namespace ctl::sim
