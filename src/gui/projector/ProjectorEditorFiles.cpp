// The projector editor's files: New, export, import, the text listing and the fixture
// definition import, with their dialogs, the folder setting and the question that
// keeps unexported changes from being lost.
#include "gui/projector/ProjectorEditorWindow.h"

#include "core/app/ProjectorTexts.h"
#include "core/projector/PatchFolder.h"
#include "gui/widgets/EditingTable.h"

#include <QSpinBox>
#include <QTableWidget>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <filesystem>

namespace ctl {
namespace {

QString ptx(ProjectorText id) { return QString::fromStdString(Tx(id)); }
QString q(const std::string& text) { return QString::fromStdString(text); }

const QString kProjectorFilter = QStringLiteral("Projector (*.bin)");

} // namespace

// Answers false and starts nothing when the user keeps the old profile. The session changes first
// and showProfile() then copies it into the controls; the other order would show the old values.
bool ProjectorEditorWindow::newProfile() {
    if (!mayDiscardChanges()) return false;
    session_.newProfile();
    showProfile();
    nameEdit_->setFocus();
    return true;
}

// Both the exports and the question about unexported changes start here, so that what is still
// being typed is in the profile before it is written or tested for changes.
void ProjectorEditorWindow::takePendingEdits() {
    // A menu does not take the focus from the box being edited: take what it holds. The
    // grid cell goes first, as showing the profile again would close its editor.
    presetGrid_->commitOpenEditor();
    // The signal is raised by hand to run the box's own handler, such as channelNameLeft(). The
    // grid's cell editor is left out, having been committed just above.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()); edit && !presetGrid_->isAncestorOf(edit))
        emit edit->editingFinished();
    // The count box is a spin box, which the cast above does not catch. Its handler resizes the
    // profile, so it runs only when the counts differ.
    if (channelCount_->value() != session_.profile().channelCount) emit channelCount_->editingFinished();
}

// Answers true only once the file is written; mayDiscardChanges() relies on this before it lets
// the old profile go.
bool ProjectorEditorWindow::exportProfile() {
    takePendingEdits();
    QStringList filters{kProjectorFilter};
    if (traits_.offersTextFilter) filters << QStringLiteral("Szöveg (*.txt)");
    const QString chosen = chooseFile({true, ptx(ptxSaveProjectorToFile), filters, q(profile().name).trimmed()});
    if (chosen.isEmpty()) return false;
    return exportProfileTo(q(savePathFor(chosen.toStdString(), ".bin")));
}

bool ProjectorEditorWindow::exportListing() {
    takePendingEdits();
    const QString chosen = chooseFile({true, ptx(ptxSaveProjectorToFile), {QStringLiteral("Szöveg (*.txt)")},
                                       q(profile().name).trimmed()});
    if (chosen.isEmpty()) return false;
    return exportListingTo(q(savePathFor(chosen.toStdString(), ".txt")));
}

// Discard in the first question clears nothing by itself, so cancelling the file dialog afterwards
// leaves the edited profile in place.
bool ProjectorEditorWindow::importProfile() {
    if (!mayDiscardChanges()) return false;
    QStringList filters{kProjectorFilter};
    if (traits_.offersTextFilter) filters << QStringLiteral("Text (*.txt)");
    const QString chosen = chooseFile({false, ptx(ptxOpenProjectorFromFile), filters, {}});
    return !chosen.isEmpty() && importProfileFrom(chosen);
}

bool ProjectorEditorWindow::importFixture() {
    if (!mayDiscardChanges()) return false;
    const QString chosen = chooseFile(
        {false, ptx(ptxImportFixture), {QStringLiteral("Fixture definition (*.qxf)"), QStringLiteral("All files (*)")}, {}});
    if (chosen.isEmpty()) return false;
    auto info = readQxfInfoFile(chosen.toStdString());
    if (!info) {
        showError(q(info.error().message));
        return false;
    }
    // Stays empty when the definition lists one mode or none, as there is nothing to choose.
    // Cancelling the question ends the import with the profile unchanged.
    QString mode;
    if (info->modes.size() > 1) {
        QStringList modes;
        for (const auto& m : info->modes) modes << q(m);
        QInputDialog ask(this);
        ask.setObjectName(QStringLiteral("dlgFixtureMode"));
        ask.setWindowTitle(ptx(ptxImportFixture));
        ask.setLabelText(q(info->manufacturer + " " + info->model) + QLatin1Char('\n') + ptx(ptxMode) + QLatin1Char(':'));
        ask.setComboBoxItems(modes);
        ask.setComboBoxEditable(false);
        if (ask.exec() != QDialog::Accepted) return false;
        mode = ask.textValue();
    }
    return importFixtureFrom(chosen, mode);
}

// The folder is remembered only after a successful write. When storing it fails the user sees that
// error, yet the answer stays true because the profile itself was written.
bool ProjectorEditorWindow::exportProfileTo(const QString& path) {
    auto written = session_.exportTo(path.toStdString());
    if (!written) {
        showError(q(written.error().message));
        return false;
    }
    rememberFolder(path);
    return true;
}

bool ProjectorEditorWindow::exportListingTo(const QString& path) {
    auto written = session_.exportListingTo(path.toStdString());
    if (!written) showError(q(written.error().message));
    return written.ok();
}

// Besides success there are three ways out: a failed import reports its error, an unrecognised
// file leaves the controls as they are, and any other status shows what the session now holds but
// still answers false.
bool ProjectorEditorWindow::importProfileFrom(const QString& path, UnreadFile unread) {
    auto outcome = session_.importFrom(path.toStdString(), currentLanguage());
    if (!outcome) {
        showError(q(outcome.error().message));
        return false;
    }
    if (outcome->status != ImportStatus::Imported && unread == UnreadFile::Reported)
        showError(ptx(ptxNotAProfile) + QLatin1Char('\n') + path);
    if (outcome->status == ImportStatus::NotRecognised) return false;
    if (outcome->status == ImportStatus::Imported) rememberFolder(path);
    showProfile();
    return outcome->status == ImportStatus::Imported;
}

// The profile is shown before the notes, so that the imported values already stand in the window
// behind the message. Notes do not make the import fail.
bool ProjectorEditorWindow::importFixtureFrom(const QString& path, const QString& mode) {
    auto outcome = session_.importFixture(path.toStdString(), mode.toStdString());
    if (!outcome) {
        showError(q(outcome.error().message));
        return false;
    }
    showProfile();
    if (!outcome->notes.empty()) {
        QStringList lines;
        for (const auto& note : outcome->notes) lines << q(note);
        QMessageBox notes(QMessageBox::Information, ptx(ptxImportNotes), lines.join(QLatin1Char('\n')),
                          QMessageBox::Ok, this);
        notes.setObjectName(QStringLiteral("dlgImportNotes"));
        notes.exec();
    }
    return true;
}

// Leaving out the base call keeps the window open: QDialog's close handling calls reject() and
// ignores the close event while the dialog is still visible.
void ProjectorEditorWindow::reject() {
    // Exit, the close box and Escape all end here.
    if (mayDiscardChanges()) QDialog::reject();
}

// True means that the caller may replace the profile or close the window: nothing was modified,
// the user discarded the changes, or they were exported.
bool ProjectorEditorWindow::mayDiscardChanges() {
    takePendingEdits();
    if (!session_.isModified()) return true;
    QMessageBox ask(QMessageBox::Question, windowTitle(), ptx(ptxProfileChanged), QMessageBox::NoButton, this);
    ask.setObjectName(QStringLiteral("dlgUnexportedChanges"));
    QPushButton* exportButton = ask.addButton(ptx(ptxExportToFile) + QStringLiteral("..."), QMessageBox::AcceptRole);
    exportButton->setObjectName(QStringLiteral("btnExport"));
    QPushButton* discard = ask.addButton(ptx(ptxDiscard), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("btnDiscard"));
    QPushButton* cancel = ask.addButton(ptx(ptxCancel), QMessageBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter exports, while Escape and the box's close button count as Cancel.
    ask.setDefaultButton(exportButton);
    ask.setEscapeButton(cancel);
    ask.exec();
    if (ask.clickedButton() == discard) return true;
    // A cancelled file dialog or a failed write answers false here too, so the changes are not
    // given up without a file.
    if (ask.clickedButton() == exportButton) return exportProfile();
    return false;
}

// Answers an empty path for Cancel. When fileChooser_ is set, it gets the same question and
// answers in place of the dialog.
QString ProjectorEditorWindow::chooseFile(const FileQuestion& question) {
    if (fileChooser_) return fileChooser_(question);
    const auto& [save, title, filters, suggested] = question;
    // The stored folder may come from another system ("C:\"): start in the working
    // folder when it does not exist here.
    const QString folder = QDir(patchFolder_).exists() ? patchFolder_ : QDir::currentPath();
    QFileDialog dialog(this, title, folder);
    dialog.setObjectName(QStringLiteral("dlgProjectorFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilters(filters);
    if (save) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite);  // an existing file is replaced, as chosen
        if (!suggested.isEmpty()) dialog.selectFile(suggested);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void ProjectorEditorWindow::showError(const QString& message) {
    QMessageBox box(QMessageBox::Critical, windowTitle(), message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("dlgError"));
    box.exec();
}

// patchFolder_, where the next file dialog opens, moves only when the setting could be stored.
void ProjectorEditorWindow::rememberFolder(const QString& path) {
    std::error_code ec;
    const Settings settings(std::filesystem::current_path(ec));
    if (auto stored = rememberPatchFolder(settings, path.toStdString()); !stored) {
        showError(q(stored.error().message));
        return;
    }
    // Keeps the folder without the file name: "/patches/spot.bin" gives "/patches".
    patchFolder_ = QFileInfo(path).absolutePath();
}

} // namespace ctl
