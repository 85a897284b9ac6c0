// A copy into a controller whose line is lost: contacted again within the run, or
// resumed from its journal in a later run, for every family, with the line dropped at
// the first, a middle and the last byte of the copy and the controller reset by the drop
// or keeping its state across it. The controller ends with the memory an uninterrupted
// copy gives, and the line time lost is at most two of the family's pages plus the
// contact (the unit library's profile download starts again whole).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/copy/FileToDevice.h"
#include "core/copy/DropCases.h"
#include "core/copy/UpgradeRig.h"
#include "core/families/Family.h"
#include "support/StateFolderHere.h"
#include "support/TempFolderTest.h"

namespace ctl::test {
namespace {


struct Copy {
    const char* model;
    std::uint8_t kind;
    std::uint8_t fileType;
    CopyTarget target;
    std::uint32_t unit; // the family's restart unit; 0: the copy restarts whole
    // A controller that kept its state is not identified again until switched off and
    // on (the unit library keeps the check of a firmware section the free-place question
    // armed for the contact, and answers the boot information read with it).
    bool keptStateNeedsSwitchingOff = false;
};

// One copy per family: index pages read, patched and written back around a long write
// (32U shapes), a unit with its sort (64U), one write of all data (QZ1), programs and
// records with their tables (Halcyra 8, Dorvik 12), EEPROM writes (KV), the profile
// download of the unit library.
const Copy kCopies[] = {
    {"digi32u", 13, 5, {}, 264},
    {"digi64u", 12, 18, {4, 0}, 528},
    {"qz1", 10, 25, {}, 528},
    {"halcyra8", 16, 17, {3, 0}, 256},
    {"dorvik12", 22, 4, {2, 0}, 256},
    {"kv8", 16, 3, {2, 0}, 256},
    {"rx528", 1, 0, {}, 0, true},
};

std::vector<std::uint8_t> fileOf(const Copy& copy) {
    if (copy.kind == 1) return classicProfileFile("Spot 575", 4);
    const Family& family = *copyRouteForFile(copy.fileType).family;
    const auto parts = payloadParts(family.id, static_cast<DataKind>(copy.kind), copy.target.place);
    const std::size_t size = parts ? payloadSize(*parts) : 0;
    return dataFile(copy.kind, copy.fileType, randomBytes(size, copy.kind));
}

using Case = DropCase<Copy>;

// A connected simulated controller and the copy's core object, as the copy wizard and
// `controller-cli write` hold them.
struct CopyRig {
    explicit CopyRig(const std::string& model, int configuredBaud = kDefaultConfiguredBaud) : rig(model) {
        rig.link.gBaudRate = configuredBaud;
        EXPECT_TRUE(rig.identify());
    }
    std::optional<CopyOutcome> copy(const std::vector<std::uint8_t>& file, CopyRequest request, int retries) {
        FileToDevice copier(rig.connection);
        copier.setRetries(retries);
        EXPECT_TRUE(copier.choose("copy.bin", file).ok());
        SilentTransferView view;
        if (copier.placeList() == PlaceList::FreePlaceCheck && !request.resume) {
            std::optional<Result<PlaceChoices>> places;
            copier.fetchPlaces(view, [&](const Result<PlaceChoices>& p) { places = p; });
            rig.scheduler.runUntil([&] { return places.has_value(); }, 600 * kSecond);
            EXPECT_TRUE(places && places->ok());
        }
        std::optional<CopyOutcome> outcome;
        beforeCopy = handshakeBytes();
        copier.copy(request, view, [&](const CopyOutcome& o) { outcome = o; });
        rig.scheduler.runUntil([&] { return outcome.has_value() && !rig.connection.disconnecting(); },
                               8 * 3600 * kSecond);
        return outcome;
    }
    bool contactAgain() { return contactInANewSession(rig); }
    std::uint64_t handshakeBytes() { return rig.sim().handshakeBytesReceived(); }

