#include "core/events/EventEditorSession.h"

#include "core/files/Utf8Path.h"
#include "core/projector/ProfileImport.h"
#include "core/formats/FileIo.h"

#include <filesystem>

namespace ctl {
namespace {

void resetToBlank(ShowModel& model) {
    ShowUnit& unit = model.unit;
    unit = ShowUnit{};
    unit.channelCount = 1;
    unit.lampOnValue = 0;
    unit.lampOffValue = 0;
    for (auto& name : model.sceneNames) name.clear();
    for (auto& frame : model.sceneFrames) frame.fill(0);
}

// Falls back to the number of bytes read when the file system gives no size; for a longer file
// that number is only a lower bound.
std::string fileSizeText(const std::string& path, std::size_t readBytes, bool longer) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(pathFromUtf8(path), ec);
    if (!ec) return std::to_string(size);
    return longer ? "more than " + std::to_string(readBytes) : std::to_string(readBytes);
}

} // namespace

void EventEditorSession::windowOpened() {
    if (hasShow_) {
        loadEveryArea(image_, model_);
    } else {
        resetToBlank(model_);
    }
}

void EventEditorSession::createNew(FileDate date) {
    image_ = ShowImage{};
    model_ = ShowModel{};
    newShow(image_, model_, date);
    loadEveryArea(image_, model_);
    hasShow_ = true;
    filePath_.clear();
    markClean();
}

OpenOutcome EventEditorSession::open(const std::string& path) {
    auto file = readFilePrefix(path, kShowImageSize);
    if (!file) return {OpenProblem::ReadError, file.error().message};
    // Tested before the length, so another product's file of a different size is reported as
    // NotForProduct, not WrongSize. Below 18 bytes there is no byte 17 to read.
    if (file->bytes.size() >= 18 && !isAcceptedShowType(file->bytes[16], file->bytes[17])) {
        return {OpenProblem::NotForProduct, "\"" + path + "\": not a show of the outdoor controller"};
    }
    if (file->bytes.size() != kShowImageSize || file->longer) {
        return {OpenProblem::WrongSize, "\"" + path + "\" holds " + fileSizeText(path, file->bytes.size(), file->longer) +
                                            " bytes; a show file holds exactly " + std::to_string(kShowImageSize) +
                                            " bytes"};
    }
    // Decoding into locals leaves the current show, its path and its clean copy untouched when
    // openShowBytes fails.
    ShowImage image;
    ShowModel model;
    auto opened = openShowBytes(file->bytes, false, path, image, model);
    if (!opened) return {OpenProblem::NotForProduct, opened.error().message};
    image_ = std::move(image);
    model_ = std::move(model);
    hasShow_ = true;
    filePath_ = path;
    markClean();
    return {};
}

Result<std::string> EventEditorSession::save(const std::string& chosenName) {
    const std::string path = savePathFor(chosenName, ".bin");
    if (auto saved = saveShow(path, image_); !saved) return saved.error();
    // Reached only after a successful write, so a failed save keeps the old path and any unsaved
    // state.
    filePath_ = path;
    markClean();
    return path;
}

void EventEditorSession::dialogClosed(EditorDialog dialog, bool accepted) {
    switch (dialog) {
    case EditorDialog::Unit: accepted ? storeUnit(model_, image_) : loadUnit(image_, model_); return;
    case EditorDialog::Scenes: accepted ? storeScenes(model_, image_) : loadScenes(image_, model_); return;
    case EditorDialog::Sequences: accepted ? storeSequences(model_, image_) : loadSequences(image_, model_); return;
    case EditorDialog::TimePrograms:
        accepted ? storeTimePrograms(model_, image_) : loadTimePrograms(image_, model_);
        return;
    case EditorDialog::DayPrograms:
    case EditorDialog::WeekPrograms:
    case EditorDialog::MonthPrograms:
    case EditorDialog::SpecialPrograms: {
        // Needs both enums to list the four calendar areas in the same order: MonthPrograms is 6,
        // less 4 for DayPrograms, gives area 2.
        const auto area = static_cast<CalendarArea>(static_cast<int>(dialog) - static_cast<int>(EditorDialog::DayPrograms));
        accepted ? storeCalendarPrograms(model_, area, image_) : loadCalendarPrograms(image_, area, model_);
        return;
    }
    }
}

void EventEditorSession::discardChanges() {
    if (!hasShow_) return;
    image_.bytes = cleanBytes_;
    loadEveryArea(image_, model_);
}

// Compares contents instead of tracking edits, so a value changed and later stored back as it was
// counts as unchanged.
bool EventEditorSession::hasUnsavedChanges() const { return hasShow_ && image_.bytes != cleanBytes_; }

void EventEditorSession::markClean() { cleanBytes_ = image_.bytes; }

} // namespace ctl
