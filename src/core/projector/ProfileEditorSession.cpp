/*
 * Keeps three things in step: the profile being edited, the baseline it is compared with and the
 * number of the copied channel. A successful profile export or import moves the baseline; a
 * listing export does not.
 */
#include "core/projector/ProfileEditorSession.h"

#include "core/projector/ProfileEditing.h"
#include "core/projector/ProfileListing.h"

namespace ctl {

ProfileEditorSession::ProfileEditorSession(ProfileModel model) : profile_(model), baseline_(model) {}

void ProfileEditorSession::newProfile() {
    clearProfile(profile_);
    clipboard_ = 0;
    markUnchanged();
}

void ProfileEditorSession::copyChannel(int channel) {
    // The clipboard holds a channel number, not contents, so a later paste takes the channel as it
    // stands then.
    if (copyEnabled(profile_) && channel >= 1 && channel <= profile_.channelCount) clipboard_ = channel;
}

void ProfileEditorSession::pasteOnto(int channel, PasteKind kind) {
    if (clipboard_ != 0) pasteChannel(profile_, clipboard_, channel, kind);
}

Result<ProfileFileBytes> ProfileEditorSession::exportTo(const std::string& path) {
    auto written = exportProfileFile(profileAsExported(profile_), path);
    if (written) markUnchanged();
    return written;
}

Result<void> ProfileEditorSession::exportListingTo(const std::string& path) const {
    return exportListingFile(profileAsExported(profile_), path);
}

Result<ImportOutcome> ProfileEditorSession::importFrom(const std::string& path, Language language) {
    auto outcome = importProfileFile(profile_, path, language);
    if (outcome && outcome->status == ImportStatus::Imported) markUnchanged();
    return outcome;
}

Result<QxfImportOutcome> ProfileEditorSession::importFixture(const std::string& path, const std::string& mode) {
    auto outcome = importQxfFile(profile_, path, mode);
    if (outcome) {
        clipboard_ = 0;
        markUnchanged();
        // Must follow markUnchanged(), which clears this flag; set before it, the fitted profile
        // would count as unmodified.
        unexportedFixture_ = true;
    }
    return outcome;
}

} // namespace ctl
