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

} // namespace ctl
