// A read whose line is lost: contacted again within the run, or resumed from its
// partial files in a later run, for every family, with the line dropped at the first,
// a middle and the last byte of the job and the controller reset by the drop or keeping
// its state across it. The file is the one an uninterrupted read gives, and the line
// time lost is at most two of the family's pages plus the contact (and, for a resume,
// the index pages re-read).
#include "ReadRig.h"
#include "DropCases.h"

#include <filesystem>
#include <functional>

#include "core/copy/DeviceToFile.h"
#include "core/formats/DataFileHeader.h"
#include "core/files/FileReader.h"
#include "core/files/FileReplacer.h"
#include "support/TempFolderTest.h"

namespace ctl {
namespace {

using test::contactInANewSession;
using test::DropCase;
using test::dropByte;
using test::dropCaseName;
using test::dropCases;
using test::kKeep;
using test::kReset;
using test::kSecond;
using test::Path;
using test::ReadRig;
using test::Where;


struct Job {
    const char* model;
    SaveGroup group;
    std::optional<int> item;
    DataKind kind;
    std::uint32_t unit;       // the family's restart unit
    std::uint32_t indexBytes; // what a resume re-reads of the list and index pages it kept
};

// One job per family: with loads before reads from inside a page (32U), pages of 528
// bytes (64U, QZ1), loads in a linear memory (Halcyra 8, Dorvik 12), the information
// phase (KV).
const Job kJobs[] = {
    {"digi32u", SaveGroup::Sequences, std::nullopt, DataKind::AllSequences, 264, 2 * (5 + 4 + 64)},
    {"digi64u", SaveGroup::Units, 2, DataKind::OneUnit, 528, 0},
    {"qz1", SaveGroup::AllData, std::nullopt, DataKind::AllData, 528, 0},
    {"halcyra8", SaveGroup::Programs, 3, DataKind::OneProgram, 256, 0},
    {"dorvik12", SaveGroup::Records, 2, DataKind::OneRecord, 256, 0},
    {"kv8", SaveGroup::Programs, 2, DataKind::OneProgram, 256, 255},
};

using Case = DropCase<Job>;

// A connected simulated controller with the save's core object, as the save wizard
// and `controller-cli read` hold them.
struct SaveRig {
    explicit SaveRig(const std::string& model, int configuredBaud = kDefaultConfiguredBaud) : rig(model) {
        rig.link.gBaudRate = configuredBaud;
        EXPECT_TRUE(rig.identify());
    }
    SaveDevice device() const {
        return {rig.connection.identity().gDeviceType, rig.connection.identity().gManufacturerCode};
    }
    std::optional<SaveOutcome> save(SaveRequest request, int retries) {
        DeviceToFile saver(rig.read, {}, &rig.connection);
        saver.setRetries(retries);
        std::optional<SaveOutcome> outcome;
        auto started = saver.save(request, rig.view, [&](const SaveOutcome& o) { outcome = o; });
        EXPECT_TRUE(started.ok()) << (started.ok() ? "" : started.error().message);
        if (!started) return std::nullopt;
        rig.scheduler.runUntil([&] { return outcome.has_value(); }, 8 * 3600 * kSecond);
        return outcome;
    }
    bool contactAgain() { return contactInANewSession(rig); }
    std::uint64_t handshakeBytes() { return rig.port.simulator().handshakeBytesReceived(); }

