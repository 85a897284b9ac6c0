#include "gui/projector/ProjectorEditors.h"

namespace ctl {

std::unique_ptr<ProjectorEditorWindow> makeProjectorEditor(ProfileModel model, QWidget* parent) {
    return std::make_unique<ProjectorEditorWindow>(model, parent);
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
    makeProjectorEditor(projectorModelFor(editor), parent)->exec();
}

} // namespace ctl
