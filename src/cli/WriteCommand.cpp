// controller-cli write --port P FILE [--place N | --free-place] [--element N]
//                      [--baud R] [--verify] [--json] [--timeout S] [--force]
//
// Copies a data file or firmware image into the controller as the file-to-device
// wizard does: contact and identification, the acceptance test, the place rules, the
// copy with its progress, then the disconnect (none after the restart into the loader).
// Exit codes: 0 "Data copy ready!", 1 other errors, 2 file or option refused, 3 lost
// contact, 4 a new contact is needed, 5 verify found a difference.
#include "cli/CliCommand.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/ControllerSession.h"
#include "cli/ProgressBar.h"
#include "core/files/Utf8Path.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/formats/FileIo.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/InformationReads.h"
#include "core/copy/ReadOperation.h"
#include "core/copy/TransferEngine.h"
#include "core/copy/UnitLibraryDownload.h"
#include "core/copy/WriteVerify.h"

namespace ctl::cli {
namespace {

constexpr int kExitOther = 1;
constexpr int kExitRefused = 2;
constexpr int kExitLost = 3;
constexpr int kExitRecontact = 4;
constexpr int kExitMismatch = 5;
constexpr std::size_t kLargestFile = 8u << 20; // the largest image or data file is under 2 MB

struct WriteOptions {
    SessionOptions session;
    std::string file;
    std::optional<int> place;
    bool freePlace = false;
    std::optional<int> element;
    bool verify = false;
    bool json = false;
    bool force = false;
};

// The one-item kinds whose target is an element number (32U and 64U families).
bool takesElement(const UpgradeWindow& w, std::uint8_t kind) {
    const bool digi = w.family == ControllerFamily::Digi32U || w.family == ControllerFamily::Digi64U;
    return digi && isSingleItemKind(kind) && kind != kindCode(DataKind::OneUnit);
}

class WriteRun {
public:
    explicit WriteRun(const WriteOptions& o) : o_(o), session_(o.session) {}

    void run() {
        auto read = readFilePrefix(o_.file, kLargestFile);
        if (!read) throw CommandFailed(read.error().message, kExitOther);
        if (read->longer) throw CommandFailed("\"" + o_.file + "\" is larger than any file this tool copies.", kExitRefused);
        file_ = std::move(read->bytes);
        const std::string name = utf8FromPath(pathFromUtf8(o_.file).filename());
        if (!hasCopyableName(name)) refuse("\"" + name + "\" cannot be copied: its name does not end in \"bin\" or \"BIN\".");
        if (!signatureMatchesBytes(file_)) refuse("\"" + name + "\" cannot be copied: it does not begin with the signature of this tool's files.");
        if (o_.place && o_.freePlace) refuse("--place and --free-place exclude each other.");
        if (o_.place && (*o_.place < 1 || *o_.place > 0xFFFF)) refuse("--place must be 1 to 65535.");
        if (o_.element && (*o_.element < 1 || *o_.element > 32)) refuse("--element must be 1 to 32.");
        if (!IsLinkBaudRate(o_.session.baud)) refuse("--baud must be one of 2400, 9600, 19200, 38400, 57600, 115200.");

        session_.connect(kExitLost);
        auto accepted = acceptFile(session_.identity().gDeviceType, name, file_);
        if (!accepted) refuseConnected(accepted.error().message);
        accepted_ = *accepted;
        Result<CopyPlan> planned = makeError("");
        if (accepted_.window == nullptr) { // the unit-library download window
            if (accepted_.kind == kindCode(DataKind::ClassicProjector)) {
                planned = CopyPlan{profileDownloadPlan(file_, checkFreePlace()), false};
            } else {
                auto image = readUnitFirmwareImage(file_);
                if (!image) refuseConnected(image.error().message);
                planned = CopyPlan{unitFirmwarePlan(*image), false};
            }
        } else {
            target_ = chooseTarget();
            planned = planCopy(accepted_, file_, session_.identity(), target_, o_.session.baud);
        }
        if (!planned) refuseConnected(planned.error().message);
        verifying_ = o_.verify && !isFirmwareKind(accepted_.kind) &&
                     readFamilyOfDeviceType(session_.identity().gDeviceType) != nullptr;
        const TransferResult result = runJob(std::move(planned->plan), planned->reentry, true, verifying_);
        if (result.outcome == TransferOutcome::Ready && verifying_) verify();
        finish(result, planned->reentry);
    }

private:
    [[noreturn]] void refuse(const std::string& reason) { throw CommandFailed(reason, kExitRefused); }
    [[noreturn]] void refuseConnected(const std::string& reason) {
        closeConnected();
        refuse(reason);
    }

    void closeConnected() { session_.disconnect(); }

