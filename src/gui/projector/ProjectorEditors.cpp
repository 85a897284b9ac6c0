/*
 * Turns an item of the projector menu into a profile model and the model into its window class,
 * then runs that window modally; a value outside the listed ones falls back to the 16-channel
 * model.
 */
#include "gui/projector/ProjectorEditors.h"

namespace ctl {

std::unique_ptr<ProjectorEditorWindow> makeProjectorEditor(ProfileModel model, QWidget* parent) {
    switch (model) {
    case ProfileModel::Channels16: return std::make_unique<TfrmProjectorTamDigi>(parent);
    case ProfileModel::Channels20: return std::make_unique<TfrmProjectorTamGen>(parent);
    case ProfileModel::Channels32: return std::make_unique<TfrmProjectorTamDigi64>(parent);
    }
    return std::make_unique<TfrmProjectorTamDigi>(parent);
}

ProfileModel projectorModelFor(ProjectorEditor editor) {
    switch (editor) {
    case ProjectorEditor::TamDigi32U: return ProfileModel::Channels16;
    case ProjectorEditor::TamGenius: return ProfileModel::Channels20;
    case ProjectorEditor::TamDigi64U:
    case ProjectorEditor::TamDigi128U: return ProfileModel::Channels32;
    }
    return ProfileModel::Channels16;
}

void openProjectorEditor(ProjectorEditor editor, QWidget* parent) {
    // The owning pointer is a temporary that lives until the end of this statement, so the window
    // is destroyed only after exec() returns.
    makeProjectorEditor(projectorModelFor(editor), parent)->exec();
}

} // namespace ctl
