// controller-cli read --port P --group G [--item N] [--comment LINE]... -o FILE
//                     [--force] [--json] [--timeout S] [--baud RATE] [--retries N] [--resume]
//
// Copies data from the controller into a file, as the save wizard does: the group
// (all-data, units, shapes, programs, sequences, presets, records) and --item (absent:
// all items) decide the kind. The file is written only once every byte is in, so a
// cancelled or failed read leaves no FILE and an existing FILE unchanged.
//
// A lost line is contacted again up to --retries times (each try polls for --timeout
// seconds), and the read goes on where it stood. A read that still ends lost, or is
// interrupted, keeps its bytes in FILE.partial and FILE.partial.json; the same command
// with --resume goes on from them.
//
// Exit codes (ExitCodes.h): 0 saved; 2 group or item not offered, FILE exists without
// --force, or --resume refused (the partial files are left alone); 3 lost contact after
// the last retry, or the controller silent for --timeout seconds (what was read is
// kept); 130 on Ctrl-C, SIGTERM or SIGHUP (the contact is ended, what was read is kept);
// 1 any other error (port, file).
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/ControllerSession.h"
#include "cli/ExitCodes.h"
#include "cli/ProgressBar.h"

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <optional>

#include "core/common/MessageTexts.h"
#include "core/copy/DeviceToFile.h"
#include "core/copy/LineRetry.h"

