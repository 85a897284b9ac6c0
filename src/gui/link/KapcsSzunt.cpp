/*
 * Asks whether to end the connection and runs a callback on "Yes". ask stores the callback and
 * opens the dialog without waiting, so the caller continues at once and the answer arrives later
 * through btnIgenClick. The texts are set each time the dialog is shown.
 */
#include "gui/link/KapcsSzunt.h"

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

TfrmKapcsSzunt::TfrmKapcsSzunt(QWidget* parent) : QDialog(parent) {
    const LinkDialogLines lines = setUpLinkDialog(*this, "frmKapcsSzunt");
    lSzov1 = lines.first;
    lSzov2 = lines.second;
    btnIgen = new QPushButton(this);
    btnIgen->setObjectName("btnIgen");
    btnMegsem = new QPushButton(this);
    btnMegsem->setObjectName("btnMegsem");
    btnMegsem->setDefault(true); // Enter keeps the connection
    for (QPushButton* button : {btnIgen, btnMegsem}) button->setMinimumWidth(90);
    connect(btnIgen, &QPushButton::clicked, this, &TfrmKapcsSzunt::btnIgenClick);
    // Cancelling leaves onYes_ stored but not called; the next ask replaces it.
    connect(btnMegsem, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnIgen);
    buttons->addSpacing(16);
    buttons->addWidget(btnMegsem);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(8);
    layout->addWidget(lSzov1);
    layout->addWidget(lSzov2);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedWidth(kDesignSize.width());
}

void TfrmKapcsSzunt::ask(std::function<void()> onYes) {
    onYes_ = std::move(onYes);
    // open() returns immediately, so whatever the callback captures must still be alive when the
    // user answers.
    open();
}

// The captions come from the text tables at each activation; the lines are centred
// across the dialog by their layout.
void TfrmKapcsSzunt::showEvent(QShowEvent* event) {
    setWindowTitle(qtx(txtContactAbort));
    lSzov1->setText(qtx(txtContactActive));
    lSzov2->setText(qtx(txtAbortConnection));
    btnIgen->setText(qtx(txtYes));
    btnMegsem->setText(qtx(txtCancel));
    // Needs the final texts, and comes before the base handler so that the size is settled first.
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

void TfrmKapcsSzunt::btnIgenClick() {
    // The exchange empties onYes_ before the call, so one ask runs its callback at most once, even
    // if the button is clicked again meanwhile. The callback runs while the dialog is still open;
    // accept() closes it afterwards.
    if (auto onYes = std::exchange(onYes_, nullptr)) onYes();
    accept();
}

} // namespace ctl
