// What one projector editor window holds besides its controls: the profile, the channel
// remembered by "Copy", and the profile as it was last created, imported or exported,
// so that Exit, New and an import can ask before unexported edits are lost. (The
// editor window asks; the editors of the original program never did.)
#pragma once

#include "core/common/Language.h"
#include "core/common/Result.h"
#include "core/projector/EditorModel.h"
#include "core/projector/ProfileImport.h"
#include "core/projector/ProjectorProfile.h"
#include "core/projector/QxfImport.h"

#include <string>

namespace ctl {

class ProfileEditorSession {
public:
    explicit ProfileEditorSession(ProfileModel model);

    ProjectorProfile& profile() { return profile_; }
    const ProjectorProfile& profile() const { return profile_; }
    const EditorTraits& traits() const { return editorTraitsOf(profile_.model); }

    // "New": the defaults, nothing copied.
    void newProfile();

    int clipboardChannel() const { return clipboard_; }
    void copyChannel(int channel);
    bool pasteEnabled() const { return clipboard_ != 0; }
    // Paste (moves or copies by model) or Move onto `channel`; the copied channel stays
    // remembered.
    void pasteOnto(int channel, PasteKind kind);

    // True when the profile differs from what was last created, imported from a profile
    // file or exported, and after a fixture definition import until the next export: the
    // fitted profile exists nowhere else.
    bool isModified() const { return unexportedFixture_ || profile_ != baseline_; }

    // The model's layout at exactly `path`, with channels left above the count as none.
    Result<ProfileFileBytes> exportTo(const std::string& path);
    Result<void> exportListingTo(const std::string& path) const;
    // A recognised file replaces what the layout carries; the copied channel is kept.
    Result<ImportOutcome> importFrom(const std::string& path, Language language);
    Result<QxfImportOutcome> importFixture(const std::string& path, const std::string& mode);

private:
    void markUnchanged() {
        baseline_ = profile_;
        unexportedFixture_ = false;
    }

    ProjectorProfile profile_;
    ProjectorProfile baseline_;
    int clipboard_ = 0;
    bool unexportedFixture_ = false;
};

} // namespace ctl
