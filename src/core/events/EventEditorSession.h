// The event editor's show as its window works on it: the ShowImage, the working model
// the dialogs edit, and the file commands New, Open and Save. No Qt: the window only
// shows what this decides.
#pragma once

#include "core/common/Result.h"
#include "core/events/ShowFile.h"

#include <string>
#include <vector>

namespace ctl {

// The eight editing dialogs; each edits one area of the model.
enum class EditorDialog { Unit, Scenes, Sequences, TimePrograms, DayPrograms, WeekPrograms, MonthPrograms, SpecialPrograms };

enum class OpenProblem {
    None,
    NotForProduct, // kind or device type of another product
    WrongSize,     // not exactly one show image long
    ReadError,     // the file could not be read
};

struct OpenOutcome {
    OpenProblem problem = OpenProblem::None;
    std::string message; // names the file and the reason; empty on success
    bool ok() const { return problem == OpenProblem::None; }
};

class EventEditorSession {
public:
    ShowImage& image() { return image_; }
    const ShowImage& image() const { return image_; }
    ShowModel& model() { return model_; }
    const ShowModel& model() const { return model_; }

    // The window is shown (again). Before any show was created or opened in this run
    // the working model starts blank (one channel, no roles, no names, empty scenes);
    // afterwards it is loaded from the image, so no dialog can store a blank model
    // over the show.
    void windowOpened();

    // New: the same show every time, whatever the previous show held.
    void createNew(FileDate date = today());
    // Open: accepts only a show of exactly kShowImageSize bytes of kind 10 and device
    // type 25, 27 or 28; anything else leaves image and model as they were.
    OpenOutcome open(const std::string& path);
    // Save under the chosen name (".bin" appended unless the name ends in it or the
    // file exists). Returns the path written. A failed save leaves the earlier file.
    Result<std::string> save(const std::string& chosenName);

    // A dialog closed: OK stores its area from the model into the image, anything
    // else loads the area back, discarding its edits.
    void dialogClosed(EditorDialog dialog, bool accepted);

    // Discard: the image goes back to the copy taken at the last New, Open or Save (the
    // file is not read again), and the model is loaded from it.
    void discardChanges();

    // A show has been created or opened in this run (Save is possible).
    bool hasShow() const { return hasShow_; }
    // The image differs from what was last created, opened or saved.
    bool hasUnsavedChanges() const;
    // The file the show was last opened from or saved to; empty after New.
    const std::string& filePath() const { return filePath_; }

private:
    void markClean();

    ShowImage image_;
    ShowModel model_;
    std::vector<std::uint8_t> cleanBytes_;
    bool hasShow_ = false;
    std::string filePath_;
};

} // namespace ctl
