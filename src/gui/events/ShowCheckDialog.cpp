/*
 * Runs the show check on a model and lists the results in a modal window. The constructor builds
 * the widgets once, without captions; each showFindings call sets the texts, refills the list and
 * then waits for the user to close the window.
 */
#include "gui/events/ShowCheckDialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/events/EventEditorTexts.h"
#include "core/events/ShowCheck.h"
#include "gui/app/UiText.h"

namespace ctl {

TfrmEsemTamOut1Check::TfrmEsemTamOut1Check(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEsemTamOut1Check");
    setModal(true);
    lbEredmeny = new QListWidget(this);
    lbEredmeny->setObjectName("lbEredmeny");
    lbEredmeny->setMinimumSize(560, 260);
    btnBezar = new QPushButton(this);
    btnBezar->setObjectName("btnBezar");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbEredmeny);
    layout->addLayout(buttons);
    connect(btnBezar, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmEsemTamOut1Check::showFindings(const ShowModel& model) {
    setWindowTitle(blankBefore(QString::fromStdString(eventEditorText(EventEditorText::ShowCheck))));
    btnBezar->setText(qtx(txtClose));
    // The dialog can be shown again, and without this the earlier findings would stay above the
    // new ones.
    lbEredmeny->clear();
    const auto findings = checkShow(model);
    for (const auto& finding : findings) lbEredmeny->addItem(QString::fromStdString(findingText(finding)));
    if (findings.empty()) lbEredmeny->addItem(QString::fromStdString(eventEditorText(EventEditorText::NothingFound)));
    // The list has to be complete by now, because exec returns only after the window is closed.
    exec();
}

} // namespace ctl
