// The three projector editor windows: one editor, each built for its model.
#pragma once

#include "gui/app/MainWindow.h"
#include "gui/projector/ProjectorEditorWindow.h"

#include <memory>

namespace ctl {

// 16 channels, the digi 32U.
class TfrmProjectorTamDigi : public ProjectorEditorWindow {
public:
    explicit TfrmProjectorTamDigi(QWidget* parent = nullptr)
        : ProjectorEditorWindow(ProfileModel::Channels16, parent) {}
};

// 20 channels, the genius.
class TfrmProjectorTamGen : public ProjectorEditorWindow {
public:
    explicit TfrmProjectorTamGen(QWidget* parent = nullptr) : ProjectorEditorWindow(ProfileModel::Channels20, parent) {}
};

// 32 channels, the digi 64U and digi 128U.
class TfrmProjectorTamDigi64 : public ProjectorEditorWindow {
public:
    explicit TfrmProjectorTamDigi64(QWidget* parent = nullptr)
        : ProjectorEditorWindow(ProfileModel::Channels32, parent) {}
};

// The editor window of a model.
std::unique_ptr<ProjectorEditorWindow> makeProjectorEditor(ProfileModel model, QWidget* parent = nullptr);
// The model each item of the main window's projector menu edits.
ProfileModel projectorModelFor(ProjectorEditor editor);
// Opens a new editor of that model modally over `parent`: each opening starts anew.
void openProjectorEditor(ProjectorEditor editor, QWidget* parent);

} // namespace ctl
