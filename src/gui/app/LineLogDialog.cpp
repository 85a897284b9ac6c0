/*
 * Builds a modal dialog of three radio buttons and a folder field and turns its state into a
 * settings value. The constructor creates the widgets without captions; showEvent() fills them in
 * each time, so a change of language between two openings is picked up. ask() loads the caller's
 * settings into the widgets, runs the dialog and reads the widgets back only after "OK".
 * updateFolder() keeps the folder field and its browse button in step with the "off" button.
 */
#include "gui/app/LineLogDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/common/MessageTexts.h"
#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"

namespace ctl {
namespace {

constexpr QSize kDesignSize(420, 230);

QString mtx(MessageText id) { return QString::fromStdString(Tx(id)); }

} // namespace

LineLogDialog::LineLogDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmLineLog");
    setModal(true);
    explanation_ = new QLabel(this);
    explanation_->setObjectName("lLineLogExplanation");
    explanation_->setWordWrap(true);
    off_ = new QRadioButton(this);
    off_->setObjectName("rbLineLogOff");
    onFailure_ = new QRadioButton(this);
    onFailure_->setObjectName("rbLineLogOnFailure");
    always_ = new QRadioButton(this);
    always_->setObjectName("rbLineLogAlways");
    folderCaption_ = new QLabel(this);
    folderCaption_->setObjectName("lLineLogFolder");
    folder_ = new QLineEdit(this);
    folder_->setObjectName("eLineLogFolder");
    browseButton_ = new QPushButton(this);
    browseButton_->setObjectName("btnLineLogBrowse");
    okButton_ = new QPushButton(this);
    okButton_->setObjectName("btnOk");
    okButton_->setDefault(true);
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("btnMegsem");

    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folderCaption_);
    folderRow->addWidget(folder_, 1);
    folderRow->addWidget(browseButton_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation_);
    layout->addWidget(off_);
    layout->addWidget(onFailure_);
    layout->addWidget(always_);
    layout->addLayout(folderRow);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(kDesignSize);

    // One connection is enough: radio buttons of one parent exclude each other, so every move to
    // or from "off" toggles off_. A move between the other two does not change whether the folder
    // can be edited.
    connect(off_, &QRadioButton::toggled, this, &LineLogDialog::updateFolder);
    connect(browseButton_, &QPushButton::clicked, this, &LineLogDialog::browse);
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

void LineLogDialog::showEvent(QShowEvent* event) {
    setWindowTitle(mtx(msgLineLogCaption));
    explanation_->setText(mtx(msgLineLogExplanation));
    off_->setText(mtx(msgLineLogOff));
    onFailure_->setText(mtx(msgLineLogOnFailure));
    always_->setText(mtx(msgLineLogAlways));
    folderCaption_->setText(mtx(msgLineLogFolder));
    browseButton_->setText(mtx(msgLineLogBrowse));
    okButton_->setText(qtx(txtOk));
    cancelButton_->setText(qtx(txtCancel));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

// The folder matters only while something is kept.
void LineLogDialog::updateFolder() {
    const bool kept = !off_->isChecked();
    folder_->setEnabled(kept);
    browseButton_->setEnabled(kept);
}

void LineLogDialog::browse() {
    // The search starts at the folder in the field. A cancelled choice comes back as an empty
    // string and leaves the field as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, mtx(msgLineLogCaption), folder_->text());
    if (!chosen.isEmpty()) folder_->setText(chosen);
}

std::optional<LineLogSettings> LineLogDialog::ask(const LineLogSettings& current) {
    // The widgets outlive a call, so each one is loaded anew and edits dropped by "Cancel" do not
    // return. Qt ignores unchecking the checked button of an exclusive set; checking the wanted
    // one moves the mark.
    off_->setChecked(current.mode == LineLogMode::Off);
    onFailure_->setChecked(current.mode == LineLogMode::OnFailure);
    always_->setChecked(current.mode == LineLogMode::Always);
    folder_->setText(QString::fromStdString(current.folder));
    // toggled comes only when off_ changes; this call also covers an opening where it keeps its
    // state.
    updateFolder();
    if (exec() != QDialog::Accepted) return std::nullopt;
    LineLogSettings chosen;
    chosen.mode = always_->isChecked() ? LineLogMode::Always
                  : onFailure_->isChecked() ? LineLogMode::OnFailure
                                            : LineLogMode::Off;
    // The folder is returned with "off" too, so switching the log off does not lose it. Blanks at
    // both ends are dropped; a field of blanks gives an empty folder.
    chosen.folder = folder_->text().trimmed().toStdString();
    return chosen;
}

} // namespace ctl
