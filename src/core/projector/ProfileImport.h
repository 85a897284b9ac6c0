// Reading and writing whole profile files: the import dispatch (which reader each
// editor model uses for a file's kind and device type), all-or-nothing import, and the
// export of the model's own layout.
#pragma once

#include "core/common/Language.h"
#include "core/common/Result.h"
#include "core/projector/ProfileLayouts.h"
#include "core/projector/ProjectorProfile.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace ctl {

enum class ImportStatus {
    Imported,       // the file was read and the profile changed
    NotRecognised,  // the model has no reader for the file; nothing changed
    NoReader,       // a one-projector file of another controller; nothing changed
};

// What an editor model does with a file of this kind and device type.
struct ReaderChoice {
    ImportStatus status;
    std::optional<ProfileLayout> layout;  // set when status is Imported
};
ReaderChoice chooseProfileReader(ProfileModel model, std::uint8_t kind, std::uint8_t deviceType);

struct ImportOptions {
    std::string fileName;                  // for messages
    Language language = Language::English; // picks the genius name slot
};

struct ImportOutcome {
    ImportStatus status = ImportStatus::NotRecognised;
    std::optional<ProfileLayout> layout;
    std::vector<std::string> notes;  // what was fitted to the model, one line each
};

// Reads a profile file into `profile`. The file is read into a copy; only a file read
// without error changes `profile`, and fields the layout does not carry keep their
// values. A file without this tool's signature, or too short for the kind and device
// type bytes, is not recognised. An error leaves `profile` as it was.
Result<ImportOutcome> importProfile(ProjectorProfile& profile, std::span<const std::uint8_t> bytes,
                                    const ImportOptions& options);
Result<ImportOutcome> importProfileFile(ProjectorProfile& profile, const std::string& path,
                                        Language language);

// The file of the model's own layout. Refuses a profile that breaks the model's limits
// or invariants, or that the layout cannot hold, with a message saying why.
Result<ProfileFileBytes> exportProfile(const ProjectorProfile& profile, FileDate date = today());
// Writes that file at exactly `path` (replacing any file there only once the new one
// is complete).
Result<ProfileFileBytes> exportProfileFile(const ProjectorProfile& profile, const std::string& path,
                                           FileDate date = today());

// The name a save dialog's choice becomes: the chosen name when such a file exists or
// the name already ends with `extension` (".bin", ".txt"; compared without case),
// otherwise the name with the extension appended.
std::string savePathFor(const std::string& chosen, const std::string& extension);

// Largest profile file of any layout (a genius file with 20 lists of 32 entries).
inline constexpr std::size_t kLargestProfileFile = kGeniusListsOffset + 20 * 32 * kGeniusEntrySize;

} // namespace ctl
