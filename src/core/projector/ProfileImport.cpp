/*
 * Import picks a reader from two header bytes and the editor model, runs it on a copy of the
 * profile, fits the copy to the model and only then hands it to the caller. Export validates the
 * profile, builds the whole file in memory and writes it last. The functions taking a path add
 * file access around the ones that work on bytes.
 */
#include "core/projector/ProfileImport.h"

#include "core/files/Utf8Path.h"
#include "core/formats/FileIo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace ctl {
namespace {

constexpr ReaderChoice kNotRecognised{ImportStatus::NotRecognised, std::nullopt};
constexpr ReaderChoice kNoReader{ImportStatus::NoReader, std::nullopt};
constexpr ReaderChoice read(ProfileLayout layout) { return {ImportStatus::Imported, layout}; }

// One row per kind of file, one column per editor model (16, 20, 32 channels).
enum class FileClass { Classic, Digi32U, Digi64U, OtherOneProjector, Other };
struct DispatchRow {
    FileClass fileClass;
    ReaderChoice byModel[3];
};
// The order of the columns must match modelColumn(). A digi 64U file, for example, is read by the
// 16 and 32 channel models but not recognised by the 20 channel one.
constexpr DispatchRow kDispatch[] = {
    {FileClass::Classic, {read(ProfileLayout::Genius), read(ProfileLayout::Genius), kNotRecognised}},
    {FileClass::Digi32U, {read(ProfileLayout::Digi32U), read(ProfileLayout::Digi32U), read(ProfileLayout::Digi32U)}},
    {FileClass::Digi64U, {read(ProfileLayout::Digi64U), kNotRecognised, read(ProfileLayout::Digi64U)}},
    {FileClass::OtherOneProjector, {kNoReader, kNotRecognised, kNoReader}},
    {FileClass::Other, {kNotRecognised, kNotRecognised, kNotRecognised}},
};

// The device type matters only for the one-projector kind: kind 1 is Classic whatever the second
// byte says, while kind 12 with type 5 is Digi32U.
FileClass classify(std::uint8_t kind, std::uint8_t deviceType) {
    if (kind == kKindClassicProjector) return FileClass::Classic;
    if (kind != kKindOneProjector) return FileClass::Other;
    if (isDigi32UDeviceType(deviceType)) return FileClass::Digi32U;
    if (isDigi64UDeviceType(deviceType)) return FileClass::Digi64U;
    return FileClass::OtherOneProjector;
}

std::size_t modelColumn(ProfileModel model) {
    switch (model) {
    case ProfileModel::Channels16: return 0;
    case ProfileModel::Channels20: return 1;
    case ProfileModel::Channels32: return 2;
    }
    return 0;
}

bool endsWithNoCase(const std::string& text, const std::string& suffix) {
    // Needed before std::equal, which walks backwards over as many characters of text as the
    // suffix has and would run past its beginning.
    if (suffix.size() > text.size()) return false;
    return std::equal(suffix.rbegin(), suffix.rend(), text.rbegin(), [](char a, char b) {
        // std::tolower is undefined for negative values, which a plain char may hold for the bytes
        // of a UTF-8 name.
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

} // namespace

ReaderChoice chooseProfileReader(ProfileModel model, std::uint8_t kind, std::uint8_t deviceType) {
    const FileClass fileClass = classify(kind, deviceType);
    for (const auto& row : kDispatch)
        if (row.fileClass == fileClass) return row.byModel[modelColumn(model)];
    return kNotRecognised;
}

Result<ImportOutcome> importProfile(ProjectorProfile& profile, std::span<const std::uint8_t> bytes,
                                    const ImportOptions& options) {
    ImportOutcome outcome;
    // Both header bytes must exist, so at least 18 bytes are needed. The untouched outcome already
    // says NotRecognised, which is a normal result and not an error.
    if (bytes.size() <= kProfileDeviceTypeOffset || !signatureMatchesBytes(bytes)) return outcome;
    const ReaderChoice choice =
        chooseProfileReader(profile.model, bytes[kProfileKindOffset], bytes[kProfileDeviceTypeOffset]);
    outcome.status = choice.status;
    if (choice.status != ImportStatus::Imported) return outcome;
    outcome.layout = choice.layout;

    ProjectorProfile copy = profile;
    ProfileReadContext context{options.fileName, options.language, {}};
    // A reader may have changed part of the copy when it fails; returning here discards the copy.
    if (auto read = readProfileLayout(*choice.layout, bytes, copy, context); !read) return read.error();
    // What the editor does when it shows the lists again, then the model's limits.
    for (int ch = 1; ch <= copy.limits().maxChannels; ++ch) normalizePresetList(copy, ch);
    // Fitting notes are appended to those of the reader, so the user sees them in the order the
    // steps ran.
    for (auto& note : fitProfileToModel(copy)) context.notes.push_back(std::move(note));
    profile = std::move(copy);
    outcome.notes = std::move(context.notes);
    return outcome;
}

Result<ImportOutcome> importProfileFile(ProjectorProfile& profile, const std::string& path,
                                        Language language) {
    // The limit is 778 + 20 * 32 * 46 = 30218 bytes. A longer file is still imported from that
    // prefix, with a note added below.
    auto file = readFilePrefix(path, kLargestProfileFile);
    if (!file) return file.error();
    auto outcome = importProfile(profile, file->bytes, ImportOptions{path, language});
    if (outcome && file->longer) {
        outcome->notes.push_back("the file is longer than any profile layout (" + std::to_string(kLargestProfileFile) +
                                 " bytes); the bytes after that were not read");
    }
    return outcome;
}

Result<ProfileFileBytes> exportProfile(const ProjectorProfile& profile, FileDate date) {
    if (auto valid = validateProfile(profile); !valid) return valid.error();
    switch (profile.limits().layout) {
    case ProfileLayout::Digi32U: return writeDigi32ULayout(profile, date);
    case ProfileLayout::Genius: return writeGeniusLayout(profile, date);
    case ProfileLayout::Digi64U: return writeDigi64ULayout(profile, date);
    }
    return makeError("unknown profile layout");
}

Result<ProfileFileBytes> exportProfileFile(const ProjectorProfile& profile, const std::string& path,
                                           FileDate date) {
    auto file = exportProfile(profile, date);
    // A refused profile returns before the path is touched, so a file already there stays as it
    // was.
    if (!file) return file;
    if (auto written = writeFileReplacing(path, file->bytes); !written) return written.error();
    return file;
}

std::string savePathFor(const std::string& chosen, const std::string& extension) {
    std::error_code ec;
    // With the error code overload a failed lookup does not throw but counts as no such file. For
    // ".bin", "show.BIN" is kept, and "show" becomes "show.bin" unless a file "show" exists.
    if (std::filesystem::exists(pathFromUtf8(chosen), ec) || endsWithNoCase(chosen, extension)) return chosen;
    return chosen + extension;
}

} // namespace ctl
