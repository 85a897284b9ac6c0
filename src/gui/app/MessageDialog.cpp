/*
 * Builds a reusable modal box and fills it anew for each message. showMessage() puts texts and
 * colours into the labels and starts exec(), which in turn triggers showEvent(), where the
 * captions are set and the size is fitted.
 */
#include "gui/app/MessageDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/app/DialogSize.h"
#include "gui/app/UiText.h"

namespace ctl {
namespace {
constexpr QSize kDesignSize(320, 0); // as tall as its lines need
} // namespace

MessageDialog::MessageDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUzenet");
    setModal(true);
    line1_ = new QLabel(this);
    line1_->setObjectName("lUzenet1");
    line2_ = new QLabel(this);
    line2_->setObjectName("lUzenet2");
    detail_ = new QLabel(this);
    detail_->setObjectName("lDetail");
    // Lets the user select the cause with the mouse and copy it.
    detail_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (auto* label : {line1_, line2_, detail_}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        label->setWordWrap(true);
    }
    closeButton_ = new QPushButton(this);
    closeButton_->setObjectName("btnBezar");
    closeButton_->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(closeButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(line1_);
    layout->addWidget(line2_);
    layout->addSpacing(4);
    layout->addWidget(detail_);
    layout->addLayout(buttons);
    setMinimumWidth(kDesignSize.width());
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::accept);
}

// Captions are set at each showing rather than in the constructor, so a language change reaches
// the existing dialog.
void MessageDialog::showEvent(QShowEvent* event) {
    setWindowTitle(blankBefore(qtx(txtWarning)));
    closeButton_->setText(qtx(txtClose));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

void MessageDialog::showMessage(const QString& line1, const QString& line2, Tone tone, const QString& detail) {
    line1_->setText(line1);
    line2_->setText(line2);
    // The plain colour is set explicitly too, because the labels keep their palette between calls:
    // without it, a plain message after a failure would still be red.
    const QColor colour = tone == Tone::Failure ? QColor(Qt::red) : palette().color(QPalette::WindowText);
    for (QLabel* line : {line1_, line2_}) setTextColour(line, colour);
    detail_->setText(detail);
    // Must precede exec(), so that fitToTexts() in showEvent() already meets the final texts and
    // visibility.
    detail_->setVisible(!detail.isEmpty());
    exec();
}

} // namespace ctl
