// The main five-language text table: every caption, hint, list entry and message of
// the program outside the projector editors. Each entry holds one string per language.
// The French and Dutch columns have gaps; where a string is empty the English one is
// shown (Tx falls back), so that no menu, label or button is left without a caption.
#pragma once

#include "core/app/Language.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace ctl {

// One text in the five languages, indexed by languageColumn(Language).
struct TextEntry {
    std::array<std::string_view, kLanguageCount> text;
};

// One enumerator per table entry, in table order (value = entry number - 1).
enum MainText : std::uint16_t {
    txtController,                    // 1
    txtSoftware,
    txtVersion,
    txtDistributor,
    txtWeb,
    txtEmail,
    txtVisitHomepage,
    txtFile,
    txtType,
    txtSetup,                         // 10
    txtContact,
    txtLanguage,
    txtCommunication,
    txtContactEstablishing,
    txtCopyFileToDevice,
    txtCopyDeviceToFile,
    txtContactInterrupt,
    txtHelp,
    txtDeviceInformation,
    txtAbout,                         // 20
    txtExit,
    txtDeviceType,
    txtProducingDate,
    txtSerialNumber,
    txtSoftwareVersion,
    txtProductionDate,
    txtAskingForInformation,
    txtAskingForInfoInProgress,
    txtDataCopyFromDeviceInProgress,
    txtDataCopyFromDevice,            // 30
    txtDataCopyToDeviceInProgress,
    txtPleaseWait,
    txtEstimatedTime,
    txtDataColon,                     // "Data:" (a caption with its colon)
    txtSummary,
    txtNotification,
    txtNotConnected,
    txtContactOk,
    txtCancel,
    txtNext,                          // 40
    txtPrevious,
    txtSave,
    txtAgain,
    txtCopy,
    txtClose,
    txtPath,
    txtDate,
    txtComment,
    txtVersion2,                      // "Version" again: the summary caption of the copy wizards
    txtDestination,                   // 50
    txtOk,
    txtYes,
    txtNo,
    txtAbort,
    txtRemarkNoContact,
    txtRemarkNotUpdateable,
    txtRemarkUpdateNeeded,
    txtRemarkUpdateable,
    txtHintContact,
    txtHintDisconnect,                // 60
    txtDownloadError,
    txtCheckCommunication,
    txtContactInProcess,
    txtSwitchOn,
    txtContactError,
    txtCheckAndRetry,
    txtContactTerminated,
    txtNoMoreFreePlace,
    txtStopDownload,
    txtNoMoreFreeEffect,              // 70
    txtProjectorSameNameExists,
    txtContinueOverwritingProjector,
    txtDataCopyToDevice,
    txtFileChoosingInPc,
    txtPlaceChoosingInDevice,
    txtNoFileSelectedOrNotCopiable,
    txtSelectedFileCanBeCopied,
    txtCheckDataPressCopy,
    txtUpdateNeedsNewContact,
    txtClickCloseAndRestart,          // 80
    txtContactLostRestart,
    txtDataCopyReady,
    txtClickAgainOrCancel,
    txtSoftwareUpdate,
    txtAllData,
    txtFullProjectorLibrary,
    txtOneProjector,
    txtAllShape,
    txtOneShape,
    txtAllProgram,                    // 90
    txtOneProgram,
    txtAllSequence,
    txtOneSequence,
    txtAllPreset,
    txtOnePreset,
    txtAllRecord,
    txtOneRecord,
    txtSoftwareUpdate2,               // "Software update" again, closing the data-kind names; same strings
    txtSelectPlaceOrCopyToFree,
    txtSelectPlaceNoFreePlace,        // 100
    txtToFreePlace,
    txtChosenPlaceOverwritten,
    txtCopyToFreePlace,
    txtFree,
    txtSelectPlaceOrFree,
    txtSelectGroup,
    txtSelectItem,
    txtSelectPathAndFilename,
    txtYouCouldWriteComments,
    txtDataHadSaved,                  // 110
    txtDataSavingInterrupted,
    txtNoGroupSelected,
    txtNoElementSelected,
    txtAllKindOfControllerData,
    txtOneOrAllUnitData,
    txtShapesReadFromController,
    txtProgramsReadFromController,
    txtSequencesReadFromController,
    txtPresetsReadFromController,
    txtRecordsReadFromController,     // 120
    txtAllUnitDataWillSave,
    txtAllShapesReadFromController,
    txtAllProgramReadFromController,
    txtAllSequenceReadFromController,
    txtAllPresetsReadFromController,
    txtAllRecordsReadFromController,
    txtSelectedUnitDataWillSave,
    txtSelectedShapeReadFromController,
    txtSelectedProgramReadFromController,
    txtSelectedSequenceReadFromController, // 130
    txtSelectedPresetReadFromController,
    txtSelectedRecordReadFromController,
    txtNoInstalledUnit,
    txtNoShapeInController,
    txtNoProgramInController,
    txtNoSequenceInController,
    txtNoPresetInController,
    txtNoRecordInController,
    txtDataWillSaveOnPath,
    txtCommentHelpsIdentify,          // 140
    txtCheckDataPressSave,
    txtGroup,
    txtEvent,
    txtProjectorLibrary,
    txtNr,
    txtName,
    txtSceneNr,
    txtCopyAll,
    txtInfo,
    txtCompatibleDevices,             // 150
    txtContactAbort,
    txtContactActive,
    txtAbortConnection,
    txtWarning,
    txtCommSetup,
    txtPort,
    txtSpeed,
    txtDataDownload,
    txtSavingData,
    txtDataDownloadingInProgress,     // 160
    txtDataSavingInProgress,
    txtDownloadReady,
    txtNoFreePlaceDeleteFirst,
    txtNoFreeEffectNameDeleteFirst,
    txtSimilarProjectorExists,
    txtNoSimilarProjectorFreePlace,
    txtTools,
    txtProjectorMaker,
    txtEventEditor,
    txtOpen,                          // 170
    txtEdit,
    txtUnit,
    txtTimeProgram,
    txtDayProgram,
    txtWeekProgram,
    txtMonthProgram,
    txtSpecialProgram,
    txtFileOpen,
    txtFileNotForProduct,
    txtFileSave,                      // 180
    txtChannelCount,
    txtChannelsName,
    txtSpecial,
    txtOn,
    txtOff,
    txtSelectScene,
    txtModifyAllChannels,
    txtSelectSequence,
    txtData,
    txtStepTime,                      // 190
    txtMin,
    txtSec,
    txtOverwrite,
    txtSteps,
    txtStep,
    txtSequenceSteps,
    txtRunSelectedSequence,
    txtSelectTimeProgram,
    txtName2,                         // "Name" again: the name captions of the event editor's dialogs
    txtTimepoint,                     // 200
    txtHour,
    txtNameOfEvent,
    txtSelectDayProgram,
    txtSelectWeekProgram,
    txtSelectMonthProgram,
    txtSelectSpecProgram,
    txtMonth,
    txtDay,
    txtNew,                           // 209
    kMainTextCount
};

const TextEntry& textEntry(MainText id);

// The entry's string in the current language (currentLanguage()), English where empty.
std::string Tx(MainText id);
// The entry's string in the given language, English where empty.
std::string Tx(MainText id, Language lang);

// Picks one language's string of an entry as the table holds it (empty stays empty).
// A language value outside 1..5 (a cast from a bad number) gives an empty string.
inline std::string_view entryText(const TextEntry& entry, Language lang) {
    const int column = languageColumn(lang);
    if (column < 0 || column >= kLanguageCount) return {};
    return entry.text[static_cast<std::size_t>(column)];
}

// The string a window shows for an entry: the language's own, or the English one where
// the table leaves it empty. Shared by every table's Tx.
inline std::string_view shownText(const TextEntry& entry, Language lang) {
    const std::string_view own = entryText(entry, lang);
    return own.empty() ? entryText(entry, Language::English) : own;
}

} // namespace ctl
