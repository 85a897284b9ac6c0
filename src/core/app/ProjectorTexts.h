// The projector editors' own five-language text table. Its first seven entries are the
// about-box texts shared with the main table, with the same strings.
#pragma once

#include "core/app/Texts.h"

#include <cstdint>
#include <string>

namespace ctl {

// One enumerator per table entry, in table order (value = entry number - 1).
enum ProjectorText : std::uint16_t {
    ptxController,                    // 1
    ptxSoftware,
    ptxVersion,
    ptxDistributor,
    ptxWeb,
    ptxEmail,
    ptxVisitHomepage,
    ptxProjector,
    ptxChannels,
    ptxPresets,                       // 10
    ptxChannelsOrderForSliders,
    ptxName,
    ptxChNr,
    ptxManufacturer,
    ptxComment,
    ptxSpecial,
    ptxFrom,
    ptxTo,
    ptxValueInPercent,
    ptxOpen,                          // 20
    ptxClose,
    ptxOn,
    ptxOff,
    ptxActive,
    ptxFile,
    ptxSetup,
    ptxLanguage,
    ptxAbout,
    ptxExit,
    ptxNew,                           // 30
    ptxExportToFile,
    ptxImportFromFile,
    ptxOpenProjectorFromFile,
    ptxSaveProjectorToFile,
    ptxCopy,
    ptxPaste,
    ptxMove,
    ptxForAllChannels,                // 38
    ptxImportFixture,
    ptxProfileChanged,                // 40
    ptxDiscard,
    ptxCancel,
    ptxImportNotes,
    ptxMode,
    ptxNotAProfile,
    kProjectorTextCount
};

const TextEntry& textEntry(ProjectorText id);

// The entry's string in the current language (currentLanguage()), English where empty.
std::string Tx(ProjectorText id);
// The entry's string in the given language, English where empty.
std::string Tx(ProjectorText id, Language lang);

} // namespace ctl