    UpgradeRig rig;
    std::uint64_t beforeCopy = 0; // handshake bytes before the copy began (after its place check)
};

// What the controller holds after the copy: its memory, EEPROM and unit library.
struct Contents {
    std::vector<std::uint8_t> memory;
    std::array<std::uint8_t, 256> eeprom{};
    std::vector<std::string> profiles;
    bool operator==(const Contents&) const = default;
};

Contents contentsOf(CopyRig& rig) {
    auto& sim = rig.rig.sim();
    const auto bytes = sim.memory().bytes();
    return {{bytes.begin(), bytes.end()}, sim.eeprom(), sim.unitProfiles()};
}

// Handshake bytes of contact and identification and of the whole copy, and the
// controller after an uninterrupted copy.
struct Reference {
    std::uint64_t identification = 0;
    std::uint64_t placeCheck = 0; // the unit library's free-place check before the copy
    std::uint64_t copy = 0;
    Contents after;
};

Reference referenceOf(const Copy& copy, const std::vector<std::uint8_t>& file) {
    CopyRig rig(copy.model);
    Reference reference;
    reference.identification = rig.handshakeBytes();
    const auto outcome = rig.copy(file, {copy.target}, 0);
    EXPECT_TRUE(outcome && outcome->ready()) << (outcome ? outcome->detail : "");
    reference.placeCheck = rig.beforeCopy - reference.identification;
    reference.copy = rig.handshakeBytes() - rig.beforeCopy;
    reference.after = contentsOf(rig);
    return reference;
}

class CopyDropTest : public TempFolderTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        journals = state.emplace(dir).journals(); // the journals of this test alone
    }
    std::optional<StateFolderHere> state;
    std::filesystem::path journals;
};

TEST_P(CopyDropTest, TheControllerEndsAsAfterAnUninterruptedCopy) {
    const Case c = GetParam();
    const Copy& copy = *c.subject;
    const auto file = fileOf(copy);
    const Reference reference = referenceOf(copy, file);
    const std::uint64_t at = dropByte(c.where, reference.copy);
    const std::uint64_t dropAt = reference.identification + reference.placeCheck + at;
    CopyRig rig(std::string(copy.model) + ",drop-at=" + std::to_string(dropAt) + c.mode,
                c.mode == kKeep ? kContactBaudHigh : kDefaultConfiguredBaud);
    const bool switchOff = c.mode == kKeep && copy.keptStateNeedsSwitchingOff;
    std::uint64_t contacts = 2;
    std::optional<CopyOutcome> outcome;
    if (c.path == Path::Retry && !switchOff) {
        outcome = rig.copy(file, {copy.target}, 3);
        ASSERT_TRUE(outcome && outcome->ready()) << (outcome ? outcome->detail : "");
        EXPECT_EQ(outcome->retries, 1);
    } else {
        // No retry, or one that finds the controller as it stood: the copy ends lost with
        // its journal kept, the technician switches the controller off and on, and the
        // same copy goes on from the journal.
        const auto lost = rig.copy(file, {copy.target}, c.path == Path::Retry ? 1 : 0);
        ASSERT_TRUE(lost.has_value());
        ASSERT_EQ(lost->kind, CopyOutcome::Kind::Lost) << lost->detail;
        if (switchOff) rig.rig.sim().powerCycle();
        ASSERT_TRUE(rig.contactAgain());
        outcome = rig.copy(file, {copy.target, false, lost->journalKept}, 0);
        ASSERT_TRUE(outcome && outcome->ready()) << (outcome ? outcome->detail : "");
        EXPECT_EQ(outcome->resumedFrom, lost->keptBytes);
        if (c.path == Path::Retry) contacts = 3; // the try that found it in the middle of its command
    }
    EXPECT_TRUE(contentsOf(rig) == reference.after) << "the controller's memory differs";
    EXPECT_TRUE(std::filesystem::is_empty(journals)) << "a finished copy leaves no journal";
    // Beyond the contacts (a try that found the controller in its command breaks off
    // in the identification): what was cut short (under one page), the last complete
    // page read back, with the commands and guards of the steps begun again.
    const auto extra = static_cast<std::int64_t>(rig.handshakeBytes()) -
                       static_cast<std::int64_t>(2 * reference.identification + reference.placeCheck + reference.copy);
    const std::int64_t triedAgain = contacts > 2 ? static_cast<std::int64_t>(reference.identification) : 0;
    const std::int64_t bound = copy.unit > 0 ? 2 * copy.unit + 2 * 24 : static_cast<std::int64_t>(reference.copy);
    EXPECT_LE(extra, bound + triedAgain) << "bytes sent again"; // the unit library starts its download again whole
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, CopyDropTest, ::testing::ValuesIn(dropCases(kCopies)), dropCaseName<Copy>);

} // namespace
} // namespace ctl::test