    TransferResult runJob(TransferPlan plan, bool reentry, bool showProgress, bool recordWrites = false) {
        engine_.reset(); // its destructor clears the handlers of the same flags
        engine_ = accepted_.window ? std::make_unique<TransferEngine>(session_.link(), *accepted_.window)
                                   : std::make_unique<TransferEngine>(session_.link(), unitLibraryFlags());
        engine_->setRecordWrites(recordWrites);
        std::optional<TransferResult> result;
        ProgressBar bar(showProgress && !o_.json && isatty(STDERR_FILENO) == 1);
        const TransferTimeouts timeouts{static_cast<Millis>(o_.session.timeoutSeconds * 1000.0), true};
        const auto done = [&](const TransferResult& r) { result = r; };
        if (reentry) {
            engine_->runReentry(done);
        } else {
            engine_->run(std::move(plan), file_, timeouts, &bar, done);
        }
        // The engine's watchdog ends every job; the loop only needs to run until then.
        while (!result) session_.loop().runUntil([&] { return result.has_value(); }, std::chrono::seconds(60));
        return *result;
    }

    CopyTarget chooseTarget() {
        const UpgradeWindow& w = *accepted_.window;
        const std::uint8_t kind = accepted_.kind;
        CopyTarget target;
        if (!accepted_.needsPlace) {
            if (o_.place || o_.freePlace || o_.element) refuseConnected("A file of kind " + std::to_string(kind) + " has no place to choose.");
            return target;
        }
        if (takesElement(w, kind)) {
            if (!o_.element) refuseConnected("A one-item file for this controller needs --element N (1 to 32).");
            if (o_.place || o_.freePlace) refuseConnected("Items of this controller are placed with --element, not --place.");
            target.element = *o_.element;
            return target;
        }
        if (o_.element) refuseConnected("--element applies to the items of the 32U and 64U families only.");
        if (kind != kindCode(DataKind::OneUnit)) { // the numbered places
            if (!o_.place) refuseConnected("This file needs --place N.");
            target.place = *o_.place;
            return target;
        }
        if (!o_.place && !o_.freePlace) refuseConnected("A one-unit file needs --place N or --free-place.");
        auto units = readUnitList(w);
        if (o_.freePlace) {
            const auto slot = freeUnitSlot(units, w.family);
            if (!slot) refuseConnected("The controller has no free unit slot.");
            target.place = *slot;
        } else {
            if (!unitSlotSelectable(units, *o_.place)) {
                refuseConnected("Slot " + std::to_string(*o_.place) + " is not one the place list offers for overwriting "
                                "(an occupied slot other than the list's first entry).");
            }
            target.place = *o_.place;
        }
        return target;
    }

    // The unit-library controllers' free-place and name check; returns the name slot the
    // presets show. No free place refuses the file; a profile of the same name is
    // overwritten only with --force.
    int checkFreePlace() {
        const TransferResult r = runJob(freePlaceCheckPlan(), false, false);
        if (r.outcome != TransferOutcome::Ready) {
            session_.link().LinkClose();
            throw CommandFailed("Contact lost while asking for a free place: " + r.detail, kExitLost);
        }
        const FreePlaceAnswer answer = decodeFreePlaceAnswer(engine_->buffer());
        if (answer.freeBits != 3) {
            refuseConnected((answer.freeBits & 1) ? "The controller has no free place for another projector."
                                                  : "The controller has no free place; delete a projector first.");
        }
        if (answer.nameExists && !o_.force) {
            refuseConnected("The controller already holds a projector of this name; --force overwrites it.");
        }
        return answer.nameSlot;
    }

    std::vector<UnitSlotEntry> readUnitList(const UpgradeWindow& w) {
        const TransferResult r = runJob(unitNamesPlan(w.family), false, false);
        if (r.outcome != TransferOutcome::Ready) {
            session_.link().LinkClose();
            throw CommandFailed("Contact lost while reading the place list: " + r.detail, kExitLost);
        }
        return decodeUnitList(engine_->buffer(), w.family);
    }

    // Reads back what the copy wrote and compares; a difference fails the copy.
    void verify() {
        const ReadFamily& family = *readFamilyOfDeviceType(session_.identity().gDeviceType);
        const auto& ranges = engine_->writtenRanges();
        if (ranges.empty()) { // a sort may have moved everything written: nothing to compare
            verifying_ = false;
            std::cerr << "controller-cli: nothing to verify: the unit library sorts itself after the copy.\n";
            return;
        }
        ReadOperation read(session_.link());
        read.setSilenceTimeout(static_cast<Millis>(o_.session.timeoutSeconds * 1000.0));
        ProgressBar bar(!o_.json && isatty(STDERR_FILENO) == 1);
        std::optional<ReadOutcome> outcome;
        read.start(family, verifyReadJob(family, ranges), "Verify", bar, [&](const ReadOutcome& r) { outcome = r; });
        while (!outcome) session_.loop().runUntil([&] { return outcome.has_value(); }, std::chrono::seconds(60));
        if (!outcome->completed()) {
            verifyLost_ = outcome->detail.empty() ? "the read-back did not complete" : outcome->detail;
            return;
        }
        difference_ = firstDifference(family.family, ranges, read.fileBytes());
    }

