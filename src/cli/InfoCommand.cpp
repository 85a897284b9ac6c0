// controller-cli info FILE... [--json] [--language hu|en|de|fr|nl]
//
// What a .bin file holds, as the file-to-device wizard would show it: signature, kind
// and type text, device type, version, date and comment; for a projector profile its
// layout, name, manufacturer and channel count; for a show its channel count.
#include "cli/CliCommand.h"

#include <CLI/CLI.hpp>

#include "cli/TerminalText.h"
#include "cli/JsonText.h"
#include "cli/LanguageOption.h"

#include "core/events/ShowFile.h"
#include "core/files/Utf8Path.h"
#include "core/link/DeviceTypes.h"
#include "core/projector/ProfileSummary.h"
#include "core/formats/DataFileHeader.h"
#include "core/families/DataFilePayload.h"
#include "core/formats/DataKind.h"
#include "core/formats/FileIo.h"
#include "core/copy/FileAcceptance.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <iostream>
#include <optional>

namespace ctl::cli {
namespace {

// Larger than any file of these formats (the biggest, a 64U all-data file, is 1.9 MB);
// a stray huge file is not read whole.
constexpr std::size_t kInspectLimit = 16u << 20;

// What inspect() found out about one file, kept apart from printing so that toJson() and
// printText() work from the same facts. An empty optional means the fact does not apply or could
// not be determined.
struct FileInfo {
    std::string path;
    DataFileHeader header;
    std::optional<std::string> typeText;
    std::optional<ProfileSummary> profile;
    std::optional<int> showChannelCount;
    std::optional<std::uint64_t> payloadBytes;         // data and profile files
    std::optional<std::uint64_t> expectedPayloadBytes; // when kind and device type have a layout
};

// Gives no count for a file that is not an accepted show, or one too short to hold the settings
// byte.
std::optional<int> showChannelCount(std::span<const std::uint8_t> bytes, const DataFileHeader& header) {
    if (!isAcceptedShowType(header.kind, header.deviceType)) return std::nullopt;
    const std::size_t at = areaFileOffset(show_area::kUnitSettings, 0);
    if (bytes.size() <= at) return std::nullopt;
    // The byte counts from zero, so 0 means 1 channel and 7 means 8, as long as the maximum is at
    // least 8. The remainder keeps any other byte within 1 to kShowMaxChannels.
    return bytes[at] % kShowMaxChannels + 1;
}

// Fails only when the file cannot be read or its header cannot be parsed. A wrong signature is not
// an error: it is reported in the result, and the payload sizes are then left empty.
Result<FileInfo> inspect(const std::string& path) {
    auto file = readFilePrefix(path, kInspectLimit);
    if (!file) return file.error();
    auto header = parseDataFileHeader(file->bytes, path);
    if (!header) return header.error();
    FileInfo info;
    info.path = path;
    info.header = std::move(*header);
    info.typeText = fileTypeText(info.header.kind, info.header.deviceType);
    info.profile = summarizeProfileFile(file->bytes);
    info.showChannelCount = showChannelCount(file->bytes, info.header);
    // Firmware files and files with a foreign signature get no payload size, so neither output
    // compares them with an expected one.
    if (info.header.signatureOk && !isFirmwareKind(info.header.kind)) {
        std::error_code ec;
        // When the file is longer than the prefix that was read, the byte count in memory would be
        // too small, so the size is asked of the file system. Should that fail, the payload size
        // stays empty and the other facts are still shown.
        const std::uint64_t size = file->longer ? std::filesystem::file_size(pathFromUtf8(path), ec) : file->bytes.size();
        if (!ec) info.payloadBytes = size - kDataFileHeaderSize;
        if (auto expected = expectedPayloadSize(info.header.kind, info.header.deviceType, path)) {
            info.expectedPayloadBytes = *expected;
        }
    }
    return info;
}

// Header date bytes that name a real day (two-digit year, month 1..12, day 1..31).
// Files that are not this tool's carry arbitrary bytes there.
bool isHeaderDate(const DataFileHeader& h) {
    // Years count from 0 to 99. The bytes 24, 5, 17 pass; 24, 0, 17 do not, since there is no
    // month 0.
    return h.year <= 99 && h.month >= 1 && h.month <= 12 && h.day >= 1 && h.day <= 31;
}

nlohmann::json toJson(const FileInfo& info, Language lang) {
    const DataFileHeader& h = info.header;
    nlohmann::json j;
    // A path may hold bytes that are not UTF-8, which a JSON string cannot carry.
    j["file"] = escapeInvalidUtf8(info.path);
    j["signatureOk"] = h.signatureOk;
    j["kind"] = h.kind;
    j["kindText"] = info.typeText ? nlohmann::json(*info.typeText) : nlohmann::json(nullptr);
    j["deviceType"] = h.deviceType;
    j["deviceTypeName"] = OperationTypeName(h.deviceType);
    j["version"] = versionText(h.versionMajor, h.versionMinor);
    // "date" is null when the bytes are no date, whereas "dateText" is written in either case, in
    // the chosen language.
    j["date"] = isHeaderDate(h) ? nlohmann::json(isoDateText(h.year, h.month, h.day)) : nlohmann::json(nullptr);
    j["dateText"] = dateText(h.year, h.month, h.day, lang);
    j["comment"] = h.comment;
    // The "profile" and "show" objects are left out when they do not apply, unlike the fields
    // above, which are present with null.
    if (info.profile) {
        j["profile"] = {{"layout", info.profile->layout},
                        {"name", info.profile->name},
                        {"manufacturer", info.profile->manufacturer ? nlohmann::json(*info.profile->manufacturer)
                                                                    : nlohmann::json(nullptr)},
                        {"channelCount", info.profile->channelCount}};
    }
    if (info.showChannelCount) j["show"] = {{"channelCount", *info.showChannelCount}};
    // The two sizes come as a pair: null for the expected one means that no size is known for this
    // kind and device type, and both are missing when the payload was not measured.
    if (info.payloadBytes) {
        j["payloadBytes"] = *info.payloadBytes;
        j["expectedPayloadBytes"] =
            info.expectedPayloadBytes ? nlohmann::json(*info.expectedPayloadBytes) : nlohmann::json(nullptr);
    }
    return j;
}

std::string channelsText(int count) { return std::to_string(count) + (count == 1 ? " channel" : " channels"); }

// Names and comments from the file, and the path itself, go through terminalText() before they
// reach the terminal, as their bytes can be anything.
void printText(const FileInfo& info, Language lang) {
    const DataFileHeader& h = info.header;
    std::cout << terminalText(info.path) << "\n";
    std::cout << "  Signature:   " << (h.signatureOk ? "matches" : "does not match (not a file of this tool)")
              << "\n";
    // The casts make the stream print a number even where the field is a character-sized type.
    std::cout << "  Kind:        " << int(h.kind) << " (" << info.typeText.value_or("unknown kind") << ")\n";
    std::cout << "  Device type: " << int(h.deviceType) << " (" << OperationTypeName(h.deviceType) << ")\n";
    std::cout << "  Version:     " << versionText(h.versionMajor, h.versionMinor) << "\n";
    std::cout << "  Date:       " << dateText(h.year, h.month, h.day, lang)
              << (isHeaderDate(h) ? "" : " (not a valid date)") << "\n";
    if (h.comment.empty()) {
        std::cout << "  Comment:     (none)\n";
    } else {
        std::cout << "  Comment:\n";
        for (const std::string& line : h.comment) std::cout << "    " << terminalText(line) << "\n";
    }
    if (info.payloadBytes) {
        std::cout << "  Payload:     " << *info.payloadBytes << " bytes";
        // Without an expected size the line ends after the byte count, with no verdict.
        if (info.expectedPayloadBytes) {
            if (*info.expectedPayloadBytes == *info.payloadBytes) {
                std::cout << ", as expected for this kind and device type";
            } else {
                std::cout << ", but " << *info.expectedPayloadBytes
                          << " bytes are expected for this kind and device type";
            }
        }
        std::cout << "\n";
    }
    if (info.profile) {
        std::cout << "  Profile:     " << info.profile->layout << " layout, name \"" << terminalText(info.profile->name)
                  << "\"";
        if (info.profile->manufacturer) {
            std::cout << ", manufacturer \"" << terminalText(*info.profile->manufacturer) << "\"";
        }
        std::cout << ", " << channelsText(info.profile->channelCount) << "\n";
    }
    if (info.showChannelCount) std::cout << "  Show:        " << channelsText(*info.showChannelCount) << "\n";
}

void setupInfo(CLI::App& app) {
    struct Options {
        std::vector<std::string> files;
        bool json = false;
        std::string language = "en";
    };
    // Shared with the callback, which runs after this function has returned; the parser writes
    // into the same object.
    auto options = std::make_shared<Options>();
    CLI::App* info = app.add_subcommand("info", "Show what .bin files hold: signature, kind, device type, "
                                                "version, date, comment, and profile or show details.");
    info->add_option("FILE", options->files, "Files to inspect")->required();
    info->add_flag("--json", options->json, "One JSON object per file (an array for several files)");
    info->add_option("--language", options->language, "Language of the type texts and the date")
        ->check(CLI::IsMember(languageCodeList()));
    info->callback([options] {
        const Language lang = languageFromCode(options->language).value_or(Language::English);
        // Set before the first inspect(), which asks for the type text without passing a language.
        setCurrentLanguage(lang);
        nlohmann::json all = nlohmann::json::array();
        int failed = 0;
        // Stays true until a file has been shown, so the blank line comes between two results and
        // not after a file that failed.
        bool first = true;
        for (const std::string& path : options->files) {
            auto info = inspect(path);
            // One file: its error is the command's one line.
            if (!info && options->files.size() == 1) throw CommandFailed(info.error().message);
            // With several files a bad one is reported on stderr and counted, and the others are
            // still inspected.
            if (!info) {
                std::cerr << "controller-cli: " << terminalText(info.error().message) << "\n";
                ++failed;
                continue;
            }
            if (options->json) {
                // Collected and written after the loop, so that the output is a single JSON
                // document.
                all.push_back(toJson(*info, lang));
            } else {
                if (!first) std::cout << "\n";
                printText(*info, lang);
            }
            first = false;
        }
        if (options->json && !all.empty()) {
            // Every text is UTF-8 already; replacing, should one not be, keeps the others' results.
            const auto& shown = options->files.size() == 1 ? all[0] : all;
            std::cout << shown.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        }
        // Thrown last, so the results of the readable files are already out. Three files with one
        // unreadable give "1 of 3 files could not be read".
        if (failed > 0) {
            throw CommandFailed(std::to_string(failed) + " of " + std::to_string(options->files.size()) +
                                " files could not be read");
        }
    });
}

// Registers the command as a side effect of initialising the constant.
const bool infoCommandRegistered = registerCommand({"info", &setupInfo});

} // namespace
} // namespace ctl::cli
