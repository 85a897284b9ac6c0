/*
 * Creates the projector editor windows in two ways: modally over a parent, or shown on its own
 * with an optional file to load. The modal way maps the menu item to a profile model and waits
 * until the window closes. The standalone way sets the language before it builds the window, and
 * leaves its message box and the import to the event loop, so both come after the window has been
 * shown.
 */
#include "gui/projector/ProjectorEditors.h"

#include "core/app/Settings.h"

#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <filesystem>
#include <optional>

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
    // The temporary owner lives until exec() returns, so the window is destroyed as soon as it
    // closes.
    makeProjectorEditor(projectorModelFor(editor), parent)->exec();
}

std::unique_ptr<ProjectorEditorWindow> startProjectorEditor(ProfileModel model, const QString& file) {
    std::error_code ec;
    const Settings settings(std::filesystem::current_path(ec));
    std::optional<Error> settingsError;
    // A file without a language (the editors' own, holding only their folder) is no
    // first run's choice: it leaves English, as no file does.
    if (!settings.needsFirstRun()) {
        auto read = settings.read();
        if (read) {
            setCurrentLanguage(read->language);
        } else {
            settingsError = read.error();
        }
    }
    auto editor = makeProjectorEditor(model);
    editor->show();
    // The guarded pointer is tested again after the message box, whose own event loop may have let
    // the window go.
    QTimer::singleShot(0, editor.get(), [window = QPointer<ProjectorEditorWindow>(editor.get()), file, settingsError] {
        if (!window) return;
        if (settingsError) {
            QMessageBox box(QMessageBox::Warning, window->windowTitle(), QString::fromStdString(settingsError->message),
                            QMessageBox::Ok, window);
            box.setObjectName(QStringLiteral("settingsError"));
            box.exec();
        }
        if (window && !file.isEmpty()) window->importProfileFrom(file, ProjectorEditorWindow::UnreadFile::Reported);
    });
    return editor;
}

} // namespace ctl