    ReadRig rig;
};

// Handshake bytes of the contact and identification, and of the whole job (from its
// table: each phase's command, address and clock bytes), and the payload the file must
// hold (from the memory and the payload tables).
struct Reference {
    std::uint64_t identification = 0;
    std::uint64_t job = 0;
    std::vector<std::uint8_t> payload;
};

Reference referenceOf(const Job& job) {
    SaveRig rig(job.model);
    Reference reference;
    reference.identification = rig.handshakeBytes();
    const ReadWindow& window = rig.rig.window();
    auto resolved = resolveReadJob(window, readJobName(kindCode(job.kind)), ReadItem{job.item.value_or(0)});
    EXPECT_TRUE(resolved.ok());
    reference.job = resolved ? bytesSent(window, *resolved) : 0;
    reference.payload = rig.rig.expectedPayload(job.kind, job.item.value_or(0));
    return reference;
}

std::vector<std::uint8_t> payloadOf(const std::string& path) {
    auto bytes = readFilePrefix(path, 8u << 20);
    EXPECT_TRUE(bytes.ok()) << path;
    if (!bytes || bytes->bytes.size() < kDataFileHeaderSize) return {};
    return {bytes->bytes.begin() + kDataFileHeaderSize, bytes->bytes.end()};
}

class ReadDropTest : public test::TempFolderTest, public ::testing::WithParamInterface<Case> {};

TEST_P(ReadDropTest, TheFileIsTheUninterruptedOneAndAtMostTwoUnitsAreReadAgain) {
    const Case c = GetParam();
    const Job& job = *c.subject;
    const Reference reference = referenceOf(job);
    const std::uint64_t at = dropByte(c.where, reference.job);
    // A controller that keeps its baud after the drop hears the contact polls only at a
    // configured rate they use.
    SaveRig rig(std::string(job.model) + ",drop-at=" + std::to_string(reference.identification + at) + c.mode,
                c.mode == kKeep ? kContactBaudHigh : kDefaultConfiguredBaud);
    const std::string path = (dir / "read.bin").string();
    SaveRequest request{rig.device(), job.group, job.item ? std::optional(ReadItem{*job.item}) : std::nullopt,
                        {"before the drop"}, path};
    std::uint64_t contacts = 1;
    std::uint64_t indexBytes = 0;
    std::optional<SaveOutcome> outcome;
    if (c.path == Path::Retry) {
        outcome = rig.save(request, 3);
        ASSERT_TRUE(outcome && outcome->saved()) << (outcome ? outcome->detail : "");
        EXPECT_EQ(outcome->retries, 1);
        EXPECT_EQ(rig.rig.view.retries.front(), "line lost, contacting again (1 of 3)");
        contacts = 2;
    } else {
        const auto lost = rig.save(request, 0);
        ASSERT_TRUE(lost.has_value());
        ASSERT_EQ(lost->kind, SaveOutcome::Kind::Lost);
        EXPECT_EQ(lost->totalBytes, reference.payload.size());
        ASSERT_TRUE(rig.contactAgain());
        request.resume = true;
        if (lost->keptBytes == 0) { // lost at the first byte: nothing to go on from
            EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
            request.resume = false;
        }
        outcome = rig.save(request, 0);
        ASSERT_TRUE(outcome && outcome->saved()) << (outcome ? outcome->detail : "");
        EXPECT_EQ(outcome->resumedFrom, lost->keptBytes);
        contacts = 2;
        indexBytes = job.indexBytes;
    }
    EXPECT_EQ(payloadOf(path), reference.payload);
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
    EXPECT_FALSE(std::filesystem::exists(path + ".partial.json"));
    // The bytes read again: what was cut short (under one unit), the last complete unit
    // re-read, with their commands and loads.
    const std::uint64_t extra = rig.handshakeBytes() - contacts * reference.identification - reference.job;
    EXPECT_LE(extra, 2 * job.unit + 24 + indexBytes) << "bytes read again";
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, ReadDropTest, ::testing::ValuesIn(dropCases(kJobs)), dropCaseName<Job>);

// A resume that does not fit refuses, says why and leaves the partial files alone; a
// controller whose data changed since makes the read start over.
class ReadResumeRefusalTest : public test::TempFolderTest {
protected:
    // A read of all shapes lost in the shape pages, its partial files kept.
    void loseARead() {
        const std::uint64_t identification = SaveRig("digi32u").handshakeBytes();
        SaveRig lost("digi32u,drop-at=" + std::to_string(identification + 4000));
        const auto outcome = lost.save(request(lost.device()), 0);
        ASSERT_TRUE(outcome && outcome->kind == SaveOutcome::Kind::Lost);
        ASSERT_GT(outcome->keptBytes, 1000u);
        partial = payloadOf(partialPathOf(target()));
    }
    std::string target() const { return (dir / "shapes.bin").string(); }
    SaveRequest request(const SaveDevice& device) const {
        SaveRequest r{device, SaveGroup::Shapes, std::nullopt, {"first run"}, target()};
        return r;
    }
    Result<void> resume(SaveRig& rig, SaveRequest r) {
        r.resume = true;
        DeviceToFile saver(rig.rig.read, {}, &rig.rig.connection);
        return saver.save(r, rig.rig.view, [](const SaveOutcome&) {});
    }
    std::vector<std::uint8_t> partial;
};

TEST_F(ReadResumeRefusalTest, RefusesWhatDoesNotFitAndLeavesThePartialFilesAlone) {
    loseARead();
    const auto journal = readFilePrefix(readJournalPathOf(target()), 1 << 20)->bytes;
    struct Refusal {
        const char* name;
        const char* model;
        std::function<void(SaveRequest&)> change;
        std::function<void()> damage;
        const char* reason;
    };
    const auto flipKeptByte = [&] {
        auto bytes = readFilePrefix(partialPathOf(target()), 1 << 20)->bytes;
        bytes[kDataFileHeaderSize + 10] ^= 0x01;
        ASSERT_TRUE(writeFileReplacing(partialPathOf(target()), bytes).ok());
    };
    const Refusal refusals[] = {
        {"another controller", "digi32u,serial=7", {}, {}, "its serial number is 7, not"},
        {"another comment", "digi32u", [](SaveRequest& r) { r.comment = {"second run"}; }, {}, "\"first run\""},
        {"another group", "digi32u", [](SaveRequest& r) { r.group = SaveGroup::Records; }, {},
         "holds group shapes, all items, not group records"},
        {"a corrupted partial file", "digi32u", {}, flipKeptByte, "SHA-256"},
    };
    for (const Refusal& refusal : refusals) {
        SaveRig rig(refusal.model);
        SaveRequest r = request(rig.device());
        if (refusal.change) refusal.change(r);
        std::vector<std::uint8_t> before = readFilePrefix(partialPathOf(target()), 1 << 20)->bytes;
        if (refusal.damage) {
            refusal.damage();
            before = readFilePrefix(partialPathOf(target()), 1 << 20)->bytes;
        }
        const auto refused = resume(rig, r);
        ASSERT_FALSE(refused.ok()) << refusal.name;
        EXPECT_NE(refused.error().message.find("Resume refused."), std::string::npos) << refused.error().message;
        EXPECT_NE(refused.error().message.find(refusal.reason), std::string::npos) << refused.error().message;
        EXPECT_FALSE(rig.rig.read.running());
        EXPECT_EQ(readFilePrefix(partialPathOf(target()), 1 << 20)->bytes, before) << refusal.name;
        EXPECT_EQ(readFilePrefix(readJournalPathOf(target()), 1 << 20)->bytes, journal) << refusal.name;
        EXPECT_FALSE(std::filesystem::exists(target())) << refusal.name;
    }
    std::filesystem::remove(readJournalPathOf(target()));
    SaveRig rig("digi32u");
    const auto missing = resume(rig, request(rig.device()));
    ASSERT_FALSE(missing.ok());
    EXPECT_NE(missing.error().message.find("No kept part"), std::string::npos) << missing.error().message;
}

TEST_F(ReadResumeRefusalTest, ChangedDataMakesTheReadStartOverAndSaySo) {
    loseARead();
    // The controller's status page, which the kept part holds, changed since.
    SaveRig rig("digi32u");
    auto& memory = rig.rig.memory();
    memory.bytes()[memory.storageIndex(0x040700) + 2] ^= 0xFF;
    SaveRequest r = request(rig.device());
    r.resume = true;
    const auto outcome = rig.save(r, 0);
    ASSERT_TRUE(outcome && outcome->saved()) << (outcome ? outcome->detail : "");
    EXPECT_NE(outcome->notice.find("the read starts over"), std::string::npos) << outcome->notice;
    EXPECT_EQ(outcome->resumedFrom, 0u);
    EXPECT_EQ(payloadOf(target()), rig.rig.expectedPayload(DataKind::AllShapes));
    EXPECT_FALSE(std::filesystem::exists(partialPathOf(target())));
}

} // namespace
} // namespace ctl