namespace ctl::test {
namespace {

class CopyResumeFixture : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        journals = state.emplace(dir).journals();
    }
    std::optional<StateFolderHere> state;
    std::filesystem::path journals;
    static std::vector<std::uint8_t> bytesAt(CopyRig& rig, std::uint32_t address, std::size_t length) {
        return rig.rig.memoryAt(address, length);
    }
};

// A unit copied to the free place and lost after its first step: the slot it went to
// now looks taken, and the resumed copy still finishes that slot, not the next free one.
TEST_F(CopyResumeFixture, AUnitCopiedToTheFreePlaceIsResumedIntoTheSameSlot) {
    const std::uint64_t identification = CopyRig("digi32u").handshakeBytes();
    const auto unit = dataFile(12, 5, randomBytes(2112, 12));
    const auto freeSlot = [](CopyRig& rig, const std::vector<std::uint8_t>& file) {
        FileToDevice copier(rig.rig.connection);
        EXPECT_TRUE(copier.choose("unit.bin", file).ok());
        SilentTransferView view;
        std::optional<Result<PlaceChoices>> places;
        copier.fetchPlaces(view, [&](const Result<PlaceChoices>& p) { places = p; });
        rig.rig.scheduler.runUntil([&] { return places.has_value(); }, 600 * kSecond);
        return places && places->ok() ? places->value().freeSlot : std::nullopt;
    };
    // The list read (2673 bytes), then the unit's header page (285 bytes): the line goes
    // in the unit's second write.
    CopyRig rig("digi32u,memory=pattern,drop-at=" + std::to_string(identification + 2673 + 285 + 300));
    const auto slot = freeSlot(rig, unit);
    ASSERT_EQ(slot, 3); // the seeded units are in slots 1, 2 and 5
    const auto lost = rig.copy(unit, {{*slot, 0}}, 0);
    ASSERT_TRUE(lost && lost->kind == CopyOutcome::Kind::Lost);
    ASSERT_TRUE(lost->journalKept);
    ASSERT_TRUE(rig.contactAgain());
    EXPECT_EQ(freeSlot(rig, unit), 4); // a free place chosen again would be another slot
    const auto resumed = rig.copy(unit, {{}, false, true}, 0);
    ASSERT_TRUE(resumed && resumed->ready()) << (resumed ? resumed->detail : "");
    EXPECT_EQ(bytesAt(rig, 0x05F100 + 256 * 2, 264), std::vector<std::uint8_t>(unit.begin() + 320, unit.begin() + 584));
    EXPECT_EQ(bytesAt(rig, 0x065400 + 1024 * 2, 1056),
              std::vector<std::uint8_t>(unit.begin() + 584, unit.begin() + 1640));
    EXPECT_EQ(rig.rig.sim().unitSortRequests(), 1); // the sort at the slot's address, once
}

