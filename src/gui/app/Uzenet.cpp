/*
 * One dialog object serves many messages: showMessage replaces texts, colour and the detail line
 * on each call and then blocks in exec() until the dialog closes. The window title and the button
 * text are read from the text table in showEvent, so they follow the current language.
 */
#include "gui/app/Uzenet.h"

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

TfrmUzenet::TfrmUzenet(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUzenet");
    setModal(true);
    lUzenet1 = new QLabel(this);
    lUzenet1->setObjectName("lUzenet1");
    lUzenet2 = new QLabel(this);
    lUzenet2->setObjectName("lUzenet2");
    lDetail = new QLabel(this);
    lDetail->setObjectName("lDetail");
    // Lets the user mark the cause with the mouse and copy it.
    lDetail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (auto* label : {lUzenet1, lUzenet2, lDetail}) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // Long lines grow downwards instead of widening the dialog.
        label->setWordWrap(true);
    }
    btnBezar = new QPushButton(this);
    btnBezar->setObjectName("btnBezar");
    btnBezar->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBezar);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lUzenet1);
    layout->addWidget(lUzenet2);
    layout->addSpacing(4);
    layout->addWidget(lDetail);
    layout->addLayout(buttons);
    // Only the width has a lower limit; the height is left to the layout, since the number of text
    // lines varies.
    setMinimumWidth(kDesignSize.width());
    connect(btnBezar, &QPushButton::clicked, this, &QDialog::accept);
}

void TfrmUzenet::showEvent(QShowEvent* event) {
    setWindowTitle(blankBefore(qtx(txtWarning)));
    btnBezar->setText(qtx(txtClose));
    fitToTexts(*this, kDesignSize);
    QDialog::showEvent(event);
}

void TfrmUzenet::showMessage(const QString& line1, const QString& line2, Tone tone, const QString& detail) {
    lUzenet1->setText(line1);
    lUzenet2->setText(line2);
    // The plain colour is read from the dialog's palette, not from the labels, because a label may
    // still be red from an earlier failure.
    const QColor colour = tone == Tone::Failure ? QColor(Qt::red) : palette().color(QPalette::WindowText);
    for (QLabel* line : {lUzenet1, lUzenet2}) setTextColour(line, colour);
    lDetail->setText(detail);
    // A hidden label takes no room in the layout, so a message without a cause leaves no gap for
    // it.
    lDetail->setVisible(!detail.isEmpty());
    exec();
}

} // namespace ctl
