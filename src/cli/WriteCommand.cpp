// controller-cli write --port P FILE [--place N | --free-place] [--element N]
//                      [--baud R] [--verify] [--json] [--timeout S] [--force]
//                      [--retries N] [--resume]
//
// A lost line is contacted again up to --retries times, and a data copy goes on from
// its family's restart point; one that still ends lost, or is interrupted, keeps its
// journal in the state folder, and the same command with --resume goes on from it (to
// the place the first run chose). Firmware never resumes.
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

#include <CLI/CLI.hpp>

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
#include "core/common/MessageTexts.h"
#include "core/files/Utf8Path.h"
#include "core/formats/DataFileHeader.h"
#include "core/formats/DataKind.h"
#include "core/formats/FileIo.h"
#include "core/copy/FileToDevice.h"
#include "core/copy/LineRetry.h"
#include "core/copy/PlaceLists.h"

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
    int retries = kDefaultRetries;
    bool resume = false;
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
        session_.emplace(withContactTime(o_.session));
        auto read = readFilePrefix(o_.file, kLargestFile);
        if (!read) throw CommandFailed(read.error().message, kExitOther);
        if (read->longer) throw CommandFailed("\"" + o_.file + "\" is larger than any file this tool copies.", kExitRefused);
        std::vector<std::uint8_t> file = std::move(read->bytes);
        const std::string name = utf8FromPath(pathFromUtf8(o_.file).filename());
        // The file's own refusals, before the port is opened.
        if (!hasCopyableName(name)) refuse(Tx(msgFileRefused, {name, nameRefusal(name)}));
        if (!signatureMatchesBytes(file)) refuse(Tx(msgFileRefused, {name, Tx(msgNoSignature)}));
        if (o_.place && o_.freePlace) refuse("--place and --free-place exclude each other.");
        if (o_.place && (*o_.place < 1 || *o_.place > 0xFFFF)) refuse("--place must be 1 to 65535.");
        if (o_.element && (*o_.element < 1 || *o_.element > 32)) refuse("--element must be 1 to 32.");
        if (!IsLinkBaudRate(o_.session.baud)) refuse("--baud must be one of 2400, 9600, 19200, 38400, 57600, 115200.");
        if (o_.retries < 0) refuse("--retries must be 0 or more.");

        session_->connect();
        connected_ = true;
        copy_.emplace(session_->connection());
        copy_->setTimeouts({static_cast<Millis>(o_.session.timeoutSeconds * 1000.0), true});
        copy_->setRetries(o_.retries);
        auto accepted = copy_->choose(name, std::move(file));
        if (!accepted) refuseConnected(accepted.error().message);
        kind_ = accepted->kind;
        if (o_.resume) {
            resumeTarget();
        } else {
            chooseTarget(*accepted);
        }
        ProgressBar bar(!o_.json && isatty(STDERR_FILENO) == 1, session_->loop());
        std::optional<CopyOutcome> outcome;
        copy_->copy({target_, o_.verify, o_.resume}, bar, [&](const CopyOutcome& o) { outcome = o; });
        wait([&] { return outcome.has_value(); }, [&] { return outcome && outcome->ready(); },
             [&] { return outcome ? outcome->sent : 0; },
             [&] {
                 if (outcome && outcome->duringVerify) return std::string("the copy into the controller is complete, its verify is not");
                 return "the copy into the controller is incomplete" + keptText(outcome ? &*outcome : nullptr);
             });
        finish(*outcome);
    }

    [[noreturn]] void refuse(const std::string& reason) { throw CommandFailed(reason, kExitRefused); }
    [[noreturn]] void refuseConnected(const std::string& reason) {
        session_->disconnect();
        refuse(reason);
    }

    // The one --json object: the outcome of `code`, and for a failure its reason.
    void report(int code, const std::string& reason, std::int64_t bytesSent) {
        reported_ = true;
        nlohmann::json j;
        j["outcome"] = outcomeOf(code);
        if (code != kExitSuccess) j["reason"] = reason;
        j["kind"] = kind_ ? nlohmann::json(*kind_) : nlohmann::json(nullptr);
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
        j["retries"] = retries_;
        j["resumedFrom"] = resumedFrom_;
        std::cout << j.dump(2) << "\n";
    }

    // Runs the loop until `done`; a stop cancels the job, and a job a stop cut short
    // ends the command as interrupted.
    void wait(const std::function<bool()>& done, const std::function<bool()>& ready,
              const std::function<std::int64_t()>& sent, const std::function<std::string()>& what) {
        session_->setStopAction([this] { copy_->cancel(); });
        session_->runUntil(done);
        // A cancelled copy ends once the byte in hand is over; its outcome says what it
        // kept for --resume.
        if (session_->stopRequested() && !done()) session_->loop().runUntil(done, kStopGrace);
        session_->setStopAction({});
        if (session_->stopRequested() && !ready()) {
            sentBeforeStop_ = sent();
            session_->throwInterrupted(what());
        }
    }

    // The place the options give, checked against the place page's list.
    void chooseTarget(const AcceptedFile& accepted) {
        const std::uint8_t kind = accepted.kind;
        const PlaceList places = copy_->placeList();
        const bool anyPlace = o_.place || o_.freePlace || o_.element;
        if (places == PlaceList::FreePlaceCheck) { // the unit library checks room and name itself
            if (anyPlace) refuseConnected("A file of kind " + std::to_string(kind) + " has no place to choose.");
            checkFreePlace(readPlaces("Contact lost while asking for a free place: "));
            return;
        }
        if (!accepted.needsPlace) {
            if (anyPlace) refuseConnected("A file of kind " + std::to_string(kind) + " has no place to choose.");
            return;
        }
        if (places == PlaceList::Items) {
            if (!o_.element) refuseConnected("A one-item file for this controller needs --element N (1 to 32).");
            if (o_.place || o_.freePlace) refuseConnected("Items of this controller are placed with --element, not --place.");
            target_.element = *o_.element;
            return;
        }
        if (o_.element) refuseConnected("--element applies to the items of the 32U and 64U families only.");
        if (places != PlaceList::Units) { // the numbered places
            if (!o_.place) refuseConnected("This file needs --place N.");
            target_.place = *o_.place;
            return;
        }
        if (!o_.place && !o_.freePlace) refuseConnected("A one-unit file needs --place N or --free-place.");
        const PlaceChoices units = readPlaces("Contact lost while reading the place list: ");
        if (o_.freePlace) {
            if (!units.freeSlot) refuseConnected("The controller has no free unit slot.");
            target_.place = *units.freeSlot;
        } else {
            if (!unitSlotSelectable(units.units, *o_.place)) {
                refuseConnected("Slot " + std::to_string(*o_.place) + " is not one the place list offers for overwriting "
                                "(an occupied slot other than the list's first entry).");
            }
            target_.place = *o_.place;
        }
    }

    // A resumed copy goes to the place the first run chose (a free place is not chosen
    // again: the first run may have filled it), with the same options.
    void resumeTarget() {
        const auto journal = copy_->interruptedCopy();
        if (!journal) refuseConnected(Tx(msgResumeRefused, {Tx(msgNoCopyToResume)}));
        const auto otherOptions = [&](const std::string& where) {
            refuseConnected(Tx(msgResumeRefused, {Tx(msgCopyOtherOptions, {where})}));
        };
        const std::string kind = "A file of kind " + std::to_string(journal->kind);
        if (o_.place && journal->place == 0) refuseConnected(kind + " has no place to choose.");
        if (o_.element && journal->element == 0) refuseConnected(kind + " has no element to choose.");
        if (o_.place && *o_.place != journal->place) otherOptions("place " + std::to_string(journal->place));
        if (o_.element && *o_.element != journal->element) otherOptions("element " + std::to_string(journal->element));
        if (o_.verify != journal->verify) {
            refuseConnected(Tx(msgResumeRefused, {Tx(journal->verify ? msgCopyWasVerified : msgCopyWasNotVerified)}));
        }
        target_ = {journal->place, journal->element, journal->nameSlot};
        if (copy_->placeList() == PlaceList::FreePlaceCheck) unitPlace_ = "as before";
    }

    // ", N of M bytes copied; run the same command with --resume to continue", or nothing.
    static std::string keptText(const CopyOutcome* o) {
        if (!o || !o->journalKept) return {};
        return "; " + Tx(msgCopyKept, {std::to_string(o->keptBytes), std::to_string(o->totalBytes)});
    }

    PlaceChoices readPlaces(const std::string& lostMessage) {
        SilentTransferView quiet;
        std::optional<Result<PlaceChoices>> places;
        copy_->fetchPlaces(quiet, [&](const Result<PlaceChoices>& p) { places = p; });
        wait([&] { return places.has_value(); }, [&] { return places && places->ok(); }, [] { return 0; },
             [] { return "nothing was copied"; });
        if (!places->ok()) throw CommandFailed(lostMessage + places->error().message, kExitLost);
        return **places;
    }

    // No free place refuses the file; a profile of the same name is overwritten only
    // with --force.
    void checkFreePlace(const PlaceChoices& places) {
        const FreePlaceAnswer& answer = *places.freePlace;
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
    }

    void finish(const CopyOutcome& o) {
        using K = CopyOutcome::Kind;
        if (o.refused) refuseConnected(o.detail);
        int code = kExitSuccess;
        std::string message;
        verifySkipped_ = o.nothingVerified;
        verified_ = o.verified;
        retries_ = o.retries;
        resumedFrom_ = o.resumedFrom;
        if (!o.notice.empty()) std::cerr << "controller-cli: " << o.notice << "\n";
        switch (o.kind) {
        case K::Ready: break;
        case K::Mismatch: {
            code = kExitMismatch;
            char values[64];
            std::snprintf(values, sizeof values, " (written 0x%02X, read back 0x%02X)", o.difference->written,
                          o.difference->found);
            message = "Verify found a difference at " + o.difference->where + values + ".";
            break;
        }
        case K::Recontact:
            code = kExitRecontact;
            message = "The controller restarted into its loader; contact it again to run the upgrade.";
            break;
        case K::Lost:
            code = kExitLost;
            message = (o.duringVerify ? "Contact lost during the verify: " : "Contact lost! ") + o.detail;
            if (o.journalKept) message += " " + Tx(msgCopyKept, {std::to_string(o.keptBytes), std::to_string(o.totalBytes)}) + ".";
            break;
        case K::Cancelled:
        case K::Failed:
            code = kExitOther;
            message = o.detail;
            break;
        }
        // The command ends the contact a copy kept.
        if (o.kind == K::Ready || o.kind == K::Mismatch) session_->disconnect();
        if (verifySkipped_) std::cerr << "controller-cli: nothing verified: " << *verifySkipped_ << ".\n";
        if (o_.json) {
            report(code, message, o.sent);
        } else if (code == kExitSuccess) {
            std::cout << "Data copy ready!\n";
        } else if (code == kExitRecontact) {
            std::cout << "To update the device it is required to establish the contact again!\n";
        }
        if (code != kExitSuccess) throw CommandFailed(message, code);
    }

    const WriteOptions& o_;
    std::optional<ControllerSession> session_;
    std::optional<FileToDevice> copy_;
    bool connected_ = false;
    bool reported_ = false;
    std::int64_t sentBeforeStop_ = 0;
    std::optional<std::uint8_t> kind_;
    CopyTarget target_;
    std::optional<bool> verified_;
    std::optional<std::string> verifySkipped_; // why --verify compared nothing
    std::optional<std::string> unitPlace_;     // a unit-library profile: "free" or "same name"
    int retries_ = 0;
    std::uint64_t resumedFrom_ = 0;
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
    command->add_option("--retries", o->retries,
                        "Contacts made again after a lost line, each polling for --timeout seconds (0: none)")
        ->capture_default_str();
    command->add_flag("--resume", o->resume,
                      "Go on from the journal of an interrupted copy of FILE into this controller (same options)");
    command->callback([o] {
        o->session.trace.otherFiles = {o->file};
        WriteRun(*o).run();
    });
}

const bool writeCommandRegistered = registerCommand({"write", &setupWrite});

} // namespace
} // namespace ctl::cli
