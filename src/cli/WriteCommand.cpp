// controller-cli write --port P FILE [--place N | --free-place] [--element N]
//                      [--baud R] [--verify] [--json] [--timeout S] [--force]
//
// Copies a data file or firmware image into the controller as the file-to-device
// wizard does: contact and identification, the acceptance test, the place rules, the
// copy with its progress, then the disconnect (none after the restart into the loader).
// Exit codes (ExitCodes.h): 0 "Data copy ready!", 1 other errors, 2 file or option
// refused, 3 lost contact, 4 a new contact is needed, 5 verify found a difference, 130
// on Ctrl-C, SIGTERM or SIGHUP (the job is cancelled and the contact ended). With
// --json every end, a refusal before contact too, prints one object: its "outcome",
// and a "reason" when it is not "ready".
#include "cli/CliCommand.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "cli/ControllerSession.h"
#include "cli/ExitCodes.h"
#include "cli/ProgressBar.h"
#include "core/files/Utf8Path.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/formats/FileIo.h"
#include "core/copy/CopyPlan.h"
#include "core/copy/PlaceLists.h"
#include "core/copy/ReadOperation.h"
#include "core/copy/TransferEngine.h"
#include "core/families/UnitLibrary.h"
#include "core/copy/WriteVerify.h"

namespace ctl::cli {
namespace {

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

// The "outcome" of the --json object for an exit code.
const char* outcomeOf(int code) {
    switch (code) {
    case kExitSuccess: return "ready";
    case kExitRefused: return "refused";
    case kExitLost: return "lost";
    case kExitRecontact: return "recontact";
    case kExitMismatch: return "mismatch";
    case kExitInterrupted: return "interrupted";
    default: return "failed";
    }
}

class WriteRun {
public:
    explicit WriteRun(const WriteOptions& o) : o_(o) {}

    // Every failure ends in a CommandFailed; with --json it is reported as one object
    // first, unless the end of the copy reported it already.
    void run() {
        try {
            execute();
        } catch (const CommandFailed& failed) {
            if (o_.json && !reported_) report(failed.exitCode(), failed.what(), sentBeforeStop_);
            throw;
        }
    }

private:
    void execute() {
        session_.emplace(o_.session);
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

        session_->connect();
        connected_ = true;
        auto accepted = acceptFile(session_->identity().gDeviceType, name, file_);
        if (!accepted) refuseConnected(accepted.error().message);
        accepted_ = *accepted;
        kindKnown_ = true;
        target_ = chooseTarget();
        Result<CopyPlan> planned = planCopy(accepted_, file_, session_->identity(), target_, o_.session.baud);
        if (!planned) refuseConnected(planned.error().message);
        const Family* connected = familyOfController(session_->identity().gDeviceType);
        if (o_.verify && isFirmwareKind(accepted_.kind)) {
            verifySkipped_ = "a firmware image is not read back";
        } else if (o_.verify && (!connected || !connected->read)) {
            verifySkipped_ = "the unit-library controllers have no command to read their library back";
        }
        verifying_ = o_.verify && !verifySkipped_;
        copying_ = true;
        const TransferResult result = runJob(std::move(planned->plan), planned->reentry, true, verifying_);
        if (result.outcome == TransferOutcome::Ready && verifying_) verify();
        finish(result, planned->reentry);
    }

    [[noreturn]] void refuse(const std::string& reason) { throw CommandFailed(reason, kExitRefused); }
    [[noreturn]] void refuseConnected(const std::string& reason) {
        closeConnected();
        refuse(reason);
    }

    void closeConnected() { session_->disconnect(); }

    // The one --json object: the outcome of `code`, and for a failure its reason.
    void report(int code, const std::string& reason, std::int64_t bytesSent) {
        reported_ = true;
        nlohmann::json j;
        j["outcome"] = outcomeOf(code);
        if (code != kExitSuccess) j["reason"] = reason;
        j["kind"] = kindKnown_ ? nlohmann::json(accepted_.kind) : nlohmann::json(nullptr);
        j["deviceType"] = connected_ ? nlohmann::json(session_->identity().gDeviceType) : nlohmann::json(nullptr);
        if (unitPlace_) {
            j["place"] = *unitPlace_;
        } else {
            j["place"] = target_.place ? nlohmann::json(target_.place) : nlohmann::json(nullptr);
        }
        j["element"] = target_.element ? nlohmann::json(target_.element) : nlohmann::json(nullptr);
        j["bytesSent"] = bytesSent;
        j["verified"] = verified_ ? nlohmann::json(*verified_) : nlohmann::json(nullptr);
        j["verifySkipped"] = verifySkipped_ ? nlohmann::json(*verifySkipped_) : nlohmann::json(nullptr);
        std::cout << j.dump(2) << "\n";
    }