namespace ctl::cli {
namespace {

constexpr int kExitSaved = kExitSuccess;
constexpr int kExitFailure = kExitOther;

struct ReadOptions {
    SessionOptions session;
    std::string group;
    std::optional<int> item;
    std::vector<std::string> comment;
    std::string output;
    bool force = false;
    bool json = false;
    int retries = kDefaultRetries;
    bool resume = false;
};

struct Report {
    std::string outcome = "refused";
    std::optional<int> kind;
    std::optional<int> deviceType;
    std::optional<int> item;
    std::size_t bytes = 0;
    int retries = 0;
    std::uint64_t resumedFrom = 0;
};

template <typename T>
nlohmann::json orNull(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// Prints the --json object, then ends with `exitCode` (a failure also gets its line on stderr).
void finish(const ReadOptions& options, const Report& report, int exitCode, const std::string& message = {}) {
    if (options.json) {
        nlohmann::json j;
        j["outcome"] = report.outcome;
        j["kind"] = orNull(report.kind);
        j["deviceType"] = orNull(report.deviceType);
        j["group"] = options.group;
        j["item"] = orNull(report.item);
        j["bytes"] = report.bytes;
        j["file"] = options.output;
        j["retries"] = report.retries;
        j["resumedFrom"] = report.resumedFrom;
        std::cout << j.dump(2) << "\n";
    } else if (exitCode == kExitSaved) {
        std::cout << "Saved " << report.bytes << " bytes to " << options.output << "\n";
    }
    if (exitCode != kExitSaved) throw CommandFailed(message, exitCode);
}

// Runs the loop until `done`; a stop cancels the running read.
void runCancellable(ControllerSession& session, DeviceToFile& saver, const std::function<bool()>& done) {
    session.setStopAction([&saver] { saver.cancel(); });
    session.runUntil(done);
    session.setStopAction({});
}

std::string capitalised(std::string text) {
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

// What was kept of a read that did not finish: "N of M bytes kept; run the same
// command with --resume to continue", or that nothing was saved.
std::string keptText(const SaveOutcome* outcome) {
    if (!outcome || outcome->keptBytes == 0) return "nothing was saved";
    return Tx(msgPartialKept, {std::to_string(outcome->keptBytes), std::to_string(outcome->totalBytes)});
}

// After a stop: the contact is ended, the report says so, and the command exits 130
// (finish() throws).
void finishInterrupted(ControllerSession& session, const ReadOptions& options, Report& report,
                       const SaveOutcome* outcome = nullptr) {
    const std::string ended = session.endAfterStop();
    report.outcome = "cancelled";
    finish(options, report, kExitInterrupted, "Interrupted; " + keptText(outcome) + ". " + ended);
}

void runRead(const ReadOptions& options) {
    Report report;
    const auto group = groupFromCliName(options.group);
    if (!group) {
        finish(options, report, kExitRefused,
               "Unknown group \"" + options.group +
                   "\"; the groups are all-data, units, shapes, programs, sequences, presets and records.");
    }
    report.item = options.item;
    // The output is tried before the contact, so that a name the system refuses does
    // not throw an hour's read away at its last step.
    if (auto usable = checkSaveTarget(options.output, {}, ExistingTarget::Replace); !usable) {
        finish(options, report, kExitFailure, usable.error().message);
    }
    if (options.retries < 0) finish(options, report, kExitRefused, "--retries must be 0 or more.");
    if (saveWouldReplaceAFile(options.output) && !options.force) {
        finish(options, report, kExitRefused, options.output + " exists; give --force to replace it.");
    }
    // Without --force no file is replaced, also not one that appears during the read.
    const ExistingTarget existing = options.force ? ExistingTarget::Replace : ExistingTarget::Keep;

    // --timeout is the silence allowed during the read; finding the controller may take
    // longer (polling at two rates), so the contact gets at least its usual 10 s.
    ControllerSession session(withContactTime(options.session));
    try {
        session.connect();
    } catch (const CommandFailed& failed) {
        report.outcome = failed.exitCode() == kExitInterrupted ? "cancelled"
                         : failed.exitCode() == kExitLost     ? "lost"
                                                              : "failed";
        finish(options, report, failed.exitCode(), failed.what());
    }
    const Identity& identity = session.identity();
    const SaveDevice device{identity.gDeviceType, identity.gManufacturerCode};
    report.deviceType = device.deviceType;

    TransferEngine read(session.link());
    DeviceToFile saver(read, {static_cast<Millis>(options.session.timeoutSeconds * 1000), false}, &session.connection());
    saver.setRetries(options.retries);
    ProgressBar bar(!options.json && isatty(STDERR_FILENO), session.loop());

    SaveRequest request{device, *group, std::nullopt, options.comment, options.output, existing};
    request.resume = options.resume;
    if (options.item) request.item = ReadItem{*options.item, 0};
    const auto kind = requestKind(request);
    if (!kind) {
        session.disconnect();
        finish(options, report, kExitRefused, kind.error().message);
    }
    report.kind = kindCode(*kind);

    // One item: it must be in the group's list, which also gives its step count (a
    // resumed read has it from its journal).
    if (options.item && !options.resume) {
        std::optional<Result<GroupItemList>> list;
        auto fetched = saver.fetchItemList(device, *group, bar, [&](const auto& r) { list = r; });
        if (fetched) runCancellable(session, saver, [&] { return list.has_value(); });
        if (session.stopRequested()) finishInterrupted(session, options, report);
        const std::string failure = !fetched ? fetched.error().message : !list->ok() ? list->error().message : "";
        if (!failure.empty()) {
            report.outcome = "lost";
            finish(options, report, kExitLost, failure);
        }
        request.item = list->value().readItem(*options.item);
        if (!request.item) {
            session.disconnect();
            finish(options, report, kExitRefused,
                   "The controller has no " + std::string(groupCliName(*group)) + " item " +
                       std::to_string(*options.item) + ".");
        }
    }

    std::optional<SaveOutcome> outcome;
    if (auto started = saver.save(request, bar, [&](const SaveOutcome& o) { outcome = o; }); !started) {
        session.disconnect();
        finish(options, report, kExitRefused, started.error().message);
    }
    runCancellable(session, saver, [&] { return outcome.has_value(); });
    report.retries = outcome->retries;
    report.resumedFrom = outcome->resumedFrom;
    if (!outcome->notice.empty()) std::cerr << "controller-cli: " << outcome->notice << "\n";
    if (outcome->kind == SaveOutcome::Kind::Cancelled) finishInterrupted(session, options, report, &*outcome);
    // A silent controller would not complete the disconnect: the port just closes. A
    // stop that came after the last byte leaves the saved file as it is.
    if (outcome->kind != SaveOutcome::Kind::Lost) session.disconnect();

    report.bytes = outcome->bytes;
    switch (outcome->kind) {
    case SaveOutcome::Kind::Saved:
        report.outcome = "saved";
        finish(options, report, kExitSaved);
        if (outcome->commentCut) std::cerr << "controller-cli: the comment did not fit and was shortened\n";
        return;
    case SaveOutcome::Kind::Cancelled: return; // above
    case SaveOutcome::Kind::Lost:
        report.outcome = "lost";
        finish(options, report, kExitLost, outcome->detail + " " + capitalised(keptText(&*outcome)) + ".");
        return;
    case SaveOutcome::Kind::WriteFailed:
        report.outcome = "lost";
        finish(options, report, kExitFailure, outcome->detail);
        return;
    }
}

void setupRead(CLI::App& app) {
    auto options = std::make_shared<ReadOptions>();
    CLI::App* command = app.add_subcommand("read", "Copy data from a controller into a file.");
    command->footer(kExitCodeHelp);
    addSessionOptions(*command, options->session,
                      "Seconds of silence (no handshake) after which the controller counts as lost");
    command->add_option("--group", options->group,
                        "all-data, units, shapes, programs, sequences, presets or records")
        ->required();
    command->add_option("--item", options->item, "Item number; absent: all items of the group")
        ->check(CLI::PositiveNumber);
    command->add_option("--comment", options->comment, "A comment line for the file header (repeatable)")
        ->allow_extra_args(false);
    command->add_option("-o,--output", options->output, "The file to write")->required();
    command->add_flag("--force", options->force, "Replace FILE if it exists");
    command->add_flag("--json", options->json, "Print one JSON object");
    command->add_option("--retries", options->retries,
                        "Contacts made again after a lost line, each polling for --timeout seconds (0: none)")
        ->capture_default_str();
    command->add_flag("--resume", options->resume,
                      "Go on from FILE.partial of an earlier read (same --group, --item, -o and --comment)");
    command->callback([options] {
        options->session.trace.otherFiles = {options->output};
        runRead(*options);
    });
}

const bool readCommandRegistered = registerCommand({"read", &setupRead});

} // namespace
} // namespace ctl::cli
