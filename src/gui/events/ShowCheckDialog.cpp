/*
 * Runs the show check on a model and lists its findings in a modal window. The constructor builds
 * the widgets without texts; showFindings sets the texts, refills the list and then blocks until
 * the window closes, so one instance can serve many checks.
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

ShowCheckDialog::ShowCheckDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEsemTamOut1Check");
    setModal(true);
    findings_ = new QListWidget(this);
    findings_->setObjectName("lbEredmeny");
    findings_->setMinimumSize(560, 260);
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName("btnBezar");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(findings_);
    layout->addLayout(buttons);
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowCheckDialog::showFindings(const ShowModel& model) {
    setWindowTitle(blankBefore(QString::fromStdString(eventEditorText(EventEditorText::ShowCheck))));
    closeButton_->setText(qtx(txtClose));
    // Drops the lines of the previous call, which would otherwise stay above the new ones.
    findings_->clear();
    const auto findings = checkShow(model);
    for (const auto& finding : findings) findings_->addItem(QString::fromStdString(findingText(finding)));
    // An empty result gets a line of its own, so the user doesn't face a blank list.
    if (findings.empty()) findings_->addItem(QString::fromStdString(eventEditorText(EventEditorText::NothingFound)));
    exec();
}

} // namespace ctl