    void finish(const TransferResult& r, bool reentry) {
        std::string outcome;
        int code = 0;
        switch (r.outcome) {
        case TransferOutcome::Ready:
            outcome = "ready";
            if (verifyLost_) {
                outcome = "lost";
                code = kExitLost;
            } else if (difference_) {
                outcome = "mismatch";
                code = kExitMismatch;
            }
            break;
        case TransferOutcome::Recontact: outcome = "recontact"; code = kExitRecontact; break;
        case TransferOutcome::Lost: outcome = "lost"; code = kExitLost; break;
        case TransferOutcome::Failed: outcome = "lost"; code = kExitOther; break;
        }
        if (r.outcome == TransferOutcome::Ready && !verifyLost_) {
            // A controller upgraded from its loader now runs its new firmware.
            if (isFirmwareKind(accepted_.kind)) session_.markFirmwareUsable();
            closeConnected();
        } else if (!reentry) {
            session_.link().LinkDropRts();
            session_.link().LinkClose();
        }
        if (o_.json) {
            nlohmann::json j;
            j["outcome"] = outcome;
            j["kind"] = accepted_.kind;
            j["deviceType"] = session_.identity().gDeviceType;
            j["place"] = target_.place ? nlohmann::json(target_.place) : nlohmann::json(nullptr);
            j["element"] = target_.element ? nlohmann::json(target_.element) : nlohmann::json(nullptr);
            j["bytesSent"] = r.sent;
            j["verified"] = verifying_ && r.outcome == TransferOutcome::Ready && !verifyLost_
                                ? nlohmann::json(!difference_.has_value())
                                : nlohmann::json(nullptr);
            std::cout << j.dump(2) << "\n";
        } else if (code == 0 && r.outcome == TransferOutcome::Ready) {
            std::cout << "Data copy ready!\n";
        } else if (r.outcome == TransferOutcome::Recontact) {
            std::cout << "To update the device it is required to establish the contact again!\n";
        }
        if (code == kExitMismatch) {
            char values[64];
            std::snprintf(values, sizeof values, " (written 0x%02X, read back 0x%02X)", difference_->written, difference_->found);
            throw CommandFailed("Verify found a difference at " + difference_->where + values + ".", code);
        }
        if (verifyLost_) throw CommandFailed("Contact lost during the verify: " + *verifyLost_, code);
        if (code == kExitLost) throw CommandFailed("Contact lost! " + r.detail, code);
        if (code == kExitOther) throw CommandFailed(r.detail, code);
        if (code != 0) throw CommandFailed("The controller restarted into its loader; contact it again to run the upgrade.", code);
    }

    const WriteOptions& o_;
    ControllerSession session_;
    std::unique_ptr<TransferEngine> engine_;
    std::vector<std::uint8_t> file_;
    AcceptedFile accepted_;
    CopyTarget target_;
    bool verifying_ = false;
    std::optional<std::string> verifyLost_;
    std::optional<VerifyDifference> difference_;
};

void setupWrite(CLI::App& app) {
    auto o = std::make_shared<WriteOptions>();
    CLI::App* command = app.add_subcommand(
        "write", "Copy a data file or firmware image into the controller. Exit code 0 when the copy is ready, 1 on "
                 "other errors, 2 when the file or an option is refused, 3 on lost contact, 4 when a new contact is "
                 "needed, 5 when verify finds a difference.");
    addSessionOptions(*command, o->session, "Seconds without a handshake event that end the command (phases "
                                            "with a longer time-out of their own keep it)");
    command->add_option("file", o->file, "The .bin file to copy")->required();
    command->add_option("--place", o->place, "Unit slot to overwrite, or the numbered place (KV, Dorvik 12, Halcyra 8)");
    command->add_flag("--free-place", o->freePlace, "Copy a unit to the lowest free slot");
    command->add_option("--element", o->element, "Item number 1..32 (shapes to records of the 32U and 64U families)");
    command->add_flag("--verify", o->verify, "Read back what was written and compare");
    command->add_flag("--force", o->force, "Overwrite a profile of the same name (unit-library controllers)");
    command->add_flag("--json", o->json, "Print one JSON object");
    command->callback([o] { WriteRun(*o).run(); });
}

const bool registered = registerCommand({"write", &setupWrite});

} // namespace
} // namespace ctl::cli
