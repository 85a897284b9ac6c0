/*
 * Asks whether to break off the contact and runs the caller's callback on "Yes". The constructor
 * builds the widgets without captions; ask() stores the callback and opens the dialog, and
 * showEvent() fills in the texts. The answer arrives later through a button's signal, so ask() has
 * returned by then.
 */
#include "gui/link/DisconnectDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"
#include "gui/link/LinkDialogLines.h"

namespace ctl {
namespace {
constexpr QSize kDesignSize(300, 0); // as tall as its lines need
} // namespace

DisconnectDialog::DisconnectDialog(QWidget* parent) : QDialog(parent) {
    const LinkDialogLines lines = setUpLinkDialog(*this, "frmKapcsSzunt");
    line1_ = lines.first;
    line2_ = lines.second;
    yesButton_ = new QPushButton(this);
    yesButton_->setObjectName("btnIgen");
    cancelButton_ = new QPushButton(this);
    cancelButton_->setObjectName("btnMegsem");
    cancelButton_->setDefault(true); // Enter keeps the connection
    for (QPushButton* button : {yesButton_, cancelButton_}) button->setMinimumWidth(90);
    connect(yesButton_, &QPushButton::clicked, this, &DisconnectDialog::yesClicked);
    connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yesButton_);
    buttons->addSpacing(16);
    buttons->addWidget(cancelButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedWidth(kDesignSize.width());
}

// Stored before open(), which returns at once. A callback left over from a cancelled question is
// replaced here.
void DisconnectDialog::ask(std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    open();
}

// The captions come from the text tables at each activation; the lines are centred
// across the dialog by their layout.
void DisconnectDialog::showEvent(QShowEvent* event) {
    setWindowTitle(qtx(txtContactAbort));
    line1_->setText(qtx(txtContactActive));
    line2_->setText(qtx(txtAbortConnection));
    yesButton_->setText(qtx(txtYes));
    cancelButton_->setText(qtx(txtCancel));
    // Comes after the texts are set, since the size depends on them.
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

void DisconnectDialog::yesClicked() {
    // The exchange empties the member before the call, so one ask() leads to at most one call, and
    // an empty callback is skipped. The dialog closes only once the callback has returned.
    if (auto onYes = std::exchange(onYes_, nullptr)) onYes();
    accept();
}

} // namespace ctl