    TransferResult runJob(TransferPlan plan, bool reentry, bool showProgress, bool recordWrites = false) {
        engine_.reset(); // its destructor clears the handlers of the same flags
        engine_ = std::make_unique<TransferEngine>(session_->link(), *accepted_.route.window);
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
        // The engine's watchdog ends every job; a stop cancels it.
        session_->setStopAction([this] { engine_->cancel(); });
        session_->runUntil([&] { return result.has_value(); });
        session_->setStopAction({});
        if (session_->stopRequested() && (!result || result->outcome != TransferOutcome::Ready)) {
            interrupted(copying_ ? "the copy into the controller is incomplete" : "nothing was copied",
                        result ? result->sent : 0);
        }
        return *result;
    }

    // After a stop: the contact is ended and the command exits 130 (run() reports it).
    [[noreturn]] void interrupted(const std::string& what, std::int64_t sent) {
        sentBeforeStop_ = sent;
        session_->throwInterrupted(what);
    }

    CopyTarget chooseTarget() {
        const std::uint8_t kind = accepted_.kind;
        const PlaceList places = placeListFor(*accepted_.route.window, kind);
        CopyTarget target;
        if (places == PlaceList::FreePlaceCheck) { // the unit library checks room and name itself
            if (o_.place || o_.freePlace || o_.element) refuseConnected("A file of kind " + std::to_string(kind) + " has no place to choose.");
            target.nameSlot = checkFreePlace();
            return target;
        }
        if (!accepted_.needsPlace) {
            if (o_.place || o_.freePlace || o_.element) refuseConnected("A file of kind " + std::to_string(kind) + " has no place to choose.");
            return target;
        }
        if (places == PlaceList::Items) {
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
        const Family& family = *accepted_.route.family;
        auto units = readUnitList(family);
        if (o_.freePlace) {
            const auto slot = freeUnitSlot(units, family);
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
            session_->link().LinkClose();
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
        // The controller names no slot: the profile goes to its free place, or replaces
        // the one of the same name.
        unitPlace_ = answer.nameExists ? "same name" : "free";
        return answer.nameSlot;
    }

    std::vector<UnitSlotEntry> readUnitList(const Family& family) {
        const TransferResult r = runJob(family.units->namesPlan(), false, false);
        if (r.outcome != TransferOutcome::Ready) {
            session_->link().LinkClose();
            throw CommandFailed("Contact lost while reading the place list: " + r.detail, kExitLost);
        }
        return decodeUnitList(engine_->buffer(), family);
    }

    // Reads back what the copy wrote and compares; a difference fails the copy.
    void verify() {
        const Family& family = *familyOfController(session_->identity().gDeviceType);
        const auto& ranges = engine_->writtenRanges();
        if (ranges.empty()) { // a sort may have moved everything written: nothing to compare
            verifying_ = false;
            verifySkipped_ = "the unit library sorts itself after the copy, which may move what was written";
            return;
        }
        ReadOperation read(session_->link());
        read.setSilenceTimeout(static_cast<Millis>(o_.session.timeoutSeconds * 1000.0));
        ProgressBar bar(!o_.json && isatty(STDERR_FILENO) == 1);
        std::optional<ReadOutcome> outcome;
        read.start(*family.read, verifyReadJob(*family.read, ranges), "Verify", bar, [&](const ReadOutcome& r) { outcome = r; });
        session_->setStopAction([&read] { read.cancel(); });
        session_->runUntil([&] { return outcome.has_value(); });
        session_->setStopAction({});
        if (session_->stopRequested() && (!outcome || !outcome->completed())) {
            interrupted("the copy into the controller is complete, its verify is not", engine_->sent());
        }
        if (!outcome->completed()) {
            verifyLost_ = outcome->detail.empty() ? "the read-back did not complete" : outcome->detail;
            return;
        }
        difference_ = firstDifference(family.memory.geometry, ranges, read.fileBytes());
    }

    void finish(const TransferResult& r, bool reentry) {
        int code = kExitSuccess;
        std::string message;
        switch (r.outcome) {
        case TransferOutcome::Ready:
            if (verifyLost_) {
                code = kExitLost;
                message = "Contact lost during the verify: " + *verifyLost_;
            } else if (difference_) {
                code = kExitMismatch;
                char values[64];
                std::snprintf(values, sizeof values, " (written 0x%02X, read back 0x%02X)", difference_->written,
                              difference_->found);
                message = "Verify found a difference at " + difference_->where + values + ".";
            }
            if (verifying_ && !verifyLost_) verified_ = !difference_.has_value();
            break;
        case TransferOutcome::Recontact:
            code = kExitRecontact;
            message = "The controller restarted into its loader; contact it again to run the upgrade.";
            break;
        case TransferOutcome::Lost:
            code = kExitLost;
            message = "Contact lost! " + r.detail;
            break;
        case TransferOutcome::Failed:
            code = kExitOther;
            message = r.detail;
            break;
        }
        if (r.outcome == TransferOutcome::Ready && !verifyLost_) {
            // A controller upgraded from its loader now runs its new firmware.
            if (isFirmwareKind(accepted_.kind)) session_->markFirmwareUsable();
            closeConnected();
        } else if (!reentry) {
            session_->link().LinkDropRts();
            session_->link().LinkClose();
        }
        if (verifySkipped_) std::cerr << "controller-cli: nothing verified: " << *verifySkipped_ << ".\n";
        if (o_.json) {
            report(code, message, r.sent);
        } else if (code == kExitSuccess) {
            std::cout << "Data copy ready!\n";
        } else if (code == kExitRecontact) {
            std::cout << "To update the device it is required to establish the contact again!\n";
        }
        if (code != kExitSuccess) throw CommandFailed(message, code);
    }

    const WriteOptions& o_;
    std::optional<ControllerSession> session_;
    bool connected_ = false;
    bool kindKnown_ = false;
    bool reported_ = false;
    std::unique_ptr<TransferEngine> engine_;
    std::vector<std::uint8_t> file_;
    AcceptedFile accepted_;
    CopyTarget target_;
    bool verifying_ = false;
    bool copying_ = false;          // the copy itself has started (not only the questions before it)
    std::int64_t sentBeforeStop_ = 0; // bytes the copy sent before a stop ended it
    std::optional<std::string> verifyLost_;
    std::optional<VerifyDifference> difference_;
    std::optional<bool> verified_;
    std::optional<std::string> verifySkipped_; // why --verify compared nothing
    std::optional<std::string> unitPlace_;     // a unit-library profile: "free" or "same name"
};

void setupWrite(CLI::App& app) {
    auto o = std::make_shared<WriteOptions>();
    CLI::App* command = app.add_subcommand("write", "Copy a data file or firmware image into the controller.");
    command->footer(kExitCodeHelp);
    addSessionOptions(*command, o->session, "Seconds without a handshake event that end the command (phases "
                                            "with a longer time-out of their own keep it)");
    command->add_option("file", o->file, "The .bin file to copy")->required();
    command->add_option("--place", o->place, "Unit slot to overwrite, or the numbered place (KV, Dorvik 12, Halcyra 8)");
    command->add_flag("--free-place", o->freePlace, "Copy a unit to the lowest free slot");
    command->add_option("--element", o->element, "Item number 1..32 (shapes to records of the 32U and 64U families)");
    command->add_flag("--verify", o->verify,
                      "Read back what a data copy wrote and compare (firmware, the unit-library controllers and "
                      "sorted unit copies are not read back; the output says so)");
    command->add_flag("--force", o->force, "Overwrite a profile of the same name (unit-library controllers)");
    command->add_flag("--json", o->json, "Print one JSON object");
    command->callback([o] {
        o->session.trace.otherFiles = {o->file};
        WriteRun(*o).run();
    });
}

const bool registered = registerCommand({"write", &setupWrite});

} // namespace
} // namespace ctl::cli
