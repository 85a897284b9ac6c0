// The three projector editor windows: one editor, each built for its model.
#pragma once

#include "gui/projector/ProjectorEditorWindow.h"

#include <memory>
#include <optional>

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

} // namespace ctl
