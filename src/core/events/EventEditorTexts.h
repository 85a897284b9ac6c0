// Texts of the event editor that the main text table does not hold: the show check and
// the question about unsaved edits. Same form as the main table, five languages.
#pragma once

#include "core/app/Texts.h"

#include <string>

namespace ctl {

enum class EventEditorText {
    ShowCheck,       // menu item and dialog title
    NothingFound,    // the check found nothing
    UnsavedQuestion, // asked before Exit, New and Open throw edits away
    Discard,         // the button that throws them away
    FileReadFailed,  // first message line when a show file cannot be read
    FileSaveFailed,  // first message line when a show file cannot be written
};

std::string eventEditorText(EventEditorText id);
std::string eventEditorText(EventEditorText id, Language lang);

} // namespace ctl