// The verify after a resumed copy reads back what an uninterrupted one does, the pages
// the first run wrote included: a byte the controller stored wrong in the first run's
// index page is found.
TEST_F(CopyResumeFixture, TheVerifyAfterAResumeChecksWhatTheFirstRunWroteToo) {
    const std::uint64_t identification = CopyRig("digi32u").handshakeBytes();
    const auto shapes = dataFile(13, 5, randomBytes(9072, 13));
    // Two index pages read and written back (4 x 285 cycles), then the 8448 shape bytes.
    CopyRig rig("digi32u,corrupt-write=10,drop-at=" + std::to_string(identification + 4 * 285 + 3000));
    rig.rig.expectRefusals = true;
    const auto lost = rig.copy(shapes, {{}, true}, 0);
    ASSERT_TRUE(lost && lost->kind == CopyOutcome::Kind::Lost);
    ASSERT_TRUE(rig.contactAgain());
    const auto resumed = rig.copy(shapes, {{}, true, true}, 0);
    ASSERT_TRUE(resumed.has_value());
    EXPECT_EQ(resumed->kind, CopyOutcome::Kind::Mismatch) << resumed->detail;
    ASSERT_TRUE(resumed->difference);
    EXPECT_EQ(resumed->difference->where, "address 0x040709");
}

TEST_F(CopyResumeFixture, AResumeIsRefusedWithoutAJournalAndForAnotherController) {
    const auto program = dataFile(16, 17, randomBytes(1028, 16));
    CopyRig fresh("halcyra8");
    const auto none = fresh.copy(program, {{3, 0}, false, true}, 0);
    ASSERT_TRUE(none && none->refused);
    EXPECT_NE(none->detail.find("No interrupted copy of this file"), std::string::npos) << none->detail;

    const std::uint64_t identification = fresh.handshakeBytes();
    CopyRig lostRig("halcyra8,drop-at=" + std::to_string(identification + 600));
    ASSERT_TRUE(lostRig.copy(program, {{3, 0}}, 0)->journalKept);
    // Same type and serial number, another software version: another controller.
    CopyRig other("halcyra8,version=3.8");
    const auto refused = other.copy(program, {{3, 0}, false, true}, 0);
    ASSERT_TRUE(refused && refused->refused);
    EXPECT_NE(refused->detail.find("its software version is  v.3.08, not  v.3.07"), std::string::npos)
        << refused->detail;
    EXPECT_FALSE(std::filesystem::is_empty(journals)); // the journal stays
}

// Firmware never resumes: the report names the phase and the byte, and what one more
// contact found.
struct FirmwareLoss {
    const char* model;
    std::vector<std::uint8_t> image;
    std::uint64_t dropAfter; // handshake bytes of the upgrade before the line goes
    const char* found;
};

TEST_F(CopyResumeFixture, ALostUpgradeSaysWhereItStoodAndWhatTheNextContactFound) {
    const FirmwareLoss losses[] = {
        {"digi32u,loader=4,drop-for=3000", firmwareImage(39, 5, 4, {1, 2}, randomBytes(40, 1), {3}), 30,
         "found the old firmware ( v.3.07)"},
        {"digi32u,firmware=missing,loader=1,drop-for=3000", firmwareImage(39, 5, 9, {9, 1, 2}, {7}, {3}), 10,
         "found the loader"},
        {"digi32u,loader=4,drop-for=60000", firmwareImage(39, 5, 4, {1, 2}, randomBytes(40, 1), {3}), 30,
         "got no answer"},
    };
    for (const FirmwareLoss& loss : losses) {
        const std::string model = loss.model;
        const std::uint64_t identification = CopyRig(model.substr(0, model.find(",drop"))).handshakeBytes();
        CopyRig rig(model + ",drop-at=" + std::to_string(identification + loss.dropAfter));
        const auto outcome = rig.copy(loss.image, {}, 3);
        ASSERT_TRUE(outcome.has_value()) << model;
        EXPECT_EQ(outcome->kind, CopyOutcome::Kind::Lost) << model;
        EXPECT_NE(outcome->detail.find("The firmware upgrade lost the line in phase"), std::string::npos)
            << outcome->detail;
        EXPECT_NE(outcome->detail.find(loss.found), std::string::npos) << outcome->detail;
        EXPECT_FALSE(outcome->journalKept);
        EXPECT_FALSE(rig.rig.link.LinkIsOpen()); // the work with the controller ends here
    }
}

} // namespace
} // namespace ctl::test
