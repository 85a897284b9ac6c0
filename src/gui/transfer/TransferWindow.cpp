/*
 * Shows a running transfer with two text lines, a progress figure, the remaining time and a Cancel
 * button. It moves no data itself: the caller opens it with openTransfer, feeds it through the
 * show functions and ends it with closeTransferWindow. Cancel only calls the handler given at
 * opening, so the window stays until the caller closes it.
 */
#include "gui/transfer/TransferWindow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/transfer/TransferProgress.h"
#include "gui/app/UiText.h"
#include "gui/link/LinkDialogLines.h"

namespace ctl {
namespace {

constexpr int kWidth = 414;
constexpr int kHeight = 162;

QLabel* namedLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TransferWindow::TransferWindow(QWidget* parent) : QDialog(parent) {
    const LinkDialogLines lines = setUpLinkDialog(*this, "frmTransferWindow");
    lElsoSor = lines.first;
    lMasodikSor = lines.second;
    lElsoSor->setObjectName("lElsoSor");
    lMasodikSor->setObjectName("lMasodikSor");
    lAdat = namedLabel(this, "lAdat");
    lHarmadikSor = namedLabel(this, "lHarmadikSor");
    lBecsultIdo = namedLabel(this, "lBecsultIdo");
    lBecsHatrIdo = namedLabel(this, "lBecsHatrIdo");
    btnMegsem = new QPushButton(this);
    btnMegsem->setObjectName("btnMegsem");
    btnMegsem->setMinimumWidth(90);
    connect(btnMegsem, &QPushButton::clicked, this, [this] {
        if (onCancel_) onCancel_();
    });

    auto* figures = new QGridLayout;
    figures->addWidget(lAdat, 0, 0, Qt::AlignRight);
    figures->addWidget(lHarmadikSor, 0, 1);
    figures->addWidget(lBecsultIdo, 1, 0, Qt::AlignRight);
    figures->addWidget(lBecsHatrIdo, 1, 1);
    figures->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnMegsem);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->addWidget(lElsoSor);
    layout->addWidget(lMasodikSor);
    layout->addLayout(figures);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(kWidth, kHeight);
}

// Prepares the same window for another transfer. An empty handler is allowed and makes Cancel do
// nothing. The title, the two text lines and the visibility of the button stay as they were last
// set.
void TransferWindow::openTransfer(std::function<void()> onCancel) {
    onCancel_ = std::move(onCancel);
    lAdat->setText(qtx(txtDataColon));
    lBecsultIdo->setText(qtx(txtEstimatedTime));
    btnMegsem->setText(qtx(txtCancel));
    lHarmadikSor->clear();
    // A default progress state replaces the time left over from the previous transfer.
    lBecsHatrIdo->setText(QString::fromStdString(remainingTimeText({})));
    open();
}

void TransferWindow::showTransferTexts(const std::string& title, const std::string& line1, const std::string& line2) {
    setWindowTitle(QString::fromStdString(title));
    lElsoSor->setText(QString::fromStdString(line1));
    lMasodikSor->setText(QString::fromStdString(line2));
}

void TransferWindow::showTransferProgress(const TransferProgressState& progress) {
    lHarmadikSor->setText(QString::fromStdString(progressText(progress)));
    lBecsHatrIdo->setText(QString::fromStdString(remainingTimeText(progress)));
}

// Hiding the button also switches off Esc and the title bar's close button, because reject tests
// its visibility.
void TransferWindow::setCancelVisible(bool visible) { btnMegsem->setVisible(visible); }

void TransferWindow::setBusy(bool busy) {
    if (busy) {
        setCursor(Qt::WaitCursor);
    } else {
        unsetCursor();
    }
}

// May be called when the window is not open: the cursor and handler are reset, and accept is
// skipped.
void TransferWindow::closeTransferWindow() {
    unsetCursor();
    onCancel_ = nullptr;
    if (isVisible()) QDialog::accept();
}

// Esc and the title bar's close button arrive here. The base reject is not called, so they act
// like Cancel and do not hide the window while the transfer still runs.
void TransferWindow::reject() {
    if (btnMegsem->isVisible() && onCancel_) onCancel_();
}

} // namespace ctl
