// The golden line logs: for every family, every read job and every copy the other tests
// run, what the program puts on the line (each byte with its ninth bit, the RTS edges,
// baud changes, open and close; see support/LineRecorder.h) is compared with a log
// recorded once and kept as a digest in tests/data/line-logs.txt. A rework of the
// engines must leave every log as it was, byte for byte.
//
// Each fixture line: <scenario> bytes=<bytes sent> line=<digest of the log>
// result=<digest of what the job brought back: the file bytes, the transfer buffer,
// the outcome>. A scenario that differs prints its new line. To see the whole log,
// set CONTROLLER_LINE_LOG_DIR to a folder: every scenario writes <scenario>.log there
// and its fixture line to <scenario>.digest, so after a deliberate change
//   cat "$CONTROLLER_LINE_LOG_DIR"/*.digest | sort > tests/data/line-logs.txt
// renews the fixture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>

#include "core/link/Connection.h"
#include "core/link/FakeLine.h"
#include "core/families/MemoryMap.h"
#include "core/copy/CopyPlan.h"
#include "core/families/UnitLibrary.h"
#include "core/copy/UpgradeRig.h"
#include "core/copy/WriteVerify.h"
#include "ports/SimulatedPort.h"
#include "support/LineRecorder.h"

namespace ctl::test {
namespace {

// Limit for one job, on the scheduler's clock. A job that never reports its outcome fails its test
// when this runs out.
constexpr Micros kJobLimit = 20'000 * kSecond;

// 64-bit FNV-1a: each byte is XORed in before the multiplication. The recorded fixture depends on
// this order and on both constants, so changing either invalidates every line. Passing an earlier
// result as `hash` continues it over further data.
std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t hash = 0xcbf29ce484222325ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * 0x100000001b3ull;
    return hash;
}

// Sixteen digits with leading zeros, so digests have a fixed width; the buffer has room for them
// and the terminating zero.
std::string hex(std::uint64_t value) {
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The size stands in front, so a change of length can be told from a change of content. Empty
// input gives "0:cbf29ce484222325", the hash's starting value.
std::string digestOf(std::span<const std::uint8_t> bytes) {
    return std::to_string(bytes.size()) + ":" + hex(fnv1a(bytes.data(), bytes.size()));
}

// A simulated controller behind the line recorder, contacted and identified.
struct LineRig {
    // Bytes pass from the connection through the link and the recorder to the simulated port.
    // `model` may carry its own options: "digi32u,loader=4" is parsed as
    // "digi32u,loader=4,memory=pattern".
    explicit LineRig(const std::string& model)
        : port("sim:" + model, scheduler, SimulatorRig::parse(model + ",memory=pattern")), recorder(port),
          link(scheduler, &recorder), connection(link, mainView) {
        setCurrentLanguage(Language::English);
        // The handler is set before contact starts, so the outcome cannot arrive unheard.
        connection.setIdentifiedHandler([this](const Result<void>& r) { identified = r.ok(); });
        EXPECT_TRUE(connection.startContact(contactView).ok());
        // `identified` is read only if runUntil returned true, which means that it holds a value.
        // It can still be false, when contact ended in an error.
        EXPECT_TRUE(scheduler.runUntil([this] { return identified.has_value(); }, 30 * kSecond) && *identified)
            << model << " was not identified";
        // Recording starts after identification, so the digests cover the job and not the contact
        // exchange before it. The command log is switched on at the same point.
        recorder.startRecording();
        port.simulator().setCommandLogEnabled(true);
    }
    // What the controller refused or broke on: every job here is one it must take.
    std::vector<std::string> refusals() {
        // Gives one text for each command the simulator attached a note to, the command number
        // first. The test expects the list to be empty, so a job cannot pass by having a refusal
        // recorded in its digest.
        std::vector<std::string> notes;
        for (const sim::CommandRecord& r : port.simulator().commandLog()) {
            if (!r.note.empty()) notes.push_back(std::to_string(r.command) + ": " + r.note);
        }
        return notes;
    }
    int deviceType() const { return connection.identity().gDeviceType; }
    // A timeout is recorded as a failure but does not end the job function, so callers must still
    // allow for an outcome that never came.
    void runUntil(const std::function<bool()>& done) { EXPECT_TRUE(scheduler.runUntil(done, kJobLimit)); }

    // Members are constructed in this order, whatever the initialiser list says. The scheduler
    // must come before the port, the port before the recorder, the recorder before the link, and
    // the link and main view before the connection, because each is handed to the later one.
    VirtualScheduler scheduler;
    SimulatedPort port;
    LineRecorder recorder;
    SerialLink link;
    RecordingMainView mainView;
    RecordingContactView contactView;
    Connection connection;
    std::optional<bool> identified;
    std::string result; // what the job brought back, for the result digest
};

// The names the results were first recorded with, when reads and copies had engines
// of their own.
const char* readOutcomeName(const TransferResult& r) {
    // These words go into the result digest, so rewording one breaks the recorded lines of the
    // jobs that end that way. Ready is "completed" for a read but "ready" for a copy; the two
    // tables cannot be merged without renewing the fixture.
    switch (r.outcome) {
    case TransferOutcome::Ready: return "completed";
    case TransferOutcome::Cancelled: return "cancelled";
    case TransferOutcome::Lost: return "lost";
    case TransferOutcome::LineFailed: return "line-failed";
    default: return "?";
    }
}

const char* copyOutcomeName(TransferOutcome o) {
    switch (o) {
    case TransferOutcome::Ready: return "ready";
    case TransferOutcome::Lost: return "lost";
    case TransferOutcome::Recontact: return "recontact";
    case TransferOutcome::Failed: return "failed";
    default: return "?";
    }
}

// ---- The jobs ----------------------------------------------------------------------

// A read job of the connected family, as the save wizard and `read` run it.
void readJob(LineRig& rig, const std::string& job, ReadItem item = {}) {
    // The window comes from the family of the controller that answered, not from the scenario's
    // model name.
    const ReadWindow& window = *familyOfController(rig.deviceType())->read;
    auto resolved = resolveReadJob(window, job, item);
    ASSERT_TRUE(resolved.ok()) << resolved.error().message;
    const bool list = resolved->listJob;
    TransferEngine read(rig.link, window);
    SilentTransferView view;
    std::optional<TransferResult> outcome;
    // run() is given a callback, and the scheduler then drives the job until that callback fills
    // `outcome`. Engine, view and outcome are locals, so the wait has to stay in this function.
    read.run(readPlan(window, *resolved), {}, {}, &view, [&](const TransferResult& o) { outcome = o; }, "title");
    rig.runUntil([&] { return outcome.has_value(); });
    ASSERT_TRUE(outcome.has_value());
    rig.result = std::string(readOutcomeName(*outcome)) + " file=" + digestOf(read.fileBytes());
    // A list job is also judged by its transfer buffer. For other jobs the file bytes are enough.
    if (list) rig.result += " buffer=" + digestOf(read.buffer());
}

// The bytes of a data file of `kind`: the header and a payload of the family's size.
std::vector<std::uint8_t> dataFileFor(ControllerFamily family, std::uint8_t kind, std::uint8_t fileType, int item) {
    // If the family has no payload layout for this kind, the Digi32U layout is used. If that has
    // none either, the expectation fails and the file is built from an empty list of parts.
    auto parts = payloadParts(family, *dataKindFromCode(kind), item);
    if (!parts) parts = payloadParts(ControllerFamily::Digi32U, *dataKindFromCode(kind), item);
    EXPECT_TRUE(parts.has_value()) << "kind " << int(kind);
    // The seed depends on the kind, 17 for kind 10 for example, so every run sends the same bytes
    // while different kinds send different ones. The seed is thereby part of what the fixture
    // records.
    return dataFile(kind, fileType, randomBytes(payloadSize(parts.value_or(std::vector<PayloadPart>{})), 7u + kind));
}

// The engine is returned with the result because a later verify asks it which ranges it wrote. It
// is null when the file was refused or could not be planned.
struct CopyRunResult {
    TransferResult result;
    std::unique_ptr<TransferEngine> engine;
};

// A copy as the wizard and `write` run it: acceptance, plan, the file's window.
CopyRunResult copyFile(LineRig& rig, const std::vector<std::uint8_t>& file, CopyTarget target = {},
                       bool recordWrites = false) {
    CopyRunResult run;
    auto accepted = acceptFile(rig.deviceType(), "file.bin", file);
    // ASSERT macros work only in functions returning void, so a refusal is reported with EXPECT
    // and followed by an early return.
    EXPECT_TRUE(accepted.ok()) << (accepted.ok() ? "" : accepted.error().message);
    if (!accepted) return run;
    auto planned = planCopy(*accepted, file, rig.connection.identity(), target, rig.link.gBaudRate);
    EXPECT_TRUE(planned.ok()) << (planned.ok() ? "" : planned.error().message);
    if (!planned) return run;
    // The engine works in the window chosen by the accepted file's route, which need not be the
    // window that reads use.
    run.engine = std::make_unique<TransferEngine>(rig.link, *accepted->route.window);
    // Must be set before the run starts, since the ranges are collected while writing.
    run.engine->setRecordWrites(recordWrites);
    std::optional<TransferResult> result;
    const auto done = [&](const TransferResult& r) { result = r; };
    // For a re-entry the engine gets neither the plan nor the file, only the callback; the wait
    // and the result text are the same for both paths.
    if (planned->reentry) {
        run.engine->runReentry(done);
    } else {
        run.engine->run(std::move(planned->plan), file, {}, nullptr, done);
    }
    rig.runUntil([&] { return result.has_value(); });
    run.result = result.value_or(TransferResult{});
    rig.result = std::string(copyOutcomeName(run.result.outcome)) + " sent=" + std::to_string(run.result.sent);
    return run;
}

// A negative fileType means the connected controller's own type. Scenarios that pass one, such as
// type 5 on "selvin", test a file made for another type number.
void copyKind(LineRig& rig, ControllerFamily family, std::uint8_t kind, int item = 0, int fileType = -1) {
    const auto type = static_cast<std::uint8_t>(fileType < 0 ? rig.deviceType() : fileType);
    copyFile(rig, dataFileFor(family, kind, type, item), CopyTarget{item, item});
}

// A copy with its read-back, as the summary's "Verify" tick and `write --verify` run it.
void copyAndVerify(LineRig& rig, ControllerFamily family, std::uint8_t kind, int item = 0) {
    const auto file = dataFileFor(family, kind, static_cast<std::uint8_t>(rig.deviceType()), item);
    CopyRunResult copy = copyFile(rig, file, CopyTarget{item, item}, true);
    // Stops here if the copy was refused, as the ranges below are taken from its engine.
    ASSERT_TRUE(copy.engine);
    const Family& connected = *familyOfController(rig.deviceType());
    TransferEngine read(rig.link, *connected.read);
    SilentTransferView view;
    std::optional<TransferResult> outcome;
    // The read plan is built from the ranges the copy wrote, so the read-back follows the copy and
    // not a fixed job. The copy's engine has to live until the comparison is done.
    read.run(readPlan(*connected.read, verifyReadJob(*connected.read, copy.engine->writtenRanges())), {}, {}, &view,
             [&](const TransferResult& o) { outcome = o; }, "Verify");
    rig.runUntil([&] { return outcome.has_value(); });
    ASSERT_TRUE(outcome.has_value());
    // firstDifference gives nothing when the bytes agree, hence the negation.
    const bool same = !firstDifference(connected.memory.geometry, copy.engine->writtenRanges(), read.fileBytes());
    // Appended to the text copyFile left, giving for example "ready sent=N verify=completed same";
    // assigning instead would lose the copy's half.
    rig.result += std::string(" verify=") + readOutcomeName(*outcome) + (same ? " same" : " different");
}

// An information read of the place page, in the window of the connected type.
void informationRead(LineRig& rig, TransferPlan plan) {
    // No file takes part in an information read: the answer stays in the engine's buffer, which is
    // why its digest goes into the result.
    TransferEngine engine(rig.link, *copyRouteForFile(rig.deviceType()).window);
    std::optional<TransferResult> result;
    engine.run(std::move(plan), {}, {}, nullptr, [&](const TransferResult& r) { result = r; });
    rig.runUntil([&] { return result.has_value(); });
    ASSERT_TRUE(result.has_value());
    rig.result = std::string(copyOutcomeName(result->outcome)) + " sent=" + std::to_string(result->sent) +
                 " buffer=" + digestOf(engine.buffer());
}

// The caller owns the engine so that it can read the buffer afterwards. After a timeout, a default
// result is returned.
TransferResult unitLibraryJob(LineRig& rig, TransferEngine& engine, TransferPlan plan,
                              const std::vector<std::uint8_t>& file) {
    std::optional<TransferResult> result;
    engine.run(std::move(plan), file, {}, nullptr, [&](const TransferResult& r) { result = r; });
    rig.runUntil([&] { return result.has_value(); });
    return result.value_or(TransferResult{});
}

// A classic profile named "Spot 575" with `channels` channels, each preset list of one
// record and the terminator.
std::vector<std::uint8_t> classicProfile(int channels) {
    // Offsets are written as positions in the file less the 320-byte header, so the fixed part is
    // 458 bytes and file byte 529 is payload[209].
    std::vector<std::uint8_t> payload(778 - 320, 0);
    // Stored as one less than the count: 4 channels give 3.
    payload[529 - 320] = static_cast<std::uint8_t>(channels - 1);
    const std::string name = "Spot 575";
    for (std::size_t i = 0; i < 10; ++i) {
        // The name is padded with spaces to ten characters, and each one, padding included, is
        // XORed with the comment mask.
        payload[576 - 320 + i] = static_cast<std::uint8_t>((i < name.size() ? name[i] : ' ') ^ link_constants::kCommentMask);
    }
    // Each channel adds two 46-byte records, the first starting with 10 and the terminator with
    // 255. Four channels add 368 bytes after the fixed part.
    for (int c = 0; c < channels; ++c) {
        for (const std::uint8_t value : {std::uint8_t{10}, std::uint8_t{255}}) {
            std::vector<std::uint8_t> record(46, 0x6B);
            record[0] = value;
            payload.insert(payload.end(), record.begin(), record.end());
        }
    }
    return dataFile(1, 0, payload);
}

// The free-place check and the profile download of a unit-library controller.
void unitLibraryProfile(LineRig& rig) {
    const auto file = classicProfile(4);
    ASSERT_TRUE(acceptFile(rig.deviceType(), "spot.bin", file).ok());
    TransferEngine check(rig.link, *copyRouteForFile(rig.deviceType()).window);
    // The check has to finish before the download can be planned, because the slot decoded from
    // its buffer is an argument of the download plan. Both outcomes and the slot go into the
    // result, so a change in either step shows.
    const TransferResult checked = unitLibraryJob(rig, check, freePlaceCheckPlan(), file);
    const FreePlaceAnswer answer = decodeFreePlaceAnswer(check.buffer());
    TransferEngine download(rig.link, *copyRouteForFile(rig.deviceType()).window);
    const TransferResult r = unitLibraryJob(rig, download, profileDownloadPlan(file, answer.nameSlot), file);
    rig.result = std::string(copyOutcomeName(checked.outcome)) + " slot=" + std::to_string(answer.nameSlot) + " " +
                 copyOutcomeName(r.outcome) + " sent=" + std::to_string(r.sent);
}

// A unit-library firmware image: check byte, four sections.
std::vector<std::uint8_t> unitImage(std::uint8_t deviceType) {
    // The sections differ in length and seed, so mixing up two of them changes the bytes sent.
    const std::array<std::vector<std::uint8_t>, 4> sections = {randomBytes(40, 1), randomBytes(30, 2),
                                                               randomBytes(20, 3), randomBytes(10, 4)};
    std::vector<std::uint8_t> f(64, 0);
    std::copy(link_constants::kFileSignature.begin(), link_constants::kFileSignature.end(), f.begin());
    f[17] = deviceType;
    // The cast keeps the low eight bits of the sum, and only the first section is summed.
    f[32] = static_cast<std::uint8_t>(std::accumulate(sections[0].begin(), sections[0].end(), 0));
    // Each offset holds a two-byte length, low byte first, so 40 is stored as 40, 0. The sections
    // follow the 64-byte head in the same order, 164 bytes in all.
    const std::size_t offsets[] = {33, 42, 51, 60};
    for (std::size_t i = 0; i < 4; ++i) {
        f[offsets[i]] = static_cast<std::uint8_t>(sections[i].size());
        f[offsets[i] + 1] = static_cast<std::uint8_t>(sections[i].size() >> 8);
        f.insert(f.end(), sections[i].begin(), sections[i].end());
    }
    return f;
}

void unitLibraryFirmware(LineRig& rig) {
    const auto file = unitImage(static_cast<std::uint8_t>(rig.deviceType()));
    auto image = readUnitFirmwareImage(file);
    ASSERT_TRUE(image.ok());
    TransferEngine engine(rig.link, windowOfFile(2));
    const TransferResult r = unitLibraryJob(rig, engine, unitFirmwarePlan(*image), file);
    rig.result = std::string(copyOutcomeName(r.outcome)) + " sent=" + std::to_string(r.sent);
}

// A four-phase image (kind 39) with section 3 of `section3` bytes.
void fourPhaseFirmware(LineRig& rig, std::uint8_t loaderCode, std::size_t section3) {
    // The image carries the connected controller's type. Each section has its own seed, and
    // section 3 may be empty, as one scenario below has it.
    copyFile(rig, firmwareImage(39, static_cast<std::uint8_t>(rig.deviceType()), loaderCode, randomBytes(40, 11),
                                randomBytes(50, 12), randomBytes(section3, 13)));
}

// A one-phase image (kind 0): the section length at 33.
void onePhaseFirmware(LineRig& rig) {
    // Only the middle section has content, 300 bytes.
    auto image = firmwareImage(0, static_cast<std::uint8_t>(rig.deviceType()), 0, {}, randomBytes(300, 14), {});
    copyFile(rig, image);
}

// A whole-file image (Blendara kind 39, Quarnel-12 kind 0) on a QZ1-family controller.
void wholeFileFirmware(LineRig& rig, std::uint8_t kind, std::uint8_t fileType) {
    // All three sections are empty; the 700 bytes are appended behind the image instead. The file
    // type comes from the caller and not from the rig.
    auto image = firmwareImage(kind, fileType, 0, {}, {}, {});
    const auto tail = randomBytes(700, 15);
    image.insert(image.end(), tail.begin(), tail.end());
    copyFile(rig, image);
}

// ---- The scenarios -----------------------------------------------------------------

struct Scenario {
    // The key into the fixture and the base of the log file names. It must be unique and free of
    // spaces, as the fixture line is cut at its first space.
    std::string name;
    std::string model;
    std::function<void(LineRig&)> run;
};

// GoogleTest finds this through the parameter's namespace and prints the name in place of the
// object's raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

std::vector<Scenario> scenarios() {
    using F = ControllerFamily;
    std::vector<Scenario> list;
    // Builds names such as "read-digi32u-EgyEgysegFajlba-7". Only the item's first number enters
    // the name, so two reads that differ just in the second would share one fixture line.
    const auto read = [&](const std::string& model, const std::string& job, ReadItem item = {}) {
        std::string name = "read-" + model + "-" + job;
        if (item.number) name += "-" + std::to_string(item.number);
        list.push_back({name, model, [job, item](LineRig& rig) { readJob(rig, job, item); }});
    };
    const auto copy = [&](const std::string& model, F family, std::uint8_t kind, int item = 0, int fileType = -1) {
        std::string name = "copy-" + model + "-kind" + std::to_string(kind);
        if (item) name += "-" + std::to_string(item);
        if (fileType >= 0) name += "-type" + std::to_string(fileType);
        // Captured by value, because the scenarios run long after this function has returned.
        list.push_back({name, model, [=](LineRig& rig) { copyKind(rig, family, kind, item, fileType); }});
    };
    // Names are given by hand here and repeat the arguments, so both must be changed together.
    const auto add = [&](const std::string& name, const std::string& model, std::function<void(LineRig&)> run) {
        list.push_back({name, model, std::move(run)});
    };

    // Reads: every job of every family's table.
    for (const char* job : {"OsszesAdatFaljba", "OszesEgysegFajlba", "OsszesShapeFajlba", "OsszesProgramFajlba",
                            "OsszesSequenceFajlba", "OsszesPresetFajlba", "OsszesRecordFajlba"}) {
        read("digi32u", job);
    }
    read("digi32u", "EgyEgysegFajlba", {7, 0});
    read("digi32u", "EgyShapeFaljba", {17, 0});
    read("digi32u", "EgySequenceFajlba", {3, 4});
    read("digi32u", "EgyPresetFajlba", {9, 0});
    read("digi32u", "EgyRecordFajlba", {20, 4});
    read("digi32u", "EgysegLetezesNevek");
    for (int group = 1; group <= 5; ++group) read("digi32u", "EsemenyLetezesNevek", {group, 0});
    for (const char* job : {"OsszesAdatFaljba", "OszesEgysegFajlba", "EgysegLetezesNevek"}) read("digi64u", job);
    read("digi64u", "EgyEgysegFajlba", {120, 0});
    read("vantrel512-64", "OszesEgysegFajlba");
    read("qz1", "OsszesAdatFaljba");
    read("outdoor1", "OsszesAdatFaljba");
    for (const char* job : {"OsszesAdatFaljba", "OsszesProgramFajlba", "OsszesRecordFajlba", "OsszesPresetFajlba"}) {
        read("halcyra8", job);
    }
    read("halcyra8", "EgyProgramFajlba", {5, 0});
    read("halcyra8", "EgyRecordFajlba", {12, 0});
    read("halcyra8", "EgyPresetFajlba", {3, 0});
    for (const char* job : {"OsszesAdatFaljba", "OsszesProgramFajlba", "OsszesRecordFajlba"}) read("dorvik12", job);
    read("dorvik12", "EgyProgramFajlba", {32, 0});
    read("dorvik12", "EgyRecordFajlba", {1, 0});
    for (const char* job : {"OsszesAdatFaljba", "OsszesProgramFajlba"}) read("kv8", job);
    read("kv8", "EgyProgramFajlba", {4, 0});

    // Copies: every kind with steps, in every family.
    for (std::uint8_t kind : {10, 11, 13, 15, 17, 19, 21}) copy("digi32u", F::Digi32U, kind);
    copy("digi32u", F::Digi32U, 12, 5);
    copy("digi32u", F::Digi32U, 14, 3);
    copy("digi32u", F::Digi32U, 14, 17);
    copy("digi32u", F::Digi32U, 18, 3);
    copy("digi32u", F::Digi32U, 20, 9);
    copy("digi32u", F::Digi32U, 22, 4);
    // The explicit type becomes part of the name: "copy-selvin-kind13-type5".
    copy("selvin", F::Digi32U, 13, 0, 5);
    for (std::uint8_t kind : {10, 11, 13, 15, 17, 19, 21}) copy("digi64u", F::Digi64U, kind);
    copy("digi64u", F::Digi64U, 12, 120);
    for (std::uint8_t kind : {14, 18, 20, 22}) copy("digi64u", F::Digi64U, kind, 32);
    copy("vantrel768", F::Digi64U, 10);
    copy("vantrel768", F::Digi64U, 11, 0, 18);
    copy("vantrel768", F::Digi64U, 12, 3, 20);
    copy("vantrel512-64", F::Digi64U, 11);
    copy("qz1", F::Qz1, 10);
    copy("outdoor1", F::Qz1, 10);
    for (std::uint8_t kind : {10, 15, 19, 21}) copy("halcyra8", F::Halcyra8, kind);
    copy("halcyra8", F::Halcyra8, 16, 3);
    copy("halcyra8", F::Halcyra8, 20, 32);
    copy("halcyra8", F::Halcyra8, 22, 2);
    for (std::uint8_t kind : {10, 15, 21}) copy("dorvik12", F::Dorvik12, kind);
    copy("dorvik12", F::Dorvik12, 16, 3);
    copy("dorvik12", F::Dorvik12, 22, 12);
    for (std::uint8_t kind : {10, 15}) copy("kv8", F::Kv, kind);
    copy("kv8", F::Kv, 16, 3);
    copy("kv6", F::Kv, 16, 32);

    // Verify after write.
    add("verify-digi32u-kind14-5", "digi32u", [](LineRig& r) { copyAndVerify(r, F::Digi32U, 14, 5); });
    add("verify-digi32u-kind12-4", "digi32u", [](LineRig& r) { copyAndVerify(r, F::Digi32U, 12, 4); });
    add("verify-digi64u-kind20-2", "digi64u", [](LineRig& r) { copyAndVerify(r, F::Digi64U, 20, 2); });
    add("verify-halcyra8-kind16-7", "halcyra8", [](LineRig& r) { copyAndVerify(r, F::Halcyra8, 16, 7); });
    add("verify-kv8-kind16-2", "kv8", [](LineRig& r) { copyAndVerify(r, F::Kv, 16, 2); });
    add("verify-kv8-kind10", "kv8", [](LineRig& r) { copyAndVerify(r, F::Kv, 10); });

    // The place page's information reads.
    add("info-digi32u-units", "digi32u", [](LineRig& r) { informationRead(r, family(F::Digi32U).units->namesPlan()); });
    add("info-digi64u-units", "digi64u", [](LineRig& r) { informationRead(r, family(F::Digi64U).units->namesPlan()); });
    for (std::uint8_t kind : {14, 16, 18, 20, 22}) {
        add("info-digi32u-items-kind" + std::to_string(kind), "digi32u",
            [kind](LineRig& r) { informationRead(r, family(F::Digi32U).itemNamesPlan(kind)); });
    }
    add("info-digi64u-items-kind18", "digi64u", [](LineRig& r) { informationRead(r, family(F::Digi64U).itemNamesPlan(18)); });

    // Firmware paths.
    add("firmware-digi32u-missing", "digi32u,firmware=missing,loader=1",
        [](LineRig& r) { fourPhaseFirmware(r, 9, 12672 + 900); });
    // The next three differ in one respect each: image and controller both have loader code 4,
    // then section 3 is empty, then the image has code 5 against the controller's 4.
    add("firmware-digi32u-present", "digi32u,loader=4", [](LineRig& r) { fourPhaseFirmware(r, 4, 300); });
    add("firmware-digi32u-empty-section3", "digi32u,loader=4", [](LineRig& r) { fourPhaseFirmware(r, 4, 0); });
    add("firmware-digi32u-other-loader", "digi32u,loader=4", [](LineRig& r) { fourPhaseFirmware(r, 5, 300); });
    add("firmware-digi64u-missing", "digi64u,firmware=missing,loader=1", [](LineRig& r) { fourPhaseFirmware(r, 9, 900); });
    add("firmware-digi64u-present", "digi64u,loader=18", [](LineRig& r) { fourPhaseFirmware(r, 18, 900); });
    add("firmware-vantrel768-present", "vantrel768,loader=24", [](LineRig& r) { fourPhaseFirmware(r, 24, 500); });
    add("firmware-qz1-missing", "qz1,firmware=missing,loader=1", [](LineRig& r) { fourPhaseFirmware(r, 3, 500); });
    add("firmware-qz1-blendara", "qz1", [](LineRig& r) { wholeFileFirmware(r, 39, 26); });
    add("firmware-quarnel1-quarnel12", "quarnel1", [](LineRig& r) { wholeFileFirmware(r, 0, 15); });
    for (const char* model : {"halcyra8", "dorvik12", "kv8"}) {
        add(std::string("firmware-") + model, model, [](LineRig& r) { onePhaseFirmware(r); });
    }

    // The unit-library download window.
    add("unit-library-genius-profile", "genius", [](LineRig& r) { unitLibraryProfile(r); });
    add("unit-library-rx528-firmware", "rx528", [](LineRig& r) { unitLibraryFirmware(r); });
    return list;
}

// Keeps each whole line under its first word, so one comparison covers byte count, log and result.
// Comments and lines without a space are skipped, and a later line replaces an earlier one of the
// same name. If the file cannot be opened the map is empty, and every scenario reports that it has
// no recorded log.
std::map<std::string, std::string> fixture() {
    std::map<std::string, std::string> lines;
    std::ifstream in(std::string(CONTROLLER_TEST_DATA_DIR) + "/line-logs.txt");
    std::string line;
    while (std::getline(in, line)) {
        const auto space = line.find(' ');
        if (line.empty() || line[0] == '#' || space == std::string::npos) continue;
        lines[line.substr(0, space)] = line;
    }
    return lines;
}

class LineLog : public ::testing::TestWithParam<Scenario> {};

TEST_P(LineLog, IsTheRecordedOne) {
    const Scenario& s = GetParam();
    LineRig rig(s.model);
    s.run(rig);
    // Stopped before the log is read, so that nothing the rig does while being torn down counts.
    rig.recorder.stopRecording();
    EXPECT_EQ(rig.refusals(), std::vector<std::string>{});
    const std::string& log = rig.recorder.log();
    const std::string line = s.name + " bytes=" + std::to_string(rig.recorder.bytesWritten()) +
                             " line=" + hex(fnv1a(log.data(), log.size())) +
                             " result=" + hex(fnv1a(rig.result.data(), rig.result.size()));
    // Written before the comparison, so a scenario that differs or has no recorded line still
    // leaves its files. The folder must already exist, since an ofstream does not create it.
    if (const char* dir = std::getenv("CONTROLLER_LINE_LOG_DIR")) {
        const std::filesystem::path folder(dir);
        std::ofstream(folder / (s.name + ".log")) << log << "result: " << rig.result << "\n";
        std::ofstream(folder / (s.name + ".digest")) << line << "\n";
    }
    // Loaded once per process and shared by all the scenarios run in it.
    static const auto expected = fixture();
    const auto found = expected.find(s.name);
    // Has to be an ASSERT: the next line dereferences the iterator.
    ASSERT_NE(found, expected.end()) << "no recorded log; new line:\n" << line;
    EXPECT_EQ(found->second, line) << "result: " << rig.result;
}

INSTANTIATE_TEST_SUITE_P(EveryFamily, LineLog, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                             std::string name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "copy-kv8-kind10" becomes "copy_kv8_kind10". Two scenario
                             // names must therefore differ in more than punctuation. The cast
                             // matters because isalnum is undefined for negative char values.
                             for (char c : info.param.name) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

} // namespace
} // namespace ctl::test
