// The projector editors as the main window opens them: one editor window, built for
// the profile model of the chosen controller.
#pragma once

#include "gui/app/MainWindow.h"
#include "gui/projector/ProjectorEditorWindow.h"

#include <memory>

namespace ctl {

// The editor window of a model: 16 channels (digi 32U), 20 (genius) or 32 (digi 64U and
// digi 128U).
std::unique_ptr<ProjectorEditorWindow> makeProjectorEditor(ProfileModel model, QWidget* parent = nullptr);
// The model each item of the main window's projector menu edits.
ProfileModel projectorModelFor(ProjectorEditor editor);
// Opens a new editor of that model modally over `parent`: each opening starts anew.
void openProjectorEditor(ProjectorEditor editor, QWidget* parent);

// The editor on its own (--projector-editor), shown: in the language of the settings
// file of the working folder (English when there is none), with `file` (when given)
// imported once it shows. A file the editor does not read and a settings file that
// cannot be read are each reported in a message box over it.
std::unique_ptr<ProjectorEditorWindow> startProjectorEditor(ProfileModel model, const QString& file);

} // namespace ctl
