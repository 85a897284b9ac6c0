// Contact, identification and disconnect against the scripted fake controller.
#include <gtest/gtest.h>

#include "core/common/Language.h"
#include "core/common/MessageTexts.h"
#include "core/app/Texts.h"
#include "core/common/LinkConstants.h"
#include "core/link/Connection.h"
#include "core/link/DeviceTypes.h"
#include "core/link/FakeLine.h"

namespace ctl {
namespace {

using test::FakeController;
using test::FakePort;
using test::RecordingContactView;
using test::RecordingMainView;
using test::SentByte;
namespace lc = link_constants;

// Drives a real Connection and SerialLink over a fake port whose far end is a small scripted
// controller, all on one virtual clock counted in microseconds. Nothing happens between two
// statements unless a test advances the scheduler or injects a byte, so an expectation placed
// right after a call checks its immediate effect. Tests usually set the controller's identity
// bytes first, then start the contact, run until the dialog closes or the identification reports,
// and compare the recorded bytes, views and flags. Limits such as 60 seconds cost no real waiting.
constexpr Micros kSecond = 1'000'000;

// Holds the whole chain from scheduler to Connection, so each test starts with a closed port, an
// idle link and empty recordings. The helpers only prepare controller bytes or read the
// recordings; contactAndIdentify is the one that moves time.
class ConnectionFixture : public ::testing::Test {
protected:
    ConnectionFixture() : port(scheduler), controller(port), link(scheduler, &port), connection(link, mainView) {
        // The language is shared state outside the fixture, so it is set here and restored in the
        // destructor. Otherwise the Hungarian test could change the texts that later tests
        // compare.
        setCurrentLanguage(Language::English);
        // The handler is the tests' end signal for an identification, successful or not. It
        // captures this, which is fine because connection is a member of the same fixture.
        connection.setIdentifiedHandler([this](const Result<void>& r) {
            identified = r.ok();
            if (!r.ok()) failure = r.error().message;
        });
    }
    ~ConnectionFixture() override { setCurrentLanguage(Language::English); }

    // Extended layout: type, state, version 3.07, released 05-04-01, loader 9,
    // produced 05-03-12, serial 0x01020304, manufacturer 5.
    void extendedIdentity(std::uint8_t type, std::uint8_t state = 90) {
        // Clearing the whole array first keeps bytes of an earlier layout from leaking in, so a
        // test that wants special bytes must set them after this call. The serial number is stored
        // low byte first: 04 03 02 01 in bytes 12 to 15 reads as 0x01020304. Bytes 17, 18 and 19
        // come back as display minimum 1, maximum 200 and optimum 100.
        auto& id = controller.identity;
        id = {};
        id[0] = 39; id[1] = type; id[2] = state; id[3] = 3; id[4] = 7;
        id[5] = 5; id[6] = 4; id[7] = 1; id[8] = 9; id[9] = 5; id[10] = 3; id[11] = 12;
        id[12] = 0x04; id[13] = 0x03; id[14] = 0x02; id[15] = 0x01;
        id[17] = 1; id[18] = 200; id[19] = 100; id[27] = 5;
    }
    // Basic layout: type = hi*256 + lo, produced 05-03-12, serial, manufacturer,
    // version 2.15, released 05-04-01.
    void basicIdentity(std::uint8_t hi, std::uint8_t lo, std::uint8_t manufacturer = 5) {
        // Here byte 0 is the high half of the type instead of the 39 that extendedIdentity writes,
        // and the other values sit at different offsets. The serial bytes 78 56 34 12 read as
        // 0x12345678, again low byte first.
        auto& id = controller.identity;
        id = {};
        id[0] = hi; id[1] = lo; id[2] = 5; id[3] = 3; id[4] = 12;
        id[5] = 0x78; id[6] = 0x56; id[7] = 0x34; id[8] = 0x12;
        id[16] = 10; id[17] = 20; id[18] = 30; id[20] = manufacturer;
        id[66] = 2; id[67] = 15; id[68] = 5; id[69] = 4; id[70] = 1;
    }
    // Returns true only if the port opened, the identification reported within the limit of
    // virtual time, and that report was a success. The && matters: identified is dereferenced only
    // once the wait has seen it filled.
    bool contactAndIdentify(Micros limit = 20 * kSecond) {
        if (!connection.startContact(dialog).ok()) return false;
        return scheduler.runUntil([this] { return identified.has_value(); }, limit) && *identified;
    }
    // The commands (mark-parity bytes) sent so far, in order.
    std::vector<std::uint8_t> commandsSent() const {
        // Parity is what separates a command from its data here, so this filter also picks up the
        // one contact poll that goes out after the switch to mark parity. Tests therefore expect
        // that poll ahead of the first real command.
        std::vector<std::uint8_t> commands;
        for (const auto& s : port.sent) {
            if (s.parity == Parity::Mark) commands.push_back(s.byte);
        }
        return commands;
    }
    // Counts a byte value at either parity, so a command byte repeated to fetch further data is
    // counted each time, unlike in commandsSent.
    std::size_t count(std::uint8_t byte) const {
        return static_cast<std::size_t>(std::count_if(port.sent.begin(), port.sent.end(),
                                                      [&](const SentByte& s) { return s.byte == byte; }));
    }

