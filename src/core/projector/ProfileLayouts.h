// The three profile file layouts, byte for byte: one writer each (for the model that
// owns the layout) and one reader each, which reads into the profile of whichever
// editor model is given and fits what it reads to that model.
//
// Readers change the profile they are given even when they fail part way; callers that
// need all-or-nothing (importProfile) hand them a copy.
#pragma once

#include "core/common/Language.h"
#include "core/common/Result.h"
#include "core/projector/ProjectorProfile.h"
#include "core/formats/DataFileHeader.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ctl {

inline constexpr std::size_t kDigi32UFileSize = 2432;
inline constexpr std::size_t kDigi64UFileSize = 2168;
inline constexpr std::size_t kGeniusListsOffset = 778;
inline constexpr std::size_t kGeniusEntrySize = 46;

struct ProfileReadContext {
    std::string fileName;                  // for error messages
    Language language = Language::English; // picks the genius name slot
    std::vector<std::string> notes;        // what the reader fitted to the model
};

struct ProfileFileBytes {
    std::vector<std::uint8_t> bytes;
    bool commentCut = false;  // the comment did not fit the header and was cut
};

// Writers refuse a profile of another model, and a profile the layout cannot hold (the
// error says how many entries there are and how many fit).
Result<ProfileFileBytes> writeDigi32ULayout(const ProjectorProfile& profile, FileDate date);
Result<ProfileFileBytes> writeGeniusLayout(const ProjectorProfile& profile, FileDate date);
Result<ProfileFileBytes> writeDigi64ULayout(const ProjectorProfile& profile, FileDate date);

Result<void> readDigi32ULayout(std::span<const std::uint8_t> bytes, ProjectorProfile& profile,
                               ProfileReadContext& context);
Result<void> readGeniusLayout(std::span<const std::uint8_t> bytes, ProjectorProfile& profile,
                              ProfileReadContext& context);
Result<void> readDigi64ULayout(std::span<const std::uint8_t> bytes, ProjectorProfile& profile,
                               ProfileReadContext& context);

// The reader of a layout, for any editor model.
Result<void> readProfileLayout(ProfileLayout layout, std::span<const std::uint8_t> bytes,
                               ProjectorProfile& profile, ProfileReadContext& context);

// The editor model that writes a layout.
ProfileModel modelWritingLayout(ProfileLayout layout);

} // namespace ctl