    // The declaration order is needed: members are built from top to bottom, and port uses
    // scheduler, controller hooks itself into port, link uses both scheduler and port, and
    // connection uses link and mainView. Destruction runs the other way round.
    VirtualScheduler scheduler;
    FakePort port;
    FakeController controller;
    SerialLink link;
    RecordingMainView mainView;
    RecordingContactView dialog;
    Connection connection;
    // Empty until the handler has been called, then true or false. Tests wait on has_value(), so a
    // failed identification ends the wait as well.
    std::optional<bool> identified;
    // Stays empty after a success; after a failure it holds the error message passed to the
    // handler.
    std::string failure;
};

// ---- contact ----

TEST_F(ConnectionFixture, ContactAt2400PollsEvery48msAndHandsOverToTheIdentification) {
    extendedIdentity(5);
    // This call already opens the port and sends the first poll, so the expectations up to the
    // next runUntil hold at time zero, before any tick.
    ASSERT_TRUE(connection.startContact(dialog).ok());
    EXPECT_EQ(mainView.status, " " + Tx(txtContactEstablishing) + "...");
    ASSERT_FALSE(dialog.states.empty());
    EXPECT_TRUE(dialog.states.back().busy);
    EXPECT_EQ(dialog.states.back().colour, LineColour::Blue);
    EXPECT_EQ(port.sent.front(), (SentByte{lc::kContactPoll[0], Parity::Space, 2400}));
    // Opening the fake port raises RTS, so this shows that starting the contact has lowered it
    // again.
    EXPECT_FALSE(port.rts());

    ASSERT_TRUE(scheduler.runUntil([&] { return dialog.closed; }, 5 * kSecond));
    // P1 at activation, then P1, P2, P3 at the ticks; the third answer switches to
    // mark parity, the next answer marks the contact, the next tick completes it.
    EXPECT_EQ(port.sentBytes()[1], lc::kContactPoll[0]);
    EXPECT_EQ(port.sentBytes()[2], lc::kContactPoll[1]);
    EXPECT_EQ(port.sentBytes()[3], lc::kContactPoll[2]);
    EXPECT_TRUE(link.gConnected);
    EXPECT_EQ(mainView.look, MainLook::Connected);
    EXPECT_EQ(mainView.status, " " + Tx(txtContactOk));
    EXPECT_EQ(mainView.beeps, 1);
    // The contact flag is replaced by the identification flag by the time the dialog closes, so
    // there is no idle gap between the two operations.
    EXPECT_TRUE(link.op(OpFlag::opIdentRead));
    EXPECT_FALSE(link.op(OpFlag::opContact));

    ASSERT_TRUE(scheduler.runUntil([&] { return identified.has_value(); }, 5 * kSecond));
    EXPECT_TRUE(*identified);
    EXPECT_EQ(port.baud(), 2400); // extended layout: no baud switch
}

TEST_F(ConnectionFixture, ControllerAt9600OnlyIsFoundAfterTheFirstBaudChange) {
    extendedIdentity(25);
    // The fake port still records bytes written at 2400 baud but does not pass them to the
    // controller, so no answer can come before the host changes to 9600.
    port.controllerBaud = 9600;
    ASSERT_TRUE(connection.startContact(dialog).ok());
    ASSERT_TRUE(scheduler.runUntil([&] { return dialog.closed; }, 10 * kSecond));
    // 52 ticks of 48 ms at 2400 baud first.
    EXPECT_GE(scheduler.now(), 52 * 48'000);
    // The lower bound is 52 ticks of 48 ms, or 2,496,000 µs. The 15 extra ticks leave 720,000 µs
    // for the polls and answers at 9600 baud, giving an upper bound of 3,216,000 µs.
    EXPECT_LT(scheduler.now(), 52 * 48'000 + 15 * 48'000); // about 2.5 s
    ASSERT_TRUE(scheduler.runUntil([&] { return identified.has_value(); }, 5 * kSecond));
    EXPECT_TRUE(*identified);
    EXPECT_EQ(port.baud(), 9600); // an extended-layout controller stays at 9600
    EXPECT_EQ(connection.identity().gDeviceType, 25);
}

TEST_F(ConnectionFixture, PollingAlternatesBaudEvery52TicksUntilAbort) {
    // Removes the hook that FakeController installed in its constructor. Writes are still
    // recorded, but nothing comes back.
    port.controller = nullptr; // nobody answers
    ASSERT_TRUE(connection.startContact(dialog).ok());
    // The extra 1000 µs puts the check just after the 52nd tick instead of exactly on it. The next
    // advance keeps that offset and lands just after tick 104.
    scheduler.advanceBy(52 * 48'000 + 1000);
    EXPECT_EQ(port.baud(), 9600);
    scheduler.advanceBy(52 * 48'000);
    EXPECT_EQ(port.baud(), 2400);
    scheduler.advanceBy(60 * kSecond); // no limit: still polling
    EXPECT_TRUE(connection.contactRunning());
    // Space parity shows that the contact is still polling and has not moved on to command
    // framing.
    EXPECT_EQ(port.sent.back().parity, Parity::Space);

    connection.abortContact();
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.op(OpFlag::opContact));
    EXPECT_TRUE(dialog.closed);
    EXPECT_EQ(mainView.status, notConnectedStatusText());
    const auto sentAtAbort = port.sent.size();
    scheduler.advanceBy(kSecond);
    EXPECT_EQ(port.sent.size(), sentAtAbort);
}

// The answer matcher, fed bytes directly while polling.
struct AnswerCase {
    // Also becomes the suffix of the generated test name, so it must be unique and made of
    // letters, digits or underscores.
    const char* name;
    // Built from a string literal, so a zero byte inside it would end the sequence early.
    std::string bytes;
    int matches;     // gContactMatches afterwards
    bool markParity; // switched to command framing
};

// Works on a bare ContactOperation without Connection or FakeController, so the bytes of the case
// are the only input the matcher sees.
class AnswerMatcher : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(AnswerMatcher, CountsCompleteAnswersInARow) {
    VirtualScheduler scheduler;
    FakePort port(scheduler);
    SerialLink link(scheduler, &port);
    RecordingMainView mainView;
    RecordingContactView dialog;
    ContactOperation contact(link, mainView, {});
    // Must come before the bytes, because inject drops everything while the port is closed. The
    // clock is never advanced, so no poll tick runs between the bytes.
    ASSERT_TRUE(contact.activate(dialog).ok());
    for (char c : GetParam().bytes) port.inject(static_cast<std::uint8_t>(c));
    EXPECT_EQ(contact.gContactMatches, GetParam().matches);
    EXPECT_EQ(port.parity() == Parity::Mark, GetParam().markParity);
    // The CTS trigger is expected to go on together with mark parity, at the third complete answer
    // and not before.
    EXPECT_EQ(link.gCtsTrigger, GetParam().markParity);
    // Three answers alone do not make a connection; one more byte has to arrive after the parity
    // switch.
    EXPECT_FALSE(link.gConnected);
}

// A mismatch inside a started answer resets the count, while stray bytes outside one are just
// dropped. In VCTVCTVXT the count reaches 2, then X breaks the third group and it falls to 0. In
// xyzCTVCTVC the first five bytes are dropped, VCT counts 1 and the trailing VC is left
// incomplete. The escape \xFF ends before LDR because L is not a hex digit.
INSTANTIATE_TEST_SUITE_P(
    Contact, AnswerMatcher,
    ::testing::Values(AnswerCase{"ThreeFirmwareAnswers", "VCTVCTVCT", 3, true},
                      AnswerCase{"FirmwareAndLoaderCountAlike", "VCTLDRVCT", 3, true},
                      AnswerCase{"StrayBytesBeforeAnAnswerAreDropped", "xyzCTVCTVC", 1, false},
                      AnswerCase{"StrayBytesBetweenAnswers", "VCT\x01\xFFLDR", 2, false},
                      AnswerCase{"TwiceThenAWrongGroupRestartsTheCount", "VCTVCTVXT", 0, false},
                      AnswerCase{"AfterARestartThreeMoreAreNeeded", "VCTVCTVXTVCTVCT", 2, false},
                      AnswerCase{"AfterARestartThreeMoreMake", "VCTVCTVXTVCTVCTLDR", 3, true},
                      AnswerCase{"BrokenLoaderAnswer", "LDRLDXVCT", 1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConnectionFixture, FirstByteAfterTheSwitchToMarkParityMarksTheContact) {
    port.controller = nullptr;
    ASSERT_TRUE(connection.startContact(dialog).ok());
    for (char c : std::string("VCTVCTVCT")) port.inject(static_cast<std::uint8_t>(c));
    EXPECT_FALSE(link.gConnected);
    // The character belongs to neither answer, which shows that the arrival of a byte marks the
    // contact and not its value.
    port.inject('?');
    EXPECT_TRUE(link.gConnected);
    // No time has passed since the contact was started, so this advance reaches exactly the first
    // poll tick, where the contact is completed.
    scheduler.advanceBy(48'000);
    EXPECT_TRUE(dialog.closed);
    EXPECT_TRUE(link.op(OpFlag::opIdentRead));
    // RTS is low while polling; it is high here because the identification has begun its first
    // cycle in that same tick.
    EXPECT_TRUE(port.rts());
}

TEST_F(ConnectionFixture, AbortAfterTheContactLeavesTheIdentificationAlone) {
    extendedIdentity(5);
    ASSERT_TRUE(connection.startContact(dialog).ok());
    ASSERT_TRUE(scheduler.runUntil([&] { return dialog.closed; }, 5 * kSecond));
    // Makes sure the abort falls into the running identification; if that were already over, the
    // test would prove nothing.
    ASSERT_TRUE(connection.identifying());
    connection.abortContact(); // a late "Abort": the contact is over, nothing to abort
    EXPECT_TRUE(port.isOpen());
    ASSERT_TRUE(scheduler.runUntil([&] { return identified.has_value(); }, 5 * kSecond));
    EXPECT_TRUE(*identified);
    EXPECT_EQ(mainView.status, " " + Tx(txtContactOk));
}

TEST_F(ConnectionFixture, PortThatCannotOpenShowsTheFailureInTheDialog) {
    // With this set, the fake's open returns the error before it changes any state, so the port
    // stays closed.
    port.openError = Error{"Permission denied on /dev/ttyS0: add your user to the dialout group."};
    EXPECT_FALSE(connection.startContact(dialog).ok());
    ASSERT_FALSE(dialog.states.empty());
    const auto& state = dialog.states.back();
    EXPECT_EQ(state.line1, Tx(txtContactError));
    EXPECT_EQ(state.line2, Tx(txtCheckAndRetry));
    EXPECT_EQ(state.colour, LineColour::Red);
    EXPECT_EQ(state.button, ContactDialogState::Button::Close);
    // The dialog's detail carries the port's own message, so the hint about the group reaches the
    // user.
    EXPECT_NE(state.detail.find("dialout"), std::string::npos);
    EXPECT_FALSE(connection.contactRunning());
}

TEST_F(ConnectionFixture, LineFailingWhilePollingShowsTheFailureInTheDialog) {
    port.controller = nullptr;
    ASSERT_TRUE(connection.startContact(dialog).ok());
    scheduler.advanceBy(200'000);
    // The fake closes the port at once but posts the failure report to the scheduler. The dialog
    // can only show it after the next advance.
    port.failLine("The serial device disappeared.");
    scheduler.advanceBy(200'000);
    EXPECT_EQ(dialog.states.back().colour, LineColour::Red);
    EXPECT_EQ(dialog.states.back().detail, "The serial device disappeared.");
    EXPECT_FALSE(connection.contactRunning());
    EXPECT_TRUE(mainView.failures.empty()); // the dialog tells it, not the main window
}

// ---- identification ----

TEST_F(ConnectionFixture, ExtendedLayoutIsReadAndShown) {
    extendedIdentity(5);
    // Of the seven boot bytes, the one at index 5 supplies the boot version.
    controller.boot[5] = 0x12;
    ASSERT_TRUE(contactAndIdentify());
    const Identity& id = connection.identity();
    EXPECT_TRUE(id.extendedLayout());
    EXPECT_EQ(id.gDeviceType, 5);
    EXPECT_EQ(id.gSoftwareState, 90);
    EXPECT_EQ(id.gLoaderCode, 9);
    EXPECT_EQ(id.gManufacturerCode, 5);
    EXPECT_EQ(id.gSerialNumber, 0x01020304u);
    EXPECT_EQ(id.gBootVersion, 0x12);
    EXPECT_EQ(id.displayMinimum, 1);
    EXPECT_EQ(id.displayMaximum, 200);
    EXPECT_EQ(id.displayOptimum, 100);
    EXPECT_EQ(mainView.fields[IdentityField::DeviceType], MainTypeName(5));
    EXPECT_EQ(mainView.fields[IdentityField::SoftwareVersion], " v.3.07");
    EXPECT_EQ(mainView.fields[IdentityField::ProductionDate], " 12/03/2005");
    EXPECT_EQ(mainView.fields[IdentityField::ReleaseDate], "01/04/2005");
    // 0x01020304 in decimal: 16777216 + 131072 + 768 + 4. The leading space is part of the field's
    // text.
    EXPECT_EQ(mainView.fields[IdentityField::SerialNumber], " 16909060");
    EXPECT_EQ(mainView.remark, Tx(txtRemarkUpdateable));
    EXPECT_EQ(mainView.copyEnabled, true);
    // Each data byte is fetched by sending the command byte again: 128 times for the identity, 7
    // times for the boot data. Only the first of each run has mark parity, which is why
    // commandsSent lists them once.
    EXPECT_EQ(count(0x02), 128u);
    EXPECT_EQ(count(0x04), 7u);
    // The poll byte that went out with mark parity marked the contact.
    EXPECT_EQ(commandsSent(), (std::vector<std::uint8_t>{lc::kContactPoll[0], 0x02, 0x04}));
    EXPECT_FALSE(link.anyOp());
    EXPECT_FALSE(port.rts());
    EXPECT_EQ(port.baud(), 2400);
}

TEST_F(ConnectionFixture, BasicLayoutIsReadThenSwitchesToTheConfiguredBaud) {
    basicIdentity(0, 17);
    // A boot byte of 0 is reported as 0x10, not as version 0.0.
    controller.boot[5] = 0; // boot version 1.0
    // Has to be set before the contact, since the switch to this rate is the last step of
    // identifying a controller with the basic layout.
    link.gBaudRate = 57600;
    ASSERT_TRUE(contactAndIdentify());
    const Identity& id = connection.identity();
    EXPECT_FALSE(id.extendedLayout());
    EXPECT_EQ(id.gDeviceType, 17);
    EXPECT_EQ(id.gSerialNumber, 0x12345678u);
    EXPECT_EQ(id.gBootVersion, 0x10);
    EXPECT_EQ(BootVersionText(id.gBootVersion), "1.0");
    EXPECT_EQ(id.displayMinimum, 10);
    EXPECT_EQ(id.displayOptimum, 30);
    EXPECT_EQ(mainView.fields[IdentityField::SoftwareVersion], " v.2.15");
    EXPECT_EQ(mainView.remark, Tx(txtRemarkUpdateable)); // type 17 can be updated
    EXPECT_EQ(commandsSent(), (std::vector<std::uint8_t>{lc::kContactPoll[0], 0x02, 0x04, 0x0B}));
    // The baud code itself still goes out at the old rate; the port changes only afterwards. The
    // fake takes the 17th space-parity byte after 0x0B as the code and then moves its own rate
    // too.
    EXPECT_EQ(port.sent.back(), (SentByte{BaudCode(57600), Parity::Space, 2400}));
    // Checked without advancing the clock again, so the identification reports success only after
    // the port has switched.
    EXPECT_EQ(port.baud(), 57600);
}

TEST_F(ConnectionFixture, BasicLayoutTypeFiveIsNotUpdateable) {
    // The same type number 5 is updateable in the extended layout, so the remark depends on the
    // layout as well as on the type.
    basicIdentity(0, 5);
    ASSERT_TRUE(contactAndIdentify());
    EXPECT_EQ(mainView.remark, Tx(txtRemarkNotUpdateable));
}

TEST_F(ConnectionFixture, BasicTypeFourOfManufacturerTwoIsShownAsTobrin) {
    // The third argument overrides the default manufacturer 5. The name is looked up from type and
    // manufacturer together.
    basicIdentity(0, 4, 2);
    ASSERT_TRUE(contactAndIdentify());
    EXPECT_EQ(mainView.fields[IdentityField::DeviceType], "Tobrin");
    EXPECT_EQ(DeviceDisplayName(4, connection.identity().gManufacturerCode), "Tobrin");
}

TEST_F(ConnectionFixture, BasicTypeOutsideTheTablesIsShownAsUnknown) {
    // 1 * 256 + 2 gives 258, a type that does not fit in one byte.
    basicIdentity(1, 2); // 258
    ASSERT_TRUE(contactAndIdentify());
    EXPECT_EQ(connection.identity().gDeviceType, 258);
    EXPECT_EQ(mainView.fields[IdentityField::DeviceType], UnknownDeviceName(258, Language::English));
    EXPECT_EQ(mainView.copyEnabled, false);
}

TEST_F(ConnectionFixture, MissingFirmwareReadsThreeIdentityBytesAndShowsDashes) {
    extendedIdentity(18, 0xFF);
    // Changes only what the fake answers during the contact. The missing firmware is signalled
    // separately, by the state byte 0xFF set above.
    controller.answerLoader = true;
    ASSERT_TRUE(contactAndIdentify());
    // Layout, type and state are the first three identity bytes, so reading stops as soon as the
    // state shows that there is no usable firmware. The boot data is not requested either.
    EXPECT_EQ(controller.identBytesSent, 3);
    EXPECT_EQ(controller.bootReads, 0);
    EXPECT_EQ(count(0x04), 0u);
    EXPECT_FALSE(connection.identity().firmwareUsable());
    for (auto field : {IdentityField::ProductionDate, IdentityField::SerialNumber,
                       IdentityField::SoftwareVersion, IdentityField::ReleaseDate}) {
        EXPECT_EQ(mainView.fields[field], "-");
    }
    EXPECT_EQ(mainView.remark, Tx(txtRemarkUpdateNeeded));
    EXPECT_EQ(mainView.copyEnabled, true); // so that a firmware file can be copied in
    EXPECT_FALSE(link.anyOp());
}

TEST_F(ConnectionFixture, DatesInHungarian) {
    // Must be set before the identification, because the dates are formatted when the fields are
    // shown.
    setCurrentLanguage(Language::Hungarian);
    extendedIdentity(5);
    ASSERT_TRUE(contactAndIdentify());
    EXPECT_EQ(mainView.fields[IdentityField::ProductionDate], " 2005.03.12.");
    EXPECT_EQ(mainView.fields[IdentityField::ReleaseDate], "2005.04.01.");
}

TEST_F(ConnectionFixture, VersionAndDateBytesAbove99ShowAs99) {
    extendedIdentity(5);
    // The limit applies to each byte separately: 150 and 100 both show as 99, and release year 250
    // becomes 99 and so 2099.
    controller.identity[3] = 150;
    controller.identity[4] = 100;
    controller.identity[5] = 250;
    ASSERT_TRUE(contactAndIdentify());
    EXPECT_EQ(mainView.fields[IdentityField::SoftwareVersion], " v.99.99");
    EXPECT_EQ(connection.identity().gReleaseYear, "2099");
}

TEST_F(ConnectionFixture, SerialNumbersFrom2To31AreShownUnsigned) {
    extendedIdentity(5);
    // The bytes form 0xFFFFFFFE, which is 4294967294 unsigned but would print as -2 if it passed
    // through a signed 32-bit value.
    controller.identity[12] = 0xFE;
    controller.identity[13] = 0xFF;
    controller.identity[14] = 0xFF;
    controller.identity[15] = 0xFF;
    ASSERT_TRUE(contactAndIdentify());
    EXPECT_EQ(mainView.fields[IdentityField::SerialNumber], " 4294967294");
}

TEST_F(ConnectionFixture, ControllerSilentDuringIdentificationIsGivenUpAfterTheTimeout) {
    extendedIdentity(5);
    ASSERT_TRUE(connection.startContact(dialog).ok());
    ASSERT_TRUE(scheduler.runUntil([&] { return dialog.closed; }, 5 * kSecond));
    // The count is relative to what the contact has already used up. Once it is exceeded, the fake
    // also stops moving CTS, so the host gets neither data nor handshake.
    controller.silentAfterBytes = controller.bytesReceived + 40; // 40 identity bytes, then nothing
    const Micros contactAt = scheduler.now();
    ASSERT_TRUE(scheduler.runUntil([&] { return identified.has_value(); }, 30 * kSecond));
    EXPECT_FALSE(*identified);
    EXPECT_NE(failure.find("stopped answering"), std::string::npos);
    // The 30 second limit above only keeps the test from running on; this is the real bound,
    // covering the answered cycles plus the timeout.
    EXPECT_LT(scheduler.now() - contactAt, 4 * kSecond);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.gConnected);
    EXPECT_FALSE(link.anyOp());
    EXPECT_EQ(mainView.look, MainLook::NotConnected);
    EXPECT_EQ(mainView.status, notConnectedStatusText());
    EXPECT_EQ(mainView.remark, Tx(txtRemarkNoContact));
    // Comparing the whole list also proves that the failure is reported exactly once.
    EXPECT_EQ(mainView.failures, (std::vector<std::string>{Tx(txtContactError) + " | " + Tx(txtCheckAndRetry)}));
}

TEST_F(ConnectionFixture, LineLostDuringIdentificationReturnsToNotConnected) {
    extendedIdentity(5);
    ASSERT_TRUE(connection.startContact(dialog).ok());
    ASSERT_TRUE(scheduler.runUntil([&] { return dialog.closed; }, 5 * kSecond));
    scheduler.advanceBy(20'000);
    port.failLine("Connection to the serial server was dropped.");
    ASSERT_TRUE(scheduler.runUntil([&] { return identified.has_value(); }, kSecond));
    EXPECT_FALSE(*identified);
    // A line failure passes the port's message on unchanged, whereas a silent controller yields
    // the connection's own text.
    EXPECT_EQ(failure, "Connection to the serial server was dropped.");
    EXPECT_EQ(mainView.look, MainLook::NotConnected);
    EXPECT_EQ(mainView.failures.size(), 1u);
    EXPECT_FALSE(link.gConnected);
}

// ---- disconnect ----

TEST_F(ConnectionFixture, NormalDisconnectSends18BytesThenClosesThePort) {
    extendedIdentity(5);
    ASSERT_TRUE(contactAndIdentify());
    // Taken after the identification so that only the bytes of the disconnect are compared.
    const std::size_t before = port.sent.size();
    bool closed = false;
    ASSERT_TRUE(connection.canDisconnect());
    connection.disconnect([&] { closed = true; });
    EXPECT_EQ(mainView.look, MainLook::NotConnected); // at once
    EXPECT_EQ(mainView.status, notConnectedStatusText());
    EXPECT_FALSE(link.gConnected);
    ASSERT_TRUE(scheduler.runUntil([&] { return closed; }, kSecond));
    // The 18 bytes are the command with mark parity, 16 guard bytes numbered from 1 to 16, and the
    // command once more with space parity. The rate is 2400 because the extended layout never
    // switched it.
    std::vector<SentByte> expected{{0x13, Parity::Mark, 2400}};
    for (int i = 1; i <= 16; ++i) expected.push_back({GuardByte(i, lc::kSeedDisconnect), Parity::Space, 2400});
    expected.push_back({0x13, Parity::Space, 2400});
    EXPECT_EQ(std::vector<SentByte>(port.sent.begin() + static_cast<long>(before), port.sent.end()), expected);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.op(OpFlag::opDisconnect));
    EXPECT_TRUE(mainView.failures.empty());
    EXPECT_FALSE(connection.canDisconnect());
}

// The fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class DisconnectAtOnce : public ConnectionFixture, public ::testing::WithParamInterface<std::uint8_t> {};

TEST_P(DisconnectAtOnce, ClosesThePortWithoutSendingAnything) {
    basicIdentity(0, GetParam());
    ASSERT_TRUE(contactAndIdentify());
    const std::size_t before = port.sent.size();
    connection.disconnect();
    // No time is advanced after disconnect, so for these types the port must be closed before the
    // call returns.
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.sent.size(), before);
    EXPECT_FALSE(link.anyOp());
    EXPECT_EQ(mainView.look, MainLook::NotConnected);
}

INSTANTIATE_TEST_SUITE_P(Types, DisconnectAtOnce, ::testing::Values(1, 2, 7));

TEST_F(ConnectionFixture, MissingFirmwareDisconnectSendsOneCommandByte) {
    // State 0 leads to the same short disconnect as missing firmware, where the other test uses
    // 0xFF.
    extendedIdentity(18, 0);
    controller.answerLoader = true;
    ASSERT_TRUE(contactAndIdentify());
    const std::size_t before = port.sent.size();
    connection.disconnect();
    // No completion callback is passed here, so the test runs until the scheduler has nothing left
    // to do, for at most one second.
    scheduler.runUntilIdle(kSecond);
    ASSERT_EQ(port.sent.size(), before + 1);
    EXPECT_EQ(port.sent.back(), (SentByte{0x13, Parity::Mark, 2400}));
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.op(OpFlag::opDisconnect));
}

TEST_F(ConnectionFixture, DisconnectTimerClosesThePortWhenTheLastCycleNeverEnds) {
    extendedIdentity(5);
    ASSERT_TRUE(contactAndIdentify());
    // Bytes 1 to 17 are handled normally. Byte 18 still arrives but freezes CTS, so the fall that
    // would end the last cycle never comes and only the timer can finish.
    controller.silentAfterBytes = controller.bytesReceived + 17; // CTS stays high at byte 18
    bool closed = false;
    connection.disconnect([&] { closed = true; });
    // The checks at 900 ms and 1.1 s bracket the timer without fixing its exact value.
    scheduler.advanceBy(900'000);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(port.isOpen());
    scheduler.advanceBy(200'000);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(port.isOpen());
    // Both the opening and the closing command byte went out, so only the end of the final cycle
    // is missing.
    EXPECT_EQ(count(0x13), 2u);
    EXPECT_TRUE(mainView.failures.empty()); // the command was sent; nothing to report
}

TEST_F(ConnectionFixture, NoCtsAfterYesClosesThePortAfterTheTimeout) {
    extendedIdentity(5);
    ASSERT_TRUE(contactAndIdentify());
    controller.silentAfterBytes = controller.bytesReceived;
    port.ctsFollowsRts = false; // switched off: CTS never rises again
    bool closed = false;
    connection.disconnect([&] { closed = true; });
    // The constant is in milliseconds and the scheduler counts microseconds. The two checks fall 1
    // ms before and 1 ms after the timeout.
    scheduler.advanceBy(kDisconnectSilenceTimeoutMs * 1000 - 1000);
    EXPECT_FALSE(closed);
    scheduler.advanceBy(2000);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(port.isOpen());
    EXPECT_FALSE(link.op(OpFlag::opDisconnect));
    // The user asked to disconnect: the contact is terminated, unconfirmed; it did not fail.
    EXPECT_EQ(mainView.failures, (std::vector<std::string>{Tx(txtContactTerminated) + " | " +
                                                           Tx(msgDisconnectNotConfirmed, {port.name()})}));
    EXPECT_EQ(mainView.look, MainLook::NotConnected);
}

TEST_F(ConnectionFixture, DisconnectDuringAHungIdentificationStartsFromACleanLink) {
    extendedIdentity(5);
    ASSERT_TRUE(connection.startContact(dialog).ok());
    ASSERT_TRUE(scheduler.runUntil([&] { return dialog.closed; }, 5 * kSecond));
    scheduler.advanceBy(30'000); // a few identity cycles
    ASSERT_TRUE(link.op(OpFlag::opIdentRead));
    bool closed = false;
    connection.disconnect([&] { closed = true; });
    EXPECT_FALSE(link.op(OpFlag::opIdentRead)); // it must not answer the disconnect's CTS changes
    EXPECT_FALSE(connection.identifying());
    ASSERT_TRUE(scheduler.runUntil([&] { return closed; }, 2 * kSecond));
    // Longer than the under 4 seconds in which a silent identification is given up, so a watchdog
    // left running would have fired by now.
    scheduler.advanceBy(5 * kSecond); // the identification's watchdog stays quiet
    EXPECT_TRUE(mainView.failures.empty());
    // An identification cut short by a disconnect reports nothing, neither success nor failure, so
    // code waiting for the handler must not count on a call.
    EXPECT_FALSE(identified.has_value());
}

TEST_F(ConnectionFixture, DisconnectDoesNothingWhileThePortIsClosed) {
    EXPECT_FALSE(connection.canDisconnect());
    connection.disconnect();
    EXPECT_TRUE(port.sent.empty());
    // Still empty, so neither constructing the Connection nor this disconnect has touched the main
    // window's look.
    EXPECT_FALSE(mainView.look.has_value());
}

} // namespace
} // namespace ctl
